// Clocks.
//
// Offers: the high-resolution performance counter and its frequency, the
// millisecond tick counters and Sleep, under the names the program's code
// uses; a stepped clock for tests, which only moves when told to (Sleep moves
// it too), and a switch that makes the performance counter unavailable so the
// millisecond fallback can be tested.
// Does not offer: wall-clock dates (the program uses the C library for those).
#pragma once

#include "platform/win/WinTypes.h"

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
DWORD timeGetTime();
DWORD GetTickCount();
void Sleep(DWORD milliseconds);

namespace platform {

class SteppedClock {
public:
    // While enabled, every clock reads a time that starts at 1 s and moves
    // only by Advance and Sleep. The counter then ticks in microseconds.
    static void Enable();
    static void Disable();
    static bool IsEnabled();
    static void Advance(double seconds);
    static void AdvanceMilliseconds(DWORD milliseconds);
    static void SetCounterAvailable(bool available);
};

} // namespace platform
