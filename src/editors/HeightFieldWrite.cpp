// Writing one height sample in the four modes, and the small geometry the
// height-field tools share: the convex-polygon test and the profile curve.
#include "editors/TerrainEditor.h"

#include "editors/TerrainToolPanel.h"
#include "terrain/Terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr float kLowest = -32768.0f;
constexpr float kHighest = 32767.0f;

// Metres truncated toward zero, saturated to what a sample can hold, so an
// edit that overshoots stops at the highest or lowest height instead of
// wrapping round to the opposite one.
float Metres(float fGrid)
{
    return std::trunc(std::clamp(CTerrain::GridToMeters(fGrid), kLowest * 2, kHighest * 2));
}

std::int16_t Saturate(float fMetres) { return std::int16_t(std::clamp(fMetres, kLowest, kHighest)); }

float Cross2D(const D3DXVECTOR2& a, const D3DXVECTOR2& b) { return a.x * b.y - a.y * b.x; }

} // namespace

std::int16_t& CTerrainEditor::HeightAt(int x, int y)
{
    const int width = m_rcView.right - m_rcView.left;
    return m_pHeights[std::size_t((y - m_rcView.top) * width + (x - m_rcView.left))];
}

void CTerrainEditor::ModifyHeightSample(int x, int y, float delta, float base, int mode)
{
    if (x < m_rcView.left || x >= m_rcView.right || y < m_rcView.top || y >= m_rcView.bottom)
        return;
    if (std::isnan(delta) || std::isnan(base))
        return;
    if (mode == kModePanel)
        mode = m_pPanel->GetMode();
    std::int16_t& s = HeightAt(x, y);
    const float target = Metres(base + delta);
    switch (mode) {
    case kModeArithmetic: s = Saturate(float(s) + Metres(delta)); break;
    case kModeAbsolute: s = Saturate(target); break;
    case kModeBoolMinus:
        if (float(s) > target)
            s = Saturate(target);
        break;
    case kModeBoolPlus:
        if (float(s) < target)
            s = Saturate(target);
        break;
    default: break;
    }
}

bool CTerrainEditor::IsInsidePolygon(float x, float y, const D3DXVECTOR2* corners, int count)
{
    const D3DXVECTOR2 p(x, y);
    float lastSide = 0;
    for (int i = 0; i < count; ++i) {
        const float side = Cross2D(corners[i] - p, corners[(i + 1) % count] - p);
        // A point on an edge decides nothing, so the boundary counts as inside.
        if (side == 0)
            continue;
        if (lastSide != 0 && (side > 0) != (lastSide > 0))
            return false;
        lastSide = side;
    }
    return true;
}

float CTerrainEditor::ProfileLookup(float t)
{
    // The node spacing is taken in single precision; the fraction comes from
    // it while the indices come from 19 t, as the stored curves expect.
    const float spacing = 1.0f / float(kProfileLength);
    const int last = kProfileLength;
    const int i0 = std::clamp(int(float(kProfileLength) * t), 0, last);
    const int i1 = std::clamp(int(float(kProfileLength) * t + 1.0f), 0, last);
    const float f = t / spacing - std::trunc(t / spacing);
    return s_fProfile[i0] + f * (s_fProfile[i1] - s_fProfile[i0]);
}
