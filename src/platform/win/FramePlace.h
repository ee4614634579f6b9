// Placing a top-level window by its frame, the rectangle a user sees and
// drags: the title bar and borders a window manager puts round it included.
//
// Offers: the frame's top-left corner of a window, shown or about to be; a
// window placed so that its frame's corner stands at a point, whether it is
// shown yet or not. A window remembered by its frame's corner and placed
// again by it comes back exactly where it stood, where the client's corner
// taken for the frame's would walk it up by the title bar at every opening.
// Does not offer: windows without a frame (their frame is the window itself),
// frames the window manager does not tell before the window is shown (the
// window then stands by its client area until it is shown once).
#pragma once

#include <QMargins>
#include <QPoint>
#include <QSize>

class QWidget;

namespace platform {

// The frame round the window: the one it has once shown, otherwise the one
// the window manager promises new windows.
QMargins FrameAround(const QWidget* pWindow);

// Where the window's frame's top-left corner stands on the screen.
QPoint FrameTopLeft(const QWidget* pWindow);

// The window's size with its frame.
QSize FrameSize(const QWidget* pWindow);

// Moves the window so that its frame's top-left corner stands at the point.
void PlaceFrameTopLeft(QWidget* pWindow, QPoint frameTopLeft);

} // namespace platform
