// The archive's side of the "Play controls" dialog: opening from its file
// field, the play state and the position and time it shows.
#include "app/archive/MessageArchive.h"

#include "app/archive/PlayControls.h"
#include "app/log/Log.h"
#include "app/services/SaveFailures.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/Path.h"
#include "platform/win/MessageBox.h"
#include "scene/objects/GameObject.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kBoxCaption = "Message archive";

// A name that names no folder of its own is taken in the current folder.
// Besides a drive (':'), a name that starts at the root is complete here.
std::string CompleteName(const std::string& name)
{
    const std::filesystem::path native(platform::fs::ToNativePath(name));
    if (name.find(':') != std::string::npos || native.is_absolute())
        return name;
    // The program's own names: the working folder's, which may not be the
    // bytes this system gives.
    return platform::fs::ProgramWorkingFolder() + "/" + name;
}

// A folder of that name is no file to overwrite; opening it fails later.
bool FileExists(const std::string& name)
{
    std::error_code error;
    const auto status = std::filesystem::status(platform::fs::ToNativePath(name), error);
    return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

// Truncated toward zero; 0 for what is no number or does not fit.
int ToWholeNumber(double value)
{
    constexpr double kLimit = 2147483647.0;
    return std::isfinite(value) && std::fabs(value) < kLimit ? static_cast<int>(value) : 0;
}

} // namespace

HWND CMessageArchive::OpenPlayControls(HWND hMainWindow) { return CPlayControls::Open(hMainWindow); }

HWND CMessageArchive::GetPlayControls() { return CPlayControls::GetDialog(); }

int CMessageArchive::OpenFromDialog(int nMode)
{
    if (nMode == s_nMode)
        return 1;
    std::string name = CPlayControls::GetFileName();
    HWND hDialog = CPlayControls::GetDialog();
    // The file is named in the text: a caption cut short by the window
    // manager would lose the middle of a long path.
    if (nMode != kModePlayback) {
        name = CompleteName(name);
        // A pipe or a device is refused whatever the answer: asking first
        // would offer to overwrite what no recording replaces.
        std::error_code error;
        const std::filesystem::path target =
            std::filesystem::weakly_canonical(platform::fs::ToNativePath(name), error);
        const std::string special = platform::SpecialFileReason(error ? platform::fs::ToNativePath(name)
                                                                        : target.string());
        if (!special.empty()) {
            const std::string text = "Error opening archive file\n\n" + name + ": " + special;
            MessageBox(hDialog, text.c_str(), kBoxCaption, MB_OK | MB_ICONWARNING);
            return 0;
        }
        const std::string question = "File already exists.  Overwrite?\n\n" + name;
        if (FileExists(name)
            && MessageBox(hDialog, question.c_str(), kBoxCaption, MB_YESNO | MB_ICONQUESTION) == IDNO)
            return 0;
    }
    if (!OpenUnlogged(nMode, name.c_str())) {
        const std::string text = "Error opening archive file\n\n" + name + ": " + GetOpenFailure();
        MessageBox(hDialog, text.c_str(), kBoxCaption, MB_OK | MB_ICONWARNING);
        return 0;
    }
    // Playback would end before it began, with nothing to tell why.
    if (nMode == kModePlayback && !HasRecords()) {
        Close();
        const std::string text = "The archive file holds no records to play.\n\n" + name;
        MessageBox(hDialog, text.c_str(), kBoxCaption, MB_OK | MB_ICONWARNING);
        return 0;
    }
    return 1;
}

void CMessageArchive::TellRecordingStopped(const std::string& path, const std::string& reason)
{
    const std::string text = "Error writing archive file\n\n" + FailedSaveText(path, reason)
        + "\n\nThe recording stopped; what was recorded before is kept.";
    MessageBox(CPlayControls::GetDialog(), text.c_str(), kBoxCaption, MB_OK | MB_ICONWARNING);
}

void CMessageArchive::TellRecordingLost(const std::string& path, const std::string& reason, bool bReplacesAFile)
{
    const std::string text = "Error writing archive file\n\n" + FailedSaveText(path, reason)
        + "\n\nThe recording is not kept: " + LeftInPlaceText(path, bReplacesAFile);
    MessageBox(CPlayControls::GetDialog(), text.c_str(), kBoxCaption, MB_OK | MB_ICONWARNING);
}

void CMessageArchive::SetPlayState(int nState)
{
    s_nPlayState = nState;
    CPlayControls::ShowPlayState(nState);
}

int CMessageArchive::GetPosition()
{
    // An archive without records has no length to divide by.
    const float length = s_fEndTime - s_fStartTime;
    if (!(length > 0))
        return 0;
    return ToWholeNumber((s_fPlaybackTime - s_fStartTime) * kPositionSteps / length);
}

void CMessageArchive::SetPosition(int nPosition)
{
    s_fPlaybackTime =
        s_fStartTime + static_cast<float>(nPosition) / kPositionSteps * (s_fEndTime - s_fStartTime);
}

std::string CMessageArchive::GetTimeText()
{
    float seconds = 0;
    if (s_nPlayState == kStateRecording)
        seconds = CGameObject::GetTime() - s_fStartTime;
    else if (s_nPlayState != kStateClosed)
        seconds = s_fPlaybackTime - s_fStartTime;
    const int whole = ToWholeNumber(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%d:%.2d", whole / 60, whole % 60);
    return text;
}
