// The height-field tools' entry point and the footprint geometry they share.
// The tools themselves are not written yet: every tool answers that it is
// not implemented once the panel's values have been checked.
#include "editors/TerrainEditor.h"

#include "editors/TerrainToolPanel.h"
#include "platform/win/MessageBox.h"
#include "terrain/Terrain.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const char kCaption[] = "CTerrainEditor::ModifyHeightField()";

bool IsNoValue(float fValue)
{
    const float marker = CTerrainToolPanel::kNoValue;
    return std::memcmp(&fValue, &marker, sizeof fValue) == 0;
}

} // namespace

void CTerrainEditor::ModifyHeightField()
{
    const float depth = m_pPanel->GetDepth();
    const float range = m_pPanel->GetRange();
    if (IsNoValue(depth)) {
        MessageBox(nullptr, "Non-numeric value for depth", kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    if (IsNoValue(range)) {
        MessageBox(nullptr, "Non-numeric value for range", kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    if (range < 0) {
        MessageBox(nullptr, "Negative range not allowed", kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    // A stroke of a tool that does nothing yet ends here, or the spray's
    // timer would answer again every 50 ms.
    SetBrushActive(false);
    SetSprayActive(false);
    MessageBox(m_hWnd, "Tool not implemented", kCaption, MB_OK | MB_ICONWARNING);
}

bool CTerrainEditor::GetToolRectangle(RECT* rectAffected, D3DXVECTOR3* vecCenter, D3DXVECTOR2* vecExtent)
{
    D3DXVECTOR3 c(0, 0, 0);
    D3DXVECTOR2 extent(0, 0);
    RECT r{0, 0, 0, 0};
    if (m_nTool == kToolPoint || m_nTool == kToolSpray || m_nTool == kToolBrush) {
        const POINT at = m_nTool == kToolBrush ? m_ptLastBrush : m_ptMouse;
        if (!ScreenToGrid(at.x, at.y, &c.x, &c.y))
            return false;
        const float range = m_pPanel->GetRange();
        r.left = std::max(int(m_rcView.left), int(c.x - range));
        r.top = std::max(int(m_rcView.top), int(c.y - range));
        r.right = std::min(int(m_rcView.right), int(c.x + range));
        r.bottom = std::min(int(m_rcView.bottom), int(c.y + range));
    } else {
        D3DXVECTOR2 a(0, 0), b(0, 0);
        ScreenToGrid(m_ptDragStart.x, m_ptDragStart.y, &a.x, &a.y);
        ScreenToGrid(m_ptDragEnd.x, m_ptDragEnd.y, &b.x, &b.y);
        r = {std::min(int(a.x), int(b.x)), std::min(int(a.y), int(b.y)), std::max(int(a.x), int(b.x)),
             std::max(int(a.y), int(b.y))};
        if (r.left == r.right || r.top == r.bottom)
            return false;
        c = D3DXVECTOR3((a.x + b.x) / 2, (a.y + b.y) / 2, 0);
        extent = D3DXVECTOR2(std::max(a.x, b.x) - std::min(a.x, b.x), std::max(a.y, b.y) - std::min(a.y, b.y));
    }
    c.z = CTerrain::GetElevation(c.x, c.y, nullptr);
    *rectAffected = r;
    if (vecCenter)
        *vecCenter = c;
    if (vecExtent)
        *vecExtent = extent;
    return true;
}

bool CTerrainEditor::GetLineCorners(D3DXVECTOR2 fpCorner[4], float fHalfWidth, float* fAnchorZ)
{
    D3DXVECTOR2 a, e;
    if (!ScreenToGrid(m_ptDragStart.x, m_ptDragStart.y, &a.x, &a.y) ||
        !ScreenToGrid(m_ptDragEnd.x, m_ptDragEnd.y, &e.x, &e.y) || fHalfWidth <= 0)
        return false;
    if (fAnchorZ)
        *fAnchorZ = CTerrain::GetElevation(a.x, a.y, nullptr);
    const float theta = std::atan2(e.y - a.y, e.x - a.x);
    const float length = std::sqrt((e.x - a.x) * (e.x - a.x) + (e.y - a.y) * (e.y - a.y));
    if (length == 0)
        return false;
    const D3DXVECTOR2 local[4] = {{0, fHalfWidth}, {length, fHalfWidth}, {length, -fHalfWidth}, {0, -fHalfWidth}};
    const float cs = std::cos(theta), sn = std::sin(theta);
    for (int i = 0; i < 4; ++i)
        fpCorner[i] = D3DXVECTOR2(cs * local[i].x - sn * local[i].y + a.x, cs * local[i].y + sn * local[i].x + a.y);
    return true;
}
