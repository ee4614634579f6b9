#include "support/ProgramClock.h"

#include <thread>

namespace testsupport {

namespace {

// The frame shown just after the span ends may have begun before it; the
// next one began after.
constexpr long kFramesBegunAfter = 2;

} // namespace

bool WaitForProgramTime(JourneyProgram& program, std::chrono::steady_clock::time_point from,
                        std::chrono::milliseconds span, const std::function<bool()>& sooner)
{
    const auto passed = [&] { return sooner && sooner(); };
    while (std::chrono::steady_clock::now() < from + span) {
        if (passed())
            return true;
        std::this_thread::sleep_for(50ms);
    }
    program.WaitForFrames(kFramesBegunAfter);
    return passed();
}

} // namespace testsupport
