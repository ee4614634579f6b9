// The planner's tools: what a left click applies, the select tool's drags,
// rotate mode and wheel turns, street and building drags, deletion,
// properties and course assignment, and the creation dialogs' answers.
#include "editors/MissionPlanner.h"

#include "app/controls/InfoWindow.h"
#include "app/services/AppMessages.h"
#include "app/services/EditOptions.h"
#include "app/services/MessageService.h"
#include "app/services/Timer.h"
#include "buildings/BldgDesc.h"
#include "buildings/Building.h"
#include "editors/PlannerWindow.h"
#include "environment/Cloud.h"
#include "environment/Light.h"
#include "environment/LightingManager.h"
#include "environment/Tree.h"
#include "mission/Mission.h"
#include "mission/PhotoOp.h"
#include "mission/RFSource.h"
#include "mission/Waypoint.h"
#include "platform/math/Pi.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "routing/RoadsideBomb.h"
#include "routing/Street.h"
#include "scene/animated/AnimatedMeshObject.h"
#include "scene/animated/GenericAnimatedMesh.h"
#include "scene/animateddialogs/AnimatedMeshPropertiesDialog.h"
#include "scene/animateddialogs/AnimatedMeshSelectionDialog.h"
#include "scene/markers/Ellipsoid.h"
#include "scene/math/MathUtil.h"
#include "scene/meshdialogs/MeshPropertiesDialog.h"
#include "scene/meshdialogs/MeshSelectionDialog.h"
#include "scene/meshes/MeshObject.h"
#include "scene/meshes/MeshProperties.h"
#include "terrain/Terrain.h"
#include "vehicles/Vehicle.h"
#include "view/Camera.h"

#include <QCursor>

#include <cmath>

namespace {

// Sideways mouse travel in rotate mode is multiplied by this in DragTo: 50 pixels pass a turn of
// 1.0 to RotateAndRaise.
constexpr float kTurnPerPixel = 0.02f;
// Added to the height of the click point, so a new light hangs above the ground and not in it.
constexpr float kLightHeight = 10.0f;
// The bit of GetEditFlags that an object must have before a right press during a drag may start
// rotate mode.
constexpr int kRotateFlag = 0x2;
// Mesh records of this class or the next one are built as CVehicle by OnMeshChosen; other classes
// become a plain CMeshObject.
constexpr int kMeshClassVehicle = 13;
constexpr int kMeshClassDynamicConvoy = 26;

struct ToolName {
    int nTool;
    const char* pszName;
};

// Searched by GetToolName for the status bar. A tool without an entry gets nullptr, which
// ShowToolName turns into a blank.
const ToolName kToolNames[] = {
    {CMissionPlanner::kToolSelect, "Selection tool"},
    {CMissionPlanner::kToolLook, "Look tool"},
    {CMissionPlanner::kToolZoomIn, "Zoom-in tool"},
    {CMissionPlanner::kToolZoomOut, "Zoom-out tool"},
    {CMissionPlanner::kToolWaypoint, "Waypoint tool"},
    {CMissionPlanner::kToolRFSource, "RF Source tool"},
    {CMissionPlanner::kToolCloud, "Toxic cloud tool"},
    {CMissionPlanner::kToolMesh, "Mesh tool"},
    {CMissionPlanner::kToolAnimatedMesh, "Animated mesh tool"},
    {CMissionPlanner::kToolStreet, "Street tool"},
    {CMissionPlanner::kToolBomb, "Roadside bomb tool"},
    {CMissionPlanner::kToolBuilding, "Building tool"},
    {CMissionPlanner::kToolTree, "Tree tool"},
    {CMissionPlanner::kToolPhotoOp, "Reconnaissance photo tool"},
    {CMissionPlanner::kToolLight, "Light tool"},
};

// Accepts null and objects of other types, answering false for both, so callers can pass the
// selection as it is. SelectAt uses it to refuse a drag and DeleteSelected to refuse a deletion.
bool IsWaypointInUse(CGameObject* pObject)
{
    auto* waypoint = pObject && pObject->GetType() == OBJTYPE_WAYPOINT ? dynamic_cast<CWaypoint*>(pObject) : nullptr;
    return waypoint && waypoint->GetMission()->IsInUse();
}

// A vehicle on a race course can be selected but not dragged, and DeleteSelected takes it off the
// course before deleting it. Null and other types give false.
bool IsCourseVehicle(CGameObject* pObject)
{
    auto* vehicle = pObject && pObject->GetType() == OBJTYPE_VEHICLE ? dynamic_cast<CVehicle*>(pObject) : nullptr;
    return vehicle && vehicle->GetRaceCourse();
}

// Direct3D keeps the translation in the fourth row of the matrix. The object must not be null.
D3DXVECTOR3 Translation(CGameObject* pObject)
{
    const D3DXMATRIX* m = pObject->GetWorldMatrix();
    return D3DXVECTOR3(m->_41, m->_42, m->_43);
}

D3DXVECTOR3 OnGround(float x, float y) { return D3DXVECTOR3(x, y, CTerrain::GetElevation(x, y)); }

// The quarter turn next to the nearest one, in the wheel's direction.
float SnapHeading(float fHeading)
{
    // The limits are odd multiples of an eighth of a turn, so the result is the nearest quarter
    // turn: 0.9 gives kPi / 2, 0.5 gives 0 and -3.0 gives -kPi. Input is expected in the range of
    // atan2, from -kPi to kPi. OnMouseWheel adds the step in the wheel's direction itself.
    if (fHeading < -2.3561945f)
        return -kPi;
    if (fHeading < -0.7853982f)
        return -kPi / 2;
    if (fHeading < 0.7853982f)
        return 0.0f;
    if (fHeading < 2.3561945f)
        return kPi / 2;
    return kPi;
}

} // namespace

