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

} // namespace platform
