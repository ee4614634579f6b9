// A number typed key by key into each field of a window that takes one, as
// a user types it: Ctrl+A, the characters, then Tab or Enter to leave.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace typednumberkeys {

// What went wrong in the window's typable spin boxes (those on every page;
// a disabled one enabled first, as its check box would), one line each.
std::vector<std::string> TypedNumberKeyFaults(QWidget* pWindow);

} // namespace typednumberkeys
