// Where a window opened over the main view stands clear of the read-outs the
// view draws at fixed places (the night-sight lamp, the compass, the
// speedometer, the wheelchair game's countdown and the race standings), so
// that opening it hides none of them where the screen has room.
#pragma once

#include "view/ScreenQuad.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

class QWidget;

namespace readouts {

// Every pixel a read-out's place in the view touches, on the screen.
QRect OnScreen(const QRect& view, const QUADLAYOUT& readout);

// The four read-outs every view draws, on the screen, for the view's client
// area there.
std::vector<QRect> ViewReadoutsOnScreen(const QRect& view);

// What the main view shows now: the lamp, the compass and the speedometer,
// the countdown in the wheelchair game, and in the racing game the column
// under the course map that the most drivers' standings take.
std::vector<QRect> ShownReadoutsOnScreen(const QRect& view);

// That column alone; none outside the racing game or without a course map.
std::optional<QRect> StandingsOnScreen(const QRect& view);

// Moved down (left) past each rectangle to keep clear that it meets; the
// place itself where that would leave the work area.
QPoint BelowWhatItMeets(const QRect& area, const QPoint& topLeft, const QSize& frame,
                        const std::vector<QRect>& keepClear);
QPoint LeftOfWhatItMeets(const QRect& area, const QPoint& topLeft, const QSize& frame,
                         const std::vector<QRect>& keepClear);

// The frame's top-left corner at topLeft (the place it opens at, in the main
// window's bottom-right corner), in the racing game moved left past what the
// main view shows there as long as it stays whole on the screen. Unchanged
// without a main window.
QPoint ClearOfMainView(const QPoint& topLeft, const QSize& frame);
// The frame's top-left corner that puts its bottom-right corner on that of
// the area on the screen (a main window's frame or client area), moved as
// ClearOfMainView moves it, and down (right) onto the screen's work area
// where the area is smaller than the frame.
QPoint InCornerClearOfMainView(const QRect& area, const QSize& frame);
// The same for a main view at that place on the screen: moved left past
// what the view shows now.
QPoint ClearOfView(const QRect& area, const QRect& view, const QPoint& topLeft, const QSize& frame);

} // namespace readouts
