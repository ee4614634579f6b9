#include "view/CaptureModule.h"

#include "app/log/Log.h"
#include "app/services/RegistrySettings.h"
#include "app/services/Timer.h"
#include "platform/fs/Path.h"
#include "platform/time/FixedFrameStep.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <vector>

namespace {

constexpr const char* kCaptureSection = "VideoCapture";
constexpr DWORD kDefaultFlags = CCaptureModule::kFlagWindow | CCaptureModule::kFlagAntialias;
constexpr int kNoLimit = 0x7FFFFFFF;
constexpr int kDefaultLengthSeconds = 30;
constexpr const char* kDefaultVideoName = "default.avi";

// Room for any path this system takes, and for the default, which is copied
// in whole: a name cut short names another file, and a default longer than
// the room would run past it.
std::string ReadPath(const char* valueName, const std::string& defaultText)
{
    std::vector<char> buffer(std::max<std::size_t>(PATH_MAX, defaultText.size()) + 1);
    ReadRegistryFileName(kCaptureSection, valueName, defaultText.c_str(), buffer.data(), DWORD(buffer.size()));
    return buffer.data();
}

void SetMasterFixedStep(float fStep)
{
    if (CTimer* master = CTimer::GetMasterTimer())
        master->SetFixedTimeStep(fStep);
}

} // namespace

DWORD CCaptureModule::m_dwFlags = 0;
int CCaptureModule::m_nWidth = 0;
int CCaptureModule::m_nHeight = 0;
int CCaptureModule::m_nLengthSeconds = 0;
std::string CCaptureModule::m_strFileName;
std::string CCaptureModule::m_strEventQueue;

int CCaptureModule::s_nState = CCaptureModule::kIdle;
int CCaptureModule::s_nCapturedFrames = 0;
int CCaptureModule::s_nFrameLimit = 0;
int CCaptureModule::s_nFramesWritten = 0;
int CCaptureModule::s_nStreamFrame = 0;
std::int64_t CCaptureModule::s_nFileBytes = 0;
int CCaptureModule::s_nFilePart = 1;
std::int64_t CCaptureModule::s_nSplitThreshold = 2000000000;
HICON CCaptureModule::s_hCursorIcon = nullptr;
QWidget* CCaptureModule::s_pDialog = nullptr;

void CCaptureModule::LoadSettings()
{
    m_dwFlags = ReadRegistryChoice(kCaptureSection, "Flags", kDefaultFlags, 0, kAllFlags);
    m_nWidth = int(ReadRegistryChoice(kCaptureSection, "Width", kSnapshotWidth, kMinWidth, kMaxWidth));
    m_nHeight = int(ReadRegistryChoice(kCaptureSection, "Height", kSnapshotHeight, kMinHeight, kMaxHeight));
    m_nLengthSeconds =
        int(ReadRegistryChoice(kCaptureSection, "LengthSeconds", kDefaultLengthSeconds, kMinLengthSeconds,
                               kMaxLengthSeconds));
    // The default is written back to the settings as it stands: in this
    // platform's own form, so that it names the same file when read again.
    const std::string byDefault = platform::fs::ProgramWorkingFolder() + "/" + kDefaultVideoName;
    m_strFileName = ReadPath("FileName", byDefault);
    m_strEventQueue = ReadPath("EventQueue", "");
    if (!s_hCursorIcon)
        s_hCursorIcon = LoadIcon(nullptr, kPointerIcon);
}

void CCaptureModule::SaveSettings()
{
    CloseDialog();
    WriteRegistryDword(kCaptureSection, "Flags", m_dwFlags);
    WriteRegistryDword(kCaptureSection, "Width", DWORD(m_nWidth));
    WriteRegistryDword(kCaptureSection, "Height", DWORD(m_nHeight));
    WriteRegistryDword(kCaptureSection, "LengthSeconds", DWORD(m_nLengthSeconds));
    // A name typed with backslashes is kept with this system's separators and
    // its files' own case, in the program's text like every setting: read
    // back, it names the same file.
    WriteRegistryString(kCaptureSection, "FileName", platform::fs::ResolvedProgramPath(m_strFileName).c_str());
    WriteRegistryString(kCaptureSection, "EventQueue", m_strEventQueue.c_str());
}

void CCaptureModule::Shutdown()
{
    EndCapture();
    if (s_hCursorIcon) {
        DestroyIcon(s_hCursorIcon);
        s_hCursorIcon = nullptr;
    }
}

void CCaptureModule::RequestSnapshot()
{
    if (s_nState == kIdle)
        s_nState = kSnapshotPending;
}

void CCaptureModule::ProcessFrame()
{
    if (s_nState == kSnapshotPending) {
        const std::vector<std::uint8_t> image = CaptureFrame(kSnapshotWidth, kSnapshotHeight, true);
        if (!image.empty())
            SaveSnapshot(image);
        s_nState = kIdle;
    }
    if (s_nState == kWindowVideo || s_nState == kDesktopVideo) {
        ++s_nCapturedFrames;
        const std::vector<std::uint8_t> image = CaptureFrame(m_nWidth & ~3, m_nHeight, s_nState == kWindowVideo);
        if (!image.empty())
            OutputFrameToAVI(image);
    }
}

void CCaptureModule::StartCapture()
{
    s_nState = (m_dwFlags & kFlagWindow) ? kWindowVideo : kDesktopVideo;
    s_nFrameLimit = (m_dwFlags & kFlagNoLimit) ? kNoLimit : m_nLengthSeconds * kFramesPerSecond;
    s_nFramesWritten = 0;
    s_nStreamFrame = 0;
    s_nFileBytes = 0;
    s_nFilePart = 1;
    SetMasterFixedStep(kFrameStep);
}

void CCaptureModule::EndCapture()
{
    ReleaseFile();
    s_nState = kIdle;
    // Back to the run's own pace: the clock, or the test seam's fixed step.
    SetMasterFixedStep(platform::FixedFrameStep());
    LogPrint("End AVI capture");
}
