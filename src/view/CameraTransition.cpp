// The camera's timed moves: the eased flight from one frame to another
// (onto a photo, a light or an overhead view of a rectangle), and the swing
// aside after the driven vehicle is hit. Any new mode ends a move at once:
// its timers are simply no longer read.
#include "view/Camera.h"

#include "aircraft/Snapshot.h"
#include "platform/math/Pi.h"
#include "platform/math/Random.h"
#include "platform/win/Windows.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"
#include "view/EyeClearance.h"

#include <algorithm>
#include <cmath>

namespace {

// A flight lasts half a second plus the root of its length over this many
// units, and never longer than the longest flight.
constexpr float kFlightLengthScale = 50.0f;
constexpr float kShortestFlight = 0.5f;
constexpr float kLongestFlight = 3.0f;
// Straight down but for 0.18 degrees, with the picture's up along -y.
constexpr float kOverheadPitch = 3.138451f;
// The swing moves the eye this far to the side of the vehicle in this
// time, then holds it there for the hold time before the chase resumes.
constexpr float kSwingSide = 20.0f;
constexpr float kSwingSeconds = 0.75f;
constexpr float kSwingHoldSeconds = 1.5f;

float Heading(const D3DXMATRIX& m) { return std::atan2(m._32, m._31); }
float Pitch(const D3DXMATRIX& m) { return std::atan2(m._33, std::sqrt(m._31 * m._31 + m._32 * m._32)); }

// The short way round.
float Wrapped(float angle)
{
    if (std::fabs(angle) >= kPi)
        angle += angle < 0 ? 2 * kPi : -2 * kPi;
    return angle;
}

// 0 at the start, 1 at the end, slow at both.
float Eased(float u) { return (1 - std::cos(kPi * u)) / 2; }

// The client area of the main window.
bool MainClientSize(float* pWidth, float* pHeight)
{
    RECT rc{};
    HWND hMain = CGameObject::GetMainWindow();
    if (!hMain || !GetClientRect(hMain, &rc) || rc.right <= rc.left || rc.bottom <= rc.top)
        return false;
    *pWidth = float(rc.right - rc.left);
    *pHeight = float(rc.bottom - rc.top);
    return true;
}

} // namespace

void CCamera::BeginTransition(const D3DXMATRIX* pFrom, const D3DXMATRIX* pTo)
{
    m_matTransitionStart = *pFrom;
    m_matTransitionEnd = *pTo;
    m_fTransitionYaw = Wrapped(Heading(*pTo) - Heading(*pFrom));
    m_fTransitionPitch = Wrapped(Pitch(*pFrom) - Pitch(*pTo));
    m_vecTransitionDelta = MatrixRow(*pTo, 3) - MatrixRow(*pFrom, 3);
    const float length = D3DXVec3Length(&m_vecTransitionDelta);
    m_fTransitionDuration = std::min(std::sqrt(length / kFlightLengthScale) + kShortestFlight, kLongestFlight);
    m_fTransitionTime = m_fTransitionPrevTime = 0;
    *GetWorldMatrix() = *pFrom;
}

void CCamera::UpdateTransition()
{
    const float dt = GetElapsedTime();
    if (m_fTransitionTime + dt > m_fTransitionDuration) {
        EndTransition();
        return;
    }
    D3DXMATRIX* world = GetWorldMatrix();
    const float u = m_fTransitionTime / m_fTransitionDuration;
    SetMatrixPosition(world, MatrixRow(m_matTransitionStart, 3) + m_vecTransitionDelta * Eased(u));
    // Heading and pitch turn evenly in time.
    const float w = (m_fTransitionTime - m_fTransitionPrevTime) / m_fTransitionDuration;
    MatrixRotateWorldAxes(world, 0, 0, w * m_fTransitionYaw);
    MatrixRotateLocalAxes(world, 0, w * m_fTransitionPitch, 0);
    m_fTransitionPrevTime = m_fTransitionTime;
    m_fTransitionTime += dt;
    UpdateViewMatrix();
}

void CCamera::EndTransition()
{
    // Exactly the end frame, whatever the steps left undone.
    *GetWorldMatrix() = m_matTransitionEnd;
    CGameObject* selected = GetSelected();
    if (selected && selected->GetType() == OBJTYPE_SNAPSHOT) {
        m_nMode = kModePhotoView;
        CSnapshot::OpenPhotoDialog();
        CSnapshot::LayoutPhotoDialog(CSnapshot::GetPhotoDialog());
        // In front of the photo, the others make way.
        if (CSnapshot::GetPhotoDialog()) {
            for (CSnapshot* photo = CSnapshot::GetFirst(); photo; photo = photo->GetNext()) {
                if (photo == CSnapshot::GetCurrent())
                    continue;
                photo->SetFadingOut(1);
                photo->SetFadingIn(0);
            }
        }
    } else {
        m_nMode = kModeRest;
    }
    UpdateViewMatrix();
}

