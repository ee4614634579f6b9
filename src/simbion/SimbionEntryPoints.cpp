// Loading the engine library and the thin wrappers of its entry points.
#include "simbion/SimbionInterface.h"

// Load stores the address of name i in slot i, so this order must match the enumerators below:
// "AI_Update" is name 6 and kUpdate is 6. Moving one without the other still compiles, but Entry
// would then call a function through another one's signature.
const char* const CSimbionInterface::s_apszEntryPoints[kEntryPointCount] = {
    "AI_Initialize",    "AI_Terminate",       "AI_SwapProject",    "AI_GetVersion",      "AI_Log",
    "AI_GetLastError",  "AI_Update",          "AI_UpdateEntity",   "AI_CreateEntity",    "AI_MakeEntity",
    "AI_SetEntityGlobal", "AI_GetEntityGlobal", "AI_IsEntityFinished", "AI_SetBehavior", "AI_SetUpdateFreq",
    "AI_SetUpdatePriority", "AI_DestroyEntity", "AI_LoadPackage",  "AI_LoadPackageFile", "AI_UnloadPackage",
    "AI_UnloadAll",     "AI_SendMsg",         "AI_CreateBBoard",   "AI_PostBBoard",      "AI_ReadBBoard",
    "AI_DestroyBBoard",
};

namespace {

// Table slots, in the order of the names above.
enum EntryPoint {
    // Numbered from 0, so kDestroyBBoard is 25, one less than kEntryPointCount. A new entry point
    // needs a name, an enumerator at the same position and a larger count.
    kInitialize, kTerminate, kSwapProject, kGetVersion, kLog, kGetLastError, kUpdate, kUpdateEntity,
    kCreateEntity, kMakeEntity, kSetEntityGlobal, kGetEntityGlobal, kIsEntityFinished, kSetBehavior,
    kSetUpdateFreq, kSetUpdatePriority, kDestroyEntity, kLoadPackage, kLoadPackageFile, kUnloadPackage,
    kUnloadAll, kSendMsg, kCreateBBoard, kPostBBoard, kReadBBoard, kDestroyBBoard,
};

} // namespace

// Initialize turns either kind of failure here into kLoadFailed; Start then checks whether the
// library file exists, to tell an absent engine from an unusable one.
bool CSimbionInterface::Load()
{
    m_hModule = LoadLibrary(kLibraryName);
    if (!m_hModule)
        return false;
    // A library without one of the names is not the engine; it stays
    // loaded, as the names before it are in the table.
    for (int i = 0; i < kEntryPointCount; ++i) {
        // Filled in table order: if the name at 7 is missing, slots 0 to 6 hold addresses and the
        // slots from 7 on are null.
        m_apfnEntry[i] = GetProcAddress(m_hModule, s_apszEntryPoints[i]);
        if (!m_apfnEntry[i])
            return false;
    }
    return true;
}

int CSimbionInterface::Initialize(CSimbionCallbacks* pCallbacks, ENGINECONFIG* pConfig)
{
    if (!Load())
        return kLoadFailed;
    // Strings in parameter values are made and freed by these from now on.
    AI_Param::SetCallbacks(pCallbacks);
    // Comes last so that a callback made during the engine's start already finds the string
    // allocator registered.
    return Entry<decltype(AI_Initialize)>(kInitialize)(pCallbacks, pConfig);
}

// The engine shuts down first, while its code is still loaded, and its result is kept to be
// returned after the library is gone. The callback object stays registered, so string values that
// outlive the engine can still be freed.
int CSimbionInterface::Terminate()
{
    const int result = Entry<decltype(AI_Terminate)>(kTerminate)();
    FreeLibrary(m_hModule);
    m_hModule = nullptr;
    // The addresses pointed into the library just released; another Initialize has to fill the
    // table before any wrapper is used again.
    for (FARPROC& entry : m_apfnEntry)
        entry = nullptr;
    return result;
}

int CSimbionInterface::SwapProject(const char* pszProjectFile)
{
    // As in the other wrappers, decltype takes only the signature from Simbion.h and makes no
    // reference to the function itself, so the program links without the library.
    return Entry<decltype(AI_SwapProject)>(kSwapProject)(pszProjectFile);
}

int CSimbionInterface::GetVersion()
{
    return Entry<decltype(AI_GetVersion)>(kGetVersion)();
}

int CSimbionInterface::Log(const char* pszText)
{
    return Entry<decltype(AI_Log)>(kLog)(pszText);
}

int CSimbionInterface::GetLastError()
{
    // Within the class this name hides the Windows function, so an unqualified GetLastError() asks
    // the engine.
    return Entry<decltype(AI_GetLastError)>(kGetLastError)();
}

int CSimbionInterface::Update()
{
    return Entry<decltype(AI_Update)>(kUpdate)();
}

int CSimbionInterface::UpdateEntity(const int32_t* pEntity)
{
    return Entry<decltype(AI_UpdateEntity)>(kUpdateEntity)(pEntity);
}