const char* CMissionPlanner::GetToolName(int nTool)
{
    for (const ToolName& t : kToolNames)
        if (t.nTool == nTool)
            return t.pszName;
    return nullptr;
}

// The tool is stored first because UpdateToolbar and ShowToolName both read m_nTool.
void CMissionPlanner::SelectTool(int nTool)
{
    m_nTool = nTool;
    UpdateToolbar();
    ShowToolName();
}

// Camera moves that depend on the follow option pass through here, so callers need not test the
// option themselves.
void CMissionPlanner::FollowTo(const D3DXVECTOR3& point) const
{
    if (GetFollowDraggedObjects())
        CCamera::GoHome(&point);
}

void CMissionPlanner::FollowItem(CGameObject* pObject) const
{
    if (!GetFollowDraggedObjects())
        return;
    // A street is followed at the midpoint between its two ends, set on the ground; other objects
    // are followed at the position in their world matrix.
    auto* street = pObject->GetType() == OBJTYPE_STREET ? dynamic_cast<CStreet*>(pObject) : nullptr;
    if (street) {
        D3DXVECTOR2 a, b;
        street->GetEndpoints(&a, &b);
        FollowTo(OnGround((a.x + b.x) / 2, (a.y + b.y) / 2));
    } else {
        FollowTo(Translation(pObject));
    }
}

void CMissionPlanner::OnLButtonDown(int x, int y)
{
    SetToolCursor();
    m_pRollover->SetText("", 0, 0);
    // The margins around a centred map do not count as map, so a click there beeps and leaves the
    // last click point as it was.
    if (!IsOnMap(x, y)) {
        MessageBeep(MB_ICONHAND);
        return;
    }
    // Must be set before ApplyTool, since the tools take their position from m_vClickPoint and not
    // from the pixel.
    m_vClickPoint = ClientToWorld(x, y);
    ApplyTool(x, y);
    UpdateToolbar();
}

