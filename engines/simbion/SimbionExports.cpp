// The engine's 26 entry points. Seven run the engine; the rest belong to
// features this stand-in does not have and answer kNotOffered or an invalid
// value.
#include "SimbionEngine.h"

namespace {

// The seven working entry points reach the engine through this one accessor. The refused ones
// never call it, so they touch no engine state.
CSimbionEngine& Engine()
{
    return CSimbionEngine::Get();
}

// Callers pass the address of their name pointer. A null address becomes a null name, so the
// engine's method decides what a missing name means.
const char* NameAt(const char* const* ppszName)
{
    return ppszName ? *ppszName : nullptr;
}

// A null address becomes entity -1, so the engine is handed an id in either case; an address
// holding 5 gives 5.
int32_t EntityAt(const int32_t* pEntity)
{
    return pEntity ? *pEntity : -1;
}

} // namespace

int AI_Initialize(CSimbionCallbacks* pCallbacks, ENGINECONFIG* pConfig)
{
    return Engine().Initialize(pCallbacks, pConfig);
}

int AI_Terminate()
{
    return Engine().Terminate();
}

int AI_Update()
{
    return Engine().Update();
}

int32_t AI_MakeEntity(const char* const* ppszName)
{
    return Engine().MakeEntity(NameAt(ppszName));
}

bool AI_IsEntityFinished(const int32_t* pEntity)
{
    return Engine().IsFinished(EntityAt(pEntity));
}

// The parameter list is accepted but has no name here and is dropped: only the entity and the
// behaviour's name reach the engine.
int AI_SetBehavior(const int32_t* pEntity, const char* const* ppszBehavior, const AI_ParamList*)
{
    return Engine().SetBehavior(EntityAt(pEntity), NameAt(ppszBehavior));
}

// The order of the arguments turns round here: the frequency comes first in the entry point, the
// entity first in the engine's method. Both are integers, so a mix-up would still compile.
int AI_SetUpdateFreq(int32_t nUpdateFreq, const int32_t* pEntity)
{
    return Engine().SetUpdateFreq(EntityAt(pEntity), nUpdateFreq);
}

// Not offered. -------------------------------------------------------------

int AI_SwapProject(const char*) { return CSimbionEngine::kNotOffered; }
int AI_GetVersion() { return CSimbionEngine::kNotOffered; }
int AI_Log(const char*) { return CSimbionEngine::kNotOffered; }
int AI_GetLastError() { return CSimbionEngine::kNotOffered; }
int AI_UpdateEntity(const int32_t*) { return CSimbionEngine::kNotOffered; }

// The parameters have no names and are not read, so the pointers a caller passes, null included,
// do not change the answer.
int AI_CreateEntity(const char* const*, const char* const*, const AI_ParamList*, int32_t, int32_t)
{
    return CSimbionEngine::kNotOffered;
}

int AI_SetEntityGlobal(const int32_t*, const char* const*, const AI_Param*) { return CSimbionEngine::kNotOffered; }
// The result type has no room for kNotOffered, so the refusal is a default-constructed value.
AI_Param AI_GetEntityGlobal(const int32_t*, const char* const*) { return AI_Param(); }
int AI_SetUpdatePriority(int32_t, const int32_t*) { return CSimbionEngine::kNotOffered; }
int AI_DestroyEntity(const int32_t*) { return CSimbionEngine::kNotOffered; }
int AI_LoadPackage(const void*, int32_t) { return CSimbionEngine::kNotOffered; }
int AI_LoadPackageFile(const char*) { return CSimbionEngine::kNotOffered; }
int AI_UnloadPackage(const char*) { return CSimbionEngine::kNotOffered; }
int AI_UnloadAll() { return CSimbionEngine::kNotOffered; }

int AI_SendMsg(const int32_t*, const int32_t*, const char* const*, const AI_Param*)
{
    return CSimbionEngine::kNotOffered;
}

int32_t AI_CreateBBoard(const char* const*, int32_t) { return CSimbionEngine::kNotOffered; }
int AI_PostBBoard(int32_t, const char* const*, const AI_Param*, float) { return CSimbionEngine::kNotOffered; }
AI_Param AI_ReadBBoard(int32_t, const char* const*, const int32_t*) { return AI_Param(); }

// A test build leaves the last name out, to stand for a library that is not
// the engine.
#if !defined(SIMBION_OMIT_LAST_ENTRY)
int AI_DestroyBBoard(int32_t, int32_t) { return CSimbionEngine::kNotOffered; }
#endif
