// The height-field tools' entry point: the panel's values are checked, the
// (tool, shape) pair picks its operation, and every operation ends the same
// way. Also the footprint geometry the operations share.
#include "editors/TerrainEditor.h"

#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "editors/ProfileCurveDialog.h"
#include "editors/TerrainToolPanel.h"
#include "platform/win/MessageBox.h"
#include "terrain/Terrain.h"

#include <algorithm>
#include <cmath>

namespace {

const char kModifyCaption[] = "CTerrainEditor::ModifyHeightField()";

using E = CTerrainEditor;
using ToolOperation = void (CTerrainEditor::*)(float, float);
using SmoothOperation = void (CTerrainEditor::*)(float, float, bool);

// One tool's operations. Shapes Box, Sphere, Rubber stamp and Profile come
// first, the Smooth shape apart (it takes the save-undo flag); autoSmooth is
// what follows each of the four when Auto smooth is on. A null entry is a
// pair the tool does not have.
struct ToolRow {
    int nTool;
    ToolOperation shapes[4];
    SmoothOperation smooth;
    // Indexed by the same shape number as shapes, so the two arrays must keep one order, and that
    // order must match the panel's shape values below kShapeSmooth.
    SmoothOperation autoSmooth[4];
};

// An operation may serve a tool it isn't named after, because GetToolRectangle chooses the
// footprint by m_nTool. After a Point tool Box stroke, RectangleToolSmoothShape therefore blurs
// the square round the mouse and not a dragged rectangle. The Ramp row borrows the line's
// smoothing, which takes its band from the same drag points.
const ToolRow kToolTable[] = {
    {E::kToolPoint,
     {&E::PointToolBoxShape, &E::PointToolSphereShape, &E::PointToolRubberStamp, &E::PointToolProfileShape},
     &E::PointToolSmoothShape,
     {&E::RectangleToolSmoothShape, &E::PointToolSmoothShape, &E::RectangleToolSmoothShape, &E::PointToolSmoothShape}},
    {E::kToolLine,
     {&E::LineToolBoxShape, &E::LineToolSphereShape, nullptr, &E::LineToolProfileShape},
     &E::LineToolSmoothShape,
     {&E::LineToolSmoothShape, &E::LineToolSmoothShape, nullptr, &E::LineToolSmoothShape}},
    {E::kToolRectangle,
     {&E::RectangleToolBoxShape, &E::RectangleToolSphereShape, &E::RectangleToolRubberStamp,
      &E::RectangleToolProfileShape},
     &E::RectangleToolSmoothShape,
     {&E::RectangleToolSmoothShape, &E::RectangleToolSmoothShape, &E::RectangleToolSmoothShape,
      &E::RectangleToolSmoothShape}},
    {E::kToolEllipse,
     {&E::EllipseToolBoxShape, &E::EllipseToolSphereShape, nullptr, &E::EllipseToolProfileShape},
     &E::EllipseToolSmoothShape,
     {&E::EllipseToolSmoothShape, &E::EllipseToolSmoothShape, nullptr, &E::EllipseToolSmoothShape}},
    {E::kToolSpray,
     {&E::SprayToolBoxShape, &E::SprayToolSphereShape, &E::SprayToolRubberStamp, &E::SprayToolProfileShape},
     &E::SprayToolSmoothShape,
     {&E::PointToolSmoothShape, &E::RectangleToolSmoothShape, &E::PointToolSmoothShape, &E::PointToolSmoothShape}},
    {E::kToolBrush,
     {&E::BrushToolBoxShape, &E::BrushToolSphereShape, &E::BrushToolRubberStamp, &E::BrushToolProfileShape},
     nullptr,
     {nullptr, nullptr, nullptr, nullptr}},
    {E::kToolRamp,
     {&E::RampToolBoxShape, &E::RampToolSphereShape, nullptr, &E::RampToolProfileShape},
     nullptr,
     {&E::LineToolSmoothShape, &E::LineToolSmoothShape, nullptr, &E::LineToolSmoothShape}},
};

// Gives null for a tool without a row, so callers must test the result before using an entry.
const ToolRow* FindTool(int nTool)
{
    for (const ToolRow& row : kToolTable)
        if (row.nTool == nTool)
            return &row;
    return nullptr;
}

} // namespace

// Dispatches one application of the current tool. The Smooth shape goes first because it has its
// own signature, and it gets true so that it saves its own undo record.
void CTerrainEditor::ModifyHeightField()
{
    const float depth = m_pPanel->GetDepth();
    const float range = m_pPanel->GetRange();
    if (RefusesPanelValues(depth, range))
        return;
    const ToolRow* row = FindTool(m_nTool);
    if (row && m_nShape == kShapeSmooth && row->smooth) {
        (this->*row->smooth)(depth, range, true);
        return;
    }
    // The range test must come before the lookup, since m_nShape indexes a four-entry array. The
    // Smooth shape of a tool with a null smooth entry, such as the Brush, fails this test too and
    // ends in the answer below.
    if (row && m_nShape >= 0 && m_nShape < kShapeSmooth && row->shapes[m_nShape]) {
        (this->*row->shapes[m_nShape])(depth, range);
        return;
    }
    AnswerNotImplemented();
}

void CTerrainEditor::RefusePanelValue(const char* pszText)
{
    // As every refusal of a held tool: the stroke ends first, or each spray
    // tick and each brush step would open a box of its own.
    SetBrushActive(false);
    SetSprayActive(false);
    MessageBox(nullptr, pszText, kModifyCaption, MB_OK | MB_ICONERROR);
}

