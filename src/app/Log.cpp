/*
 * Keeps the log lines in one list, written and cleared under a shared lock; both are built at
 * first use, so even a static constructor can log.
 */
#include "app/Log.h"

#include <mutex>

namespace {

// Recursive: writing the log may log again.
std::recursive_mutex& LogMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

std::vector<std::string>& Lines()
{
    static std::vector<std::string> lines;
    return lines;
}

} // namespace

void LogPrint(const char* text, bool showOnScreen)
{
    std::lock_guard<std::recursive_mutex> lock(LogMutex());
    // Null text becomes an empty line.
    Lines().emplace_back(text ? text : "");
}

const std::vector<std::string>& GetLogLines()
{
    return Lines();
}

void ClearLog()
{
    std::lock_guard<std::recursive_mutex> lock(LogMutex());
    Lines().clear();
}
