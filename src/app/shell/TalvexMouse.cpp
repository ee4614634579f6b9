// Mouse editing in the main view: which mouse messages reach the editing
// handlers, the pick ray, the mouse capture, the cursor shape and the
// double-click camera jump.
#include "app/shell/Talvex.h"

#include "app/shell/TalvexHelpers.h"
#include "platform/input/Cursor.h"
#include "platform/win/CursorShape.h"
#include "scene/math/MathUtil.h"
#include "scene/objects/GameObject.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"
#include "wheelchair/WheelchairHUD.h"

#include <cmath>

namespace {

constexpr int kCameraModeInside = 273;

bool RidesInside(int nType)
{
    return nType == OBJTYPE_CONVOYVEHICLE || nType == OBJTYPE_DYNAMICCONVOYVEHICLE || nType == OBJTYPE_WHEELCHAIR;
}

} // namespace

void CTalvex::OnEditingMouseMessage(UINT uMsg, WPARAM wParam, int x, int y)
{
    const bool bStandalone = IsStandalone();
    switch (uMsg) {
    case WM_LBUTTONDOWN:
        // A click on the game's start or game-over screen only starts a round.
        if (bStandalone && m_bEditAllowed && !CWheelchairHUD::IsWaitingForClick())
            OnLeftButtonDown(wParam, x, y);
        break;
    case WM_LBUTTONUP:
        if (m_bEditAllowed)
            OnLeftButtonUp(wParam, x, y);
        break;
    case WM_RBUTTONDOWN:
        // A right press while the middle button is held belongs to the orbit.
        if (bStandalone && !(wParam & MK_MBUTTON) && m_bEditAllowed)
            OnRightButtonDown(wParam, x, y);
        break;
    case WM_RBUTTONUP:
        if (m_bEditAllowed)
            OnRightButtonUp(wParam, x, y);
        break;
    case WM_MBUTTONDOWN:
        if (bStandalone && m_bEditAllowed)
            OnMiddleButtonDown(wParam, x, y);
        break;
    case WM_MBUTTONUP:
        if (m_bEditAllowed)
            ReleaseMouse();
        break;
    case WM_MOUSEMOVE: OnMouseMove(wParam, x, y); break;
    case WM_LBUTTONDBLCLK:
        // Updates the cursor itself, or deliberately not at all.
        OnLeftButtonDoubleClick();
        return;
    default: break;
    }
    UpdateCursor();
}

void CTalvex::ComputePickRay(int x, int y)
{
    CCamera* camera = CCamera::GetMainCamera();
    const UINT w = m_d3dsdBackBuffer.Width;
    const UINT h = m_d3dsdBackBuffer.Height;
    if (!camera || h == 0)
        return;
    m_fPixelScale = 2.0f * std::tan(camera->GetFieldOfView() / 2) / float(h);
    // The centre in whole pixels, as the back buffer's halves round down.
    D3DXVECTOR3 view(float(x - int(w / 2)) * m_fPixelScale, float(int(h / 2) - y) * m_fPixelScale, 1.0f);
    D3DXVec3Normalize(&view, &view);
    D3DXVec3TransformNormal(&m_vPickRay, &view, camera->GetWorldMatrix());
}

CGameObject* CTalvex::PickUnderCursor(int x, int y)
{
    ComputePickRay(x, y);
    CCamera* camera = CCamera::GetMainCamera();
    if (!camera)
        return nullptr;
    // The far plane cuts at a depth; along this ray that depth lies farther
    // the more the ray slants away from the view's axis.
    const D3DXVECTOR3 axis = MatrixRow(*camera->GetWorldMatrix(), 2);
    const float fSlant = D3DXVec3Dot(&m_vPickRay, &axis);
    const float fReach = fSlant > 0 ? camera->GetFar() / fSlant : 0.0f;
    return CGameObject::PickObject(camera->GetWorldMatrix(), &m_vPickRay, false, fReach);
}

void CTalvex::CaptureMouse()
{
    m_bMouseCaptured = true;
    SetCapture(m_hWnd);
}

void CTalvex::ReleaseMouse()
{
    if (!m_bMouseCaptured)
        return;
    ReleaseCapture();
    m_bMouseCaptured = false;
}

void CTalvex::UpdateCursor()
{
    // A run-only station shows no cursor over its view at all.
    if (!m_bEditAllowed) {
        SetCursor(nullptr);
        return;
    }
    POINT cursor{};
    const HWND hUnder = GetCursorPos(&cursor) ? WindowFromPoint(cursor) : nullptr;
    if (!hUnder || hUnder != m_hWnd) {
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return;
    }
    const CCamera* camera = CCamera::GetMainCamera();
    // Orbiting and free look steer with the mouse; a cursor would only hide
    // the view.
    if ((CUserControls::GetMouseKeyFlags() & MK_MBUTTON) || (camera && camera->GetMode() == kCameraModeFollow)) {
        SetCursor(nullptr);
        return;
    }
    if (IsDragAlive()) {
        auto* pCamera = m_pDragObject->GetType() == OBJTYPE_CAMERA ? static_cast<CCamera*>(m_pDragObject.Get()) : nullptr;
        SetCursor(LoadCursor(nullptr, pCamera && pCamera->IsGrabbingEdge() ? IDC_HAND : IDC_SIZEALL));
        return;
    }
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

void CTalvex::OnLeftButtonDoubleClick()
{
    CGameObject* pSelected = CGameObject::GetSelected();
    if (!pSelected || !IsStandalone() || !m_bEditAllowed) {
        UpdateCursor();
        return;
    }
    switch (pSelected->GetType()) {
    case OBJTYPE_STREET:
    case OBJTYPE_SNAPSHOT:
    case OBJTYPE_CAMERA: return;
    default: break;
    }
    JumpCameraTo(pSelected);
    UpdateCursor();
}

void CTalvex::JumpCameraTo(CGameObject* pObject)
{
    CCamera* camera = CCamera::GetMainCamera();
    if (!camera)
        return;
    const int nType = pObject->GetType();
    camera->SetMode(RidesInside(nType) ? kCameraModeInside : kCameraModeFollow, pObject);
    camera->SetTargetOffset(0, 0, 0);
    D3DXMATRIX matrix;
    if (nType == OBJTYPE_BUILDING) {
        // Aim at the building's reference point from where the camera is.
        D3DXVECTOR3 aim, origin;
        pObject->GetReferencePoint(&aim);
        pObject->GetPosition(&origin);
        camera->SetTargetOffset(aim.x - origin.x, aim.y - origin.y, aim.z - origin.z);
        const D3DXVECTOR3 eye = MatrixRow(*camera->GetWorldMatrix(), 3);
        const D3DXVECTOR3 ground(eye.x, eye.y, CTerrain::GetElevation(eye.x, eye.y));
        BuildLookMatrix(&matrix, &aim, &ground);
    } else if (nType == OBJTYPE_LIGHT) {
        matrix = *pObject->GetWorldMatrix();
    } else {
        // Objects keep x forward and z up; the camera looks along its z.
        matrix = *pObject->GetWorldMatrix();
        CycleMatrixRowsForward(&matrix);
    }
    camera->SetMatrix(&matrix);
}
