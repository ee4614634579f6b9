// Clouds on the planner's map: an icon at each cloud, the selected one in
// its own look, and the hit test around where the icon was last drawn.
#include "environment/Cloud.h"

#include "platform/win/Windows.h"

#include <cmath>

namespace {

// The icon's centre sits this far right of and below its corner.
constexpr int kIconOffsetX = 18;
constexpr int kIconOffsetY = 19;
constexpr float kHitRadius = 18.0f;

} // namespace

HICON CCloud::s_hIcon = nullptr;
HICON CCloud::s_hSelectedIcon = nullptr;

bool CCloud::LoadIcons()
{
    if (!s_hIcon)
        s_hIcon = LoadIcon(nullptr, kIconNormal);
    if (!s_hSelectedIcon)
        s_hSelectedIcon = LoadIcon(nullptr, kIconSelected);
    return s_hIcon && s_hSelectedIcon;
}

void CCloud::DestroyIcons()
{
    DestroyIcon(s_hIcon);
    DestroyIcon(s_hSelectedIcon);
    s_hIcon = s_hSelectedIcon = nullptr;
}

void CCloud::DrawAllOnMap(QPainter* pPainter, const int size[2], const int view[4])
{
    for (CCloud* p = s_pFirst; p; p = p->m_pNextCloud)
        p->DrawMapIcon(pPainter, size, view);
}

void CCloud::DrawMapIcon(QPainter* pPainter, const int size[2], const int view[4])
{
    const int nWidth = view[2] - view[0];
    if (nWidth == 0)
        return;
    const float fScale = float(size[0]) / float(nWidth);
    const D3DXMATRIX* w = GetWorldMatrix();
    m_ptIcon.x = LONG((w->_41 - float(view[0])) * fScale);
    m_ptIcon.y = LONG((w->_42 - float(view[1])) * fScale);
    DrawIcon(pPainter, int(m_ptIcon.x) - kIconOffsetX, int(m_ptIcon.y) - kIconOffsetY,
             GetSelected() == this ? s_hSelectedIcon : s_hIcon);
}

bool CCloud::HitTest(const POINT* pPixel, const D3DXVECTOR2*)
{
    const float dx = float(pPixel->x - m_ptIcon.x), dy = float(pPixel->y - m_ptIcon.y);
    return std::sqrt(dx * dx + dy * dy) < kHitRadius;
}
