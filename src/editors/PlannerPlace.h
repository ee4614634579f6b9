// Where the planner's window opens: beside the main window where the screen
// has room for its whole frame there, so that it covers nothing of the 3-D
// view, whose corners and edges hold the view's own read-outs (the night-sight
// lamp and the map at the top right, the console under them, the compass,
// speedometer and camera windows along the bottom) and the dialogs that open
// over them. Without the room, at the screen's top right.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace planner {

// The top-left corner of the planner's frame (its size given) in the screen's
// work area, beside the main window's frame: right of it level with its top,
// else under it at its right edge, else the work area's top-right corner.
QPoint PlaceBesideMainWindow(const QRect& workArea, const QRect& mainFrame, const QSize& frame);

} // namespace planner
