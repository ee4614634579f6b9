/*
 * Turns resource numbers into Qt pictures by way of file paths; an icon or bitmap whose path comes
 * back empty gives a null picture.
 */
#include "platform/win/ResourceIcon.h"

#include "platform/win/Windows.h"

#include <QString>

namespace platform {

QIcon ResourceIcon(int resourceId)
{
    char path[1024];
    if (!*ResourceIconPath(resourceId, path, sizeof path))
        return QIcon();
    return QIcon(QString::fromLocal8Bit(path));
}

QPixmap ResourceBitmap(int resourceId)
{
    char path[1024];
    if (!*ResourceBitmapPath(resourceId, path, sizeof path))
        return QPixmap();
    return QPixmap(QString::fromLocal8Bit(path));
}

QPixmap ResourceCursorPicture(int resourceId)
{
    // Number 12 becomes /cursors/12.png under the resource folder; a file that does not load gives
    // a null pixmap.
    return QPixmap(QString::fromLocal8Bit(ResourceFolder()) + QString::asprintf("/cursors/%d.png", resourceId));
}

} // namespace platform
