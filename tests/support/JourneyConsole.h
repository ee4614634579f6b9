// The console on a journey's display, as a user meets it: it opens without
// the typing, which reaches its command line after a click on that line.
#pragma once

#include "support/Journey.h"

namespace testsupport {

constexpr const char* kConsoleTitle = "^Brelmora console$";

// A click on the console's command line, under the log, so that what is
// typed next goes there.
void ClickConsoleLine(JourneyProgram& program, unsigned long console);

// A click on the console's "Save...", at its bottom left corner.
void ClickConsoleSave(JourneyProgram& program, unsigned long console);

} // namespace testsupport
