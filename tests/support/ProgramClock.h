// Waits for a span of the program's own clock rather than the test's. The
// program reads the clock once a frame and runs with the wall clock between
// frames, so a span of it from a moment has surely passed once the program
// has drawn a frame begun after the span ended: a machine that draws late
// only makes the wait longer.
#pragma once

#include "support/Journey.h"

#include <chrono>
#include <functional>

namespace testsupport {

// Waits until `span` of the program's clock has passed since `from` (a
// moment the program had already reached, e.g. one at which its effect
// showed), or until `sooner` passes; true when `sooner` passed.
bool WaitForProgramTime(JourneyProgram& program, std::chrono::steady_clock::time_point from,
                        std::chrono::milliseconds span, const std::function<bool()>& sooner = {});

} // namespace testsupport
