// The editor's life, its commands and the application messages sent to its
// window.
#include "editors/TerrainEditor.h"

#include "app/input/UserControls.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/services/Timer.h"
#include "editors/ProfileCurveDialog.h"
#include "editors/TerrainEditorMenus.h"
#include "editors/TerrainEditorWindow.h"
#include "editors/TerrainToolPanel.h"
#include "editors/TerrainUndoRecord.h"
#include "platform/input/KeyState.h"
#include "platform/win/DialogProc.h"
#include "platform/win/Window.h"
#include "terrain/Terrain.h"

#include <QWidget>

#include <algorithm>
#include <iterator>

namespace {

// The one editor, for the procedure of its window.
CTerrainEditor* s_pInstance = nullptr;

// A plain function has no object, so it reaches the editor through s_pInstance and answers 0 while
// there is none.
LRESULT EditorProc(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_pInstance ? s_pInstance->WindowProc(uMsg, wParam, lParam) : 0;
}

} // namespace

bool CTerrainEditor::IsToolCommand(int nCommand)
{
    return std::find(std::begin(kToolCommands), std::end(kToolCommands), DWORD(nCommand)) != std::end(kToolCommands);
}

// The order matters: CreateWindowAndChildren makes the window and the panel that SelectTool then
// updates, and it installs the procedure that must receive the WM_APP_TOOL_CHANGED sent near the
// end.
CTerrainEditor::CTerrainEditor(HWND hParent) : CGameObject(0xFFFFFFFF), m_hWndParent(hParent)
{
    m_pHeights.assign(std::size_t(m_nViewArea), 0);
    m_Image = QImage(300, 300, QImage::Format_Grayscale8);
    m_Image.fill(0);
    m_pDemHeader = CTerrain::GetDEMHeader();
    ResetWalls();
    if (IDirect3DDevice9* device = GetDevice())
        RestoreDeviceObjects(device);
    CreateWindowAndChildren(hParent);
    SelectTool(kToolPoint);
    LoadToolSettings();
    m_bStampGrabbed = m_bStampArmed = false;
    m_bStrokeStart = true;
    m_ptStampOffset = D3DXVECTOR2(0, 0);
    SendMessage(m_hWnd, WM_APP_TOOL_CHANGED, 0, 0);
    m_pWindow->StartTimer();
}

void CTerrainEditor::CreateWindowAndChildren(HWND hParent)
{
    // Set before the window gets its procedure, so that EditorProc finds the editor from the first
    // message on.
    s_pInstance = this;
    m_pWindow = new CTerrainEditorWindow(this, platform::WidgetFromHandle(hParent));
    m_pWindow->setObjectName("TerrainEditor");
    // Starts hidden and with no size; Show() gives it the parent's area.
    m_pWindow->hide();
    m_pWindow->resize(0, 0);
    m_hWnd = platform::HandleFromWidget(m_pWindow);
    platform::SetDialogProc(m_hWnd, EditorProc);
    SetTerrainEditorWindow(m_hWnd);
    platform::input::FeedKeyStateFrom(m_pWindow);
    m_pPanel = new CTerrainToolPanel(m_hWnd);
}

CTerrainEditor::~CTerrainEditor()
{
    // Saved first, while the panel and the window still exist.
    SaveToolSettings();
    delete m_pPanel;
    m_pPanel = nullptr;
    CProfileCurveDialog::Destroy();
    SetTerrainEditorWindow(nullptr);
    // The procedure is taken off before the window is deleted, so messages sent during its
    // destruction do not reach a half-destroyed editor.
    platform::SetDialogProc(m_hWnd, nullptr);
    delete m_pWindow;
    m_pWindow = nullptr;
    // Cleared only if it still points here, so an editor created in the meantime keeps its
    // messages.
    if (s_pInstance == this)
        s_pInstance = nullptr;
    DeleteDeviceObjects();
    // The editor owns its undo records; the first m_nUndoCount entries are the live ones.
    for (int i = 0; i < m_nUndoCount; ++i)
        delete m_pUndo[i];
    ClearRedo();
}

void CTerrainEditor::Show(bool bShow)
{
    if (!bShow) {
        m_pWindow->hide();
        return;
    }
    // A hidden editor ignores WM_APP_CAMERA_MOVED, so its heights may belong to an earlier view
    // and are loaded again before it shows.
    LoadHeightField();
    const QWidget* parent = m_pWindow->parentWidget();
    if (parent)
        m_pWindow->setGeometry(0, 0, parent->width(), parent->height());
    m_pWindow->show();
}

// isHidden() looks at the widget's own state; isVisible() would also be false whenever a parent is
// not shown.
bool CTerrainEditor::IsVisible() const { return m_pWindow && !m_pWindow->isHidden(); }

void CTerrainEditor::Resize(int cx, int cy)
{
    m_pWindow->setGeometry(0, 0, cx, cy);
    m_pWindow->show();
}

LRESULT CTerrainEditor::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_COMMAND:
        // The user's command counts against the idle time as a key would.
        CUserControls::OnUserCommand();
        OnCommand(LOWORD(wParam));
        return 0;
    case WM_APP_CAMERA_MOVED:
        if (IsVisible())
            LoadHeightField();
        return 0;
    case WM_APP_TOOL_VALUE:
        // The new shape may not allow the current tool. SelectTool(-1) keeps the tool but applies
        // the shape's rules and updates the controls again.
        m_nShape = int(lParam);
        if (m_pPanel)
            SelectTool(-1);
        return 0;
    case WM_APP_TOOL_CHANGED: OnToolChanged(); return 0;
    case WM_ENTERMENULOOP: CTimer::StopMaster(); return 0;
    case WM_EXITMENULOOP: CTimer::StartMaster(); return 0;
    default: return 0;
    }
}

