// How a window with tabs keeps its size as a user goes from tab to tab after
// shrinking it: it grows no further than the page shown needs, and never
// past the screen's work area.
#pragma once

#include <string>
#include <vector>

class QTabBar;
class QWidget;

namespace testsupport {

// For every tab and every other tab: the window shrunk as far as it goes on
// the one, then the other chosen. One line a fault: a window larger than
// both its shrunk size and what the page chosen needs, or one whose frame
// leaves the screen's work area. The window is left on its tab, at its size.
std::vector<std::string> TabSwitchFaults(QWidget* pWindow, QTabBar* pTabs);

} // namespace testsupport
