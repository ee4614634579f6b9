// How a window looks as it opens, judged as a user would: its whole title
// readable in the window manager's title bar, no control smaller than it
// asks to be, and every spin box showing the value it changes rather than a
// position of its arrows.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace testsupport {

// The faults of an open, shown window, one line each; none when it opens
// whole. Spin boxes are stepped once each way to see what they show.
std::vector<std::string> OpeningFaults(QWidget* pWindow);

// The shown framed top-level windows (title bar and all), newest last.
std::vector<QWidget*> ShownFramedWindows();

} // namespace testsupport
