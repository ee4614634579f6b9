// The host's start, its frame step and its end.
#include "simbion/SimbionInterface.h"

#include "app/log/Log.h"
#include "platform/win/MessageBox.h"
#include "simbion/AppBehaviorCallbacks.h"

#include <string>

namespace {

constexpr const char* kProjectFile = "HelloWorld.sim";
constexpr const char* kEntityName = "Entity";
constexpr const char* kMainBehavior = "Main";
constexpr int32_t kUpdateFreq = 50;
constexpr const char* kStartFailureCaption = "Behavior engine";
constexpr const char* kLoadFailure = "Failed to load Simbion DLL";

// Failed checks of parameter values go to the log, not over the 3-D view.
void ReportToLog(const char* pszSource, const char* pszCondition)
{
    const std::string line = std::string(pszSource) + ": failed check: " + pszCondition;
    LogPrint(line.c_str(), false);
}

// The behaviour engine not starting changes what the program does: the user
// is told at once in a box, not only in the log, which is closed at start (a
// line over the view would be gone before the first frame is drawn).
void ReportStartFailure(const char* pszText)
{
    LogPrint(pszText, false);
    const std::string text =
        std::string(pszText) + "\n\nThe behavior engine did not start with the project " + kProjectFile +
        ": the program runs on without behaviors.";
    MessageBox(nullptr, text.c_str(), kStartFailureCaption, MB_OK | MB_ICONWARNING);
}

} // namespace

CSimbionInterface::CSimbionInterface()
{
    AI_Param::SetReportFunction(ReportToLog);
    m_pCallbacks = new CAppBehaviorCallbacks();
    m_bFailed = !Start();
}

CSimbionInterface::~CSimbionInterface()
{
    // A failed start leaves the engine alone: it may not even be there.
    if (!m_bFailed)
        Terminate();
}

bool CSimbionInterface::Start()
{
    // Kept for the whole run, like the callbacks: the engine may hold it.
    ENGINECONFIG* config = new ENGINECONFIG();
    config->pszProjectFile = kProjectFile;
    config->bDebugOutput = 0;
    const int code = Initialize(m_pCallbacks, config);
    if (code == kLoadFailed && !platform::LibraryFileExists(kLibraryName)) {
        // Not installed: nothing else in the program depends on the engine,
        // so its absence is no failure to put in front of the user.
        LogPrint(kLoadFailure, false);
        return false;
    }
    if (code != 0) {
        ReportStartFailure(code == kLoadFailed ? kLoadFailure : "Initilization Error");
        return false;
    }
    const char* name = kEntityName;
    m_nEntity = MakeEntity(&name);
    if (m_nEntity == -1) {
        ReportStartFailure("Entity creation error");
        return false;
    }
    const char* behavior = kMainBehavior;
    const AI_ParamList noParams;
    if (SetBehavior(&m_nEntity, &behavior, &noParams) != 0) {
        ReportStartFailure("Error setting behavior");
        return false;
    }
    SetUpdateFreq(kUpdateFreq, &m_nEntity);
    return true;
}

void CSimbionInterface::FrameMove(HWND hMainWindow)
{
    m_pCallbacks->SetNotifyWindow(hMainWindow);
    Update();
    if (IsEntityFinished(&m_nEntity))
        RestartMain();
}

void CSimbionInterface::RestartMain()
{
    const char* behavior = kMainBehavior;
    const AI_ParamList noParams;
    SetBehavior(&m_nEntity, &behavior, &noParams);
}
