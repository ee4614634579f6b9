// The chase modes: the camera rides with a target (or orbits the pivot of
// the last middle click) at a distance and direction the user can change,
// rises over hills and course gates that would hide what it looks at, and
// comes in past trees that would hide the vehicle it follows. The animated
// chase drifts round its target on its own, so a newly launched flight is
// shown from changing sides without any input.
#include "view/Camera.h"

#include "app/script/Scenario.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"
#include "view/CameraInput.h"
#include "view/EyeClearance.h"
#include "view/GateClearance.h"
#include "view/TreeClearance.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The aircraft information page's view buttons, which stand for modes.
struct ViewButton {
    int nId;
    int nMode;
};
constexpr ViewButton kViewButtons[] = {{1001, CCamera::kModeDefault},
                                       {1046, CCamera::kModeFixedChase},
                                       {1047, CCamera::kModeBellyView},
                                       {1048, CCamera::kModeDriverFirstPerson},
                                       {1160, CCamera::kModeAnimatedChase}};

// The chase path's frequencies (radians per second) and the phase it starts
// at, in seconds, so the first view is not straight above the target.
constexpr float kChaseFrequencyX = 0.1302f;
constexpr float kChaseFrequencyY = 0.23f;
constexpr float kChaseFrequencyZ = 0.17f;
constexpr float kChasePhase = 11.0f;
// Keys change the chase distance by this many units a second, within these bounds.
constexpr float kChaseDistanceRate = 20.0f;
// Line of sight: one terrain sample per this many units, at most this many,
// each cleared by this fraction of its distance from the look point.
constexpr float kSightSampleSpacing = 5.0f;
constexpr int kMaxSightSamples = 10;
constexpr float kSightClearance = 0.1f;

} // namespace

int CCamera::ModeOfViewButton(int nMode)
{
    for (const ViewButton& button : kViewButtons)
        if (button.nId == nMode)
            return button.nMode;
    return nMode;
}

void CCamera::UpdateAnimatedChase()
{
    if (!m_pTarget) {
        SetMode(kModeDefault, nullptr);
        return;
    }
    m_matPivot = *m_pTarget->GetWorldMatrix();
    const D3DXVECTOR3 target = MatrixRow(m_matPivot, 3);
    // The path is its own: the keys only zoom and change the distance.
    UpdateChaseControls(FALSE);
    const float t = GetTime() - m_fChaseStartTime + kChasePhase;
    const float d = m_fChaseDistance;
    D3DXVECTOR3 eye(target.x + std::sin(kChaseFrequencyX * t) * d, target.y + std::sin(kChaseFrequencyY * t) * d,
                    target.z + (std::sin(kChaseFrequencyZ * t) + 1.0f) * 0.2f * d + 0.1f);
    PlaceChaseEye(eye, target);
}

void CCamera::UpdateFixedChase()
{
    const D3DXMATRIX source = m_pTarget ? *m_pTarget->GetWorldMatrix() : m_matPivot;
    MatrixLevelFromMatrix(&m_matPivot, &source);
    UpdateChaseControls(TRUE);
    RideChaseFrame(m_matPivot, MatrixRow(m_matPivot, 3) + m_vecTargetOffset);
}

void CCamera::UpdateInertiaChase()
{
    if (!m_pTarget) {
        SetMode(kModeDefault, nullptr);
        return;
    }
    UpdateChaseControls(TRUE);
    // The target's chase frame follows its heading with a lag of its own.
    D3DXMATRIX centre;
    if (m_pTarget->GetChaseCameraMatrix(&centre) == FLT_MAX) {
        SetMode(kModeDefault, nullptr);
        return;
    }
    RideChaseFrame(centre, MatrixRow(centre, 3));
}

void CCamera::RideChaseFrame(const D3DXMATRIX& centre, const D3DXVECTOR3& look)
{
    D3DXMATRIX frame;
    D3DXMatrixMultiply(&frame, &m_matChase, &centre);
    D3DXVECTOR3 eye = MatrixRow(frame, 3) + MatrixRow(frame, 2) * m_fChaseDistance;
    PlaceChaseEye(eye, look);
}