// Tools finish in one of three ways. Some act at once, and those that make an object mostly end in
// CommonFinish; some open a dialog whose answer arrives later in OnMeshChosen,
// OnAnimatedMeshChosen or OnCloudCreated; street and building only begin a drag, which OnLButtonUp
// completes.
void CMissionPlanner::ApplyTool(int x, int y)
{
    const D3DXVECTOR3& at = m_vClickPoint;
    switch (m_nTool) {
    case kToolSelect: SelectAt(x, y, true); break;
    case kToolLook: CCamera::GoHome(&at); break;
    case kToolZoomIn:
    case kToolZoomOut: Zoom(m_nTool == kToolZoomIn, x, y); break;
    case kToolWaypoint: AddWaypoint(); break;
    case kToolBomb: {
        const D3DXVECTOR2 coords(at.x, at.y);
        CommonFinish(new CRoadsideBomb(&coords, 0.0f, 0.0f));
        break;
    }
    case kToolPhotoOp: CommonFinish(new CPhotoOp(at.x, at.y, 0, 1.0f, 2.0f, 1.0f, 50.0f)); break;
    case kToolLight: AddLight(); break;
    case kToolCloud: CCloud::ShowCreateDialog(GetHwnd(), &at); break;
    case kToolStreet:
    case kToolBuilding:
        (m_nTool == kToolStreet ? m_bStreetDrag : m_bBuildingDrag) = true;
        // Both ends start at the click, in client pixels. A release without any movement therefore
        // leaves them equal, and CreateStreet or CreateBuilding then makes nothing.
        m_ptDragStart = m_ptDragEnd = {x, y};
        break;
    case kToolRFSource:
        CommonFinish(new CRFSource(at.x, at.y, CRFSource::kDefaultRadius, CRFSource::kComJammer));
        break;
    // The choice comes back with 0x811E or 0x8149, placed at the click.
    case kToolMesh: ShowMeshSelectionDialog(GetHwnd()); break;
    case kToolAnimatedMesh: ShowAnimatedMeshSelectionDialog(GetHwnd()); break;
    case kToolTree: {
        const D3DXVECTOR2 coords(at.x, at.y);
        CommonFinish(new CTree(&coords));
        break;
    }
    default: break;
    }
}

// Shared ending for tools that place an object with one click. It hands control back to the select
// tool with the new object selected, so the next click does not place another one.
void CMissionPlanner::CommonFinish(CGameObject* pObject)
{
    CGameObject::SetSelected(pObject);
    Repaint();
    // The height is taken from the finished object, which need not stand at the height of the
    // click; x and y stay those of the click.
    m_vClickPoint.z = pObject->GetWorldMatrix()->_43;
    FollowTo(m_vClickPoint);
    SelectTool(kToolSelect);
}

// Unlike CommonFinish this keeps the waypoint tool active, so one click after another extends the
// mission. Nothing is added without a current mission or while that mission is in use.
void CMissionPlanner::AddWaypoint()
{
    CMission* mission = CMission::GetCurrentMission();
    if (!mission || mission->IsInUse())
        return;
    auto* waypoint = new CWaypoint(m_vClickPoint.x, m_vClickPoint.y, mission);
    CGameObject::SetSelected(waypoint);
    Repaint();
    // The coverage and the spline depend on the list of waypoints, so both are renewed once the
    // new one exists.
    mission->ClearCoverage();
    mission->RebuildSpline();
    m_vClickPoint.z = waypoint->GetWorldMatrix()->_43;
    FollowTo(m_vClickPoint);
    MarkMissionModified();
}

void CMissionPlanner::AddLight()
{
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, m_vClickPoint.x, m_vClickPoint.y, m_vClickPoint.z + kLightHeight);
    // Turned over about its own x axis, so it shines down.
    MatrixRotateLocalAxes(&world, 0.0f, kPi, 0.0f);
    auto* light = new CLight(&world, 0, 0xFFFFFF, 50.0f, kPi / 2, 0xFFFFFFFF, 0);
    CGameObject::SetSelected(light);
    // Turned on whatever the setting was before, ahead of the repaint that follows.
    CLight::SetShowLights(true);
    Repaint();
    // The camera goes to the light itself, kLightHeight above the click, and not to the ground
    // below it.
    FollowTo(Translation(light));
    SelectTool(kToolSelect);
}

