// The boundary between the program and the behaviour engine library, shared
// by both sides: the configuration record the engine starts with, and the
// 26 entry points the library exports, in the order the program looks them
// up. The program loads the library at run time and never links it.
//
// Entities, boards and the like are named by 32-bit identifiers that the
// program hands over by address; names are handed over as the address of a
// variable holding the text. Results are 0 for success unless said
// otherwise.
#pragma once

#include "simbion/AI_Param.h"
#include "simbion/SimbionCallbacks.h"

#include <cstdint>

// The engine's limits and tuning; every field is the engine's to interpret.
struct ENGINELIMITS {
    int32_t anPoolSize[8] = {50, 50, 50, 50, 50, 50, 50, 50};
    int32_t nMaxBlackboardEntries = 250;
    int32_t nMessageQueueSize = 4000;
    float fMaxUpdateMilliseconds = 3.0f;
    int32_t nDefaultUpdateFreq = 50;
    int32_t nDefaultPriority = 50;
    int32_t nMaxBehaviorDepth = 30;
    int32_t nMaxPackages = 50;
};

// Handed to AI_Initialize; the fields keep the engine's order.
struct ENGINECONFIG {
    const char* pszProjectFile = "";
    int32_t nMaxEntities = 100;
    ENGINELIMITS limits;
    int32_t nLogLevel = 0;
    int32_t nFlags = 0;
    const char* pszLogFile = "";
    uint8_t bDebugOutput = 0;
    int32_t nMaxLogLines = 30;
    uint8_t bProfile = 0;
    uint8_t bTrace = 0;
};

#if defined(SIMBION_BUILDING_ENGINE)
#define SIMBION_EXPORT __attribute__((visibility("default")))
#else
#define SIMBION_EXPORT
#endif

// Returning a parameter value by value is fine here: both sides are C++
// built alike; the C linkage only keeps the names plain.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif

extern "C" {

SIMBION_EXPORT int AI_Initialize(CSimbionCallbacks* pCallbacks, ENGINECONFIG* pConfig);
SIMBION_EXPORT int AI_Terminate();
SIMBION_EXPORT int AI_SwapProject(const char* pszProjectFile);
SIMBION_EXPORT int AI_GetVersion();
SIMBION_EXPORT int AI_Log(const char* pszText);
SIMBION_EXPORT int AI_GetLastError();
SIMBION_EXPORT int AI_Update();
SIMBION_EXPORT int AI_UpdateEntity(const int32_t* pEntity);
SIMBION_EXPORT int AI_CreateEntity(const char* const* ppszName, const char* const* ppszBehavior,
                                   const AI_ParamList* pParams, int32_t nUpdateFreq, int32_t nPriority);
// The new entity's identifier, -1 on failure.
SIMBION_EXPORT int32_t AI_MakeEntity(const char* const* ppszName);
SIMBION_EXPORT int AI_SetEntityGlobal(const int32_t* pEntity, const char* const* ppszName, const AI_Param* pValue);
SIMBION_EXPORT AI_Param AI_GetEntityGlobal(const int32_t* pEntity, const char* const* ppszName);
// True once the entity's behaviour has run to its end.
SIMBION_EXPORT bool AI_IsEntityFinished(const int32_t* pEntity);
SIMBION_EXPORT int AI_SetBehavior(const int32_t* pEntity, const char* const* ppszBehavior, const AI_ParamList* pParams);
SIMBION_EXPORT int AI_SetUpdateFreq(int32_t nUpdateFreq, const int32_t* pEntity);
SIMBION_EXPORT int AI_SetUpdatePriority(int32_t nPriority, const int32_t* pEntity);
SIMBION_EXPORT int AI_DestroyEntity(const int32_t* pEntity);
SIMBION_EXPORT int AI_LoadPackage(const void* pData, int32_t nLength);
SIMBION_EXPORT int AI_LoadPackageFile(const char* pszPath);
SIMBION_EXPORT int AI_UnloadPackage(const char* pszName);
SIMBION_EXPORT int AI_UnloadAll();
SIMBION_EXPORT int AI_SendMsg(const int32_t* pFrom, const int32_t* pTo, const char* const* ppszMessage,
                              const AI_Param* pPayload);
// The new board's identifier, -1 on failure.
SIMBION_EXPORT int32_t AI_CreateBBoard(const char* const* ppszName, int32_t nCapacity);
SIMBION_EXPORT int AI_PostBBoard(int32_t nBoard, const char* const* ppszKey, const AI_Param* pValue,
                                 float fLifetime);
SIMBION_EXPORT AI_Param AI_ReadBBoard(int32_t nBoard, const char* const* ppszKey, const int32_t* pReader);
SIMBION_EXPORT int AI_DestroyBBoard(int32_t nBoard, int32_t nFlags);

} // extern "C"

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
