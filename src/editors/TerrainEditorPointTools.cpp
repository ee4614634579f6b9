// The Point and Spray tools: a square of half side Range round the cursor.
// The Point changes it once per press; the Spray adds a fifth of its shape
// on every tick of the window's timer while the button is held.
#include "editors/TerrainEditor.h"

#include "editors/FootprintDisc.h"
#include "editors/SphereCap.h"
#include "editors/TerrainToolProfile.h"
#include "terrain/Terrain.h"

#include <algorithm>
#include <cmath>

namespace {

// The Spray lays down this share of its shape per tick.
constexpr float kSprayShare = 5.0f;

// A radius of 0 gives t = 0.5 - fShift, near the curve's peak at 0.5, and a larger radius moves t
// towards the curve's end. The clamp holds t within the disc's part of the curve.
float DiscProfile(const CFootprintDisc& disc, int x, int y, float fShift)
{
    const float t = std::clamp(disc.NormalisedRadius(x, y) + 0.5f - fShift, kDiscInner, kDiscOuter);
    return CTerrainEditor::ProfileLookup(t);
}

// Right and bottom are exclusive: a square from 2 to 5 covers samples 2, 3 and 4 each way. An
// empty rectangle writes nothing.
void WriteSquare(CTerrainEditor* pEditor, const RECT& r, float fDelta, float fBase, int nMode)
{
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            pEditor->ModifyHeightSample(x, y, fDelta, fBase, nMode);
}

// fHeight weighted by the profile over the disc of r: a bump falling to 0
// at the disc's rim.
void WriteDiscProfile(CTerrainEditor* pEditor, const RECT& r, float fHeight, float fBase, int nMode)
{
    // The disc is derived from r, so the square's corners outside it keep their heights.
    const CFootprintDisc disc(r);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (disc.Contains(x, y))
                pEditor->ModifyHeightSample(x, y, fHeight * DiscProfile(disc, x, y, kProfileStep), fBase, nMode);
}

// The cap, divided by fShare, over the samples of r closer to c than the
// footprint's radius.
void WriteCap(CTerrainEditor* pEditor, const RECT& r, const D3DXVECTOR3& c, const CSphereCap& cap, float fShare,
              int nMode)
{
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            // Delta takes the squared distance, so the root is needed only for the footprint test.
            // That test is strict: a sample exactly on the radius is left alone.
            const float d2 = (float(x) - c.x) * (float(x) - c.x) + (float(y) - c.y) * (float(y) - c.y);
            if (std::sqrt(d2) < cap.GetFootprintRadius())
                pEditor->ModifyHeightSample(x, y, cap.Delta(d2) / fShare, c.z, nMode);
        }
}

} // namespace

// The order matters: the rectangle is found, its old heights are saved, and only then is anything
// written. If either of the first two steps fails, the ground and the stroke state stay as they
// are. The sign turns on the way: a depth of 3 is written as a delta of -3.
void CTerrainEditor::PointToolBoxShape(float depth, float range)
{
    RECT r;
    D3DXVECTOR3 c;
    if (!GetToolRectangle(&r, &c, nullptr))
        return;
    if (!SaveUndoData(r))
        return;
    WriteSquare(this, r, -depth, c.z, kModePanel);
    EndStroke(depth, range);
}

// The refusal comes before the cap is built from the same height and range. A depth of 0 leaves
// before the save, so it adds no undo record.
void CTerrainEditor::PointToolSphereShape(float depth, float range)
{
    if (RefusesSphere(-depth, range, "CTerrainEditor::PointToolSphereShape()"))
        return;
    RECT r;
    D3DXVECTOR3 c;
    if (depth == 0 || !GetToolRectangle(&r, &c, nullptr))
        return;
    if (!SaveUndoData(r))
        return;
    WriteCap(this, r, c, CSphereCap(range, -depth, c.z), 1.0f, kModePanel);
    EndStroke(depth, range);
}

void CTerrainEditor::PointToolProfileShape(float depth, float range)
{
    RECT r;
    D3DXVECTOR3 c;
    if (!GetToolRectangle(&r, &c, nullptr))
        return;
    if (!SaveUndoData(r))
        return;
    WriteDiscProfile(this, r, -depth, c.z, kModePanel);
    EndStroke(depth, range);
}

