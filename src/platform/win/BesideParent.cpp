#include "platform/win/BesideParent.h"

#include "platform/win/FramePlace.h"
#include "platform/win/PlaceKeepingWindow.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <optional>

namespace platform {

namespace {

// The top-left corner of a frame of that size beside the parent on the
// given side, its bottom level with the parent's as far as the work area
// lets it; nothing when the work area cannot hold the frame there without
// moving it over the parent.
std::optional<QPoint> BesideOn(const QRect& parent, const QSize& size, bool bLeft)
{
    const int left = bLeft ? parent.left() - size.width() : parent.right() + 1;
    const QRect beside(QPoint(left, parent.bottom() + 1 - size.height()), size);
    const QPoint inside = InsideWorkArea(beside);
    if (inside.x() != beside.left())
        return std::nullopt;
    return inside;
}

} // namespace

void MoveToPlaceOrBesideOf(QWidget* pWindow, const POINT& place, const QWidget* pParent)
{
    MoveToPlaceOrBottomLeftOf(pWindow, place, pParent);
    if (IsPlaced(place) || !pParent)
        return;
    const QRect parent = pParent->frameGeometry();
    const QSize size = FrameSize(pWindow);
    for (const bool bLeft : {true, false}) {
        if (const std::optional<QPoint> corner = BesideOn(parent, size, bLeft)) {
            PlaceFrameTopLeft(pWindow, *corner);
            return;
        }
    }
}

} // namespace platform
