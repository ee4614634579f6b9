#include "app/windows/UserMovePause.h"

#include "app/services/Timer.h"
#include "platform/win/WindowManagerMoves.h"

CUserMovePause::CUserMovePause(QWidget* pWindow)
    : m_drag(pWindow, [] { CTimer::StopMaster(); }, [] { CTimer::StartMaster(); })
{
}

CUserMovePause::~CUserMovePause() { m_drag.Close(); }

void HoldTheSimulationWhileWindowsAreHeld()
{
    // A drag's end starts only the timer its beginning stopped: a drag may
    // begin before the program has its clock, or outlive it.
    platform::ListenToWindowManagerDrags([](bool begins) {
        static CTimer* s_pHeld = nullptr;
        if (begins && !s_pHeld && CTimer::GetMasterTimer()) {
            s_pHeld = CTimer::GetMasterTimer();
            s_pHeld->Stop();
        } else if (!begins && s_pHeld) {
            if (s_pHeld == CTimer::GetMasterTimer())
                s_pHeld->Start();
            s_pHeld = nullptr;
        }
    });
}
