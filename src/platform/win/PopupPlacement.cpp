#include "platform/win/PopupPlacement.h"

#include <algorithm>

namespace platform {
namespace {

// One axis: after the pointer if the length fits there, else ending at it,
// else as near the pointer as the screen's far edge allows.
int PlaceAlong(int pointer, int length, int first, int end)
{
    if (pointer + length <= end)
        return pointer;
    if (pointer - length >= first)
        return pointer - length;
    return std::max(first, end - length);
}

} // namespace

QPoint PlacePopup(QPoint pointer, QSize size, const QRect& screen)
{
    return {PlaceAlong(pointer.x(), size.width(), screen.left(), screen.left() + screen.width()),
            PlaceAlong(pointer.y(), size.height(), screen.top(), screen.top() + screen.height())};
}

} // namespace platform
