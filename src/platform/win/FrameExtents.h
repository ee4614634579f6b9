// The frame a window manager will put round a window, known before the
// window is shown.
//
// Offers: asking the window manager how wide the borders and title bar are
// that it puts round an ordinary top-level window (one with a title bar), so
// that such a window can be placed by its outer rectangle at its final size
// before it is shown: nothing is resized after the window manager frames it.
// Does not offer: an answer without a window manager that says it gives one
// (a bare X server, other platforms), or after the deadline: the caller then
// learns the frame once the window is shown. Frames of other kinds of window
// (dialogs, windows without a title bar).
#pragma once

#include <QMargins>

#include <chrono>
#include <optional>

namespace platform {

std::optional<QMargins> AskFrameExtents(std::chrono::milliseconds deadline);

} // namespace platform
