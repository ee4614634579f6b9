// The close box openbox draws on a window's title bar, found on the screen
// as a user finds it: the last mark at the bar's right end (the button
// layout ends with the close button), whatever the theme's sizes.
#pragma once

#include "support/Journey.h"

#include <optional>
#include <utility>

namespace testsupport {

// The middle of the close box's mark on the screen; nothing for a window
// without a title bar or with nothing drawn at its right end.
std::optional<std::pair<int, int>> FindCloseBox(const JourneyProgram& program, unsigned long window);

// Clicks the window's close box; false when none was found.
bool ClickCloseBox(JourneyProgram& program, unsigned long window);

} // namespace testsupport
