// The schema window's input: zoom and pan, photo-op drags, rollover names,
// photo footprints, and the context menus with their commands.
#include "editors/SceneSchema.h"

#include "aircraft/Snapshot.h"
#include "app/services/AppMessages.h"
#include "app/services/Timer.h"
#include "buildings/Building.h"
#include "editors/MissionPlanner.h"
#include "editors/SchemaWindow.h"
#include "mission/PhotoOp.h"
#include "platform/win/CursorShape.h"
#include "platform/win/Menu.h"
#include "platform/win/MessageQueue.h"
#include "routing/RoadsideBomb.h"
#include "routing/RoutingWindow.h"
#include "routing/Street.h"

#include <cfloat>
#include <cstring>

namespace {

// One notch (120) zooms by 3 %.
constexpr float kZoomPerWheelUnit = 0.00025f;
// The panning cursor: a hand holding the map.
constexpr int kPanningCursor = IDC_HAND;
// Given to the footprint highlighter when the pointer leaves the window, as a point far from any
// footprint.
const D3DXVECTOR2 kNowhere(FLT_MAX, FLT_MAX);

} // namespace

QSize CSceneSchema::GetClientSize() const
{
    // Without a window the size comes from the rectangle that matches the maximized or corner
    // state.
    if (m_pWindow)
        return m_pWindow->size();
    const RECT& rc = m_bMaximized ? m_rcFull : m_rcCorner;
    return {int(rc.right - rc.left), int(rc.bottom - rc.top)};
}

D3DXVECTOR2 CSceneSchema::ClientToWorld(int x, int y) const
{
    const QSize client = GetClientSize();
    // An empty client area would divide by zero below, so the view's top left corner stands for
    // every point.
    if (client.width() <= 0 || client.height() <= 0)
        return {m_View.left, m_View.top};
    // With a client 400 pixels wide and a view from 1000 to 3000, x = 100 gives 1000 + 100 / 400 *
    // 2000 = 1500.
    return {m_View.left + float(x) / float(client.width()) * m_View.Width(),
            m_View.top + float(y) / float(client.height()) * m_View.Height()};
}

D3DXVECTOR2 CSceneSchema::WorldToTexture(const D3DXVECTOR2& world) const
{
    // Measured against the full extent and not the view, so zoom and pan do not change the result.
    // A point a quarter of the way across a texture 512 wide lands at 128.
    return {float(m_nTextureWidth) * (world.x - m_Full.left) / m_Full.Width(),
            float(m_nTextureHeight) * (world.y - m_Full.top) / m_Full.Height()};
}

void CSceneSchema::SendView(int nKind, float x, float y)
{
    // nKind is 0 for zooming in, 1 for zooming out and 2 for a pan or a photo-op drag. The message
    // carries the address of this local, which is valid only until SendView returns.
    SCHEMAVIEW view{nKind, m_View.left, m_View.right, m_View.top, m_View.bottom, x, y};
    platform::SendWindowMessage(m_hParent, WM_APP_ZOOM_TO_RECT, 0, reinterpret_cast<LPARAM>(&view));
}

// Opposite edges move by the same amount: a view from -50 to 150 over an extent starting at 0
// becomes 0 to 200. The view must not be larger than the extent, or correcting one side pushes the
// other out again; ZoomAbout limits its factor before it calls this.
void CSceneSchema::ClampView()
{
    // The size stays; the view is shifted back inside the full extent.
    if (m_View.left < m_Full.left) {
        // The far edge moves first, because the shift is computed from the near edge's old value.
        m_View.right += m_Full.left - m_View.left;
        m_View.left = m_Full.left;
    }
    if (m_View.right > m_Full.right) {
        m_View.left -= m_View.right - m_Full.right;
        m_View.right = m_Full.right;
    }
    if (m_View.top < m_Full.top) {
        m_View.bottom += m_Full.top - m_View.top;
        m_View.top = m_Full.top;
    }
    if (m_View.bottom > m_Full.bottom) {
        m_View.top -= m_View.bottom - m_Full.bottom;
        m_View.bottom = m_Full.bottom;
    }
}

