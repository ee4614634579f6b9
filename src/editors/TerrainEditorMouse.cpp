// The editor window's mouse gestures, the status read-out, the cursor and
// the 50 ms timer of the spray and the stamp marker.
#include "editors/TerrainEditor.h"

#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "editors/EditorCursors.h"
#include "editors/EditorInputCodes.h"
#include "editors/TerrainEditorWindow.h"
#include "editors/TerrainToolPanel.h"
#include "platform/input/KeyState.h"
#include "terrain/Terrain.h"

#include <cmath>
#include <cstdio>

namespace {

// Applied once per mouse move while the stamp is grabbed, however far the mouse went.
constexpr float kStampStep = 0.5f;

bool IsAltDown() { return (GetKeyState(VK_MENU) & 0x8000) != 0; }

// %g keeps six significant digits, so 1234.5678 km reads as 1234.57.
std::string Kilometres(const char* pszAxis, float fGrid)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s = %g km", pszAxis, double(CTerrain::GridToMeters(fGrid) / 1000.0f));
    return text;
}

} // namespace

// Panning outranks the tool, and a zoom tool shows the limit cursor once the view area can go no
// further its way.
int CTerrainEditor::GetCursorId() const
{
    using namespace editorcursor;
    if (m_bPanning)
        return kPan;
    if (m_nTool == kToolZoomIn)
        return m_nViewArea > kMinViewArea ? kZoomIn : kZoomLimit;
    if (m_nTool == kToolZoomOut)
        return m_nViewArea < kMaxViewArea ? kZoomOut : kZoomLimit;
    return kCrossHair;
}

void CTerrainEditor::UpdateCursor() { m_pWindow->setCursor(editorcursor::Load(GetCursorId())); }

// Writes only the translation row of the world matrix, so its rotation and scale stay. Off the
// ground the matrix keeps its last position.
void CTerrainEditor::SetCursorToGround(int x, int y)
{
    float gx = 0, gy = 0;
    if (!ScreenToGrid(x, y, &gx, &gy))
        return;
    D3DXMATRIX* world = GetWorldMatrix();
    world->_41 = gx;
    world->_42 = gy;
    world->_43 = CTerrain::GetElevation(gx, gy, nullptr);
}

// The tools differ in when they edit. The Point edits at the press; the dragged shapes only note
// their start here and edit in OnLButtonUp; the Spray is switched on here and edits from OnTimer,
// the Brush from OnMouseMove. Both of these stay active until the release or until the mouse
// leaves.
void CTerrainEditor::OnLButtonDown(WPARAM flags, int x, int y)
{
    UpdateCursor();
    m_pWindow->setFocus();
    // The tools read the pointer from m_ptMouse; a press need not follow a
    // move to the same place (the window may open under a resting pointer).
    m_ptMouse = {x, y};
    float gx = 0, gy = 0;
    switch (m_nTool) {
    case kToolPoint:
        // gx and gy only serve the test that the pointer is on the ground; the edit reads
        // m_ptMouse.
        if (ScreenToGrid(x, y, &gx, &gy))
            ModifyHeightField();
        break;
    case kToolLine:
    case kToolRectangle:
    case kToolEllipse:
    case kToolRamp:
        m_bDragging = IsInView(x, y);
        if (m_bDragging) {
            m_ptDragStart = {x, y};
            UpdateToolPreview(x, y, (flags & MK_SHIFT) != 0);
        }
        break;
    case kToolSpray:
        // A stroke whose undo record could not be saved never starts.
        if (!SaveUndoData(m_rcView))
            break;
        SetSprayActive(true);
        if (m_bStrokeStart) {
            m_ptStrokeStart = m_ptMouse;
            m_bStrokeStart = false;
        }
        break;
    case kToolBrush:
        // The whole view is saved because the stroke's path is not known yet.
        if (!SaveUndoData(m_rcView))
            break;
        SetBrushActive(true);
        if (m_bStrokeStart) {
            m_ptStrokeStart = m_ptMouse;
            m_bStrokeStart = false;
        }
        m_pBrushSnapshot = m_pHeights;
        // The first move brushes from the press point.
        m_ptLastBrush = m_ptMouse;
        break;
    case kToolZoomIn: Zoom(x, y, 2.0f); break;
    case kToolZoomOut: Zoom(x, y, 0.5f); break;
    default: break;
    }
}

void CTerrainEditor::OnLButtonUp()
{
    m_bStampGrabbed = false;
    m_bStrokeStart = true;
    UpdateCursor();
    if (m_nTool == kToolSpray)
        SetSprayActive(false);
    if (m_nTool == kToolBrush) {
        SetBrushActive(false);
        m_pBrushSnapshot.clear();
    }
    // Tests the drag flag, not the tool. The flag drops before the repaint, so that paint no
    // longer sees a drag in progress.
    if (m_bDragging) {
        m_bDragging = false;
        m_pWindow->repaint();
        ModifyHeightField();
    }
}

