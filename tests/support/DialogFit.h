// How a window looks as it opens, judged as a user would on each of its
// pages: its whole title readable in the window manager's title bar, no
// control smaller than it asks to be, every spin box showing the value it
// changes rather than a position of its arrows; and apart from that, its
// size that of its controls (none taller than it asks to be, none spread
// apart over room they do not need) with every value beside its label.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace testsupport {

// The faults of an open, shown window, one line each; none when it opens
// whole. Every tab is shown in turn and the opened one shown again; spin
// boxes are stepped once each way to see what they show.
std::vector<std::string> OpeningFaults(QWidget* pWindow);

// A value that needs no caption, for the reason its test's table gives,
// carries that reason in this property; the label judge passes it.
constexpr const char* kNeedsNoLabel = "needsNoLabel";

// Controls stretched or spread over room they do not need and values
// without labels, on every page; none when the window's size is that of its
// controls and every value has its label.
std::vector<std::string> SizeAndLabelFaults(QWidget* pWindow);

// Both of the above, and for a window with tabs, each page chosen after the
// window was shrunk on another (TabSwitchFit.h): every fault of the window
// as it opens.
std::vector<std::string> WholeWindowFaults(QWidget* pWindow);

// The shown framed top-level windows (title bar and all), newest last.
std::vector<QWidget*> ShownFramedWindows();

} // namespace testsupport