// Answers with a status, not an identifier. A caller that must address the entity afterwards uses
// MakeEntity and then SetBehavior, as Start does.
int CSimbionInterface::CreateEntity(const char* const* ppszName, const char* const* ppszBehavior,
                                    const AI_ParamList* pParams, int32_t nUpdateFreq, int32_t nPriority)
{
    return Entry<decltype(AI_CreateEntity)>(kCreateEntity)(ppszName, ppszBehavior, pParams, nUpdateFreq, nPriority);
}

int32_t CSimbionInterface::MakeEntity(const char* const* ppszName)
{
    return Entry<decltype(AI_MakeEntity)>(kMakeEntity)(ppszName);
}

int CSimbionInterface::SetEntityGlobal(const int32_t* pEntity, const char* const* ppszName, const AI_Param* pValue)
{
    return Entry<decltype(AI_SetEntityGlobal)>(kSetEntityGlobal)(pEntity, ppszName, pValue);
}

AI_Param CSimbionInterface::GetEntityGlobal(const int32_t* pEntity, const char* const* ppszName)
{
    // The answer crosses the boundary by value, so string text it owns is released on the
    // program's side through the registered callbacks. An array answer shares its list with any
    // copy still held elsewhere.
    const AI_Param result = Entry<decltype(AI_GetEntityGlobal)>(kGetEntityGlobal)(pEntity, ppszName);
    return result;
}

bool CSimbionInterface::IsEntityFinished(const int32_t* pEntity)
{
    // FrameMove asks this after each Update, and a true answer makes it set the main behaviour
    // again on the same entity.
    return Entry<decltype(AI_IsEntityFinished)>(kIsEntityFinished)(pEntity);
}

int CSimbionInterface::SetBehavior(const int32_t* pEntity, const char* const* ppszBehavior,
                                   const AI_ParamList* pParams)
{
    return Entry<decltype(AI_SetBehavior)>(kSetBehavior)(pEntity, ppszBehavior, pParams);
}

int CSimbionInterface::SetUpdateFreq(int32_t nUpdateFreq, const int32_t* pEntity)
{
    // The value goes before the entity here and in SetUpdatePriority, the reverse of SetBehavior;
    // the order must match the library's declaration.
    return Entry<decltype(AI_SetUpdateFreq)>(kSetUpdateFreq)(nUpdateFreq, pEntity);
}

int CSimbionInterface::SetUpdatePriority(int32_t nPriority, const int32_t* pEntity)
{
    return Entry<decltype(AI_SetUpdatePriority)>(kSetUpdatePriority)(nPriority, pEntity);
}

int CSimbionInterface::DestroyEntity(const int32_t* pEntity)
{
    return Entry<decltype(AI_DestroyEntity)>(kDestroyEntity)(pEntity);
}

int CSimbionInterface::LoadPackage(const void* pData, int32_t nLength)
{
    return Entry<decltype(AI_LoadPackage)>(kLoadPackage)(pData, nLength);
}

int CSimbionInterface::LoadPackageFile(const char* pszPath)
{
    return Entry<decltype(AI_LoadPackageFile)>(kLoadPackageFile)(pszPath);
}

int CSimbionInterface::UnloadPackage(const char* pszName)
{
    return Entry<decltype(AI_UnloadPackage)>(kUnloadPackage)(pszName);
}

int CSimbionInterface::UnloadAll()
{
    return Entry<decltype(AI_UnloadAll)>(kUnloadAll)();
}

int CSimbionInterface::SendMsg(const int32_t* pFrom, const int32_t* pTo, const char* const* ppszMessage,
                               const AI_Param* pPayload)
{
    // Sender and receiver have the same type, so the compiler does not notice if they are swapped.
    return Entry<decltype(AI_SendMsg)>(kSendMsg)(pFrom, pTo, ppszMessage, pPayload);
}

int32_t CSimbionInterface::CreateBBoard(const char* const* ppszName, int32_t nCapacity)
{
    // The result is the identifier that the other board calls take, by value and not by address as
    // with entities; check it for -1 first.
    return Entry<decltype(AI_CreateBBoard)>(kCreateBBoard)(ppszName, nCapacity);
}

int CSimbionInterface::PostBBoard(int32_t nBoard, const char* const* ppszKey, const AI_Param* pValue, float fLifetime)
{
    return Entry<decltype(AI_PostBBoard)>(kPostBBoard)(nBoard, ppszKey, pValue, fLifetime);
}

AI_Param CSimbionInterface::ReadBBoard(int32_t nBoard, const char* const* ppszKey, const int32_t* pReader)
{
    // Ownership of the answer is as in GetEntityGlobal; the board goes by value, but the reader by
    // address.
    const AI_Param result = Entry<decltype(AI_ReadBBoard)>(kReadBBoard)(nBoard, ppszKey, pReader);
    return result;
}

int CSimbionInterface::DestroyBBoard(int32_t nBoard, int32_t nFlags)
{
    return Entry<decltype(AI_DestroyBBoard)>(kDestroyBBoard)(nBoard, nFlags);
}
