// The Smooth shape: a 5 x 5 blur over the footprint of the current tool. The
// same operations run as the auto-smooth passes after a stroke of another
// shape, then without an undo record of their own.
#include "editors/TerrainEditor.h"

#include "editors/TerrainBlur.h"
#include "terrain/Terrain.h"

#include <algorithm>
#include <cmath>
#include <functional>

using terrainblur::HeightPatch;

namespace {

enum class Blur { kNormalised, kFixed };

// Which samples of the read rectangle a smoothing changes.
using SampleFilter = std::function<bool(int x, int y, const RECT& rRead)>;

bool Everywhere(int, int, const RECT&) { return true; }

// The smoothing disc: of radius half the read rectangle's width, centred that
// far from its top-left corner.
bool InsideDisc(int x, int y, const RECT& r)
{
    const float half = float(r.right - r.left) / 2;
    return std::hypot(float(x - r.left) - half, float(y - r.top) - half) < half;
}

// The buffer holds what the file holds: every stroke is committed before its
// smoothing passes.
HeightPatch ReadPatch(CTerrainEditor& editor, const RECT& r)
{
    HeightPatch patch;
    patch.rect = r;
    patch.heights.reserve(std::size_t(patch.Width()) * std::size_t(patch.Height()));
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            patch.heights.push_back(editor.HeightAt(x, y));
    return patch;
}

// The band's bounding rectangle within the view.
RECT BandBounds(const D3DXVECTOR2 corners[4], const RECT& view)
{
    float left = corners[0].x, top = corners[0].y, right = left, bottom = top;
    for (int i = 1; i < 4; ++i) {
        left = std::min(left, corners[i].x);
        top = std::min(top, corners[i].y);
        right = std::max(right, corners[i].x);
        bottom = std::max(bottom, corners[i].y);
    }
    return {std::max(int(view.left), int(left)), std::max(int(view.top), int(top)),
            std::min(int(view.right), int(right)), std::min(int(view.bottom), int(bottom))};
}

// Blurs the samples of rRead that pass the filter, stores the result and
// shows it. The blurred metres go straight into the buffer, so a sample the
// blur leaves alone keeps its height exactly.
void Smooth(CTerrainEditor* editor, const RECT& rRead, Blur blur, const SampleFilter& changed)
{
    if (rRead.right <= rRead.left || rRead.bottom <= rRead.top)
        return;
    const HeightPatch patch = ReadPatch(*editor, rRead);
    for (int y = rRead.top; y < rRead.bottom; ++y) {
        for (int x = rRead.left; x < rRead.right; ++x) {
            if (changed(x, y, rRead))
                editor->HeightAt(x, y) = blur == Blur::kFixed ? terrainblur::FixedBlurAt(patch, x, y)
                                                              : terrainblur::NormalisedBlurAt(patch, x, y);
        }
    }
    editor->CommitStroke(true);
}

// Smooths round a footprint, reading the footprint grown by the kernel's
// reach; the undo record is saved when the Smooth shape itself was applied.
void SmoothGrown(CTerrainEditor* editor, const RECT& footprint, bool bSaveUndo, Blur blur, const SampleFilter& changed)
{
    const RECT r = terrainblur::GrowRectangle(footprint, editor->GetView());
    if (bSaveUndo && !editor->SaveUndoData(r))
        return;
    Smooth(editor, r, blur, changed);
}

} // namespace

void CTerrainEditor::PointToolSmoothShape(float, float, bool bSaveUndo)
{
    RECT r;
    if (GetToolRectangle(&r, nullptr, nullptr))
        SmoothGrown(this, r, bSaveUndo, Blur::kNormalised, InsideDisc);
}

void CTerrainEditor::SprayToolSmoothShape(float, float, bool)
{
    // The spray's press saved the undo record of the whole stroke.
    RECT r;
    if (IsSprayActive() && GetToolRectangle(&r, nullptr, nullptr))
        Smooth(this, r, Blur::kNormalised, InsideDisc);
}

void CTerrainEditor::LineToolSmoothShape(float, float fRange, bool bSaveUndo)
{
    D3DXVECTOR2 corners[4];
    if (!GetLineCorners(corners, fRange, nullptr))
        return;
    SmoothGrown(this, BandBounds(corners, m_rcView), bSaveUndo, Blur::kNormalised,
                [&](int x, int y, const RECT&) { return IsInsidePolygon(float(x), float(y), corners, 4); });
}

void CTerrainEditor::EllipseToolSmoothShape(float, float, bool bSaveUndo)
{
    RECT drag;
    D3DXVECTOR3 center;
    D3DXVECTOR2 extent;
    if (!GetToolRectangle(&drag, &center, &extent))
        return;
    // The blur reads the grown rectangle but changes only the dragged ellipse.
    SmoothGrown(this, drag, bSaveUndo, Blur::kNormalised,
                [&](int x, int y, const RECT&) { return IsInsideEllipse(float(x), float(y), center, extent); });
}

void CTerrainEditor::RectangleToolSmoothShape(float, float, bool bSaveUndo)
{
    RECT r;
    if (GetToolRectangle(&r, nullptr, nullptr))
        SmoothGrown(this, r, bSaveUndo, Blur::kFixed, Everywhere);
}
