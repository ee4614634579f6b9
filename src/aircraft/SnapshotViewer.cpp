// The photo viewer: the camera's move to a photo and away again, and the
// operator's input while a photo is on show (zoom, pan, roam, stepping
// through photos, dragging chips).
#include "aircraft/Snapshot.h"

#include "aircraft/SnapshotVertices.h"
#include "app/input/UserControls.h"
#include "platform/math/Pi.h"
#include "platform/time/Clock.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Windows.h"
#include "scene/math/MathUtil.h"
#include "view/Camera.h"
#include "view/ScreenRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

HWND CSnapshot::s_hPhotoDialog = nullptr;
int CSnapshot::s_nPhotoDialogClientWidth = 0;
int CSnapshot::s_nPhotoDialogClientHeight = 0;
// Where the photo lies in the window, in client pixels. ComputeViewingMatrix fills it; the
// click-out test, UpdateDragRect and DragChips read it.
RECT CSnapshot::s_rcViewer = {};
bool CSnapshot::s_bLeftWasDown = false;
DWORD CSnapshot::s_dwTimeOfShowing = 0;
DWORD CSnapshot::s_dwLastStepTime = 0;

namespace {

// The photo fills this much of the window's width or height in the viewer.
constexpr float kFill = 0.85f;
// Half of what kFill leaves over: (1 - 0.85) / 2 = 0.075. Change both together, or the rectangle
// on screen no longer matches the photo the camera sees.
constexpr float kMargin = 0.075f;
// m_fZoom is the share cut from each side while the photo is centred, so 1 - 2 * m_fZoom of it
// stays visible: one step in from 0 leaves 0.95.
constexpr float kZoomIn = 0.025f;
constexpr float kZoomOut = 0.05f;
// A tenth of the photo fills the view.
constexpr float kMaxZoom = 0.45f;
constexpr float kPanPerPixel = 0.0001f;
constexpr float kRoamPerPixel = 0.001f;
constexpr int kRoamLimit = 25;
constexpr int kStepThreshold = 10;
constexpr DWORD kStepRepeat = 250;
constexpr DWORD kClickOutGuard = 100;
constexpr int kDragThreshold = 2;
constexpr int kClickThreshold = 5;
constexpr float kBackAwaySpeed = -80.0f;
constexpr int kNextOfAircraft = 865;
constexpr int kPreviousOfAircraft = 857;

// The main window's client size; without a window, the photo's own (the
// window it was taken in).
void ClientSize(UINT nPhotoWidth, UINT nPhotoHeight, int* pWidth, int* pHeight)
{
    // An empty client area, as a minimised window has, is passed over too: ComputeViewingMatrix
    // divides by the height.
    RECT rc{};
    const HWND hMain = CGameObject::GetMainWindow();
    if (hMain && GetClientRect(hMain, &rc) && rc.right > rc.left && rc.bottom > rc.top) {
        *pWidth = rc.right - rc.left;
        *pHeight = rc.bottom - rc.top;
    } else {
        *pWidth = int(nPhotoWidth);
        *pHeight = int(nPhotoHeight);
    }
}

bool Exceeds(const RECT& r, int nPixels)
{
    return std::abs(r.right - r.left) > nPixels || std::abs(r.bottom - r.top) > nPixels;
}

int CurrentCameraMode()
{
    const CCamera* camera = CCamera::GetCurrentCamera();
    return camera ? camera->GetMode() : -1;
}

} // namespace

// Makes this the current photo and starts the camera's move to it. Without a current camera the
// fades and the time of showing are still set, but no transition begins.
void CSnapshot::Show()
{
    s_pCurrent = this;
    m_nUseStamp = GetFrameCount();
    if (m_pFirstChip && !m_pHighResTexture)
        CreateHighResHardwareTexture();
    // The photo shown is seen whatever its judgement: Ctrl+Q from the scene
    // may go to a superseded first photo, long faded out.
    m_bFadingIn = true;
    m_bFadingOut = false;
    if (s_hPhotoDialog) {
        for (CSnapshot* p = s_pFirst; p; p = p->m_pNextSnapshot) {
            if (p->m_nJudgement != kCleared && !p->m_bDeleted) {
                p->m_bFadingIn = true;
                p->m_bFadingOut = false;
            }
        }
    }
    CCamera* camera = CCamera::GetCurrentCamera();
    if (camera) {
        D3DXMATRIX view;
        D3DXMatrixIdentity(&view);
        ComputeViewingMatrix(&view, camera->GetFieldOfView());
        // The camera looks at the photo's front, upright as it was taken.
        MatrixRotateLocalAxes(&view, 0, kPi, 0);
        const D3DXMATRIX from = *camera->GetWorldMatrix();
        camera->BeginTransition(&from, &view);
    }
    if (CCamera* main = CCamera::GetMainCamera())
        main->SetMode(CCamera::kModeTransition, nullptr);
    // Starts the 100 ms in which MouseWheelZoom ignores a click outside the photo.
    s_dwTimeOfShowing = timeGetTime();
}