void CSceneSchema::ZoomAbout(float fFactor, const D3DXVECTOR2& c)
{
    // Stops zooming out at the full width: a view 800 wide in an extent of 1000 turns a factor of
    // 1.5 into 1.25.
    if (m_View.Width() * fFactor > m_Full.Width())
        fFactor = m_Full.Width() / m_View.Width();
    // Each edge's distance from c is scaled, so c keeps its relative place. With edges 0 and 100,
    // c = 25 and a factor of 0.5, the edges become 12.5 and 62.5, and c is still a quarter of the
    // way across.
    m_View.left = c.x - (c.x - m_View.left) * fFactor;
    m_View.right = c.x + (m_View.right - c.x) * fFactor;
    m_View.top = c.y - (c.y - m_View.top) * fFactor;
    m_View.bottom = c.y + (m_View.bottom - c.y) * fFactor;
    ClampView();
}

void CSceneSchema::OnMouseMove(int x, int y)
{
    const int cursor = m_bPanning ? kPanningCursor : m_pDragged ? IDC_SIZEALL : IDC_ARROW;
    SetCursor(LoadCursor(nullptr, cursor));
    // The same conversion as clicks: the window's shape differs from the
    // view's by the rounding of its pixels, and one scale for both axes
    // would put a dragged photo-op off the point a click finds.
    m_vMouseWorld = ClientToWorld(x, y);
    if (m_bMaximized)
        UpdateRollover(x, y);
    // The highlighter takes texture coordinates, as the footprint search in OnContextMenu does.
    if (s_bShowSnapshotFootprints)
        CSnapshot::HighlightNearestFootprint(WorldToTexture(m_vMouseWorld));
    // Both points are converted through the same, not yet shifted view, so their difference is the
    // mouse's own movement in world units.
    if (m_bPanning) {
        // The map follows the mouse.
        const D3DXVECTOR2 last = ClientToWorld(m_ptLastMouse.x, m_ptLastMouse.y);
        const float dx = m_vMouseWorld.x - last.x;
        const float dy = m_vMouseWorld.y - last.y;
        // The view moves against the mouse: a drag of 10 units to the right lowers both edges by
        // 10, which keeps the same map point under the pointer until ClampView stops it at the
        // border.
        m_View.left -= dx;
        m_View.right -= dx;
        m_View.top -= dy;
        m_View.bottom -= dy;
        ClampView();
        SendView(2, m_vMouseWorld.x, m_vMouseWorld.y);
    } else if (m_pDragged) {
        m_pDragged->MoveTo(m_vMouseWorld.x, m_vMouseWorld.y);
        SendView(2, m_vMouseWorld.x, m_vMouseWorld.y);
    }
    // Stored only after the panning branch has used the previous position.
    m_ptLastMouse = {x, y};
    // Qt sends the wheel to the window under the pointer, so the focus stays
    // with the main window and its keys keep working over the schema.
    if (!m_bCaptured)
        m_bTrackingLeave = true;
}

void CSceneSchema::UpdateRollover(int x, int y)
{
    CGameObject* pObject = FindContaining(&m_vMouseWorld);
    if (!pObject) {
        ClearRollover();
        return;
    }
    // While the pointer stays on one object, the name and the position where it was first met are
    // kept.
    if (pObject == m_pRolloverObject)
        return;
    char name[sizeof m_szRollover];
    if (pObject->GetName(name, int(sizeof name)) != 0)
        return;
    // Remembered even when the name is blanked below, so the name is not fetched again on every
    // move over the same street or building.
    m_pRolloverObject = pObject;
    m_ptRollover = {x, y};
    // Streets and buildings cover the map: their names would always show.
    if (std::strcmp(name, "Street") == 0 || std::strcmp(name, "Building") == 0)
        name[0] = '\0';
    // The local buffer takes its size from m_szRollover, so the whole array fits.
    std::memcpy(m_szRollover, name, sizeof name);
}

// The flag also serves as a lock: while one button holds the mouse, a press of the other is
// ignored by the OnLButtonDown and OnMButtonDown tests.
void CSceneSchema::Capture(bool bCapture)
{
    m_bCaptured = bCapture;
    if (bCapture)
        SetCapture(m_hWnd);
    else
        ReleaseCapture();
}

void CSceneSchema::OnLButtonDown(int x, int y)
{
    if (m_bCaptured)
        return;
    const D3DXVECTOR2 world = ClientToWorld(x, y);
    CPhotoOp* pPhotoOp = CPhotoOp::FindAtMapPoint(&world);
    // A click that hits no photo-op passes null on as the selection.
    SetSelected(pPhotoOp);
    CMissionPlanner::RefreshFor(0);
    // Null means no drag: the mouse is not captured, and OnLButtonUp returns without releasing
    // anything.
    m_pDragged = pPhotoOp;
    if (pPhotoOp)
        Capture(true);
}

