#include "terrain/WindowDragPause.h"

#include "app/services/Timer.h"

#include <QEvent>
#include <QWidget>

namespace {

// A window system reports a drag as a stream of moves: the drag is taken as
// over when none came for this long.
constexpr int kSettleMilliseconds = 250;

} // namespace

CWindowDragPause::CWindowDragPause(QWidget* pWindow) : QObject(pWindow), m_pWindow(pWindow)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMilliseconds);
    QObject::connect(&m_settle, &QTimer::timeout, this, [this] { Resume(); });
    pWindow->installEventFilter(this);
}

CWindowDragPause::~CWindowDragPause() { Resume(); }

void CWindowDragPause::Place(const QPoint& position)
{
    m_bPlacing = true;
    m_pWindow->move(position);
    m_bPlacing = false;
}

bool CWindowDragPause::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    const bool moved = pEvent->type() == QEvent::Move || pEvent->type() == QEvent::Resize;
    if (pWatched == m_pWindow && moved && !m_bPlacing && m_pWindow->isVisible()) {
        if (!m_bPaused) {
            m_bPaused = true;
            CTimer::StopMaster();
        }
        m_settle.start();
    }
    return QObject::eventFilter(pWatched, pEvent);
}

void CWindowDragPause::Resume()
{
    m_settle.stop();
    if (!m_bPaused)
        return;
    m_bPaused = false;
    CTimer::StartMaster();
}
