// The pictures of the convoy windows, drawn by the program itself: the
// routing window's "Clear path" cross and "Follow path" arrow, and the open
// hand that the manifest editor shows while a vehicle is dragged.
#pragma once

#include <QCursor>
#include <QIcon>

namespace convoyicons {

// Resource numbers the windows know them by.
constexpr int kClearPathIcon = 446;
constexpr int kFollowPathIcon = 447;
constexpr int kDragCursor = 394;

// A red cross (446) or a blue turning arrow (447), 16 pixels square; an
// empty icon for any other number.
QIcon LoadIcon(int nId);
// The white open hand, 32 x 32 with its hot spot at (17, 17).
QCursor MakeDragCursor();

} // namespace convoyicons