void CSceneSchema::OnDraggedDeleted()
{
    // The button is still down: its release finds no drag to end, so the
    // mouse is let go now.
    if (m_bCaptured)
        Capture(false);
}

void CSceneSchema::OnLButtonUp()
{
    if (!m_pDragged)
        return;
    m_pDragged = nullptr;
    Capture(false);
    CMissionPlanner::RefreshFor(0);
}

void CSceneSchema::OnLButtonDblClk() { SetMaximized(!m_bMaximized); }

void CSceneSchema::OnMButtonDown(int x, int y)
{
    if (m_bCaptured)
        return;
    m_bPanning = true;
    // Starting from the press point keeps the map from jumping at the first move of the pan.
    m_ptLastMouse = {x, y};
    Capture(true);
}

void CSceneSchema::OnMButtonUp()
{
    if (!m_bPanning)
        return;
    m_bPanning = false;
    Capture(false);
}

void CSceneSchema::OnMouseWheel(int nDelta, int x, int y)
{
    // A positive delta gives a factor below 1 and shrinks the view: 120 gives 0.97, -120 gives
    // 1.03. The point under the pointer stays put unless the view is clamped.
    ZoomAbout(1.0f - float(nDelta) * kZoomPerWheelUnit, ClientToWorld(x, y));
    SendView(nDelta > 0 ? 0 : 1, m_vMouseWorld.x, m_vMouseWorld.y);
}

void CSceneSchema::OnMouseLeave()
{
    m_bTrackingLeave = false;
    ClearRollover();
    CSnapshot::HighlightNearestFootprint(kNowhere);
}

// The candidates are tried in a fixed order and the first hit wins: a snapshot footprint (only
// while footprints are shown), a photo-op, a roadside bomb, a building. The street menu is what
// remains when none of them is hit.
void CSceneSchema::OnContextMenu(int x, int y)
{
    m_vContextPoint = ClientToWorld(x, y);
    m_vMouseWorld = m_vContextPoint;
    if (s_bShowSnapshotFootprints) {
        if (CSnapshot* pPhoto = CSnapshot::FindNearestFootprint(WorldToTexture(m_vContextPoint))) {
            pPhoto->Show();
            CSnapshot::SetCurrent(pPhoto);
            // Nothing of the schema is touched after Destroy().
            Destroy();
            return;
        }
    }
    if (CPhotoOp* pPhotoOp = CPhotoOp::FindAtMapPoint(&m_vContextPoint)) {
        SetSelected(pPhotoOp);
        TrackMenu(kMenuPhotoOp, x, y);
        return;
    }
    if (CRoadsideBomb* pBomb = CRoadsideBomb::FindAtPoint(&m_vContextPoint)) {
        SetSelected(pBomb);
        pBomb->ShowPropertiesDialog(m_hParent);
        return;
    }
    if (CBuilding* pBuilding = CBuilding::FindAtPoint(&m_vContextPoint)) {
        SetSelected(pBuilding);
        pBuilding->ShowPropertiesDialog();
        return;
    }
    // Null when no street lies there; the menu still opens, with its two street commands grayed by
    // OnInitMenuPopup.
    m_pContextStreet = CStreet::FindAtPoint(&m_vContextPoint);
    TrackMenu(kMenuStreet, x, y);
}

// The popup is wrapped in a menu of its own as submenu 0, which is where TrackMenu fetches it.
// Destroying the outer menu destroys the popup too, so one handle is enough to keep.
HMENU CSceneSchema::BuildMenu(int nMenu) const
{
    HMENU hPopup = CreatePopupMenu();
    if (nMenu == kMenuPhotoOp) {
        AppendMenu(hPopup, MF_STRING, kCmdPhotoOpProperties, "Properties...");
        AppendMenu(hPopup, MF_STRING, kCmdPhotoOpDelete, "Delete");
    } else {
        AppendMenu(hPopup, MF_STRING, kCmdMaximize, m_bMaximized ? "Minimize" : "Maximize");
        AppendMenu(hPopup, MF_STRING, kCmdClose, "Close schema");
        AppendMenu(hPopup, MF_SEPARATOR, 0, nullptr);
        AppendMenu(hPopup, MF_STRING, kCmdShowFootprints, "Show snapshot footprints");
        AppendMenu(hPopup, MF_STRING, kCmdShowRolloverNames, "Show rollover names");
        AppendMenu(hPopup, MF_SEPARATOR, 0, nullptr);
        AppendMenu(hPopup, MF_STRING, kCmdMarkThreat, "Mark threat");
        AppendMenu(hPopup, MF_STRING, kCmdNewPhotoOp, "New photo-op");
        AppendMenu(hPopup, MF_STRING, kCmdRouteConvoy, "Route convoy");
    }
    HMENU hMenu = CreateMenu();
    AppendMenu(hMenu, MF_POPUP, reinterpret_cast<std::uintptr_t>(hPopup), "");
    return hMenu;
}

