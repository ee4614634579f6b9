// A camera's frame: the main camera reads the user's controls, then either
// the view glides onto a new orbit pivot or the mode moves the eye; last,
// every camera is kept between 1 and 300 units above the ground below it,
// save the eye of the observer on foot, which crouches lower.
#include "view/Camera.h"

#include "platform/math/Pi.h"
#include "scene/markers/Ellipsoid.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"
#include "view/CameraInput.h"
#include "view/RangeFinder.h"
#include "view/Romad.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr float kGlideSeconds = 0.4f;

// p in the axes of frame, relative to its origin.
D3DXVECTOR3 InFrame(const D3DXMATRIX& frame, const D3DXVECTOR3& p)
{
    const D3DXVECTOR3 d = p - MatrixRow(frame, 3);
    D3DXVECTOR3 x = MatrixRow(frame, 0), y = MatrixRow(frame, 1), z = MatrixRow(frame, 2);
    return D3DXVECTOR3(D3DXVec3Dot(&d, &x), D3DXVec3Dot(&d, &y), D3DXVec3Dot(&d, &z));
}

} // namespace

void CCamera::Update()
{
    if (this == s_pMainCamera)
        HandleInput();
    if (m_nMoveState == kMoveStateGlide) {
        UpdateGlide();
        return;
    }
    RunMode();
    ClampHeight();
    if (m_nMode != kModeDefault && m_nMode != kModeFreeLook)
        m_fSpeed = 0;
}

void CCamera::RunMode()
{
    switch (m_nMode) {
    case kModeDefault:
        UpdateFlywheel();
        break;
    case kModeFreeLook:
        UpdateFreeLook();
        break;
    case kModeStrafe:
        UpdateStrafe();
        break;
    case kModeTransition:
        UpdateTransition();
        break;
    case kModeImpactSwing:
        UpdateImpactSwing();
        break;
    case kModeBellyView:
        UpdateBellyView();
        break;
    case kModeDriverRearView:
        UpdateDriverView(TRUE);
        break;
    case kModeAnimatedChase:
        UpdateAnimatedChase();
        break;
    case kModeFixedChase:
        UpdateFixedChase();
        break;
    case kModeDriverFirstPerson:
        UpdateDriverView(FALSE);
        break;
    case kModeDriverThirdPerson:
        UpdateInertiaChase();
        break;
    default:
        break;
    }
}

bool CCamera::RidesObserverOnFoot() const
{
    return m_nMode == kModeDriverFirstPerson && m_pTarget &&
           (m_pTarget == CRomad::GetRomad() || m_pTarget == CRangeFinder::GetRangeFinder());
}

float CCamera::HeightWithinBounds(const D3DXVECTOR3& eye)
{
    const float ground = CTerrain::GetElevation(eye.x, eye.y);
    return std::clamp(eye.z, ground + kMinHeightAboveGround, ground + kMaxHeightAboveGround);
}

void CCamera::ClampHeight()
{
    D3DXMATRIX* world = GetWorldMatrix();
    const D3DXVECTOR3 eye = MatrixRow(*world, 3);
    float height = HeightWithinBounds(eye);
    if (RidesObserverOnFoot()) {
        // The crouch lowers the eye as far on a hillside as on the flat: the
        // near plane comes close enough that the ground before it is drawn.
        const float ground = CTerrain::GetElevation(eye.x, eye.y);
        const float lowest = ground + CRomad::kLowestEyeAboveGround;
        height = std::clamp(eye.z, lowest, std::max(lowest, ground + kMaxHeightAboveGround));
    }
    if (height == world->_43)
        return;
    world->_43 = height;
    UpdateViewMatrix();
}

void CCamera::UpdateGlide()
{
    const D3DXVECTOR3 eye = MatrixRow(*GetWorldMatrix(), 3);
    if (CEllipsoid::IsLive(m_pPivotMarker)) {
        // At the pivot, turned towards the viewer.
        D3DXMATRIX frame;
        GetPivotFrame(&frame);
        const D3DXVECTOR3 pivot = MatrixRow(frame, 3);
        D3DXMATRIX* marker = m_pPivotMarker->GetWorldMatrix();
        BuildLookMatrix(marker, &pivot, &eye);
        MatrixRotateLocalAxes(marker, 0, 0, -kHalfPi);
    }
    // The end follows a moving target.
    if (m_pTarget) {
        m_pTarget->GetPosition(&m_vecGlideEnd);
        m_vecGlideEnd += m_vecTargetOffset;
    }
    D3DXVECTOR3 look = m_vecGlideStart + (m_vecGlideEnd - m_vecGlideStart) * (m_fGlideTime / kGlideSeconds);
    m_fGlideTime += GetElapsedTime();
    if (m_fGlideTime >= kGlideSeconds) {
        look = m_vecGlideEnd;
        // The chase goes on from where the eye is now.
        D3DXMATRIX frame;
        MatrixLevelFromMatrix(&frame, m_pTarget ? m_pTarget->GetWorldMatrix() : &m_matPivot);
        const D3DXVECTOR3 eyeInFrame = InFrame(frame, eye);
        const D3DXVECTOR3 offsetInFrame = InFrame(frame, MatrixRow(frame, 3) + m_vecTargetOffset);
        BuildLookMatrix(&m_matChase, &offsetInFrame, &eyeInFrame);
        m_matChase._33 = std::clamp(m_matChase._33, -kMaxChaseSlope, kMaxChaseSlope);
        const D3DXVECTOR3 toPivot = MatrixRow(m_matPivot, 3) - eye;
        m_fChaseDistance = std::clamp(D3DXVec3Length(&toPivot), kMinChaseDistance, kMaxChaseDistance);
        m_nMoveState = 0;
        m_fGlideTime = 0;
    }
    SetOrientation(&look);
}
