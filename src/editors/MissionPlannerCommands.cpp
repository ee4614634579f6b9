// The planner's commands: what each does, and the one rule that enables and
// checks them for the toolbar, the context menus and the accelerators.
#include "editors/MissionPlanner.h"

#include "aircraft/Flight.h"
#include "app/services/EditOptions.h"
#include "app/services/EditOptionsDialog.h"
#include "editors/PlannerMenus.h"
#include "editors/PlannerWindow.h"
#include "editors/TerrainEditRefusal.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "routing/RoutingWindow.h"
#include "routing/Street.h"
#include "scene/objects/GameObject.h"
#include "vehicles/Vehicle.h"

namespace {

// Tools are modes, not one-shot commands: GetCommandState leaves them enabled and checks the
// current one, and OnCommand sends them to SelectTool. A tool not listed here would fall through
// to the default case of OnCommand, and choosing it would do nothing.
bool IsTool(int nCommand)
{
    switch (nCommand) {
    case CMissionPlanner::kToolWaypoint:
    case CMissionPlanner::kToolLook:
    case CMissionPlanner::kToolCloud:
    case CMissionPlanner::kToolRFSource:
    case CMissionPlanner::kToolMesh:
    case CMissionPlanner::kToolStreet:
    case CMissionPlanner::kToolBomb:
    case CMissionPlanner::kToolBuilding:
    case CMissionPlanner::kToolPhotoOp:
    case CMissionPlanner::kToolAnimatedMesh:
    case CMissionPlanner::kToolLight:
    case CMissionPlanner::kToolTree:
    case CMissionPlanner::kToolSelect:
    case CMissionPlanner::kToolZoomIn:
    case CMissionPlanner::kToolZoomOut: return true;
    default: return false;
    }
}

// Both flags are packed into one int, so State(true, true) carries kStateEnabled and kStateChecked
// together, and State(false) is 0.
int State(bool bEnabled, bool bChecked = false)
{
    return (bEnabled ? CMissionPlanner::kStateEnabled : 0) | (bChecked ? CMissionPlanner::kStateChecked : 0);
}

// Null when nothing is selected or the selection is of another type; the type is compared before
// the cast is tried.
CWaypoint* SelectedWaypoint()
{
    CGameObject* item = CGameObject::GetSelected();
    return item && item->GetType() == OBJTYPE_WAYPOINT ? dynamic_cast<CWaypoint*>(item) : nullptr;
}

CVehicle* SelectedVehicle()
{
    CGameObject* item = CGameObject::GetSelected();
    return item && item->GetType() == OBJTYPE_VEHICLE ? dynamic_cast<CVehicle*>(item) : nullptr;
}

// The rules that hang on the selected object. A command with no case here or in GetCommandState,
// such as kCmdNew or kCmdOpen, ends at the default and is enabled whatever is selected.
int ItemState(int nCommand)
{
    CGameObject* item = CGameObject::GetSelected();
    CWaypoint* waypoint = SelectedWaypoint();
    CVehicle* vehicle = SelectedVehicle();
    // False for anything but a waypoint, so the tests below hold back just the waypoints of a
    // mission in use and no other object. It relies on each waypoint having a mission.
    const bool waypointInUse = waypoint && waypoint->GetMission()->IsInUse();
    switch (nCommand) {
    case CMissionPlanner::kCmdDelete: return State(item && !waypointInUse);
    case CMissionPlanner::kCmdProperties:
        // Clouds are left out because ShowProperties has no case for them; a vehicle that is on a
        // race course is refused as well.
        return State(item && item->GetType() != OBJTYPE_CLOUD && !(vehicle && vehicle->GetRaceCourse()) &&
                     !waypointInUse);
    case CMissionPlanner::kCmdFlyFromHere: {
        const int mode = CGameObject::GetGameMode();
        // The selected waypoint must have a successor, so the last one of a mission does not
        // qualify.
        return State(!CMission::IsPreviewOpen() && mode >= 1 && mode <= 3 && waypoint && waypoint->GetNext());
    }
    case CMissionPlanner::kCmdAssignMission: {
        // An open properties dialog disables the command even for a vehicle that already has a
        // course.
        if (!vehicle || vehicle->HasPropertiesDialog())
            return State(false);
        const bool course = vehicle->GetRaceCourse() != nullptr;
        const CMission* mission = CMission::GetCurrentMission();
        // A vehicle with a course shows the command checked and enabled, whatever the current
        // mission holds. Without a course the mission needs two waypoints or more: one waypoint
        // leaves the command disabled, two enable it.
        return State(course || (mission && mission->GetWaypointCount() > 1), course);
    }
    case CMissionPlanner::kCmdCloseMission: return State(waypoint && !waypointInUse);
    case CMissionPlanner::kCmdSaveAs: return State(waypoint != nullptr);
    case CMissionPlanner::kCmdConvoyRouting: return State(item && item->GetType() == OBJTYPE_STREET);
    default: return State(true);
    }
}

} // namespace

