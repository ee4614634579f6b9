// A line for every call the stand-in engine answers, appended to the file
// that BRELMORA_SIMBION_JOURNAL names; nothing when it names none. Tests
// read it to see what the program asked of the engine, and in which order.
#pragma once

class CSimbionJournal {
public:
    // printf-style; one line each.
    static void Write(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
};