void CSnapshot::ShowSelected()
{
    SetSelected(this);
    Show();
}

// Places the camera on the photo's local z axis, at the distance where the photo fills 85% of the
// window's tighter dimension, and records the matching rectangle in s_rcViewer. The orientation
// stays the photo's own; Show turns it round. The field of view is taken as the vertical one, and
// m_fHeight must not be 0.
void CSnapshot::ComputeViewingMatrix(D3DXMATRIX* pOut, float fFieldOfView)
{
    int w = 0, h = 0;
    ClientSize(m_Desc.Width, m_Desc.Height, &w, &h);
    const float a = m_fWidth / m_fHeight;
    const float b = float(w) / float(h);
    float d = 0;
    if (a >= b) {
        // The photo is relatively wider than the window, so its width decides and the horizontal
        // field of view is needed. In a 1000 by 800 window a 2:1 photo runs from 75 to 925 across;
        // its height is 850 / 2 = 425, so t is 187.5 and it runs from 187 to 612 down.
        const float hfov = 2 * std::atan(std::tan(fFieldOfView / 2) * b);
        d = (m_fWidth / 2 / kFill) / std::tan(hfov / 2);
        s_rcViewer.left = LONG(kMargin * float(w));
        s_rcViewer.right = LONG((1 - kMargin) * float(w));
        const float t = (float(h) - float(s_rcViewer.right - s_rcViewer.left) / a) / 2;
        s_rcViewer.top = LONG(t);
        s_rcViewer.bottom = LONG(float(h) - t);
    } else {
        d = (m_fHeight / 2 / kFill) / std::tan(fFieldOfView / 2);
        s_rcViewer.top = LONG(kMargin * float(h));
        s_rcViewer.bottom = LONG((1 - kMargin) * float(h));
        const float t = (float(w) - float(s_rcViewer.bottom - s_rcViewer.top) * a) / 2;
        s_rcViewer.left = LONG(t);
        s_rcViewer.right = LONG(float(w) - t);
    }
    const D3DXMATRIX& m = *GetWorldMatrix();
    *pOut = m;
    pOut->_41 += d * m._31;
    pOut->_42 += d * m._32;
    pOut->_43 += d * m._33;
}

// Returns the main camera to its default mode and settles each photo's fade: cleared and deleted
// ones go, the rest come back. The dialog is left to the caller, which closes it separately.
void CSnapshot::ExitViewer(bool bBackAway)
{
    for (CSnapshot* p = s_pFirst; p; p = p->m_pNextSnapshot) {
        const bool bOut = p->m_nJudgement == kCleared || p->m_bDeleted;
        p->m_bFadingOut = bOut;
        p->m_bFadingIn = !bOut;
    }
    if (bBackAway)
        if (CCamera* camera = CCamera::GetCurrentCamera())
            camera->SetFlywheelSpeed(kBackAwaySpeed);
    if (CCamera* main = CCamera::GetMainCamera())
        main->SetMode(CCamera::kModeDefault, nullptr);
}

void CSnapshot::LeaveViewerForCameraCommand()
{
    if (!s_hPhotoDialog)
        return;
    ExitViewer(false);
    ClosePhotoDialog();
}

// Steps from the current photo to the nearest one of another aircraft. When no photo has that
// number nothing happens, so MiddleButton's steps of one do not jump a gap in the numbers.
void CSnapshot::ShowNearestOfAircraft(int nAircraftId)
{
    CSnapshot* current = s_pCurrent;
    if (!current || nAircraftId == current->m_nAircraftId)
        return;
    CSnapshot* pBest =
        NearestWhere(current, [nAircraftId](const CSnapshot* p) { return p->m_nAircraftId == nAircraftId; });
    if (!pBest)
        return;
    RefreshPhotoDialog(pBest);
    pBest->Show();
}

FRECT CSnapshot::GetTextureWindow() const { return FRECT{m_fLeftU, m_fTopV, m_fRightU, m_fBottomV}; }

