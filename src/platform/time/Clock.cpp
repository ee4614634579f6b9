/*
 * Serves the performance counter, the millisecond ticks and Sleep from one of two sources, picked
 * on each call by g_stepped: the steady clock or a microsecond count that tests move. The shared
 * state is atomic, so one thread can move the time while others read it. A frequency belongs to
 * the mode it was read in, so code that caches it must read it again after Enable or Disable.
 */
#include "platform/time/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

constexpr LONGLONG kSteppedFrequency = 1'000'000;
constexpr LONGLONG kSteppedStart = kSteppedFrequency; // 1 s: no clock reads 0

std::atomic<bool> g_stepped{false};
std::atomic<LONGLONG> g_steppedMicroseconds{kSteppedStart};
std::atomic<bool> g_counterAvailable{true};

LONGLONG RealNanoseconds()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

void SteppedClock::Enable()
{
    // Set before the flag, so that a thread that sees stepped mode does not read time left from an
    // earlier use.
    g_steppedMicroseconds = kSteppedStart;
    g_stepped = true;
}

void SteppedClock::Disable()
{
    g_stepped = false;
    // Also undoes SetCounterAvailable(false), which Enable leaves as it is.
    g_counterAvailable = true;
}

bool SteppedClock::IsEnabled() { return g_stepped; }

void SteppedClock::Advance(double seconds)
{
    // Adding 0.5 rounds a positive step: 0.0166667 s moves the clock 16667 microseconds, not
    // 16666.
    g_steppedMicroseconds += static_cast<LONGLONG>(seconds * kSteppedFrequency + 0.5);
}

void SteppedClock::AdvanceMilliseconds(DWORD milliseconds)
{
    g_steppedMicroseconds += static_cast<LONGLONG>(milliseconds) * 1000;
}

void SteppedClock::SetCounterAvailable(bool available) { g_counterAvailable = available; }

} // namespace platform

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    if (!platform::g_counterAvailable) {
        frequency->QuadPart = 0;
        return FALSE;
    }
    frequency->QuadPart = platform::g_stepped ? platform::kSteppedFrequency : 1'000'000'000;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    if (!platform::g_counterAvailable) {
        count->QuadPart = 0;
        return FALSE;
    }
    count->QuadPart = platform::g_stepped ? platform::g_steppedMicroseconds.load()
                                          : platform::RealNanoseconds();
    return TRUE;
}

DWORD timeGetTime()
{
    LONGLONG ms = platform::g_stepped ? platform::g_steppedMicroseconds / 1000
                                      : platform::RealNanoseconds() / 1'000'000;
    // Differences taken in DWORD arithmetic stay right across one wrap.
    return static_cast<DWORD>(ms); // wraps after 49.7 days, as the platform's does
}

DWORD GetTickCount() { return timeGetTime(); }

void Sleep(DWORD milliseconds)
{
    if (platform::g_stepped)
        platform::SteppedClock::AdvanceMilliseconds(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
