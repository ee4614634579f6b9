/*
 * Reads the program's log by copying its lines under the log's mutex, so tests search a copy
 * without holding the lock.
 */
#include "support/LogLines.h"

#include "app/log/Log.h"

#include <mutex>

namespace testsupport {

void StartEmptyLog()
{
    InitLog();
    ClearLog();
}

std::vector<std::string> LogLines()
{
    std::lock_guard lock(CLog::GetMutex());
    std::vector<std::string> lines;
    for (CLogLine* line = CLog::GetOldest(); line; line = line->m_pNewer)
        lines.push_back(line->m_strText);
    return lines;
}

int CountLogLinesWith(const std::string& part)
{
    int n = 0;
    for (const std::string& line : LogLines())
        n += line.find(part) != std::string::npos;
    return n;
}

} // namespace testsupport
