// Camera windows on the screen: picking a window or one of its edges with
// the mouse, dragging and resizing it, its screen quad, and the main
// camera's icon on 2-D maps.
#include "view/Camera.h"

#include <QPainter>
#include <QPolygon>

#include <cfloat>
#include <cmath>

namespace {

// Opposite edges never come closer than this while an edge is dragged.
constexpr float kMinimumWindowSize = 75.0f;
// Of a window dragged off the back buffer at least this share stays on it.
constexpr float kVisibleShare = 0.2f;
// A click within this share of the width or height grabs that edge.
constexpr float kEdgeShare = 0.125f;

float Clamp(float value, float low, float high) { return std::fmax(low, std::fmin(value, high)); }

} // namespace

float CCamera::Pick(const D3DXMATRIX*, const D3DXVECTOR3* pRayDir)
{
    float width = 0;
    float height = 0;
    if (m_nKind != kKindWindow || !s_pLastCamera || !GetBackBufferSize(&width, &height))
        return FLT_MAX;
    // Where the ray from the main camera's eye crosses the screen.
    const CCamera* pMain = s_pLastCamera;
    const D3DXMATRIX& frame = *const_cast<CCamera*>(pMain)->GetWorldMatrix();
    const float fov = pMain->m_fFieldOfView;
    const float h = 2 * std::atan(width * std::tan(fov / 2) / height);
    const float dx = pRayDir->x * frame._11 + pRayDir->y * frame._12 + pRayDir->z * frame._13;
    const float dy = pRayDir->x * frame._21 + pRayDir->y * frame._22 + pRayDir->z * frame._23;
    const float sx = width / 2 + (width * (dx / std::sin(h / 2)) / 2) / std::cos(std::asin(dy));
    const float sy = height / 2 - (height * (dy / std::sin(fov / 2)) / 2) / std::cos(std::asin(dx));

    const FRECT& rc = m_rcViewport;
    if (sx < rc.left || sx > rc.right || sy < rc.top || sy > rc.bottom)
        return FLT_MAX;
    GrabEdges(sx, sy);
    return 0;
}

void CCamera::GrabEdges(float sx, float sy)
{
    const FRECT& rc = m_rcViewport;
    m_vecGrabPoint = D3DXVECTOR2(sx - rc.left, sy - rc.top);
    for (int& edge : m_bGrabEdge)
        edge = 0;
    const float w = rc.right - rc.left;
    const float h = rc.bottom - rc.top;
    if (m_vecGrabPoint.x < w * kEdgeShare)
        m_bGrabEdge[0] = 1;
    else if (m_vecGrabPoint.x > w - w * kEdgeShare)
        m_bGrabEdge[1] = 1;
    if (m_vecGrabPoint.y < h * kEdgeShare)
        m_bGrabEdge[2] = 1;
    else if (m_vecGrabPoint.y > h - h * kEdgeShare)
        m_bGrabEdge[3] = 1;
    s_vecLastDrag = D3DXVECTOR2(0, 0);
}

void CCamera::MoveTo(float x, float y)
{
    float width = 0;
    float height = 0;
    if (!GetBackBufferSize(&width, &height))
        return;
    FRECT& rc = m_rcViewport;
    if (!IsGrabbingEdge()) {
        const float w = rc.right - rc.left;
        const float h = rc.bottom - rc.top;
        rc.left = Clamp(x - m_vecGrabPoint.x, kVisibleShare * w - w, width - kVisibleShare * w);
        rc.right = rc.left + w;
        rc.top = Clamp(y - m_vecGrabPoint.y, kVisibleShare * h - h, height - kVisibleShare * h);
        rc.bottom = rc.top + h;
    } else if (s_vecLastDrag.x != 0 || s_vecLastDrag.y != 0) {
        DragEdges(x - s_vecLastDrag.x, y - s_vecLastDrag.y);
    }
    WriteWindowQuad();
    s_vecLastDrag = D3DXVECTOR2(x, y);
}

void CCamera::DragEdges(float dx, float dy)
{
    FRECT& rc = m_rcViewport;
    // An edge moving away from its opposite is not bounded.
    if (m_bGrabEdge[0])
        rc.left = std::fmin(rc.left + dx, rc.right - kMinimumWindowSize);
    if (m_bGrabEdge[1])
        rc.right = std::fmax(rc.right + dx, rc.left + kMinimumWindowSize);
    if (m_bGrabEdge[2])
        rc.top = std::fmin(rc.top + dy, rc.bottom - kMinimumWindowSize);
    if (m_bGrabEdge[3])
        rc.bottom = std::fmax(rc.bottom + dy, rc.top + kMinimumWindowSize);
}

void CCamera::WriteWindowQuad()
{
    if (!m_pWindowVB)
        return;
    SCREENVERTEX* pVertices = nullptr;
    if (FAILED(m_pWindowVB->Lock(0, 0, reinterpret_cast<void**>(&pVertices), 0)))
        return; // the quad stays where it was until the next move
    const FRECT& rc = m_rcViewport;
    pVertices[0] = {rc.left, rc.top, 0, 1, 0xFFFFFFFF, 0, 0};
    pVertices[1] = {rc.right, rc.top, 0, 1, 0xFFFFFFFF, 1, 0};
    pVertices[2] = {rc.right, rc.bottom, 0, 1, 0xFFFFFFFF, 1, 1};
    pVertices[3] = {rc.left, rc.bottom, 0, 1, 0xFFFFFFFF, 0, 1};
    m_pWindowVB->Unlock();
    // The vignette follows the rectangle; the textures keep their size.
    if (m_pVignetteVB) {
        m_pVignetteVB->Release();
        m_pVignetteVB = nullptr;
    }
    if (GetDevice())
        RestoreDeviceObjects(GetDevice());
}

void CCamera::OnParentDeleted(CGameObject*)
{
    // The tracked object is gone: the main camera flies on freely, a camera
    // window has nothing left to show.
    if (m_nKind == kKindWindow) {
        delete this;
        return;
    }
    m_pTarget = nullptr;
    m_nMode = kModeDefault;
}

void CCamera::DrawMapIcon(QPainter* pPainter, const int* pMapWidth, const int* pWorldRect)
{
    if (!s_pMainCamera || pWorldRect[2] == pWorldRect[0])
        return;
    const D3DXMATRIX& frame = *s_pMainCamera->GetWorldMatrix();
    const float scale = static_cast<float>(*pMapWidth) / (pWorldRect[2] - pWorldRect[0]);
    const int cx = static_cast<int>((frame._41 - pWorldRect[0]) * scale);
    const int cy = static_cast<int>((frame._42 - pWorldRect[1]) * scale);
    const float heading = std::atan2(frame._32, frame._31);
    const float c = std::cos(heading);
    const float s = std::sin(heading);
    // A camera body with its lens pointing along +x.
    static const int kIcon[9][2] = {{7, -5}, {0, -2}, {0, -7}, {-4, -10}, {-16, -10},
                                    {-16, 7}, {0, 7},  {0, 2},  {7, 5}};
    QPolygon icon;
    for (const auto& point : kIcon)
        icon << QPoint(static_cast<int>(point[0] * c - point[1] * s) + cx,
                       static_cast<int>(point[0] * s + point[1] * c) + cy);

    pPainter->save();
    pPainter->setPen(QPen(Qt::black, 1));
    pPainter->setBrush(Qt::black);
    pPainter->drawPolygon(icon.translated(2, 2)); // its shadow
    pPainter->setPen(QPen(Qt::white, 1));
    pPainter->setBrush(Qt::white);
    pPainter->drawPolygon(icon);
    pPainter->restore();
}