void CSceneSchema::TrackMenu(int nMenu, int x, int y)
{
    HMENU hMenu = BuildMenu(nMenu);
    // The popup is placed in screen coordinates, while x and y are relative to the window.
    const QPoint at = m_pWindow ? m_pWindow->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
    TrackPopupMenu(GetSubMenu(hMenu, 0), TPM_LEFTALIGN, at.x(), at.y(), 0, m_hWnd, nullptr);
    // Kept until the next menu: what was offered stays readable.
    if (m_hLastMenu)
        DestroyMenu(m_hLastMenu);
    m_hLastMenu = hMenu;
}

// Runs when a popup is about to open, so the check marks and grayed items follow the current
// flags, the snapshot list and the street found by OnContextMenu.
void CSceneSchema::OnInitMenuPopup(HMENU hMenu)
{
    const bool bStreet = m_pContextStreet != nullptr;
    EnableMenuItem(hMenu, kCmdShowFootprints, CSnapshot::GetFirst() ? MF_ENABLED : MF_GRAYED);
    CheckMenuItem(hMenu, kCmdShowFootprints, s_bShowSnapshotFootprints ? MF_CHECKED : MF_UNCHECKED);
    CheckMenuItem(hMenu, kCmdShowRolloverNames, s_bShowRolloverNames ? MF_CHECKED : MF_UNCHECKED);
    EnableMenuItem(hMenu, kCmdMarkThreat, bStreet ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(hMenu, kCmdRouteConvoy, bStreet ? MF_ENABLED : MF_GRAYED);
}

void CSceneSchema::OnCommand(int nCommand)
{
    // The photo-op commands act on the selection, which OnContextMenu sets before it opens their
    // menu. The type is checked before the cast, so another kind of selected object leaves
    // pPhotoOp null and the commands do nothing.
    CGameObject* pSelected = GetSelected();
    auto* pPhotoOp = pSelected && pSelected->GetType() == OBJTYPE_PHOTOOP ? static_cast<CPhotoOp*>(pSelected)
                                                                          : nullptr;
    switch (nCommand) {
    case kCmdMaximize: SetMaximized(!m_bMaximized); break;
    case kCmdClose: Destroy(); return;
    case kCmdShowFootprints: s_bShowSnapshotFootprints = !s_bShowSnapshotFootprints; break;
    case kCmdShowRolloverNames: s_bShowRolloverNames = !s_bShowRolloverNames; break;
    case kCmdMarkThreat: new CRoadsideBomb(&m_vContextPoint, 1.0f, 0.0f); break;
    case kCmdNewPhotoOp:
        new CPhotoOp(m_vContextPoint.x, m_vContextPoint.y, 0, 1.0f, 2.0f, CPhotoOp::kDefaultMagnification,
                     CPhotoOp::kDefaultDistanceThreshold);
        CMissionPlanner::RefreshFor(0);
        break;
    case kCmdRouteConvoy:
        if (m_pContextStreet)
            OpenRoutingWindow(m_hParent, m_pContextStreet);
        break;
    case kCmdPhotoOpProperties:
        if (pPhotoOp)
            pPhotoOp->ShowPropertiesDialog();
        break;
    case kCmdPhotoOpDelete:
        if (pPhotoOp) {
            delete pPhotoOp;
            CMissionPlanner::RefreshFor(0);
        }
        break;
    default: break;
    }
}

LRESULT CSceneSchema::StaticWindowProc(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_pInstance ? s_pInstance->WindowProc(uMsg, wParam, lParam) : 0;
}

LRESULT CSceneSchema::WindowProc(UINT uMsg, WPARAM wParam, LPARAM)
{
    switch (uMsg) {
    // The master timer is stopped for as long as a menu is open.
    case WM_ENTERMENULOOP: CTimer::StopMaster(); return 0;
    case WM_EXITMENULOOP: CTimer::StartMaster(); return 0;
    case WM_INITMENUPOPUP: OnInitMenuPopup(reinterpret_cast<HMENU>(wParam)); return 0;
    case WM_COMMAND: OnCommand(int(LOWORD(wParam))); return 0;
    default: return 0;
    }
}
