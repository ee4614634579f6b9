// The program's icon resources as Qt icons.
//
// Offers: the icon of a resource id from the resource folder's icons (or,
// failing that, its bitmaps).
// Does not offer: cursors (the editors load their own) or icons drawn at run
// time.
#pragma once

#include <QIcon>

namespace platform {

// A null icon when the program has no picture of that id.
QIcon ResourceIcon(int resourceId);

} // namespace platform
