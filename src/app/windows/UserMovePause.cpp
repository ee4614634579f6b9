#include "app/windows/UserMovePause.h"

#include "app/services/Timer.h"

CUserMovePause::CUserMovePause()
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMilliseconds);
    QObject::connect(&m_settle, &QTimer::timeout, [this] { End(); });
}

CUserMovePause::~CUserMovePause() { End(); }

void CUserMovePause::OnUserMove()
{
    if (!m_bPaused) {
        m_bPaused = true;
        CTimer::StopMaster();
    }
    m_settle.start();
}

void CUserMovePause::End()
{
    if (!m_bPaused)
        return;
    m_bPaused = false;
    CTimer::StartMaster();
}
