// A vehicle on a race course. First version of the bot driver, the gates
// and the collision response: a course-driven vehicle runs the physics with
// its controls at rest, the gate check only remembers where the vehicle
// was, and collisions are the mesh object's; the control law, gate passing,
// lap counting and the collision effects come with the racing work.
#include "vehicles/Vehicle.h"

#include "app/Sound.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "view/Camera.h"

void CVehicle::DriveBot() { UpdateDrivingPhysics(0, 0, 0, false); }

void CVehicle::UpdateCourseGates()
{
    const D3DXMATRIX& m = *GetWorldMatrix();
    m_vLastPosition = D3DXVECTOR2(m._41, m._42);
}

void CVehicle::ResetGateProgress()
{
    m_nLapCount = 0;
    m_vLastPosition = D3DXVECTOR2(GetWorldMatrix()->_41, GetWorldMatrix()->_42);
    m_pNextGate = nullptr;
    CMission* pCourse = CMission::GetCurrentMission();
    CWaypoint* pFirst = pCourse ? pCourse->GetFirstWaypoint() : nullptr;
    for (CWaypoint* p = pFirst ? pFirst->GetNext() : nullptr; p; p = p->GetNext()) {
        if (p->IsVisible()) {
            m_pNextGate = p;
            return;
        }
    }
}

float CVehicle::GetRaceProgress() { return CMission::GetCurrentMission() ? float(m_nLapCount) : 0.0f; }

void CVehicle::OnCollision(CGameObject* pOther, COLLISIONINFO* pOwn) { CMeshObject::OnCollision(pOther, pOwn); }

void CVehicle::PlayCollisionSound(float fVolume)
{
    CSound* pSound = m_pSound[3];
    CCamera* pCamera = CCamera::GetMainCamera();
    if (!pSound || !pCamera || pSound->IsPlaying())
        return;
    float fHeard = 0, fPan = 0;
    if (CSound::ComputeVolumePan(GetWorldMatrix(), pCamera->GetWorldMatrix(), &fHeard, &fPan))
        pSound->Play(fHeard * fVolume, fPan, 0);
}