void CTerrainEditor::OnMouseMove(WPARAM flags, int x, int y)
{
    UpdateCursor();
    m_ptMouse = {x, y};
    m_bTrackingMouse = 1;
    UpdateToolPreview(x, y, (flags & MK_SHIFT) != 0);
    if (m_nShape == kShapeRubberStamp) {
        UpdateStampMarker(m_ptStampGrab, false);
        // Screen y grows downwards, so a move down takes 0.5 off. The stamp tools subtract
        // m_fStampHeight from the stamp's samples, so a smaller value writes higher ground.
        if (m_bStampGrabbed)
            m_fStampHeight += y > m_nLastMouseY ? -kStampStep : kStampStep;
        m_nLastMouseY = y;
    }
    m_bStampArmed = (IsAltDown() || (flags & kAltFlag)) && m_nShape == kShapeRubberStamp;

    std::string xText, yText;
    // Stays 0, with both status texts empty, unless the pointer meets the ground.
    m_bCursorValid = 0;
    float gx = 0, gy = 0;
    if (ScreenToGrid(x, y, &gx, &gy)) {
        xText = Kilometres("X", gx);
        yText = Kilometres("Y", gy);
        SetCursorToGround(x, y);
        m_bCursorValid = 1;
    }
    m_pWindow->SetStatusText(1, xText);
    m_pWindow->SetStatusText(2, yText);
    SendMessage(GetMainWindow(), WM_APP_RENDER_FRAME, 0, 0);

    if (m_bPanning)
        PanTo(x, y);
    else if (m_nTool == kToolBrush && IsBrushActive() && (flags & MK_LBUTTON))
        BrushAlongPath();
}

// Replays the way from m_ptLastBrush to the mouse as edits about a third of the Range apart, so
// that a fast drag leaves no gaps. With a Range of 6, a ground distance of 10 and 50 pixels in x,
// steps is 5 and stepX is 10: the edits fall 50, 40, 30, 20 and 10 pixels short of the mouse. The
// next call goes on from the last of these.
void CTerrainEditor::BrushAlongPath()
{
    const float range = m_pPanel->GetRange();
    float x1 = 0, y1 = 0, x0 = 0, y0 = 0;
    if (!ScreenToGrid(m_ptMouse.x, m_ptMouse.y, &x1, &y1) ||
        !ScreenToGrid(m_ptLastBrush.x, m_ptLastBrush.y, &x0, &y0))
        return;
    // Without a readable range there is no step along the path: the brush
    // goes on once where the mouse is, and that refuses what it cannot read.
    if (!(range > 0) || CTerrainToolPanel::IsNoValue(range)) {
        m_ptLastBrush = m_ptMouse;
        ModifyHeightField();
        return;
    }
    const float dx = float(m_ptMouse.x - m_ptLastBrush.x), dy = float(m_ptMouse.y - m_ptLastBrush.y);
    // Nothing finer than one sample can be shaped, so a range below it steps
    // as one would; a tiny range would otherwise stall the drag.
    const float steps = 3.0f * std::hypot(x1 - x0, y1 - y0) / std::max(range, 1.0f);
    // A ground distance of 0 makes steps 0 and these quotients meaningless, but the loop that uses
    // them then does not run.
    const float stepX = dx / steps, stepY = dy / steps;
    // The brush is tested before each step, so switching it off during an edit drops the rest of
    // the path.
    for (int i = 0; float(i) < steps && IsBrushActive(); ++i) {
        m_ptLastBrush = {m_ptMouse.x - int((steps - float(i)) * stepX), m_ptMouse.y - int((steps - float(i)) * stepY)};
        ModifyHeightField();
    }
}

// The menu loop is closed before the command runs. A result of 0 means there is nothing to run.
void CTerrainEditor::OnRButtonDown(int x, int y)
{
    UpdateCursor();
    SendMessage(m_hWnd, WM_ENTERMENULOOP, 0, 0);
    const int command = m_pWindow->TrackMenu(x, y);
    SendMessage(m_hWnd, WM_EXITMENULOOP, 0, 0);
    if (command)
        OnCommand(command);
}

void CTerrainEditor::OnMButtonDown(int x, int y)
{
    m_bPanning = 1;
    UpdateCursor();
    m_ptPanLast = {x, y};
}

void CTerrainEditor::OnMButtonUp() { m_bPanning = 0; }

// Replays the preview at the last mouse position, so Shift takes effect without a move.
void CTerrainEditor::OnShiftKey(bool bPressed) { UpdateToolPreview(m_ptMouse.x, m_ptMouse.y, bPressed); }

// Ends a pan and a spray or brush stroke, but leaves m_bDragging set: a dragged shape is still
// applied at the release.
void CTerrainEditor::OnMouseLeave()
{
    m_bTrackingMouse = m_bCursorValid = m_bPanning = 0;
    m_pWindow->SetStatusText(1, "");
    m_pWindow->SetStatusText(2, "");
    SetSprayActive(false);
    SetBrushActive(false);
    m_bStrokeStart = true;
    m_bStampArmed = false;
}

void CTerrainEditor::OnTimer()
{
    if (m_nTool == kToolSpray && IsSprayActive())
        ModifyHeightField();
    m_bStampArmed = false;
    if (m_nShape == kShapeRubberStamp) {
        // Read again on each tick, so pressing or releasing Alt counts without a mouse move.
        m_bStampArmed = IsAltDown();
        if (m_bStampGrabbed)
            UpdateStampMarker(m_ptStampGrab, true);
    } else {
        // Another shape drops the grab, and the next spray or brush press records a new stroke
        // start.
        m_bStampGrabbed = m_bStampArmed = false;
        m_bStrokeStart = true;
    }
}
