// Where a pop-up menu opens for a click: with its corner at the pointer
// whenever it fits on the screen, below and to the right, else above or to
// the left; a menu too large for either side slides only as far as it must
// to end at the screen's edge. Inside the platform layer only.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace platform {

// The top-left corner for a pop-up of the size opened at the pointer on a
// screen of the given area.
QPoint PlacePopup(QPoint pointer, QSize size, const QRect& screen);

} // namespace platform
