// The Ellipse tool: a drag spans a rectangle, and the tool raises or digs the
// ellipse inscribed in it as a box, a squeezed dome or a profiled mound.
#include "editors/TerrainEditor.h"

#include "editors/DragEdit.h"
#include "editors/SphereCap.h"

#include <algorithm>
#include <cmath>

namespace {

// The ellipse's offset of (x, y) from its centre with the shorter axis
// stretched to the longer one, so that the ellipse becomes a circle.
D3DXVECTOR2 StretchedOffset(float x, float y, const D3DXVECTOR3& center, const D3DXVECTOR2& extent)
{
    D3DXVECTOR2 d(x - center.x, y - center.y);
    if (extent.x > extent.y)
        d.y *= extent.x / extent.y;
    else
        d.x *= extent.y / extent.x;
    return d;
}

float Radius(const D3DXVECTOR2& extent) { return std::max(extent.x, extent.y) / 2; }

} // namespace

bool CTerrainEditor::IsInsideEllipse(float x, float y, const D3DXVECTOR3& center, const D3DXVECTOR2& extent)
{
    const D3DXVECTOR2 d = StretchedOffset(x, y, center, extent);
    return Radius(extent) >= std::hypot(d.x, d.y);
}

void CTerrainEditor::EllipseToolBoxShape(float fDepth, float fRange)
{
    RECT r;
    D3DXVECTOR3 c;
    D3DXVECTOR2 extent;
    if (!GetToolRectangle(&r, &c, &extent))
        return;
    EditDragRectangle(this, r, fDepth, fRange, [&](int x, int y) {
        if (IsInsideEllipse(float(x), float(y), c, extent))
            ModifyHeightSample(x, y, -fDepth, c.z, kModePanel);
    });
}

void CTerrainEditor::EllipseToolSphereShape(float fDepth, float fRange)
{
    RECT r;
    D3DXVECTOR3 c;
    D3DXVECTOR2 extent;
    // Without a Height there is no sphere: nothing changes.
    if (fDepth == 0 || !GetToolRectangle(&r, &c, &extent))
        return;
    // A circular cap squeezed to the ellipse.
    const CSphereCap cap(Radius(extent), -fDepth, c.z);
    EditDragRectangle(this, r, fDepth, fRange, [&](int x, int y) {
        const D3DXVECTOR2 d = StretchedOffset(float(x), float(y), c, extent);
        if (std::hypot(d.x, d.y) <= Radius(extent))
            ModifyHeightSample(x, y, cap.Delta(d.x * d.x + d.y * d.y), c.z, kModePanel);
    });
}

void CTerrainEditor::EllipseToolProfileShape(float fDepth, float fRange)
{
    RECT r;
    D3DXVECTOR3 c;
    D3DXVECTOR2 extent;
    if (!GetToolRectangle(&r, &c, &extent))
        return;
    const float width = float(r.right - r.left), height = float(r.bottom - r.top);
    EditDragRectangle(this, r, fDepth, fRange, [&](int x, int y) {
        if (!IsInsideEllipse(float(x), float(y), c, extent))
            return;
        // A flat top over the inner half, then the curve down to the rim.
        // The rim test uses the dragged extent, the distance the whole
        // rectangle, so a rim sample can lie past 0.5: it takes the curve's
        // end.
        const float rn = std::hypot(float(x - r.left) / width - 0.5f, float(y - r.top) / height - 0.5f);
        const float t = rn < 0.25f ? 0.5f : rn < 0.5f ? (rn - 0.25f) * 4 / 2 + 0.5f : 1.0f;
        ModifyHeightSample(x, y, -fDepth * ProfileLookup(t), c.z, kModePanel);
    });
}
