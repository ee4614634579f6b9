/*
 * Builds one sentence from the file, the plural noun and the limit, and gives it first to the log,
 * then to a warning box.
 */
#include "app/services/FileLimit.h"

#include "app/log/Log.h"
#include "platform/win/MessageBox.h"

void ReportFileLimit(const std::string& file, const char* what, int limit)
{
    const std::string text = file + " holds more " + what + " than the program can use; only the first " +
                             std::to_string(limit) + " are read.";
    LogPrint(("ERROR: " + text).c_str(), false);
    MessageBox(nullptr, text.c_str(), "File too large", MB_OK | MB_ICONWARNING);
}
