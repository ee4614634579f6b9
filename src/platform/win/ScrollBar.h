// The platform's scroll bar control, which every scroll bar of the program's
// own windows is. The user moves it as the platform does, each move told to
// the bar's owner with its scroll request and the thumb's position:
//
//   a click on an arrow           SB_LINEUP / SB_LINEDOWN, repeated while the button is held
//   a click in the trough         SB_PAGEUP / SB_PAGEDOWN, repeated while the button is held
//   dragging the thumb            SB_THUMBTRACK at each step, SB_THUMBPOSITION when let go
//   the end of any of those       SB_ENDSCROLL, when the button comes up
//   a notch of the wheel          SB_THUMBPOSITION at the position it scrolled to, then
//                                 SB_ENDSCROLL: a move and its end at once
//   the bar's context menu        its choice's request, "Scroll here" as SB_THUMBPOSITION,
//                                 then SB_ENDSCROLL
//
// SB_THUMBTRACK comes only while the thumb is held, and every drag ends with
// SB_THUMBPOSITION: owners hold the simulation still from the first track to
// the position, and a hold must never outlast the hand. A drag also ends
// when the bar can no longer receive the button's release: the bar hidden
// or disabled, or its window blocked by a modal one. The bar takes no
// keyboard focus; its window's keys are its window's. Setting the position
// from the program (setValue) tells nothing.
#pragma once

#include "platform/win/ScrollBarCodes.h"

#include <QPointer>
#include <QScrollBar>

#include <functional>

namespace platform {

class ScrollBar : public QScrollBar {
public:
    // The owner's handler: the request and the thumb's position with it.
    using Notify = std::function<void(int nRequest, int nPosition)>;

    ScrollBar(Qt::Orientation orientation, QWidget* pParent);

    void SetNotify(Notify notify) { m_notify = std::move(notify); }
    // Ends a drag of the thumb in progress as though it were let go.
    void EndDrag();

protected:
    bool event(QEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void OnAction(int nAction);
    void OnThumbReleased();
    void Tell(int nRequest, int nPosition);
    // Listens to the window the bar is in, which a modal window may block.
    void WatchWindow();

    Notify m_notify;
    QPointer<QWidget> m_pWatchedWindow;
    // A mouse button went down on an arrow or in the trough and has not
    // come up; something was told since.
    bool m_bStepping = false;
    bool m_bStepped = false;
    // The thumb was taken hold of, and its release not yet told.
    bool m_bThumbHeld = false;
    // Requests told inside the context menu.
    bool m_bMenuActed = false;
};

} // namespace platform