// A left click passes true, which also hands over the world point, may start a drag and may bring
// up the waypoint dialog. A right click passes false and only selects, ready for the context menu.
void CMissionPlanner::SelectAt(int x, int y, bool bWithWorldPoint)
{
    // The hit test wants pixels counted from the corner of the map area, not from that of the
    // client area.
    const POINT pixel = {x - m_rcMap.left, y - m_rcMap.top};
    const D3DXVECTOR2 world(m_vClickPoint.x, m_vClickPoint.y);
    CGameObject* hit = CGameObject::SelectAtMapPoint(&pixel, bWithWorldPoint ? &world : nullptr);
    // A waypoint of a mission in use and a vehicle on a course are still selected here, but they
    // cannot be moved by hand.
    if (bWithWorldPoint && hit && !IsWaypointInUse(hit) && !IsCourseVehicle(hit))
        m_bDragging = true;
    if (auto* waypoint = hit && hit->GetType() == OBJTYPE_WAYPOINT ? dynamic_cast<CWaypoint*>(hit) : nullptr) {
        // Clicking a waypoint also switches the current mission, so that adding, saving and
        // closing then apply to the mission the waypoint belongs to.
        CMission::MakeCurrent(waypoint->GetMission());
        // With a waypoint dialog already open, the click calls it up for the waypoint just chosen.
        if (bWithWorldPoint && CWaypoint::IsPropertiesDialogOpen())
            waypoint->ShowPropertiesDialog(GetHwnd());
        UpdateTitle();
    }
    // Which context menu OnRButtonDown shows: the first number after hitting an object, the second
    // after hitting nothing.
    m_nLastContextMenu = hit ? 189 : 258;
    Repaint();
}

void CMissionPlanner::OnMouseMove(WPARAM buttons, int x, int y)
{
    m_bTrackingLeave = true;
    ShowCoordinates(x, y);
    ShowRolloverName(buttons, x, y);
    SetToolCursor();
    // A street or building drag only stretches its outline, so the move ends here and never
    // reaches DragTo.
    if (m_bStreetDrag || m_bBuildingDrag) {
        m_ptDragEnd = {x, y};
        Repaint();
        return;
    }
    if (m_bDragging)
        DragTo(x, y);
}

// Moves, or in rotate mode turns and raises, the selected object for one mouse event, then brings
// the map, the camera and the rendered scene up to date.
void CMissionPlanner::DragTo(int x, int y)
{
    CGameObject* item = CGameObject::GetSelected();
    if (!item)
        return;
    const D3DXVECTOR2 b = ClientToBitmap(x, y);
    // Tested in bitmap pixels. Beyond the map the object stays where it last was.
    if (int(b.x) < 0 || int(b.x) > m_Map.width() || int(b.y) < 0 || int(b.y) > m_Map.height())
        return;
    if (m_bRotateMode) {
        // Only the travel since the previous event counts. Client y grows downwards, hence the
        // reversed difference: 25 pixels right and 10 up give a turn of 0.5 and a rise of 10
        // metres converted to grid units.
        const float turn = float(x - m_ptLastMouse.x) * kTurnPerPixel;
        const float rise = CTerrain::MetersToGrid(float(m_ptLastMouse.y - y));
        item->RotateAndRaise(turn, rise);
        m_ptLastMouse = {x, y};
    } else {
        const D3DXVECTOR3 w = ClientToWorld(x, y);
        // The object goes to the pointer itself; the distance between its origin and the spot
        // where it was grabbed is not kept.
        item->MoveTo(w.x, w.y);
    }
    Repaint();
    FollowItem(item);
    // SendMessage returns only after the main window has handled the request, so the scene is
    // asked for a frame at every step of the drag.
    SendMessage(CGameObject::GetMainWindow(), WM_APP_RENDER_FRAME, 0, 0);
}

