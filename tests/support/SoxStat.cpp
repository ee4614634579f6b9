/*
 * Runs sox through a shell and picks one number out of the statistics it prints.
 */
#include "support/SoxStat.h"

#include <cstdio>
#include <cstring>

namespace testsupport {

double SoxStat(const std::string& path, const char* pszField, double fromSeconds, double seconds, bool bFromFirstSound)
{
    std::string command = "sox '" + path + "' -n";
    if (bFromFirstSound)
        command += " silence 1 0 0.1%";
    // Effects run in the order written, so the trim counts from where the silence effect let sound
    // begin.
    if (seconds > 0)
        command += " trim " + std::to_string(fromSeconds) + " " + std::to_string(seconds);
    // The stat effect prints to standard error, while the pipe carries only standard output.
    command += " stat 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    double value = -1;
    char line[256];
    const std::size_t length = std::strlen(pszField);
    while (std::fgets(line, sizeof line, pipe))
        if (std::strncmp(line, pszField, length) == 0)
            std::sscanf(line + length, "%lf", &value);
    pclose(pipe);
    return value;
}

} // namespace testsupport
