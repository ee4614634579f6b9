// The views from inside a target: the driver's seat, looking ahead or back,
// and the belly view under an aircraft. The target is neither drawn nor
// picked in these modes, so the eye may sit within it.
#include "view/Camera.h"

#include "platform/math/Pi.h"
#include "scene/math/MathUtil.h"
#include "scene/meshes/MeshObject.h"

namespace {

// The belly view looks forward and 45 degrees down: a quarter turn about
// the view's own axis after three eighths of a turn about its own y axis.
constexpr float kBellyTurn = kPi / 2;
constexpr float kBellyTilt = -2.3561945f;
// Buildings and trees have no seat: the eye is this far above their origin.
constexpr float kStructureEyeHeight = 10.0f;
// A vehicle's driver sits at this share of its box's height.
constexpr float kDriverEyeShare = 0.75f;

// How far above the target's origin, along its up row, the driver's eye is.
float DriverEyeRise(CGameObject* pTarget)
{
    switch (pTarget->GetType()) {
    case OBJTYPE_VEHICLE:
    case OBJTYPE_CONVOYVEHICLE:
    case OBJTYPE_DYNAMICCONVOYVEHICLE:
        if (auto* mesh = dynamic_cast<CMeshObject*>(pTarget))
            return kDriverEyeShare * mesh->GetBoundingBoxSize().z;
        return 0;
    default:
        return 0;
    }
}

} // namespace

void CCamera::UpdateBellyView()
{
    if (!m_pTarget) {
        SetMode(kModeDefault, nullptr);
        return;
    }
    D3DXMATRIX* world = GetWorldMatrix();
    *world = *m_pTarget->GetWorldMatrix();
    MatrixRotateLocalAxes(world, kBellyTurn, 0, kBellyTilt);
    UpdateViewMatrix();
}

void CCamera::UpdateDriverView(BOOL bRear)
{
    if (!m_pTarget) {
        SetMode(kModeDefault, nullptr);
        return;
    }
    D3DXMATRIX* world = GetWorldMatrix();
    // An object with a seat of its own gives the frame as it is.
    if (!m_pTarget->GetCameraMatrix(world)) {
        *world = *m_pTarget->GetWorldMatrix();
        const OBJECTTYPE type = m_pTarget->GetType();
        if (type == OBJTYPE_BUILDING || type == OBJTYPE_TREE) {
            world->_43 += kStructureEyeHeight;
        } else {
            const D3DXVECTOR3 rise = MatrixRow(*world, 2) * DriverEyeRise(m_pTarget);
            world->_41 += rise.x;
            world->_42 += rise.y;
            world->_43 += rise.z;
        }
        // The object's forward axis becomes the viewing direction.
        CycleMatrixRowsForward(world);
        if (bRear)
            MatrixRotateLocalAxes(world, 0, 0, kPi);
    }
    UpdateViewMatrix();
}
