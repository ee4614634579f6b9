// A window manager maps a shown window a moment later and frames it, and
// tells the frame later still: until it is mapped nothing in it is painted,
// and until the frame is told a window's frame geometry is its client area.
// The offscreen platform does all of this at once. Tests that read a frame
// or count paints wait for it, so that they hold on a real display as well.
#pragma once

#include <functional>

class QWidget;

namespace testsupport {

// Handles events until the top-level windows of these widgets (the shown
// ones) are on the screen, with their frame round them where they have a
// title bar, or a deadline passes; the test's own checks then say what is
// wrong.
void WaitUntilOnScreen(QWidget* pWidget, QWidget* pOther = nullptr);

// Handles events until the window manager has done what the check looks
// for, or the same deadline passes; true when it has.
bool HandleEventsUntil(const std::function<bool()>& done);

} // namespace testsupport