int CCamera::ComputeOverheadMatrix(const FRECT* pRect)
{
    // Without a window the picture's size stands in; without either, a square.
    float w = 1, h = 1;
    if (!MainClientSize(&w, &h))
        GetBackBufferSize(&w, &h);
    const float width = pRect->right - pRect->left;
    const float height = pRect->bottom - pRect->top;
    // Units per pixel such that the whole rectangle fits in the window.
    const float perPixel = width / height <= w / h ? height / h : width / w;
    const float above = (h / 2 * perPixel) / std::tan(m_fFieldOfView / 2);
    const float cx = (pRect->left + pRect->right) / 2;
    const float cy = (pRect->top + pRect->bottom) / 2;
    D3DXMatrixTranslation(&m_matOverhead, cx, cy, CTerrain::GetElevation(cx, cy) + above);
    MatrixRotateLocalAxes(&m_matOverhead, 0, kOverheadPitch, 0);
    return 1;
}

void CCamera::GoHome(const D3DXVECTOR3* pPoint)
{
    CSnapshot::ClosePhotoDialog();
    SetHomePoint(pPoint);
    if (CCamera* camera = s_pMainCamera) {
        camera->SetMode(kModeDefault, nullptr);
        camera->MoveToHomeView();
    }
}

int CCamera::FlyToOverheadView(const FRECT* pRect)
{
    CCamera* camera = s_pMainCamera;
    if (!camera)
        return 0;
    camera->ComputeOverheadMatrix(pRect);
    CSnapshot::ClosePhotoDialog();
    CSnapshot::ExitViewer(false);
    camera->m_nMoveState = kMoveStateOverhead;
    camera->SetTarget(nullptr);
    const D3DXMATRIX from = *camera->GetWorldMatrix();
    camera->BeginTransition(&from, &camera->m_matOverhead);
    camera->SetMode(kModeTransition, nullptr);
    return 1;
}

void CCamera::BeginImpactSwing(float x, float y, float z)
{
    if (m_nMode != kModeDriverThirdPerson || !m_pTarget)
        return;
    m_vecImpactVelocity = D3DXVECTOR3(x, y, z);
    // To one side of the vehicle or the other, by chance.
    D3DXMATRIX side = *m_pTarget->GetWorldMatrix();
    const float offset = platform::Rand() <= platform::kRandMax / 2 ? kSwingSide : -kSwingSide;
    SetMatrixPosition(&side, MatrixRow(side, 3) + MatrixRow(side, 1) * offset);
    m_matTransitionStart = *GetWorldMatrix();
    m_matTransitionEnd = side;
    m_vecTransitionDelta = MatrixRow(side, 3) - MatrixRow(m_matTransitionStart, 3);
    m_fTransitionTime = m_fTransitionPrevTime = 0;
    m_fTransitionDuration = kSwingSeconds;
    SetMode(kModeImpactSwing, m_pTarget);
}

void CCamera::UpdateImpactSwing()
{
    const float dt = GetElapsedTime();
    if (m_fTransitionTime + dt > m_fTransitionDuration + kSwingHoldSeconds) {
        // Straight back to the chase: SetMode would ask the target again.
        m_nMode = kModeDriverThirdPerson;
        return;
    }
    D3DXVECTOR3 eye = MatrixRow(*GetWorldMatrix(), 3);
    if (m_fTransitionTime + dt < m_fTransitionDuration) {
        // First carried on with the impact, then drawn to the side point.
        const float u = m_fTransitionTime / m_fTransitionDuration;
        const D3DXVECTOR3 start = MatrixRow(m_matTransitionStart, 3);
        const D3DXVECTOR3 drift = start + m_vecImpactVelocity * m_fTransitionTime;
        const D3DXVECTOR3 swing = start + m_vecTransitionDelta * Eased(u);
        eye = drift * (1 - u) + swing * u;
        SetMatrixPosition(GetWorldMatrix(), eye);
    }
    if (m_pTarget) {
        // The swing's path and its side point pay no heed to the ground or
        // to the vehicle, which may drive into the eye while it holds: the
        // eye is kept out of both, and aimed once it stands.
        D3DXVECTOR3 at;
        m_pTarget->GetPosition(&at);
        BOUNDINGVOLUME body;
        const bool bBody = eyeclearance::BodyOf(m_pTarget, &body);
        const float reach = bBody ? eyeclearance::NearestReach(body, at, m_fFieldOfView) : 0;
        // Lifted out of the ground towards the vehicle, the eye goes out
        // again along its new line, which rises.
        for (int pass = 0; pass < 2; ++pass) {
            eye = eyeclearance::AtLeastThisFar(eye, at, reach);
            eye.z = HeightWithinBounds(eye);
        }
        if (bBody)
            eye = eyeclearance::OverTheBody(body, eye);
        SetMatrixPosition(GetWorldMatrix(), eye);
        SetOrientation(&at);
    }
    m_fTransitionPrevTime = m_fTransitionTime;
    m_fTransitionTime += dt;
    UpdateViewMatrix();
}
