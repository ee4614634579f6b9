// Keeps a top-level window above the program's windows while the window
// manager minimises it on its own. A window whose owner is stated as one
// window is minimised by the manager together with that owner and the
// owner's other windows (a minimised tool bar took the main window and the
// planner down with it); one whose owner is stated as the program's window
// group stays above the group's windows without that tie. Qt states the
// window's parent as its owner each time it shows it, so the group is stated
// again once the window is on the screen. The window does not go when its
// parent is minimised: its owner hides it then. Without an X display it does
// nothing.
#pragma once

class QWidget;

namespace platform {

// For a window on the screen; the helper lives as long as the window.
void KeepAboveGroup(QWidget* pWindow);

} // namespace platform