// Ends whichever drag is running. Each flag is cleared before the work that follows, so the
// outline is gone from the next repaint and a message box opened by CreateBuilding does not find
// the drag still active.
void CMissionPlanner::OnLButtonUp()
{
    SetToolCursor();
    if (m_bDragging) {
        m_bDragging = false;
        m_bRotateMode = false;
        CGameObject* item = CGameObject::GetSelected();
        if (item && item->GetType() == OBJTYPE_STREET) {
            // Crossings depend on all streets together, so they are worked out once when the drag
            // ends and not on each mouse move.
            CStreet::ComputeAllIntersections();
            CStreet::RebuildAll();
        }
    }
    if (m_bStreetDrag) {
        m_bStreetDrag = false;
        CreateStreet();
        Repaint();
    }
    if (m_bBuildingDrag) {
        m_bBuildingDrag = false;
        CreateBuilding();
        Repaint();
    }
}

// A right press has two meanings. During a left-button drag it switches to rotating, if the object
// allows that; otherwise, with the select tool, it selects what lies under the pointer and opens
// the context menu.
void CMissionPlanner::OnRButtonDown(int x, int y)
{
    if (m_bDragging) {
        CGameObject* item = CGameObject::GetSelected();
        if (item && (item->GetEditFlags() & kRotateFlag)) {
            m_bRotateMode = true;
            // One copy is the reference for the next movement, the other remembers where
            // OnRButtonUp must put the pointer back.
            m_ptSavedCursor = m_ptLastMouse = {x, y};
        }
        // No menu opens during a drag, even when the object cannot be rotated.
        return;
    }
    SetToolCursor();
    if (m_nTool != kToolSelect)
        return;
    // Off the map the earlier click point is kept. A command chosen from the menu may place
    // something there later, so it must stay a valid spot.
    if (IsOnMap(x, y))
        m_vClickPoint = ClientToWorld(x, y);
    m_pRollover->SetText("", 0, 0);
    SelectAt(x, y, false);
    UpdateToolbar();
    // The simulation waits while the menu is open.
    const HWND hWnd = platform::HandleFromWidget(m_pWindow);
    SendMessage(hWnd, WM_ENTERMENULOOP, 0, 0);
    const int command = m_pWindow->TrackMenu(m_nLastContextMenu, x, y);
    // The menu loop is closed before the command runs, so a dialog opened by the command is not
    // caught inside the pause meant for the menu.
    SendMessage(hWnd, WM_EXITMENULOOP, 0, 0);
    // Zero means that nothing was chosen.
    if (command)
        OnCommand(command, false);
}

void CMissionPlanner::OnRButtonUp()
{
    SetToolCursor();
    if (!m_bRotateMode)
        return;
    m_bRotateMode = false;
    // The left button may still be down, and the next move would take the object to wherever the
    // pointer is. Putting the pointer back where rotating began keeps the object from jumping by
    // the distance travelled while turning. The saved point is in client pixels, so it is mapped
    // to the screen.
    QCursor::setPos(m_pWindow->mapToGlobal(QPoint(m_ptSavedCursor.x, m_ptSavedCursor.y)));
}

