#include "vehicles/PlayerVehicle.h"

#include "app/Timer.h"
#include "editors/MissionPlanner.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "scene/MeshProperties.h"
#include "terrain/Terrain.h"
#include "vehicles/Vehicle.h"
#include "view/Camera.h"

CVehicle* ResetPlayerVehicle()
{
    CMission* pMission = CMission::GetCurrentMission();
    CWaypoint* pStart = pMission ? pMission->GetFirstWaypoint() : nullptr;
    if (!pStart)
        return nullptr;
    D3DXMATRIX start = *pStart->GetWorldMatrix();
    start._43 = CTerrain::GetElevation(start._41, start._42);
    CMeshProperties* pRecord = CMeshProperties::GetDefaultVehicle();
    if (!pRecord)
        return nullptr;
    // No simulation time passes while the vehicles are replaced.
    CTimer::StopMaster();
    CVehicle::DeleteAll();
    auto* pVehicle = new CVehicle(&start, pRecord, nullptr);
    CGameObject::SetSelected(pVehicle);
    CMission::SetShowMissions(false);
    if (CCamera* pCamera = CCamera::GetMainCamera()) {
        pCamera->SetMode(CVehicle::kDriverThirdPersonCamera, pVehicle);
        pVehicle->StartChaseCamera();
    }
    CMissionPlanner::Refresh();
    CTimer::StartMaster();
    return pVehicle;
}
