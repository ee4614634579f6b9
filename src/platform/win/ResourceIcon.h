// The program's pictures named by resource id, as Qt pictures.
//
// Offers: the icon of a resource id from the resource folder's icons (or,
// failing that, its bitmaps); the bitmap of an id; the picture of an editor
// cursor of an id (the editors make the cursor from it).
// Does not offer: icons drawn at run time.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace platform {

// A null icon when the program has no picture of that id.
QIcon ResourceIcon(int resourceId);
// A null picture when the program has no bitmap of that id.
QPixmap ResourceBitmap(int resourceId);
// "<folder>/cursors/<id>.png"; a null picture when there is none.
QPixmap ResourceCursorPicture(int resourceId);

} // namespace platform