// Turns the object being dragged to the next quarter turn. The wheel is ignored outside a drag and
// for types other than the three tested below.
void CMissionPlanner::OnMouseWheel(int nDelta)
{
    CGameObject* item = CGameObject::GetSelected();
    if (!m_bDragging || !item)
        return;
    const OBJECTTYPE type = item->GetType();
    if (type != OBJTYPE_MESHOBJECT && type != OBJTYPE_VEHICLE && type != OBJTYPE_CASAIRCRAFT)
        return;
    D3DXMATRIX* world = item->GetWorldMatrix();
    // The angle of the object's own x axis in the ground plane, from the first row of its matrix.
    const float heading = std::atan2(world->_12, world->_11);
    const float step = nDelta > 0 ? kPi / 2 : -kPi / 2;
    // The turn is relative, so it first cancels the distance to the nearest quarter turn and then
    // adds the step. From a heading of 0.9 with the wheel up: 1.571 - 0.9 + 1.571 = 2.242, which
    // ends at 3.142, a clean half turn.
    MatrixRotateLocalAxes(world, SnapHeading(heading) - heading + step, 0.0f, 0.0f);
}

void CMissionPlanner::CreateStreet()
{
    // Both coordinates must match for the drag to count as empty, so exactly horizontal and
    // vertical streets are allowed.
    if (m_ptDragStart.x == m_ptDragEnd.x && m_ptDragStart.y == m_ptDragEnd.y)
        return;
    const D3DXVECTOR3 a = ClientToWorld(m_ptDragStart.x, m_ptDragStart.y);
    const D3DXVECTOR3 b = ClientToWorld(m_ptDragEnd.x, m_ptDragEnd.y);
    const D3DXVECTOR2 start(a.x, a.y), end(b.x, b.y);
    auto* street = new CStreet(&start, &end, 0.0f, nullptr, 0);
    CGameObject::SetSelected(street);
    UpdateToolbar();
    // The street tool stays active afterwards, so further streets can be drawn; the repaint is
    // left to OnLButtonUp.
    FollowTo(OnGround((a.x + b.x) / 2, (a.y + b.y) / 2));
}

void CMissionPlanner::CreateBuilding()
{
    // One equal coordinate is enough to refuse here, since the rectangle would then have no area.
    if (m_ptDragStart.x == m_ptDragEnd.x || m_ptDragStart.y == m_ptDragEnd.y)
        return;
    const D3DXVECTOR3 a = ClientToWorld(m_ptDragStart.x, m_ptDragStart.y);
    const D3DXVECTOR3 b = ClientToWorld(m_ptDragEnd.x, m_ptDragEnd.y);
    // The centre and the sizes below do not depend on the direction of the drag: corners (10, 4)
    // and (6, 10) give the centre (8, 7), Xdim 4 and Ydim 6.
    const float cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
    CBuilding* building = nullptr;
    if (s_bCloneBuildings && CBuilding::GetCurrentBuilding()) {
        // When cloning, the drag only supplies the centre; its size is not passed on, and the
        // current building is the pattern.
        building = new CBuilding(cx, cy, *CBuilding::GetCurrentBuilding());
    } else {
        BldgDesc desc;
        desc.Xdim = std::fabs(b.x - a.x);
        desc.Ydim = std::fabs(b.y - a.y);
        // The description is made to fit the dragged size. If that fails, the selection is
        // unchanged and the building tool stays active for another try.
        if (!CBuilding::GenerateRandomDescription(desc)) {
            MessageBox(GetHwnd(), "Building too large or too small", "CMissionPlanner::CreateBuilding()", MB_OK);
            return;
        }
        building = new CBuilding(cx, cy, desc);
    }
    CGameObject::SetSelected(building);
    Repaint();
    SelectTool(kToolSelect);
    FollowTo(OnGround(cx, cy));
}

