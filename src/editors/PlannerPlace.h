// Where the planner's window opens: beside the main window where the screen
// has room for its whole frame there, so that it covers nothing of the 3-D
// view, whose corners and edges hold the view's own read-outs (the night-sight
// lamp and the map at the top right, the console under them, the compass,
// speedometer and camera windows along the bottom) and the dialogs that open
// over them. Without the room (the main window at its first size, nine tenths
// of the screen, leaves none on any common screen) at the screen's top right,
// moved down past the read-outs it would cover there. The map at the view's
// top right is not one of them: it repeats the planner's own map. The racing
// game's standings hang under that map, too far down for a place of the
// planner's size at the top right to pass them: there the planner opens at
// the view's top-left corner instead (the racing game draws no read-out
// there), as long as it leaves the middle of the view, where the chase
// camera holds the player's vehicle, uncovered; it does on every common
// screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace planner {

// The read-outs of fixed place drawn over the main view, on the screen, for
// the view's client area there.
std::vector<QRect> ViewReadoutsOnScreen(const QRect& view);

// The top-left corner of the planner's frame (its size given) in the screen's
// work area, beside the main window's frame: right of it level with its top,
// else under it at its right edge, else the work area's top-right corner,
// moved down below every rectangle to keep clear that it meets there as long
// as it stays whole on the work area.
QPoint PlaceBesideMainWindow(const QRect& workArea, const QRect& mainFrame, const QSize& frame,
                             const std::vector<QRect>& keepClear = {});

// Where the planner's frame opens for the main window's frame and its view's
// client area on the screen: beside the main window, or over the view clear
// of the read-outs it draws, in the racing game its standings too where the
// view's top-left corner leaves its middle free.
QPoint PlaceBesideMainView(const QRect& workArea, const QRect& mainFrame, const QRect& view, const QSize& frame);

} // namespace planner
