// The Rectangle tool: a drag spans a rectangle that the tool raises or digs
// as a box, a dome through its corners, a plateau with profiled borders and
// rounded corners, or a tiling of the rubber stamp.
#include "editors/TerrainEditor.h"

#include "editors/DragEdit.h"
#include "editors/SphereCap.h"
#include "platform/win/MessageBox.h"
#include "terrain/Terrain.h"

#include <cmath>

namespace {

const char kTooLong[] = "Rectangle is more than twice as long in one direction\n than the other, rounded corners "
                        "cannot be applied.\n Try using the line tool.";

// The profiled plateau's sloping border is this part of the longer side.
constexpr float kBorder = 0.2f;

// Where the profiled plateau's border begins, as parts of the rectangle's
// width and height.
struct ProfileBounds {
    float minX, maxX, minY, maxY;
};

ProfileBounds BoundsOf(float width, float height)
{
    if (width >= height) {
        const float minY = kBorder * width / height;
        return {kBorder, 1 - kBorder, minY, 1 - minY};
    }
    const float minX = kBorder * height / width;
    return {minX, 1 - minX, kBorder, 1 - kBorder};
}

// The profile parameter of a sample at (u, v) of the rectangle (0..1 each):
// 0.5 on the plateau, rising to 1 at the edges. False for samples outside a
// rounded corner, which stay as they are.
bool ProfileParameter(const ProfileBounds& b, float u, float v, float* t)
{
    *t = 0;
    if (u > b.minX && u < b.maxX && v > b.minY && v < b.maxY) {
        *t = 0.5f;
    } else if (u <= b.minX && v >= b.minY && v <= b.maxY && u > 0) {
        *t = (b.minX - u) / b.minX / 2 + 0.5f;
    } else if (u >= b.maxX && v >= b.minY && v <= b.maxY) {
        *t = (u - b.maxX) / b.minX / 2 + 0.5f;
    } else if (v <= b.minY && u >= b.minX && u <= b.maxX && v > 0) {
        *t = (b.minY - v) / b.minY / 2 + 0.5f;
    } else if (v >= b.maxY && u >= b.minX && u <= b.maxX) {
        *t = (v - b.maxY) / b.minY / 2 + 0.5f;
    } else {
        const bool bottom = v > b.maxY, top = v < b.minY;
        const bool left = u < b.maxX, right = u > b.maxX;
        if (!(bottom || top) || !(left || right))
            return true; // in no region (the first row or column): the curve's start
        const float p = right ? (u - b.maxX) / (1 - b.maxX) : (u - b.minX) / b.minX;
        const float q = bottom ? (v - b.maxY) / (1 - b.maxY) : (v - b.minY) / b.minY;
        const float d = p * p + q * q;
        if (d >= 1)
            return false;
        *t = std::sqrt(d) / 2 + 0.5f;
    }
    return true;
}

// The remainder of a division that is never negative.
int Wrap(int n, int divisor) { return (n % divisor + divisor) % divisor; }

} // namespace

void CTerrainEditor::RectangleToolBoxShape(float fDepth, float fRange)
{
    RECT r;
    D3DXVECTOR3 c;
    if (!GetToolRectangle(&r, &c, nullptr))
        return;
    EditDragRectangle(this, r, fDepth, fRange, [&](int x, int y) { ModifyHeightSample(x, y, -fDepth, c.z, kModePanel); });
}

void CTerrainEditor::RectangleToolSphereShape(float fDepth, float fRange)
{
    RECT r;
    D3DXVECTOR3 c;
    D3DXVECTOR2 extent;
    // Without a Height there is no sphere: nothing changes.
    if (fDepth == 0 || !GetToolRectangle(&r, &c, &extent))
        return;
    // The dome's rim runs through the rectangle's corners.
    const CSphereCap cap(std::hypot(extent.x / 2, extent.y / 2), -fDepth, c.z);
    EditDragRectangle(this, r, fDepth, fRange, [&](int x, int y) {
        const float dx = float(x) - c.x, dy = float(y) - c.y;
        ModifyHeightSample(x, y, cap.Delta(dx * dx + dy * dy), c.z, kModePanel);
    });
}

void CTerrainEditor::RectangleToolProfileShape(float fDepth, float fRange)
{
    RECT r;
    D3DXVECTOR3 c;
    if (!GetToolRectangle(&r, &c, nullptr))
        return;
    const float width = float(r.right - r.left), height = float(r.bottom - r.top);
    // Refused before the undo record, so a refusal neither empties the redo
    // steps nor pushes out the oldest undo step.
    if (2 * height < width || height > 2 * width) {
        MessageBox(m_hWnd, kTooLong, "CTerrainEditor::RectangleToolProfileShape()", MB_OK | MB_ICONWARNING);
        return;
    }
    const ProfileBounds bounds = BoundsOf(width, height);
    EditDragRectangle(this, r, fDepth, fRange, [&](int x, int y) {
        float t = 0;
        if (ProfileParameter(bounds, float(x - r.left) / width, float(y - r.top) / height, &t))
            ModifyHeightSample(x, y, -fDepth * ProfileLookup(t), c.z, kModePanel);
    });
}

void CTerrainEditor::RectangleToolRubberStamp(float fDepth, float fRange)
{
    if (LacksStamp("CTerrainEditor::RectangleToolRubberStamp()"))
        return;
    RECT r;
    D3DXVECTOR3 c;
    if (!GetToolRectangle(&r, &c, nullptr))
        return;
    if (m_bStampArmed) {
        TakeRubberStamp(D3DXVECTOR2(float(r.right - r.left) / 2, float(r.bottom - r.top) / 2));
        return;
    }
    // The stamp tiles the rectangle from its centre outwards, read backwards
    // in both directions.
    const int cx = int(c.x), cy = int(c.y);
    const int w = m_nStampWidth, h = m_nStampHeight;
    EditDragRectangle(this, r, fDepth, fRange, [&](int x, int y) {
        const float metres = m_pStampData[std::size_t(Wrap(h / 2 + cy - y, h) * w + Wrap(w / 2 + cx - x, w))];
        ModifyHeightSample(x, y, CTerrain::MetersToGrid(metres) - m_fStampHeight, c.z, kModePanel);
    });
}
