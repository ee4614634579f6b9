/*
 * Sizes a window first and places it second, because a corner worked out from the parent depends
 * on the final frame size. The caller's POINT carries the place from one window to the next:
 * closing writes it and the next opening reads it.
 */
#include "platform/win/PlaceKeepingWindow.h"

#include "platform/win/FramePlace.h"
#include "platform/win/OpeningWindows.h"

namespace platform {

// The pointer is kept and written through on close, so the place must outlive the window.
PlaceKeepingWindow::PlaceKeepingWindow(QWidget* pParent, Qt::WindowFlags flags, POINT* pPlace)
    : QWidget(pParent, flags), m_pPlace(pPlace)
{
}

POINT PlaceOf(const QWidget* pWindow)
{
    const QPoint place = FrameTopLeft(pWindow);
    return {place.x(), place.y()};
}

void MoveToPlace(QWidget* pWindow, const POINT& place) { PlaceFrameTopLeft(pWindow, QPoint(place.x, place.y)); }

void MoveToPlaceOrBottomLeftOf(QWidget* pWindow, const POINT& place, const QWidget* pParent)
{
    pWindow->adjustSize();
    FitForOpening(pWindow);
    if (IsPlaced(place))
        MoveToPlace(pWindow, place);
    else if (pParent)
        PlaceFrameOnBottomLeftOf(pWindow, pParent);
}

void PlaceKeepingWindow::closeEvent(QCloseEvent* pEvent)
{
    *m_pPlace = PlaceOf(this);
    QWidget::closeEvent(pEvent);
}

void PlaceKeepingWindow::MoveToPlace(QWidget* pParent, ClearOf clear)
{
    adjustSize();
    FitForOpening(this);
    if (!IsPlaced(*m_pPlace) && pParent) {
        const QRect client(pParent->mapToGlobal(QPoint(0, 0)), pParent->size());
        const QSize frame = FrameSize(this);
        // With a client area of 800 by 600 at (100, 50), right() + 1 is 900 and bottom() + 1 is
        // 650, so a 300 by 200 frame gets the corner (600, 450).
        QPoint corner(client.right() + 1 - frame.width(), client.bottom() + 1 - frame.height());
        if (clear)
            corner = clear(corner, frame);
        // A parent less tall than the window would put its title bar above
        // the screen.
        corner = TitleInsideWorkArea(QRect(corner, frame));
        *m_pPlace = {corner.x(), corner.y()};
    }
    // Still unset when there was no parent; the window is then not moved.
    if (IsPlaced(*m_pPlace))
        platform::MoveToPlace(this, *m_pPlace);
}

} // namespace platform
