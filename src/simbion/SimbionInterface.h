// The program's host of the external behaviour engine: it loads the engine
// library at run time, starts it with the project "HelloWorld.sim", makes
// one entity "Entity" running the behaviour "Main", lets the engine run
// every frame and restarts "Main" whenever it has finished. When the engine
// cannot be started the host logs why and reports itself failed; the
// application then deletes it and runs without behaviours. An engine that
// is installed but does not start is also shown in a box; one that is not
// installed is simply absent, and only the log says so.
//
// The 26 entry points are looked up by name into a table and called through
// one thin wrapper each; the wrappers may be called only after a successful
// Initialize and before Terminate.
#pragma once

#include "platform/dynlib/DynamicLibrary.h"
#include "simbion/Simbion.h"

class CAppBehaviorCallbacks;

class CSimbionInterface {
public:
    // Initialize's result when the library or one of its names is missing.
    static constexpr int kLoadFailed = 4;
    static constexpr const char* kLibraryName = "Simbion.dll";
    static constexpr int kEntryPointCount = 26;
    static const char* const s_apszEntryPoints[kEntryPointCount];

    CSimbionInterface();
    // Terminates the engine and frees the library when the start succeeded.
    ~CSimbionInterface();

    bool IsFailed() const { return m_bFailed; }
    // The frame's step: the engine runs, and a finished "Main" starts again.
    // Action messages go to hMainWindow.
    void FrameMove(HWND hMainWindow);

    int Initialize(CSimbionCallbacks* pCallbacks, ENGINECONFIG* pConfig);
    // Frees the library after the engine's own shut-down.
    int Terminate();
    int SwapProject(const char* pszProjectFile);
    int GetVersion();
    int Log(const char* pszText);
    int GetLastError();
    int Update();
    int UpdateEntity(const int32_t* pEntity);
    int CreateEntity(const char* const* ppszName, const char* const* ppszBehavior, const AI_ParamList* pParams,
                     int32_t nUpdateFreq, int32_t nPriority);
    int32_t MakeEntity(const char* const* ppszName);
    int SetEntityGlobal(const int32_t* pEntity, const char* const* ppszName, const AI_Param* pValue);
    AI_Param GetEntityGlobal(const int32_t* pEntity, const char* const* ppszName);
    bool IsEntityFinished(const int32_t* pEntity);
    int SetBehavior(const int32_t* pEntity, const char* const* ppszBehavior, const AI_ParamList* pParams);
    int SetUpdateFreq(int32_t nUpdateFreq, const int32_t* pEntity);
    int SetUpdatePriority(int32_t nPriority, const int32_t* pEntity);
    int DestroyEntity(const int32_t* pEntity);
    int LoadPackage(const void* pData, int32_t nLength);
    int LoadPackageFile(const char* pszPath);
    int UnloadPackage(const char* pszName);
    int UnloadAll();
    int SendMsg(const int32_t* pFrom, const int32_t* pTo, const char* const* ppszMessage, const AI_Param* pPayload);
    int32_t CreateBBoard(const char* const* ppszName, int32_t nCapacity);
    int PostBBoard(int32_t nBoard, const char* const* ppszKey, const AI_Param* pValue, float fLifetime);
    AI_Param ReadBBoard(int32_t nBoard, const char* const* ppszKey, const int32_t* pReader);
    int DestroyBBoard(int32_t nBoard, int32_t nFlags);

    CAppBehaviorCallbacks* GetCallbacks() const { return m_pCallbacks; }

private:
    // Loads the library and fills the table up to the first missing name.
    bool Load();
    bool Start();
    void RestartMain();
    template <typename Fn> Fn* Entry(int index) const { return reinterpret_cast<Fn*>(m_apfnEntry[index]); }

    HMODULE m_hModule = nullptr;
    FARPROC m_apfnEntry[kEntryPointCount] = {};
    // Never deleted: an engine that failed half-way may still hold it.
    CAppBehaviorCallbacks* m_pCallbacks = nullptr;
    int32_t m_nEntity = -1;
    bool m_bFailed = false;
};
