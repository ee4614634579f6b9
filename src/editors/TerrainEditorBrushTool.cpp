// The Brush tool paints along the mouse while the button is held. Every
// application is measured against the heights the stroke started from, so
// going over a place again in the same stroke does not pile up: the box
// moves a sample once, the dome and the profile keep the highest (or, when
// digging, the lowest) shape reached, and the clone brush lays its copy over
// the stroke-start ground.
#include "editors/TerrainEditor.h"

#include "editors/FootprintDisc.h"
#include "editors/SphereCap.h"
#include "editors/TerrainToolPanel.h"
#include "editors/TerrainToolProfile.h"
#include "terrain/Terrain.h"

#include <algorithm>
#include <cmath>

namespace {

std::int16_t Saturated(float fMetres) { return std::int16_t(std::clamp(std::trunc(fMetres), -32768.0f, 32767.0f)); }

} // namespace

std::int16_t CTerrainEditor::BrushStartHeight(int x, int y)
{
    // The snapshot is laid out as the buffer.
    return m_pBrushSnapshot[std::size_t(&HeightAt(x, y) - m_pHeights.data())];
}

void CTerrainEditor::BrushTowards(int x, int y, float fMetres, bool bRaise)
{
    std::int16_t& s = HeightAt(x, y);
    const std::int16_t target = Saturated(float(BrushStartHeight(x, y)) + std::trunc(fMetres));
    if (bRaise ? target > s : target < s)
        s = target;
}

void CTerrainEditor::BrushToolBoxShape(float fDepth, float fRange)
{
    RECT r;
    D3DXVECTOR3 c;
    if (!IsBrushActive() || !GetToolRectangle(&r, &c, nullptr))
        return;
    const float height = -fDepth;
    const int mode = m_pPanel->GetMode();
    // In Absolute mode the box levels the ground at the Height itself.
    const float base = mode == kModeAbsolute ? 0.0f : c.z;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            // A sample this stroke has already moved is not moved again.
            const std::int16_t start = BrushStartHeight(x, y), now = HeightAt(x, y);
            if ((height > 0 && start >= now) || (height < 0 && now >= start))
                ModifyHeightSample(x, y, height, base, mode);
        }
    }
    EndStroke(fDepth, fRange);
}

void CTerrainEditor::BrushToolSphereShape(float fDepth, float fRange)
{
    const float height = -fDepth;
    if (!IsBrushActive() || RefusesSphere(height, fRange, "CTerrainEditor::BrushToolSphereShape()"))
        return;
    RECT r;
    D3DXVECTOR3 c;
    if (height == 0 || !GetToolRectangle(&r, &c, nullptr))
        return;
    const CSphereCap cap(fRange, height, c.z);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const float dx = float(x) - c.x, dy = float(y) - c.y;
            if (std::sqrt(dx * dx + dy * dy) < fRange)
                BrushTowards(x, y, CTerrain::GridToMeters(cap.Delta(dx * dx + dy * dy)), height > 0);
        }
    }
    EndStroke(fDepth, fRange);
}

void CTerrainEditor::BrushToolProfileShape(float fDepth, float fRange)
{
    RECT r;
    D3DXVECTOR3 c;
    if (!IsBrushActive() || !GetToolRectangle(&r, &c, nullptr))
        return;
    const float height = -fDepth;
    const CFootprintDisc disc(r);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (!disc.Contains(x, y))
                continue;
            const float t = std::clamp(disc.NormalisedRadius(x, y) + 0.5f - kProfileStep, kDiscInner, kDiscOuter);
            BrushTowards(x, y, CTerrain::GridToMeters(height * ProfileLookup(t)), height >= 0);
        }
    }
    EndStroke(fDepth, fRange);
}

void CTerrainEditor::BrushToolRubberStamp(float fDepth, float fRange)
{
    if (LacksStamp("CTerrainEditor::BrushToolRubberStamp()"))
        return;
    if (m_bStampArmed && !m_bStampGrabbed) {
        RECT square;
        if (!GetToolRectangle(&square, nullptr, nullptr))
            return;
        TakeRubberStamp(D3DXVECTOR2(0, 0));
        m_ptStrokeStart = m_ptMouse;
        m_rcStampSource = square;
        return;
    }
    // The copy lands under the mouse itself, not at the brush's step.
    float gx = 0, gy = 0;
    if (!IsBrushActive() || m_bStampGrabbed || !ScreenToGrid(m_ptMouse.x, m_ptMouse.y, &gx, &gy) ||
        !CopyCloneSource())
        return;
    const int w = m_nStampWidth, h = m_nStampHeight;
    const RECT dest{int(gx) - w / 2, int(gy) - h / 2, int(gx) - w / 2 + w, int(gy) - h / 2 + h};
    const CFootprintDisc disc(dest);
    const float lift = CTerrain::GridToMeters(m_fStampHeight);
    for (int y = std::max(dest.top, m_rcView.top); y < std::min(dest.bottom, m_rcView.bottom); ++y) {
        for (int x = std::max(dest.left, m_rcView.left); x < std::min(dest.right, m_rcView.right); ++x) {
            if (!disc.Contains(x, y))
                continue;
            const float stamp = m_pStampData[std::size_t((y - dest.top) * w + (x - dest.left))];
            HeightAt(x, y) = Saturated(float(BrushStartHeight(x, y)) + std::trunc(stamp - lift));
        }
    }
    EndStroke(fDepth, fRange);
}