// What is needed after the deletion, the mission and the type, is read beforehand, because the
// object is gone by the time the spline or the streets are rebuilt.
void CMissionPlanner::DeleteSelected()
{
    CGameObject* item = CGameObject::GetSelected();
    if (!item || IsWaypointInUse(item))
        return;
    CMission* mission = nullptr;
    const OBJECTTYPE type = item->GetType();
    if (auto* waypoint = type == OBJTYPE_WAYPOINT ? dynamic_cast<CWaypoint*>(item) : nullptr) {
        mission = waypoint->GetMission();
        // The selection moves to a neighbour while the links still exist: the previous waypoint,
        // or the next one when the first is deleted. It becomes null when the waypoint was the
        // only one.
        CGameObject::SetSelected(waypoint->GetPrevious() ? waypoint->GetPrevious() : waypoint->GetNext());
        MarkMissionModified();
    } else if (IsCourseVehicle(item)) {
        // The course is released while the vehicle still exists.
        dynamic_cast<CVehicle*>(item)->AssignRaceCourse(nullptr);
    }
    delete item;
    Repaint();
    if (mission) {
        // Has to follow the delete, so that the spline is built from the remaining waypoints.
        mission->ClearCoverage();
        mission->RebuildSpline();
    } else if (type == OBJTYPE_STREET) {
        CStreet::ComputeAllIntersections();
        CStreet::RebuildAll();
    }
}

// The type picks the dialog and the cast confirms the class. Types without a case open nothing,
// but the camera may still follow the object afterwards.
void CMissionPlanner::ShowProperties()
{
    CGameObject* item = CGameObject::GetSelected();
    if (!item)
        return;
    switch (item->GetType()) {
    case OBJTYPE_ANIMATEDMESH:
    case OBJTYPE_TINY:
        if (auto* pFigure = dynamic_cast<CAnimatedMeshObject*>(item))
            CAnimatedMeshPropertiesDialog::Open(pFigure);
        break;
    case OBJTYPE_PHOTOOP:
        if (auto* pPhotoOp = dynamic_cast<CPhotoOp*>(item))
            pPhotoOp->ShowPropertiesDialog();
        break;
    case OBJTYPE_WAYPOINT:
        if (auto* pWaypoint = dynamic_cast<CWaypoint*>(item))
            pWaypoint->ShowPropertiesDialog(GetHwnd());
        break;
    case OBJTYPE_LIGHT:
        if (auto* pLight = dynamic_cast<CLight*>(item))
            OpenLightingManager(CGameObject::GetMainWindow(), pLight);
        break;
    case OBJTYPE_MESHOBJECT:
    case OBJTYPE_VEHICLE:
        if (auto* pMeshObject = dynamic_cast<CMeshObject*>(item))
            CMeshPropertiesDialog::Open(GetHwnd(), pMeshObject);
        break;
    case OBJTYPE_RFSOURCE:
        if (auto* pSource = dynamic_cast<CRFSource*>(item))
            pSource->ShowPropertiesDialog();
        break;
    case OBJTYPE_TREE:
        if (auto* pTree = dynamic_cast<CTree*>(item))
            CTree::ShowPropertiesDialog(pTree);
        break;
    case OBJTYPE_BUILDING:
        if (auto* pBuilding = dynamic_cast<CBuilding*>(item))
            pBuilding->ShowPropertiesDialog();
        break;
    case OBJTYPE_ROADSIDEBOMB:
        if (auto* pBomb = dynamic_cast<CRoadsideBomb*>(item))
            pBomb->ShowPropertiesDialog(CGameObject::GetMainWindow());
        break;
    case OBJTYPE_STREET:
        if (auto* pStreet = dynamic_cast<CStreet*>(item))
            pStreet->ShowPropertiesDialog();
        break;
    default: break;
    }
    // The object may have been deleted while its dialog was up, so the pointer is checked with
    // IsAlive before it is used again.
    if (!GetFollowDraggedObjects() || !CGameObject::IsAlive(item))
        return;
    if (item->GetType() == OBJTYPE_STREET) {
        // For a street the camera keeps to the ground point it already looks at and does not go to
        // the street's own position.
        const D3DXVECTOR2 look = CCamera::GetGroundLookPoint();
        FollowTo(OnGround(look.x, look.y));
    } else {
        FollowTo(Translation(item));
    }
}

