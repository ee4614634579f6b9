// The archive's side of the "Play controls" dialog: opening from its file
// field, the play state and the position and time it shows.
#include "app/archive/MessageArchive.h"

#include "app/archive/PlayControls.h"
#include "app/log/Log.h"
#include "platform/fs/Path.h"
#include "platform/win/MessageBox.h"
#include "scene/objects/GameObject.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

// A name that names no folder of its own is taken in the current folder.
// Besides a drive (':'), a name that starts at the root is complete here.
std::string CompleteName(const std::string& name)
{
    const std::filesystem::path native(platform::fs::ToNativePath(name));
    if (name.find(':') != std::string::npos || native.is_absolute())
        return name;
    std::error_code error;
    return (std::filesystem::current_path(error) / native).string();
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
    if (nMode != kModePlayback) {
        name = CompleteName(name);
        if (FileExists(name)
            && MessageBox(hDialog, "File already exists.  Overwrite?", name.c_str(),
                          MB_YESNO | MB_ICONQUESTION) == IDNO)
            return 0;
    }
    if (!Open(nMode, name.c_str())) {
        MessageBox(hDialog, "Error opening archive file", name.c_str(), MB_OK | MB_ICONWARNING);
        return 0;
    }
    // Playback would end before it began, with nothing to tell why.
    if (nMode == kModePlayback && !HasRecords()) {
        Close();
        LogPrint(("The archive file " + name + " holds no records").c_str());
        MessageBox(hDialog, "The archive file holds no records to play.", name.c_str(),
                   MB_OK | MB_ICONWARNING);
        return 0;
    }
    return 1;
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