void CTerrainEditor::AnswerNotImplemented()
{
    // The stroke ends here, or the next brush step or spray tick would
    // answer again at once.
    SetBrushActive(false);
    SetSprayActive(false);
    MessageBox(m_hWnd, "Tool not implemented", kModifyCaption, MB_OK | MB_ICONWARNING);
}

bool CTerrainEditor::RefusesSphere(float fHeight, float fRange, const char* pszCaption)
{
    // The sign of the height does not matter and equality passes: with a Range of 5, heights of 5
    // and -5 are accepted, while -6 is refused.
    if (!(std::fabs(fHeight) > fRange))
        return false;
    SetSprayActive(false);
    SetBrushActive(false);
    MessageBox(nullptr, "Range must be greater than depth\n when sphere shape is used.", pszCaption,
               MB_OK | MB_ICONWARNING);
    return true;
}

// On false, CommitHeightField has already told the user and reloaded the buffer from the file, so
// callers only need to stop.
bool CTerrainEditor::CommitStroke(bool bRenderFrame)
{
    if (!CommitHeightField())
        return false;
    OnMouseMove(0, m_ptMouse.x, m_ptMouse.y);
    if (bRenderFrame)
        SendMessage(GetMainWindow(), WM_APP_RENDER_FRAME, 0, 0);
    return true;
}

// The stroke is committed before any smoothing, because the passes blur what the buffer holds and
// each one commits its own result.
void CTerrainEditor::EndStroke(float depth, float range)
{
    if (!CommitStroke(false))
        return;
    const ToolRow* row = FindTool(m_nTool);
    const SmoothOperation smooth =
        row && m_nShape >= 0 && m_nShape < kShapeSmooth ? row->autoSmooth[m_nShape] : nullptr;
    if (smooth && m_pPanel->IsAutoSmooth()) {
        // The count is read before every pass: the profile dialog may change it.
        for (int pass = 0; pass < CProfileCurveDialog::GetAutoSmoothPasses(); ++pass) {
            // The smoothing operations return nothing, so a failed write shows only as a change in
            // this counter, which CommitHeightField raises. Without the check, every remaining
            // pass could fail and open its own message box.
            const int failures = m_nFailedCommits;
            (this->*smooth)(depth, range, false);
            if (m_nFailedCommits != failures)
                return;
        }
    }
    // The commit at the top asked for no frame, so these two held tools request one here, even
    // when no smoothing pass ran.
    if (m_nTool == kToolSpray || m_nTool == kToolBrush)
        SendMessage(GetMainWindow(), WM_APP_RENDER_FRAME, 0, 0);
}

// Fills the footprint in grid samples, with right and bottom exclusive for the loops that walk it.
// The outputs are written only on success; vecCenter and vecExtent may be null, rectAffected may
// not. For Point, Spray and Brush the extent stays 0.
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
        // The casts drop fractions: a centre at 100.5 with a Range of 5 gives 95 to 105. Clipping
        // to the view can leave the rectangle empty, as can a Range of 0, and this branch still
        // returns true, so callers must cope with that.
        r.left = std::max(int(m_rcView.left), int(c.x - range));
        r.top = std::max(int(m_rcView.top), int(c.y - range));
        r.right = std::min(int(m_rcView.right), int(c.x + range));
        r.bottom = std::min(int(m_rcView.bottom), int(c.y + range));
    } else {
        D3DXVECTOR2 a(0, 0), b(0, 0);
        ScreenToGrid(m_ptDragStart.x, m_ptDragStart.y, &a.x, &a.y);
        ScreenToGrid(m_ptDragEnd.x, m_ptDragEnd.y, &b.x, &b.y);
        // Sorting the ends lets the drag run in any direction. Unlike the branch above, nothing is
        // clipped to the view here; SaveUndoData and GrabRubberStamp clip for themselves.
        r = {std::min(int(a.x), int(b.x)), std::min(int(a.y), int(b.y)), std::max(int(a.x), int(b.x)),
             std::max(int(a.y), int(b.y))};
        // Tested after truncation, so a drag from x 10.2 to 10.9 counts as having no width.
        if (r.left == r.right || r.top == r.bottom)
            return false;
        // Centre and extent keep the fractions the rectangle loses: x from 10.2 to 20.7 gives a
        // centre of 15.45 and an extent of 10.5, though the rectangle spans 10 to 20.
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

// Builds the band along the x axis, then turns it by the drag's angle and moves it to the start
// point. A drag from (10, 10) to (10, 20) with half width 2 gives (8, 10), (8, 20), (12, 20) and
// (12, 10). The corners follow the outline in order, as the polygon test in LineToolSmoothShape
// needs.
bool CTerrainEditor::GetLineCorners(D3DXVECTOR2 fpCorner[4], float fHalfWidth, float* fAnchorZ)
{
    D3DXVECTOR2 a, e;
    if (!ScreenToGrid(m_ptDragStart.x, m_ptDragStart.y, &a.x, &a.y) ||
        !ScreenToGrid(m_ptDragEnd.x, m_ptDragEnd.y, &e.x, &e.y) || fHalfWidth <= 0)
        return false;
    // The anchor is the ground height at the drag's start, whereas GetToolRectangle samples at the
    // centre.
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