void CTerrainEditor::OnCommand(int nCommand)
{
    if (IsToolCommand(nCommand)) {
        SelectTool(nCommand);
        SendMessage(m_hWnd, WM_APP_TOOL_CHANGED, 0, 0);
    }
    switch (nCommand) {
    case kCmdMaxContrast:
        m_bMaxContrast = !m_bMaxContrast;
        RefreshHeightImage();
        break;
    case kCmdOpenBitmap: OpenBitmap(); break;
    case kCmdUndo: Undo(); break;
    case kCmdRedo: Redo(); break;
    // The editor does not close itself here; it tells the parent window.
    case kCmdEditMissions: SendMessage(m_hWndParent, WM_APP_TERRAIN_EDITOR_CLOSED, 0, 0); break;
    case kCmdProfileCurve: CProfileCurveDialog::Create(m_hWnd); break;
    default: break;
    }
    UpdateToolbarState();
}

// A negative nTool keeps the current tool and only applies the rules below again.
void CTerrainEditor::SelectTool(int nTool)
{
    if (nTool >= 0)
        m_nTool = nTool;
    // The rubber stamp does not go with lines or ellipses, so the tool falls back to the point.
    // GetCommandState disables the same two commands for that shape.
    if (m_nShape == kShapeRubberStamp && (m_nTool == kToolLine || m_nTool == kToolEllipse))
        m_nTool = kToolPoint;
    if (m_pPanel) {
        // The ellipse has no range controls with any shape, the rectangle has them only with the
        // rubber stamp, and the other tools keep them.
        const bool rangeless =
            m_nTool == kToolEllipse || (m_nTool == kToolRectangle && m_nShape != kShapeRubberStamp);
        m_pPanel->EnableRangeControls(!rangeless);
        m_pPanel->EnableAutoSmooth(m_nTool != kToolBrush);
    }
    UpdateToolbarState();
    UpdateStatusTool();
}

// The result combines the enabled and checked flags; 0 means disabled and unchecked. A tool is
// checked when it is the current one.
int CTerrainEditor::GetCommandState(int nCommand) const
{
    switch (nCommand) {
    case kCmdMaxContrast: return kStateEnabled | (m_bMaxContrast ? kStateChecked : 0);
    case kToolLine:
    case kToolEllipse:
        if (m_nShape == kShapeRubberStamp)
            return 0;
        return kStateEnabled | (nCommand == m_nTool ? kStateChecked : 0);
    case kCmdUndo: return m_nUndoCount > 0 ? kStateEnabled : 0;
    case kCmdRedo: return m_nRedoCount > 0 ? kStateEnabled : 0;
    default: return kStateEnabled | (IsToolCommand(nCommand) && nCommand == m_nTool ? kStateChecked : 0);
    }
}

void CTerrainEditor::UpdateToolbarState()
{
    if (!m_pWindow)
        return;
    m_pWindow->RefreshCommands([this](int nCommand) { return GetCommandState(nCommand); });
}

void CTerrainEditor::UpdateStatusTool()
{
    if (m_pWindow)
        m_pWindow->SetStatusText(0, terraineditor::ToolName(m_nTool));
}

void CTerrainEditor::Layout(int nWidth, int nHeight)
{
    // A window without area, such as the 0 by 0 one made at creation, is not laid out.
    if (nWidth * nHeight < 1)
        return;
    // The bars take their share of this rectangle one after another, and what is left is the
    // height view. In a window of 800 by 600 with a toolbar of 30, a panel of 100, a status bar of
    // 20 and scroll bars of 16, it ends as 0 to 784 across and 130 to 564 down.
    m_rcClient = {0, 0, nWidth, nHeight};
    m_rcClient.top += m_pWindow->PlaceToolbar(nWidth);
    if (m_pPanel) {
        m_pPanel->FitWidth(nWidth);
        const int panel = m_pPanel->GetHeightOfPanel();
        m_pPanel->GetWidget()->setGeometry(0, m_rcClient.top, nWidth, panel);
        m_pPanel->GetWidget()->show();
        m_rcClient.top += panel;
    }
    m_rcClient.bottom -= m_pWindow->PlaceStatusBar(nWidth, nHeight);
    const int bar = CTerrainEditorWindow::ScrollBarThickness();
    m_rcClient.bottom -= bar;
    m_rcClient.right -= bar;
    const int width = m_rcClient.right - m_rcClient.left;
    const int height = m_rcClient.bottom - m_rcClient.top;
    // The scroll bars lie just outside the remaining rectangle, in the strips taken off its bottom
    // and right, and the corner piece fills the square where they meet.
    m_pWindow->PlaceScrollBar(false, QRect(m_rcClient.left, m_rcClient.bottom, width, bar));
    m_pWindow->PlaceScrollBar(true, QRect(m_rcClient.right, m_rcClient.top, bar, height));
    m_pWindow->PlaceCorner(QRect(m_rcClient.right, m_rcClient.bottom, bar, bar));
    // Copied only now that the rectangle is final.
    m_rcScreenView = m_rcClient;
    ResizeHeightBuffer();
}
