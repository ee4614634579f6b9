// A vehicle's frame step in the network roles.
#include "vehicles/Vehicle.h"

#include "mission/Mission.h"
#include "scene/meshes/MeshProperties.h"
#include "terrain/GroundEdge.h"
#include "terrain/Terrain.h"
#include "vehicles/NetworkRole.h"
#include "vehicles/Player.h"
#include "vehicles/TireTrack.h"
#include "vehicles/Wheel.h"

#include <algorithm>
#include <cmath>

namespace {

// Farther than any vehicle drives between two frames.
constexpr float kLongestStateStep = 20.0f;

// Turns the matrix's rotation about its own axis (row r) by the angle.
void TurnAboutOwnAxis(D3DXMATRIX* pM, int r, float fAngle)
{
    if (fAngle == 0)
        return;
    const D3DXVECTOR3 axis(pM->m[r][0], pM->m[r][1], pM->m[r][2]);
    D3DXMATRIX turn;
    D3DXMatrixRotationAxis(&turn, &axis, fAngle);
    const D3DXVECTOR4 position(pM->_41, pM->_42, pM->_43, 1);
    pM->_41 = pM->_42 = pM->_43 = 0;
    D3DXMatrixMultiply(pM, pM, &turn);
    pM->_41 = position.x, pM->_42 = position.y, pM->_43 = position.z;
}

} // namespace

void CVehicle::DriveFromReceivedControls()
{
    // The server's own player is driven by the application.
    if (!m_pOwner || (m_pOwner->GetFlags() & CPlayer::kFlagLocal))
        return;
    float t = 0, s = 0, l = 0;
    const int nReverse = m_pOwner->GetControls(&t, &s, &l);
    UpdateDrivingPhysics(t, s, l, nReverse != 0);
}

void CVehicle::MirrorReceivedState()
{
    if (!m_pOwner)
        return;
    D3DXMATRIX M;
    D3DXVECTOR3 V, W;
    float fSkid = 0, fSteer = 0, fWheelie = 0;
    const float fStamp = m_pOwner->GetVehicleState(&M, &V, &W, &fSkid, &fSteer, &fWheelie);
    if (fStamp < 0)
        return;
    // Dead reckoning ends a second after the last state: the vehicles of a
    // silent server stop instead of driving off for ever.
    const float fAge = GetTime() - fStamp;
    const float a = std::clamp(fAge, 0.0f, kDeadReckoningSeconds);
    M._41 += V.x * a, M._42 += V.y * a, M._43 += V.z * a;
    for (int r = 0; r < 3; ++r)
        TurnAboutOwnAxis(&M, r, (&W.x)[r] * a);
    if (fAge >= kDeadReckoningSeconds)
        V = D3DXVECTOR3(0, 0, 0);
    // Reckoned on past the edge, the mirror would stand where its owner
    // cannot be.
    CGroundEdge::Hold(&M._41, &M._42, GetRadius(), &V);
    *GetWorldMatrix() = M;
    *GetVelocity() = V;
    m_fSkid = fSkid;
    m_fSteerAngle = fSteer;
    m_fWheelie = fWheelie;

    float fSpeed = D3DXVec3Length(&V);
    if (V.x * M._11 + V.y * M._12 + V.z * M._13 < 0)
        fSpeed = -fSpeed;
    for (CWheel* pWheel : m_pWheel) {
        if (!pWheel)
            continue;
        pWheel->Update(GetElapsedTime() * fSpeed);
        pWheel->LayTireTrack();
    }
    if (GetType() == OBJTYPE_VEHICLE && m_pDynamics) {
        UpdateSkidSound();
        UpdateEngineSound(m_pDynamics->ForwardSpeed > 0 ? std::fabs(fSpeed) / m_pDynamics->ForwardSpeed : 0.0f);
    }
    LayOnGroundAtCentre();
    UpdateBoundingSphere(true);
    FollowGatesFromStates();
}

// The server's states place the body; its ground frame is the ground under
// its centre, which is where the shadow and the camera expect it.
void CVehicle::LayOnGroundAtCentre()
{
    D3DXMATRIX rest = *GetWorldMatrix();
    D3DXVECTOR3 up(0, 0, 1);
    rest._43 = CTerrain::GetElevation(rest._41, rest._42, &up);
    const D3DXVECTOR3 forward(rest._11, rest._12, rest._13);
    D3DXVECTOR3 lateral;
    D3DXVec3Cross(&lateral, &up, &forward);
    // A body standing on its nose keeps its own lateral axis.
    if (D3DXVec3Length(&lateral) < 1e-6f)
        lateral = D3DXVECTOR3(rest._21, rest._22, rest._23);
    D3DXVec3Normalize(&lateral, &lateral);
    D3DXVECTOR3 ahead;
    D3DXVec3Cross(&ahead, &lateral, &up);
    rest._11 = ahead.x, rest._12 = ahead.y, rest._13 = ahead.z;
    rest._21 = lateral.x, rest._22 = lateral.y, rest._23 = lateral.z;
    rest._31 = up.x, rest._32 = up.y, rest._33 = up.z;
    SetRestMatrix(rest);
}

void CVehicle::FollowGatesFromStates()
{
    // Without this a client ranks the others by the gate they aimed at
    // when they joined, and its standings disagree with the server's.
    CMission* pCourse = CMission::GetCurrentMission();
    if (!pCourse || !m_pNextGate || (m_pOwner && (m_pOwner->GetFlags() & CPlayer::kFlagLocal)))
        return;
    const D3DXVECTOR3 C = *GetWorldCenter();
    const D3DXVECTOR2 now(C.x, C.y);
    const D3DXVECTOR2 step = now - m_vLastPosition;
    // A jump (the first placement, from the map origin) is no drive
    // through a gate.
    if (D3DXVec2Length(&step) < kLongestStateStep)
        PassGate(pCourse, m_pNextGate, C);
    m_vLastPosition = now;
}
