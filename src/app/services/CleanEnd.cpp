#include "app/services/CleanEnd.h"

#include "app/services/RegistrySettings.h"
#include "platform/d3dx/ImageDecoder.h"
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
    // Asked again without reading: what the file is has been said when it
    // was refused, and a named pipe must not be opened to find a reason.
    const std::string nativePath = platform::fs::ToNativePath(programPath);
    const std::string refusal = platform::fs::RefusalReason(nativePath, platform::fs::FileKind::kPicture);
    if (!refusal.empty())
        return refusal;
    if (::access(nativePath.c_str(), R_OK) != 0)
        return std::strerror(errno ? errno : ENOENT);
    // A regular file, so read again: its header tells a picture too large.
    std::string bytes;
    UINT nWidth = 0, nHeight = 0;
    if (platform::fs::ReadWholeFile(programPath, &bytes, platform::fs::FileKind::kPicture) &&
        platform::d3dx::IsImageTooLarge(bytes.data(), UINT(bytes.size()), &nWidth, &nHeight))
        return "its " + std::to_string(nWidth) + " x " + std::to_string(nHeight) +
               " pixels are more than the program can use (4096 x 4096)";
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
