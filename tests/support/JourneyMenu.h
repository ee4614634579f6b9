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

// Opens the play controls as a user does, with "Event queue..." (the third
// item) of the main window's right-click menu; the controls' window once it
// has the keyboard, 0 when it did not open.
unsigned long OpenPlayControls(JourneyProgram& program, unsigned long main);

// The play controls' record button is the first of their bottom row, 32 x 24
// inside the layout's margin, and their file field is the top row: points
// inside them for any usual margin, from the window's corners.
constexpr int kRecordButtonX = 25, kRecordButtonFromBottom = 22;
constexpr int kFileFieldY = 20;

} // namespace testsupport
