/*
 * Empties the scene and puts vehicles at the start of the current mission, for a single driver, a
 * race field or the demonstration. The three set-ups share one order: look up the start and the
 * vehicle records, return with nothing changed if something is missing, stop the master clock,
 * delete the old vehicles, create the new ones and select the one to follow, then call
 * FinishSetUp, which starts the clock again. A set-up that has stopped the clock must therefore
 * reach FinishSetUp.
 */
#include "vehicles/PlayerVehicle.h"

#include "app/audio/MidiPlayer.h"
#include "app/services/Timer.h"
#include "editors/MissionPlanner.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "scene/meshes/MeshProperties.h"
#include "terrain/Terrain.h"
#include "vehicles/Player.h"
#include "vehicles/RaceRoster.h"
#include "vehicles/Vehicle.h"
#include "view/Camera.h"

#include <cstdio>

namespace {

constexpr int kChaseAnimatedCamera = 204;
constexpr float kGridSpacing = 12.0f;
constexpr const char* kBackgroundMusic = "backgrnd.mid";

// The current mission's start, or null; bNeedsLength also asks for a
// course longer than 0.
CWaypoint* CourseStart(bool bNeedsLength)
{
    CMission* pMission = CMission::GetCurrentMission();
    CWaypoint* pStart = pMission ? pMission->GetFirstWaypoint() : nullptr;
    // The length is read only when a start was found, which implies a mission. The negated
    // comparison also refuses a length that is NaN.
    if (!pStart || (bNeedsLength && !(pMission->GetLength() > 0)))
        return nullptr;
    return pStart;
}

// With a course start and the default vehicle record: the start on the
// ground, the record, the clock stopped and every vehicle gone. False, with
// nothing changed, without either.
bool ClearForDefaultVehicle(bool bNeedsLength, D3DXMATRIX* pStart, CMeshProperties** ppRecord)
{
    CWaypoint* pWaypoint = CourseStart(bNeedsLength);
    *ppRecord = CMeshProperties::GetDefaultVehicle();
    if (!pWaypoint || !*ppRecord)
        return false;
    *pStart = *pWaypoint->GetWorldMatrix();
    // The matrix keeps its position in the fourth row, so only the height changes here; the
    // waypoint's x, y and orientation stay.
    pStart->_43 = CTerrain::GetElevation(pStart->_41, pStart->_42);
    CTimer::StopMaster();
    CVehicle::DeleteAll();
    return true;
}

// The end of every set-up: the course tubes off, the camera on the
// selected vehicle, the planner told, and the clock running again.
void FinishSetUp(CVehicle* pFollowed, int nCameraMode)
{
    CMission::SetShowMissions(false);
    if (CCamera* pCamera = CCamera::GetMainCamera()) {
        pCamera->SetMode(nCameraMode, pFollowed);
        pFollowed->StartChaseCamera();
    }
    CMissionPlanner::Refresh();
    CTimer::StartMaster();
}

} // namespace

CVehicle* ResetPlayerVehicle()
{
    D3DXMATRIX start;
    CMeshProperties* pRecord = nullptr;
    if (!ClearForDefaultVehicle(false, &start, &pRecord))
        return nullptr;
    auto* pVehicle = new CVehicle(&start, pRecord, nullptr);
    CGameObject::SetSelected(pVehicle);
    FinishSetUp(pVehicle, CVehicle::kDriverThirdPersonCamera);
    return pVehicle;
}

void CreateRaceField(CRaceRoster* pRoster)
{
    CWaypoint* pStart = CourseStart(true);
    if (!pStart || !pRoster || pRoster->GetVehicleList().empty())
        return;
    CMission* pCourse = CMission::GetCurrentMission();
    CTimer::StopMaster();
    const D3DXMATRIX start = *pStart->GetWorldMatrix();
    CVehicle::DeleteAll();
    const std::vector<CMeshProperties*>& records = pRoster->GetVehicleList();
    const int n = int(records.size());
    // With 4 records the sideways offsets are -18, -6, 6 and 18, with 3 they are -12, 0 and 12; x
    // stays at 12 for the whole row.
    D3DXVECTOR2 offset(kGridSpacing, -(n - 1) * kGridSpacing / 2);
    CVehicle* pPlayerVehicle = nullptr;
    for (int i = 0; i < n; ++i) {
        auto* pVehicle = new CVehicle(&start, records[i], &offset);
        offset.y += kGridSpacing;
        // Record 0 is the player's and gets no race course, while each later record becomes a bot
        // whose id equals its index.
        if (i == 0) {
            pPlayerVehicle = pVehicle;
            CGameObject::SetSelected(pVehicle);
            new CPlayer("Player", pVehicle, 0, CPlayer::kFlagLocal);
            continue;
        }
        pVehicle->AssignRaceCourse(pCourse);
        char szName[CPlayer::kNameSize];
        std::snprintf(szName, sizeof szName, "Bot %d", i);
        new CPlayer(szName, pVehicle, i, CPlayer::kFlagBot);
    }
    // This only marks the roster. CRaceRosterDialog::OnStartRace reads the mark to tell a race
    // that was set up from a call that returned early.
    pRoster->Close();
    FinishSetUp(pPlayerVehicle, CVehicle::kDriverThirdPersonCamera);
}

CVehicle* StartAttractMode()
{
    D3DXMATRIX start;
    CMeshProperties* pRecord = nullptr;
    if (!ClearForDefaultVehicle(true, &start, &pRecord))
        return nullptr;
    auto* pMusic = new CMidiPlayer(kBackgroundMusic);
    pMusic->Play(1);
    CMidiPlayer::SetReverb(1);
    auto* pVehicle = new CVehicle(&start, pRecord, nullptr);
    CGameObject::SetSelected(pVehicle);
    pVehicle->AssignRaceCourse(CMission::GetCurrentMission());
    FinishSetUp(pVehicle, kChaseAnimatedCamera);
    return pVehicle;
}

bool IsAttractModeRunning()
{
    CVehicle* pFirst = CVehicle::GetFirst();
    // The race course tells the demonstration from the single vehicle of ResetPlayerVehicle, which
    // is given none.
    return CGameObject::GetGameMode() == 0 && CVehicle::GetCount() == 1 && pFirst && pFirst->GetRaceCourse();
}
