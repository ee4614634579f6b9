// The Line and Ramp tools: a band of half width Range along the dragged
// segment. The Line raises or digs along it; the Ramp builds a slope from
// the start to the end, or a channel across the band.
#include "editors/TerrainEditor.h"

#include "editors/SphereCap.h"
#include "editors/TerrainToolProfile.h"
#include "platform/math/Pi.h"

#include <algorithm>
#include <cmath>

namespace {

// The band of one drag and a sample's place in it.
struct Band {
    D3DXVECTOR2 corners[4];
    float anchorZ = 0;
    D3DXVECTOR2 anchor{0, 0};
    float length = 0;
    float cosTheta = 1, sinTheta = 0;
    RECT bounds{0, 0, 0, 0};

    bool Contains(int x, int y) const { return CTerrainEditor::IsInsidePolygon(float(x), float(y), corners, 4); }
    // Distance along the segment from the anchor.
    float Along(int x, int y) const
    {
        return cosTheta * (float(x) - anchor.x) + sinTheta * (float(y) - anchor.y);
    }
    // Signed distance from the segment's line.
    float Across(int x, int y) const
    {
        return cosTheta * (float(y) - anchor.y) - sinTheta * (float(x) - anchor.x);
    }
};

// The band of the current drag, or false when there is none (an end outside
// the view, no width or no length).
bool ReadBand(CTerrainEditor* pEditor, float fHalfWidth, Band* pBand)
{
    if (!pEditor->GetLineCorners(pBand->corners, fHalfWidth, &pBand->anchorZ))
        return false;
    D3DXVECTOR2 end;
    pEditor->ScreenToGrid(pEditor->m_ptDragStart.x, pEditor->m_ptDragStart.y, &pBand->anchor.x, &pBand->anchor.y);
    pEditor->ScreenToGrid(pEditor->m_ptDragEnd.x, pEditor->m_ptDragEnd.y, &end.x, &end.y);
    const float theta = std::atan2(end.y - pBand->anchor.y, end.x - pBand->anchor.x);
    pBand->cosTheta = std::cos(theta);
    pBand->sinTheta = std::sin(theta);
    pBand->length = std::hypot(end.x - pBand->anchor.x, end.y - pBand->anchor.y);
    float lowX = pBand->corners[0].x, highX = lowX, lowY = pBand->corners[0].y, highY = lowY;
    for (const D3DXVECTOR2& corner : pBand->corners) {
        lowX = std::min(lowX, corner.x);
        highX = std::max(highX, corner.x);
        lowY = std::min(lowY, corner.y);
        highY = std::max(highY, corner.y);
    }
    const RECT& v = pEditor->GetView();
    pBand->bounds = {std::max(int(v.left), int(lowX)), std::max(int(v.top), int(lowY)),
                     std::min(int(v.right), int(highX)), std::min(int(v.bottom), int(highY))};
    return true;
}

// Calls write(x, y) for the samples of r inside the band.
template <typename Write> void ForBandSamples(const Band& band, const RECT& r, Write write)
{
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (band.Contains(x, y))
                write(x, y);
}

// The Line's Profile parameter of a sample, or a negative value where the
// sample lies in a corner of the band outside the rounded ends. Ends are half
// discs of radius R set R inside the band's ends; a segment shorter than 2R
// has none.
float LineProfileParameter(float along, float across, float range, float length)
{
    if ((along > range && length - range > along) || 2 * range > length)
        return (std::fabs(across) / range + 1) / 2;
    const float centre = along <= range ? range : length - range;
    const float d = std::hypot(along - centre, across);
    if (!(d < range))
        return -1;
    return (0.5f - kProfileStep) - (d / range) / 2;
}

} // namespace

void CTerrainEditor::LineToolBoxShape(float depth, float range)
{
    Band band;
    if (!ReadBand(this, range, &band))
        return;
    if (!SaveUndoData(band.bounds))
        return;
    // The whole view: the truncated bounds can miss band samples in their
    // last row and column.
    ForBandSamples(band, m_rcView, [&](int x, int y) { ModifyHeightSample(x, y, -depth, band.anchorZ, kModePanel); });
    EndStroke(depth, range);
}

void CTerrainEditor::LineToolSphereShape(float depth, float range)
{
    if (RefusesSphere(-depth, range, "CTerrainEditor::LineToolSphereShape()"))
        return;
    Band band;
    if (depth == 0 || !ReadBand(this, range, &band))
        return;
    if (!SaveUndoData(band.bounds))
        return;
    const CSphereCap cap(range, -depth, band.anchorZ);
    ForBandSamples(band, m_rcView, [&](int x, int y) {
        const float across = band.Across(x, y);
        ModifyHeightSample(x, y, cap.Delta(across * across), band.anchorZ, kModePanel);
    });
    EndStroke(depth, range);
}

void CTerrainEditor::LineToolProfileShape(float depth, float range)
{
    Band band;
    if (!ReadBand(this, range, &band))
        return;
    if (!SaveUndoData(band.bounds))
        return;
    ForBandSamples(band, band.bounds, [&](int x, int y) {
        const float t = LineProfileParameter(band.Along(x, y), band.Across(x, y), range, band.length);
        // The caps' rims read just below 0, which the lookup takes as 0.
        if (t >= -kProfileStep)
            ModifyHeightSample(x, y, -depth * ProfileLookup(t), band.anchorZ, kModePanel);
    });
    EndStroke(depth, range);
}

void CTerrainEditor::RampToolBoxShape(float depth, float range)
{
    Band band;
    if (!ReadBand(this, range, &band))
        return;
    if (!SaveUndoData(band.bounds))
        return;
    ForBandSamples(band, band.bounds, [&](int x, int y) {
        const float rise = std::fabs(band.Along(x, y) / band.length);
        ModifyHeightSample(x, y, -2 * depth * rise, 0, kModePanel);
    });
    EndStroke(depth, range);
}

void CTerrainEditor::RampToolProfileShape(float depth, float range)
{
    Band band;
    if (!ReadBand(this, range, &band))
        return;
    if (!SaveUndoData(band.bounds))
        return;
    ForBandSamples(band, band.bounds, [&](int x, int y) {
        // The first half of the curve, from its start at the anchor to its
        // peak at the end.
        const float t = (band.Along(x, y) / band.length + 1) / 2 - 0.5f;
        ModifyHeightSample(x, y, -2 * depth * ProfileLookup(t), 0, kModePanel);
    });
    EndStroke(depth, range);
}

void CTerrainEditor::RampToolSphereShape(float depth, float range)
{
    if (RefusesSphere(-depth, range, "CTerrainEditor::RampToolSphereShape()"))
        return;
    // The channel's cross-section does not depend on the Height, so a Height
    // of 0 is a ramp of 0 like the Box's and the Profile's: in Absolute mode
    // it levels the band at 0.
    Band band;
    if (!ReadBand(this, range, &band))
        return;
    if (!SaveUndoData(band.bounds))
        return;
    ForBandSamples(band, band.bounds, [&](int x, int y) {
        const float channel = 1 - std::cos(band.Across(x, y) * kPi / 2 / range);
        ModifyHeightSample(x, y, -2 * depth * channel, 0, kModePanel);
    });
    EndStroke(depth, range);
}
