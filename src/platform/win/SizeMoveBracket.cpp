/*
 * Turns the steps of a window drag into one opened and one closed call. NoteStep opens the bracket
 * and restarts a single-shot timer, whose timeout closes it. A window manager's drag, seen by the
 * event filter, stops that timer until the drag ends.
 */
#include "platform/win/SizeMoveBracket.h"

#include "platform/win/WindowManagerMoves.h"

#include <QWidget>

namespace platform {

SizeMoveBracket::SizeMoveBracket(QWidget* pWindow, std::function<void()> opened, std::function<void()> closed)
    : m_pWindow(pWindow), m_opened(std::move(opened)), m_closed(std::move(closed))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMilliseconds);
    QObject::connect(&m_settle, &QTimer::timeout, this, [this] { Close(); });
    pWindow->installEventFilter(this);
}

void SizeMoveBracket::Open()
{
    if (m_bOpen)
        return;
    m_bOpen = true;
    m_opened();
}

void SizeMoveBracket::NoteStep()
{
    Open();
    // Each step restarts the wait: steps at 0, 100 and 200 ms close at 450 ms.
    if (!m_bHeld)
        m_settle.start();
}

void SizeMoveBracket::Close()
{
    m_settle.stop();
    m_bHeld = false;
    if (!m_bOpen)
        return;
    // Cleared before the call, so a Close from inside the handler does nothing.
    m_bOpen = false;
    m_closed();
}

bool SizeMoveBracket::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pWindow && pEvent->type() == WindowManagerMove::Type()) {
        m_bHeld = static_cast<WindowManagerMove*>(pEvent)->Begins();
        if (m_bHeld) {
            m_settle.stop();
            Open();
        } else if (m_bOpen) {
            // The window's last place may still be on its way from the
            // window manager: it closes the drag only once it has come.
            m_settle.start();
        }
    }
    return QObject::eventFilter(pWatched, pEvent);
}

} // namespace platform
