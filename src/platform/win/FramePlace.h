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
#include <QRect>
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

// The window's frame on the screen: the one it has once the window manager
// has framed it, otherwise the one it promises, so that a window placed by
// another one just shown goes by the frame the other will stand in.
QRect FrameRect(const QWidget* pWindow);

// Moves the window so that its frame's top-left corner stands at the point.
void PlaceFrameTopLeft(QWidget* pWindow, QPoint frameTopLeft);

// Where a frame's top-left corner must go for the whole frame to lie in the
// available area of the screen that holds its centre (or the primary one);
// a frame larger than that area keeps its top-left corner on it. The corner
// unchanged without a screen.
QPoint InsideWorkArea(const QRect& frame);

// Where a frame's top-left corner must go for its title bar and close box
// to be on the screen: moved right and down onto the available area of the
// screen that holds its centre, never left or up. Unchanged without a screen.
QPoint TitleInsideWorkArea(const QRect& frame);

// Moves the window so that its frame's left and bottom edges lie on those of
// the parent's frame, as far as the screen's work area lets it: a parent
// whose bottom stands higher than the window is tall would put its title
// bar above the screen.
void PlaceFrameOnBottomLeftOf(QWidget* pWindow, const QWidget* pParent);

} // namespace platform
