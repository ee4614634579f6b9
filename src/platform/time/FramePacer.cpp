/*
 * Sleeps until one period after the previous call finished; the period is read from the
 * environment once, on the first call.
 */
#include "platform/time/FramePacer.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds FramePeriod()
{
    const char* text = std::getenv("BRELMORA_FRAME_MS");
    const long ms = text ? std::strtol(text, nullptr, 10) : 0;
    return std::chrono::milliseconds(ms > 0 ? ms : 0);
}

} // namespace

void PaceFrame()
{
    static const std::chrono::milliseconds period = FramePeriod();
    static Clock::time_point frameStart = Clock::now();
    if (period.count() == 0)
        return;
    std::this_thread::sleep_until(frameStart + period);
    // Starts again from now, so an overlong frame is not made up for by shorter ones.
    frameStart = Clock::now();
}

} // namespace platform
