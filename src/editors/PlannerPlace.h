// Where the planner's window opens: beside the main window where the screen
// has room for its whole frame there, so that it covers nothing of the 3-D
// view, whose corners and edges hold the view's own read-outs (the night-sight
// lamp and the map at the top right, the console under them, the compass,
// speedometer and camera windows along the bottom) and the dialogs that open
// over them. Without the room (the main window at its first size, nine tenths
// of the screen, leaves none on any common screen) at the screen's top right,
// moved down past the read-outs it would cover there. The map at the view's
// top right is not one of them: it repeats the planner's own map, and no
// place of the planner's size over the view clears it together with the
// lamp and the instruments at the bottom; nor are the racing game's
// standings under it, which no such place clears either without covering
// the middle of the view, where the chase camera holds the player's vehicle.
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

} // namespace planner