// Handles one round of viewer input. The order matters: a finished drag becomes chips before zoom
// and pan change, since DragChips needs the texture window the operator saw. The drag rectangle
// follows the mouse only near the end, so a release is judged by the previous call's rectangle.
void CSnapshot::MouseWheelZoom()
{
    const int wheel = CUserControls::TakeWheelDelta();
    const POINT mouse = CUserControls::GetMousePosition();
    const WPARAM keys = CUserControls::GetFrameMouseKeyFlags();
    const bool bLeft = (keys & MK_LBUTTON) != 0;
    const bool bPhotoView = CurrentCameraMode() == CCamera::kModePhotoView;
    const DWORD now = timeGetTime();
    int w = 0, h = 0;
    ClientSize(m_Desc.Width, m_Desc.Height, &w, &h);

    if (!s_bLeftWasDown && bLeft && bPhotoView) {
        m_rcDrag = {mouse.x, mouse.y, mouse.x, mouse.y};
    } else if (s_bLeftWasDown && !bLeft && Exceeds(m_rcDrag, kDragThreshold) && bPhotoView) {
        DragChips();
        if (!m_pHighResTexture)
            CreateHighResHardwareTexture();
    }
    s_bLeftWasDown = bLeft;

    const RECT& v = s_rcViewer;
    const bool bOutside = mouse.x > v.right || mouse.x < v.left || mouse.y > v.bottom || mouse.y < v.top;
    // Only a click closes the viewer: once a drag has grown to 5 pixels either way, leaving the
    // photo with the button down does not. The unsigned subtraction stays right when timeGetTime
    // wraps round to 0.
    if (bLeft && std::abs(m_rcDrag.right - m_rcDrag.left) < kClickThreshold
        && std::abs(m_rcDrag.bottom - m_rcDrag.top) < kClickThreshold && bOutside
        && now - s_dwTimeOfShowing > kClickOutGuard) {
        s_bLeftWasDown = false;
        ClosePhotoDialog();
        ExitViewer(true);
        return;
    }

    if (wheel < 0) {
        // Only the wheel's sign counts, one step per call. A result of half an inward step or less
        // becomes 0: 0.075 goes to 0.025, but 0.05 goes to 0 and takes the pan with it.
        m_fZoom = m_fZoom - kZoomOut > kZoomIn / 2 ? m_fZoom - kZoomOut : 0;
        if (m_fZoom == 0)
            m_fPanX = m_fPanY = 0;
        m_fPanX *= 0.9f;
        m_fPanY *= 0.9f;
    } else if (wheel > 0 && m_fZoom < kMaxZoom) {
        // Snapped, so that steps adding up in floats stop at the limit.
        m_fZoom = kMaxZoom - (m_fZoom + kZoomIn) < kZoomIn / 2 ? kMaxZoom : m_fZoom + kZoomIn;
        // Zooming in leans towards the mouse: 200 pixels right of the centre adds 0.02 to the pan.
        m_fPanX += float(mouse.x - w / 2) * kPanPerPixel;
        m_fPanY += float(mouse.y - h / 2) * kPanPerPixel;
    }
    if (keys & MK_MBUTTON)
        MiddleButton(std::clamp(w / 2 - int(mouse.x), -kRoamLimit, kRoamLimit),
                     std::clamp(h / 2 - int(mouse.y), -kRoamLimit, kRoamLimit));

    // Without pan the window is centred. Zoom 0.25 with pan 0.1 shows 0.35 to 0.85; with pan 0.4
    // the left edge stops at 0.5 and the right one at 1.
    m_fLeftU = std::min(std::max(m_fZoom + m_fPanX, 0.0f), 2 * m_fZoom);
    m_fTopV = std::min(std::max(m_fZoom + m_fPanY, 0.0f), 2 * m_fZoom);
    m_fRightU = 1 - 2 * m_fZoom + m_fLeftU;
    m_fBottomV = 1 - 2 * m_fZoom + m_fTopV;
    if (!UpdateImageBuffer())
        return;
    UpdateDragRect(mouse.x, mouse.y);
    m_bDragRectShown = false;
    if (bLeft && Exceeds(m_rcDrag, kDragThreshold) && bPhotoView && m_pCursorVB) {
        SCREENVERTEX* c = nullptr;
        if (FAILED(m_pCursorVB->Lock(0, 0, reinterpret_cast<void**>(&c), 0))) {
            MessageBox(nullptr, "Failed to lock frame vertex buffer for cursor", "CSnapshot::RestoreDeviceObjects()",
                       MB_OK);
            return;
        }
        const float l = float(m_rcDrag.left), t = float(m_rcDrag.top);
        const float r = float(m_rcDrag.right), b = float(m_rcDrag.bottom);
        const float corners[5][2] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
        for (int i = 0; i < 5; ++i)
            c[i] = {corners[i][0], corners[i][1], 0, 1, 0xFF00FF00, 0, 0};
        m_pCursorVB->Unlock();
        m_bDragRectShown = true;
    }
}

