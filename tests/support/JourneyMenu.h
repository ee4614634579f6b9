// A pop-up menu of the program on a journey's display, found as a user sees
// it: an unframed window (the window manager leaves a menu alone) showing a
// light panel.
#pragma once

#include "support/Journey.h"

#include <optional>
#include <vector>

namespace testsupport {

// The pop-up windows shown on the display.
std::vector<JourneyRect> ShownPopups(const JourneyProgram& program);

// Waits for one menu to show, painted; its place on the screen.
std::optional<JourneyRect> WaitForMenu(const JourneyProgram& program,
                                       std::chrono::milliseconds timeout = kJourneyPatience);

// Waits until no pop-up shows; false when one still does.
bool WaitUntilNoMenu(const JourneyProgram& program, std::chrono::milliseconds timeout = kJourneyPatience);

} // namespace testsupport
