// Mouse editing: the middle click that makes the camera orbit the object or
// the ground point under the cursor.
#include "app/shell/Talvex.h"

#include "aircraft/Snapshot.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/shell/TalvexHelpers.h"
#include "scene/animated/AnimatedMeshObject.h"
#include "scene/math/MathUtil.h"
#include "scene/objects/GameObject.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

namespace {

constexpr int kCameraModeOrbit = 205;
// Unit steps along a ray before the ground counts as out of reach.
constexpr int kGroundSteps = 500;

bool BelowGround(const D3DXVECTOR3& p) { return p.z < CTerrain::GetElevation(p.x, p.y); }

bool IsAnimatedFigureType(int nType)
{
    return nType == OBJTYPE_ANIMATEDMESH || nType == OBJTYPE_TINY || nType == OBJTYPE_ROUTEDANIMATEDMESH ||
           nType == OBJTYPE_WHEELCHAIR;
}

} // namespace

void CTalvex::OnMiddleButtonDown(WPARAM, int x, int y)
{
    // Over the photo dialog the click only holds the mouse and shows the
    // frame again; the camera stays where the photo was framed.
    if (CSnapshot::GetPhotoDialog()) {
        CaptureMouse();
        SendMessage(m_hWnd, WM_APP_RENDER_FRAME, 0, 0);
        return;
    }
    CCamera* camera = CCamera::GetMainCamera();
    if (!camera)
        return;
    const D3DXVECTOR3 eye = MatrixRow(*camera->GetWorldMatrix(), 3);
    // A camera under the ground has nothing to orbit.
    if (BelowGround(eye))
        return;
    CaptureMouse();
    camera->SetTargetOffset(0, 0, 0);
    OrbitAroundPoint(PickUnderCursor(x, y));
}

void CTalvex::OrbitAroundPoint(CGameObject* pHit)
{
    CCamera* camera = CCamera::GetMainCamera();
    const D3DXVECTOR3 eye = MatrixRow(*camera->GetWorldMatrix(), 3);
    D3DXVECTOR3 look = eye;
    if (pHit) {
        const int nType = pHit->GetType();
        if (nType == OBJTYPE_HELDMAP || nType == OBJTYPE_CAMERA)
            return;
        camera->SetMode(kCameraModeOrbit, pHit);
        CGameObject::SetSelected(pHit);
        pHit->GetPosition(&look);
        if (auto* pFigure = dynamic_cast<CAnimatedMeshObject*>(pHit); pFigure && IsAnimatedFigureType(nType)) {
            // A figure's origin is at its feet: orbit its middle instead.
            const float radius = pFigure->GetAnimatedMesh() ? pFigure->GetAnimatedMesh()->GetScaledRadius() : 0.0f;
            look.z += radius;
            camera->SetTargetOffset(0, 0, radius);
        } else if (nType == OBJTYPE_BUILDING) {
            D3DXVECTOR3 reference;
            pHit->GetReferencePoint(&reference);
            camera->SetTargetOffset(reference.x - look.x, reference.y - look.y, reference.z - look.z);
        } else if (nType == OBJTYPE_STREET) {
            // A street is too long to orbit: its ground point is used.
            camera->SetTarget(nullptr);
            pHit = nullptr;
        }
    }
    // Where the camera's line of sight meets the ground.
    D3DXVECTOR3 sight = eye;
    const D3DXVECTOR3 axis = MatrixRow(*camera->GetWorldMatrix(), 2);
    for (int i = 0; i < kGroundSteps && !BelowGround(sight); ++i)
        sight += axis;
    if (!pHit) {
        look = eye;
        int i = 0;
        for (; i < kGroundSteps; ++i) {
            look += m_vPickRay;
            if (BelowGround(look)) {
                look.z = CTerrain::GetElevation(look.x, look.y);
                break;
            }
        }
        // The sky, or ground too far to orbit: free look instead.
        if (i >= kGroundSteps - 1) {
            camera->SetMode(kCameraModeFollow, nullptr);
            return;
        }
        camera->SetMode(kCameraModeOrbit, nullptr);
    }
    D3DXMATRIX pivot;
    BuildLookMatrix(&pivot, &look, &eye);
    camera->SetPivot(&pivot);
    camera->SetGlidePoints(&sight, &look);
    camera->SetMoveState(1);
}
