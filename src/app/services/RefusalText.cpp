/*
 * Builds the texts that say why a file was not read, and shows a failure box unless its text is
 * the one last shown.
 */
#include "app/services/RefusalText.h"

#include "platform/fs/Path.h"
#include "platform/win/MessageBox.h"

std::string WithRefusalReason(const std::string& text, const std::string& programPath,
                              platform::fs::FileKind kind)
{
    const std::string reason = platform::fs::RefusalReason(platform::fs::ToNativePath(programPath), kind);
    return reason.empty() ? text : text + "\n\n" + programPath + ": " + reason;
}

void ShowFailureOnce(std::string* pLastShown, const std::string& text, const char* pszCaption)
{
    // The whole text is compared, so a different file or reason gets its own box.
    if (*pLastShown == text)
        return;
    *pLastShown = text;
    // The text is kept before the box opens, so the same failure met meanwhile opens no second
    // one.
    MessageBox(nullptr, text.c_str(), pszCaption, MB_OK);
}

std::string WithPictureFailure(const std::string& text, const std::string& programPath)
{
    const char* pszWhy =
        platform::fs::IsFileThere(programPath) ? "it holds no picture the program can read" : "it is missing";
    return text + " " + platform::fs::ResolvedProgramPath(programPath) + ": " + pszWhy;
}
