#include "app/services/CleanEnd.h"

#include "app/services/RegistrySettings.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Process.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

CleanEndForTesting g_pEnd = nullptr;

} // namespace

void MarkCleanEnd()
{
    WriteRegistryDword("SafeMode", "SuccessfulCompletion", 1);
    // Written now, not with the frame: the session may end before another.
    FlushGatheredSettings();
}

void RefuseStart(HWND hOwner, const char* pszText, const std::string& detail, const char* pszCaption,
                 UINT nExitCode)
{
    const std::string text = std::string(pszText) + "\n\n" + detail;
    MessageBox(hOwner, text.c_str(), pszCaption, MB_ICONERROR | MB_OK);
    EndCleanly(nExitCode);
}

std::string WhyPictureNotLoaded(const std::string& programPath)
{
    // Asked first without reading: what the file is, or the size its header
    // gave, has been said when it was refused, and a named pipe must not be
    // opened to find a reason.
    const std::string nativePath = platform::fs::ToNativePath(programPath);
    const std::string refusal = platform::fs::RefusalReason(nativePath, platform::fs::FileKind::kPicture);
    if (!refusal.empty())
        return refusal;
    if (::access(nativePath.c_str(), R_OK) != 0)
        return std::strerror(errno ? errno : ENOENT);
    // A regular file, so read again: the reader refuses a picture too large
    // by its header. The caller says the reason.
    platform::fs::CallerSaysRefusals callerSays;
    std::string bytes;
    std::string reason;
    if (!platform::fs::ReadWholeFile(programPath, &bytes, platform::fs::FileKind::kPicture, &reason) &&
        !reason.empty())
        return reason;
    return "it holds no picture the program can read";
}

void EndCleanly(UINT nExitCode)
{
    MarkCleanEnd();
    if (g_pEnd)
        g_pEnd(nExitCode);
    else
        ExitProcess(nExitCode);
}

void SetCleanEndForTesting(CleanEndForTesting pEnd) { g_pEnd = pEnd; }