int CMissionPlanner::GetCommandState(int nCommand) const
{
    // Tools are settled first; comparing with m_nTool gives one checked tool at a time, like a
    // radio group.
    if (IsTool(nCommand))
        return State(true, nCommand == m_nTool);
    switch (nCommand) {
    case kCmdSave: {
        const CMission* mission = CMission::GetCurrentMission();
        // An empty mission cannot be saved; one waypoint is enough.
        return State(mission && mission->GetWaypointCount() > 0);
    }
    case kCmdShowRoads: return State(HasRoadsLayer(), m_bShowRoads);
    case kCmdShowMissionLocation: return State(true, s_bShowMissionLocation);
    case kCmdShowCameraLocation: return State(true, s_bShowCameraLocation);
    case kCmdCloneBuildings: return State(true, s_bCloneBuildings);
    case kCmdFollow: return State(true, GetFollowDraggedObjects());
    // Enabled just when no reason against editing comes back.
    case kCmdEditTerrain: return State(WhyTerrainCannotBeEdited().empty());
    default: return ItemState(nCommand);
    }
}

void CMissionPlanner::UpdateToolbar()
{
    // The window asks back through GetCommandState, so the buttons follow the same rule that
    // OnCommand applies to accelerators.
    m_pWindow->RefreshCommands([this](int nCommand) { return GetCommandState(nCommand); });
}

// Serves both kCmdSave and kCmdSaveAs, each through SaveAs. The title is refreshed afterwards even
// when there was no mission to save.
void CMissionPlanner::SaveCurrentMission()
{
    if (CMission* mission = CMission::GetCurrentMission())
        mission->SaveAs(GetHwnd());
    UpdateTitle();
}

void CMissionPlanner::OnCommand(int nCommand, bool bFromAccelerator)
{
    // A key press can arrive while its command is disabled, so the state is tested here. Other
    // callers, such as the context menu in OnRButtonDown, pass false and skip this test.
    if (bFromAccelerator && !(GetCommandState(nCommand) & kStateEnabled)) {
        // Why the terrain editor stays shut lies outside the planner (the
        // file's permissions, the scenario), where nobody would look.
        if (nCommand == kCmdEditTerrain)
            TellTerrainEditRefused(GetHwnd());
        return;
    }
    if (IsTool(nCommand)) {
        SelectTool(nCommand);
        // SelectTool has already updated the toolbar, so the call at the end is not needed.
        return;
    }
    switch (nCommand) {
    case kCmdDelete: DeleteSelected(); break;
    case kCmdSave:
    case kCmdSaveAs: SaveCurrentMission(); break;
    case kCmdNew:
        new CMission();
        Refresh();
        break;
    case kCmdShowRoads:
        m_bShowRoads = !m_bShowRoads;
        Repaint();
        break;
    case kCmdShowMissionLocation:
        s_bShowMissionLocation = !s_bShowMissionLocation;
        Repaint();
        break;
    case kCmdShowCameraLocation:
        s_bShowCameraLocation = !s_bShowCameraLocation;
        Repaint();
        break;
    case kCmdOpen: CMission::OpenWithDialog(GetHwnd()); break;
    case kCmdProperties: ShowProperties(); break;
    case kCmdFlyFromHere: CFlight::OpenFlightManager(SelectedWaypoint()); break;
    case kCmdAssignMission: AssignMission(); break;
    case kCmdCloseMission:
        // The mission is tested again because this case acts on the current mission, while
        // ItemState judged the selected waypoint.
        if (CMission* mission = CMission::GetCurrentMission(); mission && !mission->IsInUse()) {
            mission->Close(GetHwnd());
            Refresh();
        }
        break;
    case kCmdFollow: SetFollowDraggedObjects(!GetFollowDraggedObjects()); break;
    case kCmdCloneBuildings: s_bCloneBuildings = !s_bCloneBuildings; break;
    case kCmdEditOptions: CEditOptionsDialog::Open(GetHwnd()); break;
    case kCmdEditTerrain: ShowTerrainEditor(true); break;
    case kCmdConvoyRouting:
        // The planner waits while the routing window is open; the window
        // enables it again as it closes.
        if (CGameObject* item = CGameObject::GetSelected(); item && item->GetType() == OBJTYPE_STREET) {
            OpenRoutingWindow(CGameObject::GetMainWindow(), dynamic_cast<CStreet*>(item));
            Enable(false);
        }
        break;
    default: break;
    }
    // Commands above may flip a check mark, change the selection or alter the mission, so the
    // states are worked out afresh once, after whichever case ran.
    UpdateToolbar();
}
