// The wheelchair's side of an apple pick, and its third-person camera frame.
#include "wheelchair/Wheelchair.h"

#include "app/log/Log.h"
#include "environment/ParticleSystem.h"
#include "platform/math/Pi.h"
#include "scene/meshes/MeshObject.h"
#include "wheelchair/Apple.h"
#include "wheelchair/WheelchairHUD.h"
#include "wheelchair/WheelchairPhysics.h"

#include <cmath>

namespace {

constexpr const char* kPickParticles[3] = {"ApplePickRed.par", "ApplePickRotten.par", "ApplePickGolden.par"};
constexpr const char* kTrailParticles[3] = {"AppleTrailRed.par", "AppleTrailRotten.par", "AppleTrailGolden.par"};
constexpr float kTrailInterval = 0.05f;
constexpr float kTrailSeconds = 1.75f;
constexpr int kGameModeWheelchair = 4;
// The camera follows the chair's motion only once it really moves.
constexpr float kFollowSpeed = 0.75f;
constexpr float kSettleSeconds = 10.0f;
constexpr float kReversalHoldSeconds = 5.0f;

} // namespace

// The held apple turns opaque whatever the chair is doing, but effects and score follow only if
// StartPickEffects finds the winning grab animation running. The range check here also guards the
// particle tables, which are later indexed by kind without a check.
void CWheelchair::OnAppleArrived(int nKind)
{
    if (!s_pWheelchair || nKind < 0 || nKind >= CApple::kKindCount)
        return;
    if (CMeshObject* pHeld = s_pWheelchair->m_apHeldApple[nKind])
        pHeld->SetOpacity(1.0f);
    s_pWheelchair->StartPickEffects(nKind);
}

// Starts the pick but awards nothing: UpdateAppleTrail pays out when the trail ends, from the kind
// and time stored here. kPickedRed + nKind needs the pick sounds to stand in the same order as the
// apple kinds.
void CWheelchair::StartPickEffects(int nKind)
{
    if (m_nCurrentAnimation != kGrabWin)
        return;
    D3DXVECTOR3 hand;
    GetHandPosition(&hand);
    new CParticleSystem(&hand, GetVelocity(), 1.0f, kPickParticles[nKind]);
    PlaySound(kPickedRed + nKind);
    m_nPickedKind = nKind;
    m_fPickTime = GetTime();
    m_bTrailActive = 1;
}

void CWheelchair::UpdateAppleTrail()
{
    if (!m_bTrailActive)
        return;
    const float now = GetTime();
    if (now - m_fLastTrailTime > kTrailInterval) {
        D3DXVECTOR3 hand;
        GetHandPosition(&hand);
        new CParticleSystem(&hand, GetVelocity(), 1.0f, kTrailParticles[m_nPickedKind]);
        m_fLastTrailTime = now;
    }
    if (now - m_fPickTime <= kTrailSeconds)
        return;
    // Cleared with the payout, so one pick pays once. Good and rotten apples count only in game
    // mode 4, while a golden one doubles the speed factor in every mode until EndGoldenWhenDue
    // sets it back to 1.
    m_bTrailActive = 0;
    const bool bScored = GetGameMode() == kGameModeWheelchair;
    if (m_nPickedKind == CApple::kGood && bScored) {
        CWheelchairHUD::AddGoodApple();
    } else if (m_nPickedKind == CApple::kRotten && bScored) {
        CWheelchairHUD::AddRottenApple();
    } else if (m_nPickedKind == CApple::kGolden) {
        m_bGoldenActive = 1;
        m_fGoldenStart = now;
        m_fSpeedFactor = 2.0f;
        PlaySound(kTurbo);
    }
}

// Turns the camera heading part of the way towards a wanted direction and writes a frame with the
// rows forward, side, up and centre. Heading, last direction and last difference carry over
// between calls, so a second call in one frame would turn the camera twice.
float CWheelchair::GetChaseCameraMatrix(D3DXMATRIX* pOut)
{
    const float now = GetTime(), dt = GetElapsedTime();
    const D3DXMATRIX& m = *GetWorldMatrix();
    const D3DXVECTOR3 x(m._11, m._12, m._13);
    const D3DXVECTOR3& velocity = *GetVelocity();
    const float speed = D3DXVec3Length(&velocity);
    D3DXVECTOR3 xn, vn;
    D3DXVec3Normalize(&xn, &x);
    D3DXVec3Normalize(&vn, &velocity);
    const int travelSign = speed > 0 && D3DXVec3Dot(&xn, &vn) < 0 ? -1 : 1;
    D3DXVECTOR3 d;
    if (speed > kFollowSpeed && now - m_fCreationTime > kSettleSeconds && m_fInputSeen != 0) {
        d = velocity;
        // The chair now travels the other way along its axis than when the sign was last set.
        // Clearing m_fInputSeen keeps the velocity from being followed again until new input
        // comes; meanwhile the chair's axis or the last direction serves.
        if (s_nDirectionSign * travelSign < 0) {
            s_nDirectionSign = -s_nDirectionSign;
            m_fInputSeen = 0;
            LogPrint("Changing D", false);
        }
    } else if (m_nPushDirection == 1 && speed > 0) {
        d = x;
    } else {
        d = s_vLastChaseDirection;
    }
    s_vLastChaseDirection = d;
    d.z = 0;
    if (D3DXVec3Length(&d) == 0)
        d = D3DXVECTOR3(std::cos(m_fCameraHeading), std::sin(m_fCameraHeading), 0);
    D3DXVec3Normalize(&d, &d);
    const float target = std::atan2(d.y, d.x);
    // Takes the short way round: heading 3.0 and target -3.0 differ by -6.0, which becomes about
    // 0.28. The stored heading is not wrapped when it is stepped below, so the difference has to
    // be.
    float difference = std::remainder(target - m_fCameraHeading, 2 * kPi);
    if (difference * s_fLastHeadingDifference < 0) {
        // A turn that would reverse keeps its way for a while.
        if (now <= s_fLastReversalTime + kReversalHoldSeconds)
            difference = s_fLastHeadingDifference;
        else
            s_fLastReversalTime = now;
    }
    s_fLastHeadingDifference = difference;
    // The step shrinks with the angle left, so the camera eases in: a quarter turn at dt 0.02 and
    // a rate of 10 gives 0.5 * 0.02 * 10 = 0.1 radians.
    const float step = std::fabs(difference) / kPi * dt * CWheelchairPhysics::Get().fCamTurnRate;
    if (step < std::fabs(difference)) {
        m_fCameraHeading += difference > 0 ? step : -step;
        d = D3DXVECTOR3(std::cos(m_fCameraHeading), std::sin(m_fCameraHeading), 0);
    } else {
        m_fCameraHeading = target;
    }
    const D3DXVECTOR3 up(0, 0, 1);
    D3DXVECTOR3 side;
    D3DXVec3Cross(&side, &up, &d);
    D3DXVECTOR3 centre;
    GetBoundingSphere(&centre);
    D3DXMatrixIdentity(pOut);
    pOut->_11 = d.x, pOut->_12 = d.y, pOut->_13 = d.z;
    pOut->_21 = side.x, pOut->_22 = side.y, pOut->_23 = side.z;
    pOut->_31 = up.x, pOut->_32 = up.y, pOut->_33 = up.z;
    pOut->_41 = centre.x, pOut->_42 = centre.y, pOut->_43 = centre.z;
    return speed;
}