void CCamera::PlaceChaseEye(const D3DXVECTOR3& eye, const D3DXVECTOR3& look)
{
    BOUNDINGVOLUME body;
    const bool bBody = eyeclearance::BodyOf(m_pTarget, &body);
    D3DXVECTOR3 placed = eye;
    const float reach = bBody ? eyeclearance::NearestReach(body, look, m_fFieldOfView) : 0.0f;
    if (bBody) {
        placed = eyeclearance::AtLeastThisFar(eye, look, reach);
        // The keys that bring the camera nearer stop where the body would
        // fill more than the picture, so the first step back moves the eye
        // at once.
        m_fChaseDistance = std::max(m_fChaseDistance, reach);
    }
    ClearLineOfSight(&placed, &placed, &look);
    const float fSpeed = m_pTarget ? D3DXVec3Length(m_pTarget->GetVelocity()) : 0.0f;
    placed = gateclearance::OverTheGates(look, placed, gateclearance::PointsToSee(m_pTarget, look, placed), fSpeed,
                                         GetElapsedTime(), &m_gatesRisenOver);
    if (bBody)
        placed = treeclearance::InSightPastTrees(m_pTarget, look, placed, reach, GetElapsedTime(), &m_treesPulledIn);
    placed.z = HeightWithinBounds(placed);
    if (bBody) {
        placed = eyeclearance::OverTheBody(body, placed);
        // Last, as the steps before may each lift the eye into a crown.
        placed = treeclearance::OutOfTrees(look, placed, reach);
    }
    SetMatrixPosition(GetWorldMatrix(), placed);
    // Aimed last: lifted after aiming, the eye would look past its target.
    SetOrientation(&look);
}

void CCamera::UpdateChaseControls(BOOL bAllowRotate)
{
    const D3DXMATRIX before = m_matChase;
    const float dt = GetElapsedTime();
    const INPUTFLAGS flags = m_dwInputFlags;
    HandleZoomInput();
    if (bAllowRotate) {
        if (IsSet(flags, INPUT_PAN_LEFT | INPUT_DOLLY_LEFT))
            MatrixRotateWorldAxes(&m_matChase, 0, 0, dt);
        if (IsSet(flags, INPUT_PAN_RIGHT | INPUT_DOLLY_RIGHT))
            MatrixRotateWorldAxes(&m_matChase, 0, 0, -dt);
        if (IsSet(flags, INPUT_PAN_UP | INPUT_DOLLY_UP))
            MatrixRotateLocalAxes(&m_matChase, 0, -dt, 0);
        if (IsSet(flags, INPUT_PAN_DOWN | INPUT_DOLLY_DOWN))
            MatrixRotateLocalAxes(&m_matChase, 0, dt, 0);
    }
    if (IsSet(flags, INPUT_DOLLY_FORWARD))
        m_fChaseDistance = std::max(m_fChaseDistance - kChaseDistanceRate * dt, kMinChaseDistance);
    if (IsSet(flags, INPUT_DOLLY_BACK))
        m_fChaseDistance = std::min(m_fChaseDistance + kChaseDistanceRate * dt, kMaxChaseDistance);
    if (GetGameMode() == kGameModeMission && !CScenario::IsEditAllowed())
        return;
    if (IsSet(flags, INPUT_MIDDLE_BUTTON) && bAllowRotate) {
        const float q = std::min(dt, kMaxMouseStep) * s_FlywheelSettings.fSwingAbout;
        const float dx = m_fAxes[kMouseX], dy = m_fAxes[kMouseY];
        if (std::fabs(dy) < std::fabs(dx))
            MatrixRotateWorldAxes(&m_matChase, 0, 0, -dx * q);
        MatrixRotateLocalAxes(&m_matChase, 0, -dy * q * 0.5f, 0);
    }
    // A wheel step may carry the distance past its bounds; further steps
    // that way are refused.
    if (m_fAxes[kWheel] < 0 && m_fChaseDistance < kMaxChaseDistance)
        m_fChaseDistance *= 1 + s_FlywheelSettings.fZoomIntensity;
    else if (m_fAxes[kWheel] > 0 && m_fChaseDistance > kMinChaseDistance)
        m_fChaseDistance *= 1 - s_FlywheelSettings.fZoomIntensity;
    if (std::fabs(m_matChase._33) > kMaxChaseSlope)
        m_matChase = before;
}

D3DXVECTOR3* CCamera::ClearLineOfSight(D3DXVECTOR3* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pLookAt)
{
    const D3DXVECTOR3 look = *pLookAt;
    const D3DXVECTOR3 v = *pEye - look;
    const float d = D3DXVec3Length(&v);
    const int samples = std::min(static_cast<int>(d / kSightSampleSpacing), kMaxSightSamples);
    D3DXVECTOR3 best = *pEye;
    for (int i = 1; i <= samples; ++i) {
        const float r = i * d / (samples + 1);
        const D3DXVECTOR3 p = look + v * (r / d);
        const float h = CTerrain::GetElevation(p.x, p.y) + kSightClearance * r;
        if (h <= p.z)
            continue;
        // Over the obstruction, still as far from the look point as the eye.
        const D3DXVECTOR3 raised = D3DXVECTOR3(p.x, p.y, h) - look;
        const D3DXVECTOR3 candidate = look + raised * (d / D3DXVec3Length(&raised));
        if (candidate.z > best.z)
            best = candidate;
    }
    *pOut = best;
    return pOut;
}