// dx and dy are positive when the mouse is left of or above the window's centre. Unzoomed, the
// offset steps through photos, with at least 250 ms between rounds; zoomed, it pans. This runs
// before MouseWheelZoom recomputes the texture window, so the edge tests use the last one.
void CSnapshot::MiddleButton(int dx, int dy)
{
    const DWORD now = timeGetTime();
    if (m_fZoom < kZoomIn && now - s_dwLastStepTime > kStepRepeat) {
        if (dx < -kStepThreshold)
            OnPhotoDialogCommand(kNextOfAircraft);
        else if (dx > kStepThreshold)
            OnPhotoDialogCommand(kPreviousOfAircraft);
        if (dy < -kStepThreshold)
            ShowNearestOfAircraft(m_nAircraftId - 1);
        else if (dy > kStepThreshold)
            ShowNearestOfAircraft(m_nAircraftId + 1);
        s_dwLastStepTime = now;
    }
    // The window into the texture stops at the photo's edges; roaming
    // further would only pile up pan.
    if ((m_fLeftU != 0 || dx > 0) && (m_fLeftU != 2 * m_fZoom || dx < 0))
        m_fPanX += float(dx) * kRoamPerPixel;
    // Comparing floats exactly works because the clamp in MouseWheelZoom assigns 0 or 2 * m_fZoom
    // itself. At zoom 0 the two edges coincide and neither direction adds pan.
    if ((m_fTopV != 0 || dy > 0) && (m_fTopV != 2 * m_fZoom || dy < 0))
        m_fPanY += float(dy) * kRoamPerPixel;
}

// Left and top hold the point of the press while right and bottom follow the mouse, so right may
// be less than left. The std::max keeps the bounds in order, which std::clamp requires.
void CSnapshot::UpdateDragRect(int mx, int my)
{
    // The drag stays on the photo as it lies in the window.
    const RECT& v = s_rcViewer;
    m_rcDrag.left = std::clamp(m_rcDrag.left, v.left, std::max(v.left, v.right));
    m_rcDrag.top = std::clamp(m_rcDrag.top, v.top, std::max(v.top, v.bottom));
    m_rcDrag.right = std::clamp(LONG(mx), v.left, std::max(v.left, v.right));
    m_rcDrag.bottom = std::clamp(LONG(my), v.top, std::max(v.top, v.bottom));
}

void CSnapshot::DragChips()
{
    // Window pixels reach the photo's pixels through where the photo lies
    // on screen, whatever the window's size was when it was taken.
    const RECT& v = s_rcViewer;
    if (v.right <= v.left || v.bottom <= v.top)
        return;
    const float W = float(m_Desc.Width), H = float(m_Desc.Height);
    auto u = [&](LONG x) {
        // With the photo from 75 to 925 on screen, 1700 pixels wide and U from 0.25 to 0.75, x =
        // 500 gives 0.5 * 1700 * 0.5 + 425 = 850.
        return float(x - v.left) / float(v.right - v.left) * W * (m_fRightU - m_fLeftU) + W * m_fLeftU;
    };
    auto t = [&](LONG y) {
        return float(y - v.top) / float(v.bottom - v.top) * H * (m_fBottomV - m_fTopV) + H * m_fTopV;
    };
    const float u1 = u(m_rcDrag.left), u2 = u(m_rcDrag.right);
    const float v1 = t(m_rcDrag.top), v2 = t(m_rcDrag.bottom);
    AddChips(RECT{LONG(std::min(u1, u2)), LONG(std::min(v1, v2)), LONG(std::max(u1, u2)), LONG(std::max(v1, v2))});
}

// The quad is centred on the photo's origin. Its moving edge lies at -h + p * height: half way for
// p = 0.5, while at 1 the quad is whole and shows exactly the texture window.
void CSnapshot::WriteImage(void* pVertices) const
{
    auto* v = static_cast<LITVERTEX*>(pVertices);
    const float w = m_fWidth / 2, h = m_fHeight / 2;
    const D3DCOLOR c = m_dwColor;
    // Revealed from the top edge down as the image arrives.
    const float p = m_fImageProgress, yp = -h + p * m_fHeight;
    v[0] = {-w, -h, 0, 0, 0, 1, c, m_fLeftU, m_fTopV};
    v[1] = {w, -h, 0, 0, 0, 1, c, m_fRightU, m_fTopV};
    v[2] = {w, yp, 0, 0, 0, 1, c, m_fRightU, p * m_fBottomV};
    v[3] = {-w, yp, 0, 0, 0, 1, c, m_fLeftU, p * m_fBottomV};
}

bool CSnapshot::UpdateImageBuffer()
{
    void* v = nullptr;
    if (!m_pImageVB || FAILED(m_pImageVB->Lock(0, 0, &v, 0))) {
        MessageBox(nullptr, "Failed to lock image vertex buffer for slideshow", "CSnapshot::MouseWheelZoom()", MB_OK);
        return false;
    }
    WriteImage(v);
    m_pImageVB->Unlock();
    return true;
}