void CMissionPlanner::AssignMission()
{
    CGameObject* item = CGameObject::GetSelected();
    CMission* mission = CMission::GetCurrentMission();
    auto* vehicle = item && item->GetType() == OBJTYPE_VEHICLE ? dynamic_cast<CVehicle*>(item) : nullptr;
    if (!vehicle || !mission)
        return;
    // The waypoint dialog is closed only when the vehicle reports that it took the course.
    if (vehicle->AssignRaceCourse(mission))
        CWaypoint::ClosePropertiesDialog();
}

// wParam 0: the last click on the ground; else the pivot marker, when there
// is one.
bool CMissionPlanner::PlacementPoint(WPARAM wParam, D3DXVECTOR3* pAt) const
{
    // The height is looked up again, since placing an object may have overwritten the z of the
    // click point with the object's own.
    if (!wParam) {
        *pAt = OnGround(m_vClickPoint.x, m_vClickPoint.y);
        return true;
    }
    CEllipsoid* pivot = CEllipsoid::FindPivot();
    if (!pivot)
        return false;
    *pAt = Translation(pivot);
    return true;
}

// The message carries the chosen record in lParam, which must point to a CMeshProperties. The
// result is 0 when there is no place to put the object and 1 once the choice has been dealt with,
// even if the mesh failed to load.
LRESULT CMissionPlanner::OnMeshChosen(WPARAM wParam, LPARAM lParam)
{
    auto* record = reinterpret_cast<CMeshProperties*>(lParam);
    D3DXVECTOR3 at;
    if (!PlacementPoint(wParam, &at))
        return 0;
    // The master timer stands still while the mesh loads. Both branches below run on to
    // StartMaster; a return added in between would leave it stopped.
    CTimer::StopMaster();
    const int meshClass = record->GetClass();
    CMeshObject* object = meshClass == kMeshClassVehicle || meshClass == kMeshClassDynamicConvoy
                              ? new CVehicle(&at, record)
                              : new CMeshObject(&at, record);
    // An object is constructed even when its mesh cannot be loaded; a non-empty error text marks
    // that case, and the object is dropped before it is selected.
    if (*object->GetLoadError()) {
        delete object;
    } else {
        CGameObject::SetSelected(object);
        Repaint();
        // Only a placement at the click moves the camera; one at the pivot marker leaves it alone.
        if (GetFollowDraggedObjects() && !wParam) {
            m_vClickPoint.z = object->GetWorldMatrix()->_43;
            CCamera::GoHome(&m_vClickPoint);
        }
        SelectTool(kToolSelect);
        m_pWindow->setEnabled(true);
    }
    CTimer::StartMaster();
    return 1;
}

// The counterpart of OnMeshChosen for animated figures. Here the camera is aimed whether or not
// the follow option is set.
LRESULT CMissionPlanner::OnAnimatedMeshChosen(WPARAM wParam, LPARAM lParam)
{
    auto* record = reinterpret_cast<CAnimatedMeshProperties*>(lParam);
    D3DXVECTOR3 at;
    if (!PlacementPoint(wParam, &at))
        return 0;
    if (wParam) {
        // At the pivot the main camera, if there is one, is only given a new orientation; for a
        // click it is sent to the spot.
        if (CCamera* camera = CCamera::GetMainCamera())
            camera->SetOrientation(&at);
    } else {
        CCamera::GoHome(&at);
    }
    CTimer::StopMaster();
    CGameObject::SetSelected(CGenericAnimatedMesh::Create(&at, record));
    Repaint();
    SelectTool(kToolSelect);
    m_pWindow->setEnabled(true);
    CTimer::StartMaster();
    return 1;
}

// A null cloud moves no camera, but the select tool comes back in either case.
void CMissionPlanner::OnCloudCreated(LPARAM lParam)
{
    auto* cloud = reinterpret_cast<CCloud*>(lParam);
    if (cloud && GetFollowDraggedObjects()) {
        D3DXVECTOR3 at;
        CCamera::GoHome(cloud->GetCoords(&at));
    }
    SelectTool(kToolSelect);
}
