#include "app/windows/UserMovePause.h"

#include "app/services/Timer.h"

CUserMovePause::CUserMovePause(QWidget* pWindow)
    : m_drag(pWindow, [] { CTimer::StopMaster(); }, [] { CTimer::StartMaster(); })
{
}

CUserMovePause::~CUserMovePause() { m_drag.Close(); }