// Does one of two things: with the stamp armed it takes a new stamp from the ground and writes
// nothing; otherwise it writes the stored stamp round the cursor, relative to the elevation there.
void CTerrainEditor::PointToolRubberStamp(float depth, float range)
{
    if (LacksStamp("CTerrainEditor::PointToolRubberStamp()"))
        return;
    if (m_bStampArmed) {
        TakeRubberStamp(D3DXVECTOR2(0, 0));
        return;
    }
    float cx = 0, cy = 0;
    if (!ScreenToGrid(m_ptMouse.x, m_ptMouse.y, &cx, &cy))
        return;
    const float z0 = CTerrain::GetElevation(cx, cy, nullptr);
    const int width = m_nStampWidth, height = m_nStampHeight;
    // Right and bottom are built from left and top plus the full size, so odd sizes lose no
    // sample: width 5 at cx 10.7 spans 8 to 13, samples 8 to 12. The index into m_pStampData
    // relies on rows of exactly this width.
    const RECT r{int(cx) - width / 2, int(cy) - height / 2, int(cx) - width / 2 + width, int(cy) - height / 2 + height};
    // Auto smoothing goes on to smooth the cursor's square, which a Range
    // wider than the stamp takes past it: the one undo step holds both.
    RECT saved = r;
    RECT square;
    if (GetToolRectangle(&square, nullptr, nullptr))
        saved = {std::min(r.left, square.left), std::min(r.top, square.top), std::max(r.right, square.right),
                 std::max(r.bottom, square.bottom)};
    if (!SaveUndoData(saved))
        return;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            // The samples are whole metres stored row by row: with width 5, the third sample of
            // the second row is index 7. m_fStampHeight comes off after the conversion, so it is
            // in grid units.
            const std::int16_t sv = m_pStampData[std::size_t((y - r.top) * width + (x - r.left))];
            ModifyHeightSample(x, y, CTerrain::MetersToGrid(float(sv)) - m_fStampHeight, z0, kModePanel);
        }
    EndStroke(depth, range);
}

// Runs once per timer tick and saves no undo data itself: OnLButtonDown saved the whole view
// before switching the spray on, so the stroke is one undo step. A depth of 10 writes -2 per tick.
void CTerrainEditor::SprayToolBoxShape(float depth, float range)
{
    RECT r;
    D3DXVECTOR3 c;
    if (!IsSprayActive() || !GetToolRectangle(&r, &c, nullptr))
        return;
    WriteSquare(this, r, -depth / kSprayShare, c.z, kModeArithmetic);
    EndStroke(depth, range);
}

void CTerrainEditor::SprayToolSphereShape(float depth, float range)
{
    if (!IsSprayActive() || RefusesSphere(-depth, range, "CTerrainEditor::SprayToolSphereShape()"))
        return;
    RECT r;
    D3DXVECTOR3 c;
    if (depth == 0 || !GetToolRectangle(&r, &c, nullptr))
        return;
    // The cap is built at the full depth and its result divided, so each tick lays down a fifth of
    // the same dome, not a flatter cap of its own.
    WriteCap(this, r, c, CSphereCap(range, -depth, c.z), kSprayShare, kModeArithmetic);
    EndStroke(depth, range);
}

void CTerrainEditor::SprayToolProfileShape(float depth, float range)
{
    RECT r;
    D3DXVECTOR3 c;
    if (!IsSprayActive() || !GetToolRectangle(&r, &c, nullptr))
        return;
    WriteDiscProfile(this, r, -depth / kSprayShare, c.z, kModeArithmetic);
    EndStroke(depth, range);
}

// An armed press picks the clone source: it takes the stamp and records the stroke start and the
// source rectangle, without touching the ground. Later ticks, no longer armed, fetch the stamp
// through CopyCloneSource and write it at the cursor.
void CTerrainEditor::SprayToolRubberStamp(float depth, float range)
{
    if (!IsSprayActive() || LacksStamp("CTerrainEditor::SprayToolRubberStamp()"))
        return;
    if (m_bStampArmed && !m_bStampGrabbed) {
        RECT source{0, 0, 0, 0};
        GetToolRectangle(&source, nullptr, nullptr);
        TakeRubberStamp(D3DXVECTOR2(0, 0));
        m_ptStrokeStart = m_ptMouse;
        m_rcStampSource = source;
        return;
    }
    float cx = 0, cy = 0;
    // CopyCloneSource comes last, so it runs only with the stamp not grabbed and the mouse on the
    // ground. The stamp's size and data are read only after it has succeeded.
    if (m_bStampGrabbed || !ScreenToGrid(m_ptMouse.x, m_ptMouse.y, &cx, &cy) || !CopyCloneSource())
        return;
    const int width = m_nStampWidth, height = m_nStampHeight;
    const RECT r{int(cx) - width / 2, int(cy) - height / 2, int(cx) - width / 2 + width, int(cy) - height / 2 + height};
    const float z0 = CTerrain::GetElevation(cx, cy, nullptr);
    const CFootprintDisc disc(r);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            if (!disc.Contains(x, y))
                continue;
            const std::int16_t sv = m_pStampData[std::size_t((y - r.top) * width + (x - r.left))];
            const float relief = CTerrain::MetersToGrid(float(sv)) - m_fStampHeight;
            // The profile fades the stamp towards the disc's rim. A relief of 10 where the profile
            // reads 0.5 gives 10 / 5 * 0.5 = 1 per tick. Unlike the other spray shapes, this one
            // follows the panel's mode.
            ModifyHeightSample(x, y, relief / kSprayShare * DiscProfile(disc, x, y, 0), z0, kModePanel);
        }
    EndStroke(depth, range);
}
