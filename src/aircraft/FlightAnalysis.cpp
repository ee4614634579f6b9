// The mission analysis: a flight of the current mission stepped along the
// route a grid unit at a time, with no simulated time passing, its
// aircraft's violations written into the mission's coverage.
#include "aircraft/Flight.h"

#include "aircraft/AnalyzeMissionDialog.h"
#include "aircraft/DroneAircraft.h"
#include "app/windows/ProgressDialog.h"
#include "editors/MissionPlanner.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "platform/win/Window.h"

void CFlight::OpenAnalyzeMissionDialog()
{
    if (CAnalyzeMissionDialog::GetDialog() || GetFlightManagerPage())
        return;
    CAnalyzeMissionDialog::Open();
}

HWND CFlight::GetAnalyzeMissionDialog()
{
    QWidget* dialog = CAnalyzeMissionDialog::GetDialog();
    return dialog ? platform::HandleFromWidget(dialog) : nullptr;
}

void CFlight::AnalyzeMission()
{
    CMission* pMission = CMission::GetCurrentMission();
    if (!pMission)
        return;
    // From the route's start, in formation lock, at the standard speed.
    auto* pFlight = new CFlight(pMission, 0, 1, 0, kBiddingNone, 0.0f, 0.0f, 1.0f);
    pFlight->SetAnalysis(1);
    {
        CProgressDialog progress(GetMainWindow(), 1);
        progress.SetRange(100);
        progress.SetCaption("Analyzing mission...");
        progress.SetText("Mission distance:");
        const float fLength = pMission->GetLength();
        int nShown = 0;
        while (pFlight->AnalyzeStep()) {
            const int p = fLength > 0 ? static_cast<int>(pFlight->m_dDistance * 100.0 / fLength) : 100;
            if (p > nShown) {
                nShown = p;
                progress.SetPos(p);
            }
        }
        delete pFlight;
    }
    pMission->FlagCoveredLegs();
    pMission->RebuildSpline();
    CMission::SetShowMissions(true);
    CMissionPlanner::Refresh();
}

bool CFlight::AnalyzeStep()
{
    if (m_dDistance > m_pMission->GetLength() - 1.0f)
        return false;
    // Where the route gives no frame, the last ones stand.
    QueryRoute();
    CopyFormationData();
    int bits = 0;
    for (CGameObject* child = GetFirstChild(-1); child; child = child->GetNextSibling()) {
        if (child->GetType() != OBJTYPE_DRONEAIRCRAFT)
            continue;
        auto* pAircraft = static_cast<CDroneAircraft*>(child);
        pAircraft->FlyFormation();
        bits |= pAircraft->GetViolationFlags();
        // In defilade the others follow the first down the same line.
        if (m_nFormationType == CWaypoint::kFormationDefilade)
            break;
    }
    m_pMission->MarkCoverage(static_cast<float>(m_dDistance),
                             static_cast<BYTE>(bits & CAnalyzeMissionDialog::GetMask()));
    m_dDistance += 1.0;
    return true;
}
