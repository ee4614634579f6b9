/*
 * Turns a cursor id into a QCursor: the cross-hair comes straight from Qt, other ids from their
 * resource picture, or from a stock Qt shape when that picture is null.
 */
#include "editors/EditorCursors.h"

#include "platform/win/ResourceIcon.h"
#include "platform/win/Windows.h"

#include <QPixmap>
#include <QString>

namespace editorcursor {
namespace {

constexpr int kLensHotSpot = 6;
constexpr int kPanHotSpot = 16;

Qt::CursorShape Fallback(int nId)
{
    switch (nId) {
    case kZoomOut:
    case kZoomIn: return Qt::PointingHandCursor;
    case kZoomLimit: return Qt::ForbiddenCursor;
    case kPan: return Qt::ClosedHandCursor;
    default: return Qt::CrossCursor;
    }
}

} // namespace

QCursor Load(int nId)
{
    if (nId == kCrossHair)
        return QCursor(Qt::CrossCursor);
    const QPixmap image = platform::ResourceCursorPicture(nId);
    if (image.isNull())
        return QCursor(Fallback(nId));
    // Every id but kPan gets the lens hot spot, used for both x and y.
    const int hotSpot = nId == kPan ? kPanHotSpot : kLensHotSpot;
    return QCursor(image, hotSpot, hotSpot);
}

} // namespace editorcursor
