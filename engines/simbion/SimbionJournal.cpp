/*
 * Appends one formatted line to the journal file, opening and closing it for each call, and does
 * nothing when it cannot be opened.
 */
#include "SimbionJournal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void CSimbionJournal::Write(const char* pszFormat, ...)
{
    const char* path = std::getenv("BRELMORA_SIMBION_JOURNAL");
    if (!path || !*path)
        return;
    std::FILE* file = std::fopen(path, "a");
    if (!file)
        return;
    va_list args;
    va_start(args, pszFormat);
    std::vfprintf(file, pszFormat, args);
    va_end(args);
    std::fputc('\n', file);
    std::fclose(file);
}
