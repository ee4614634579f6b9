// The commands that act on the scenario's content: missions, appearance,
// ellipsoids, hazards, terrain, object creation at the pivot marker, the
// observer, the waypoint and the wheelchair.
#include "app/shell/Talvex.h"

#include "aircraft/CASAircraft.h"
#include "aircraft/DroneAircraft.h"
#include "aircraft/Flight.h"
#include "aircraft/FlightResult.h"
#include "aircraft/FlightResultsDialog.h"
#include "app/shell/CommandIds.h"
#include "app/services/EditOptions.h"
#include "app/log/Log.h"
#include "app/script/Scenario.h"
#include "app/shell/TalvexHelpers.h"
#include "editors/MissionPlanner.h"
#include "editors/SceneSchema.h"
#include "environment/Cloud.h"
#include "environment/Light.h"
#include "environment/LightingManager.h"
#include "mission/ComJammingDialog.h"
#include "mission/Mission.h"
#include "mission/RFSource.h"
#include "mission/Waypoint.h"
#include "platform/win/MessageQueue.h"
#include "routing/ConvoyDialogs.h"
#include "routing/ConvoyVehicle.h"
#include "routing/DynamicConvoyVehicle.h"
#include "routing/PathFollower.h"
#include "routing/RoadsideBomb.h"
#include "routing/RoutingWindow.h"
#include "routing/Street.h"
#include "routing/ThreatCloudDialog.h"
#include "scene/animateddialogs/AnimatedMeshSelectionDialog.h"
#include "scene/markers/Ellipsoid.h"
#include "scene/objects/GameObject.h"
#include "scene/meshdialogs/MeshSelectionDialog.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"
#include "view/CaptureModule.h"
#include "view/Compass.h"
#include "view/HeldMap.h"
#include "view/MapOverlay.h"
#include "view/Romad.h"
#include "view/Warthog.h"
#include "wheelchair/AppleTree.h"
#include "wheelchair/Wheelchair.h"

#include <cmath>

namespace {

// A new waypoint goes this far along the reference's first axis.
constexpr float kWaypointStep = 6.0f;
// A new light hangs this high above the pivot, pointing down.
constexpr float kLightHeight = 10.0f;
// In radians, as the D3DX rotation calls take their angles; CreateLight uses it for a half turn
// about the X axis.
constexpr float kPi = 3.14159f;
constexpr float kLightCone = 1.5708f;
constexpr float kLightRange = 50.0f;
// A D3DCOLOR is laid out as alpha, red, green, blue, so this is full white with an alpha byte of
// zero.
constexpr D3DCOLOR kLightColor = 0xFFFFFF;
// A light the user places does everything a light can.
constexpr DWORD kAllLightFlags = 0xFFFFFFFF;

// Game modes 1, 2 and 3 count, while 0 or 4 does not. GetObjectCommandState uses the answer to
// decide which flight commands to offer.
bool IsAircraftMode()
{
    const int mode = CGameObject::GetGameMode();
    return mode >= 1 && mode <= 3;
}

// The pivot marker's position, or false without one.
bool GetPivotPosition(D3DXVECTOR3* pOut)
{
    // The marker is looked up afresh on each call, so a caller gets its present place. Without a
    // marker *pOut is left untouched and must not be read.
    CEllipsoid* pivot = CEllipsoid::FindPivot();
    if (!pivot)
        return false;
    // D3DX matrices act on row vectors, so the translation sits in the fourth row, _41 to _43.
    const D3DXMATRIX* m = pivot->GetWorldMatrix();
    *pOut = D3DXVECTOR3(m->_41, m->_42, m->_43);
    return true;
}

// The street intersection nearest the pivot marker, or false.
bool FindPivotIntersection(CStreet** ppStreet, int* pnIndex)
{
    // Both outputs are written only on success. With no pivot, or no intersection found, the
    // caller's street and index keep the values they came in with.
    D3DXVECTOR3 at;
    if (!GetPivotPosition(&at))
        return false;
    // The search works in plan view: the pivot's height is dropped, so a marker raised above a
    // junction still finds it.
    const D3DXVECTOR2 point(at.x, at.y);
    // Starting at -1 makes a search that returns a street but sets no index fail the test below,
    // instead of passing on an arbitrary intersection.
    int index = -1;
    CStreet* street = CStreet::FindNearestIntersection(&point, &index);
    if (!street || index < 0)
        return false;
    *ppStreet = street;
    *pnIndex = index;
    return true;
}

// The last step for most objects created here. The selection is set before the planner refreshes,
// so the refresh already sees the new object as the selected one.
void SelectNew(CGameObject* pObject)
{
    CGameObject::SetSelected(pObject);
    CMissionPlanner::Refresh();
}

// A board of the command's kind is put down; another is swapped for it.
void ToggleHeldBoard(const char* pszMeshFile, int nKind)
{
    // With the phone in hand, the map command destroys the phone, finds that the kinds differ and
    // creates the map; the same command again destroys the map and returns. Create is given the
    // mesh file but not the kind, so nKind has to be the kind a board made from that file reports.
    // Otherwise a second press would bring up a fresh copy instead of putting the board down.
    if (CHeldMap* held = CHeldMap::GetHeldMap()) {
        // Read before Destroy, because the held pointer must not be used after it.
        const int kind = held->GetKind();
        CHeldMap::Destroy();
        if (kind == nKind)
            return;
    }
    CHeldMap::Create(pszMeshFile);
}

// Gives the check mark of the three board commands. With nothing in hand it is false for every
// kind.
bool IsHeld(int nKind)
{
    const CHeldMap* held = CHeldMap::GetHeldMap();
    return held && held->GetKind() == nKind;
}

// nBit is a mask, not a bit position. Exclusive-or flips that bit and keeps the rest: flags 5 with
// mask 4 become 1, and a second call brings back 5.
void ToggleHazard(int nBit) { CDroneAircraft::SetHazardFlags(CDroneAircraft::GetHazardFlags() ^ nBit); }

} // namespace

// Works out whether a command can be used now, and whether it shows as checked, from the live
// state of the other modules; nothing is cached. RunObjectCommand does not consult this result and
// tests little beyond the pointers it needs, so a rule about availability belongs here. A new
// command needs a case in both switches.
int CTalvex::GetObjectCommandState(int nCommand, bool* pbKnown)
{
    const bool aircraft = IsAircraftMode();
    // State 2 is the one in which kRunScript shows as checked. It also holds back several flight
    // and view commands below.
    const bool scriptEditing = CScenario::GetScriptState() == 2;
    const bool pivot = CEllipsoid::FindPivot() != nullptr;
    const CMission* mission = CMission::GetCurrentMission();
    const bool romad = CRomad::GetRomad() != nullptr;
    *pbKnown = true;
    switch (nCommand) {
    // An open preview does not make this command unavailable, since the same command closes it
    // through TogglePreview. The flight manager and the mission analysis do require the preview to
    // be closed, which keeps these windows from being opened over one another.
    case cmd::kPreviewMission:
        return CommandState(!CFlight::GetFlightManagerPage() && !CWaypoint::IsPropertiesDialogOpen()
                                && !CFlight::GetAnalyzeMissionDialog() && !CFlight::AnyFlights() && aircraft
                                && CMission::CanPreview(),
                            CMission::IsPreviewOpen());
    case cmd::kFlightManager:
        return CommandState(aircraft && !CFlight::GetFlightManagerPage() && !CFlight::GetAnalyzeMissionDialog()
                            && !CCaptureModule::GetDialog() && !CMission::IsPreviewOpen());
    case cmd::kAnalyzeMission:
        return CommandState(!CFlight::GetFlightManagerPage() && !CFlight::GetAnalyzeMissionDialog()
                            && !CCaptureModule::GetDialog() && !CFlight::AnyFlights() && !CMission::IsPreviewOpen()
                            && !scriptEditing && aircraft && CMission::CanPreview());
    // The null test on the selected aircraft comes first, so IsOnOrbitMission is reached only when
    // there is one. An aircraft already on an orbit mission is not offered a secondary one.
    case cmd::kSecondaryMission: {
        const CDroneAircraft* shown = CDroneAircraft::GetSelectedAircraft();
        return CommandState(!scriptEditing && shown && !shown->IsOnOrbitMission());
    }
    // An open dialog keeps the command available even when no results are left, so that it can
    // still be closed from here.
    case cmd::kFlightResults:
        return CommandState((CFlightResult::Any() || CFlightResultsDialog::IsOpen()) && aircraft,
                            CFlightResultsDialog::IsOpen());
    case cmd::kScrubMissions: return CommandState(CFlight::AnyFlights() || CPathFollower::GetFirst());
    case cmd::kShowMissionPath: return CommandState(true, CMission::GetShowMissions());
    case cmd::kShowLocalPath: return CommandState(aircraft, CDroneAircraft::GetShowLocalPath());
    // The stored flag says hidden and the check mark says shown, hence the negation.
    case cmd::kShowWaypoints: return CommandState(IsStandalone(), !CWaypoint::GetHideWaypoints());
    case cmd::kShowMapOverlay: return CommandState(true, CMapOverlay::IsShown());
    case cmd::kShowSceneSchema: return CommandState(aircraft, CSceneSchema::GetSceneSchema() != nullptr);
    case cmd::kShowIdealPoints: return CommandState(aircraft, CDroneAircraft::GetShowIdealPoints());
    case cmd::kShowActualSize: return CommandState(aircraft, CDroneAircraft::GetShowActualSize());
    case cmd::kShowLights: return CommandState(true, CLight::GetShowLights());
    case cmd::kShowCompass: return CommandState(true, CCompass::IsShown());
    case cmd::kShowWireframe: return CommandState(true, CGameObject::GetShowWireframe() != 0);
    case cmd::kShowShadows: return CommandState(true, CGameObject::GetShowShadows() != 0);
    case cmd::kShowAircraftEllipsoids:
        return CommandState(!scriptEditing && aircraft, CDroneAircraft::GetShowAircraftEllipsoids());
    case cmd::kShowLeaderEllipsoids:
        return CommandState(!scriptEditing && aircraft, CDroneAircraft::GetShowVirtualLeaderEllipsoids());
    case cmd::kShowPivot: return CommandState(true, CEllipsoid::GetShowPivot());
    case cmd::kTurbulence:
        return CommandState(aircraft, CDroneAircraft::GetHazardFlags() & CDroneAircraft::kHazardTurbulence);
    case cmd::kGpsJamming:
        return CommandState(aircraft, CDroneAircraft::GetHazardFlags() & CDroneAircraft::kHazardGpsJamming);
    case cmd::kComJamming:
        return CommandState(aircraft, CDroneAircraft::GetHazardFlags() & CDroneAircraft::kHazardComJamming);
    case cmd::kEditOptions: return CommandState(IsStandalone());
    case cmd::kConvoyRouting:
        return CommandState(CStreet::GetStreetCount() > 0 && IsStandalone(), IsRoutingWindowOpen());
    // Script state 1 makes the command available and state 2 makes it checked, so while
    // scriptEditing holds the entry is checked but cannot be chosen.
    case cmd::kRunScript:
        return CommandState(CScenario::GetScriptState() == 1 && !CMission::IsPreviewOpen(), scriptEditing);
    case cmd::kTerrainManager: return CommandState(IsStandalone(), CTerrain::IsTerrainManagerOpen() != 0);
    case cmd::kQuadtree: return CommandState(aircraft, CTerrain::IsQuadtreeEnabled() != 0);
    case cmd::kLightingControls: return CommandState(true, IsLightingManagerOpen() != 0);
    case cmd::kShowConsole: return CommandState(true, IsLogWindowOpen());
    // CreateWaypoint needs an existing waypoint to place the new one from, hence the count. A
    // mission in use takes no new waypoints from this command.
    case cmd::kWaypoint:
        return CommandState(mission && mission->GetWaypointCount() > 0 && !mission->IsInUse());
    case cmd::kWheelchair: return CommandState(pivot && MainViewMode() != 1);
    case cmd::kDeleteObject: return CommandState(CGameObject::GetSelected());
    case cmd::kCreateAnimatedMesh:
    case cmd::kCreateAppleTree:
    case cmd::kCreateLight:
    case cmd::kCreateMeshObject:
    case cmd::kCreateRFSource: return CommandState(pivot);
    case cmd::kCreatePlume: return CommandState(pivot && MainViewMode() != 1);
    // An existing CRomad can be removed at any time, but a new one needs the CWarthog gone and no
    // script editing. kShowHud has the mirrored rule, so neither is offered while the other
    // exists.
    case cmd::kToggleRomad:
        return CommandState(romad || (!CWarthog::GetWarthog() && !scriptEditing), romad);
    case cmd::kGrgMap: return CommandState(romad, IsHeld(CHeldMap::kKindMap));
    case cmd::kHandset: return CommandState(romad, IsHeld(CHeldMap::kKindOther));
    case cmd::kNineLine: return CommandState(romad, IsHeld(CHeldMap::kKindNineLine));
    // The romad test guards both arguments: the second one dereferences the pointer and would
    // crash without it.
    case cmd::kNodLight:
        return CommandState(romad && MainViewMode() == CCamera::kViewModeNightVision,
                            romad && CRomad::GetRomad()->IsNodIndicatorOn());
    // This needs main view mode 1, the very mode in which kWheelchair and kCreatePlume are
    // unavailable, so the two groups are never offered together.
    case cmd::kThreat: return CommandState(pivot && MainViewMode() == 1);
    // The view mode is tested first, so the intersection search is skipped in other modes. Its
    // street and index are dropped here; RunObjectCommand searches again when the command runs.
    case cmd::kThreatCloud: {
        CStreet* street = nullptr;
        int index = -1;
        return CommandState(MainViewMode() == 1 && FindPivotIntersection(&street, &index));
    }
    case cmd::kShowHud: {
        const bool hud = CWarthog::GetWarthog() != nullptr;
        return CommandState(hud || (!romad && !scriptEditing), hud);
    }
    case cmd::kSelectHudImage: return CommandState(true);
    // Tells the caller that the command belongs elsewhere; the returned 0 is then no real state.
    default: *pbKnown = false; return 0;
    }
}

// True means that the command was recognised, not that anything changed. A command that finds no
// pivot, mission or camera does nothing and still returns true, so the caller does not look for
// another handler.
bool CTalvex::RunObjectCommand(int nCommand)
{
    switch (nCommand) {
    // The current mission's type picks the launch dialog. With no mission, or one of another type,
    // nothing opens.
    case cmd::kFlightManager: {
        CMission* mission = CMission::GetCurrentMission();
        if (mission && mission->GetMissionType() == CMission::kTypeUav)
            CFlight::OpenFlightManager(mission->GetFirstWaypoint());
        else if (mission && mission->GetMissionType() == CMission::kTypeCas)
            CCASAircraft::OpenLaunchDialog(m_hWnd);
        else if (mission && mission->GetMissionType() == CMission::kTypeConvoy)
            OpenLaunchConvoyDialog(m_hWnd);
        return true;
    }
    case cmd::kAnalyzeMission: CFlight::OpenAnalyzeMissionDialog(); return true;
    case cmd::kSecondaryMission:
        if (CDroneAircraft* shown = CDroneAircraft::GetSelectedAircraft())
            shown->AssignSecondaryMission();
        return true;
    case cmd::kFlightResults:
        if (CFlightResultsDialog::IsOpen())
            CFlightResultsDialog::Close();
        else
            CFlightResultsDialog::Show(m_hWnd);
        return true;
    case cmd::kScrubMissions:
        CConvoyVehicle::DeleteAll(nullptr);
        CDynamicConvoyVehicle::DeleteAll();
        CFlight::DeleteAll();
        return true;
    case cmd::kShowMissionPath:
        if (CMission::GetCurrentMission())
            CMission::SetShowMissions(!CMission::GetShowMissions());
        return true;
    case cmd::kShowLocalPath: CDroneAircraft::SetShowLocalPath(!CDroneAircraft::GetShowLocalPath()); return true;
    case cmd::kShowWaypoints: CWaypoint::SetHideWaypoints(!CWaypoint::GetHideWaypoints()); return true;
    case cmd::kShowMapOverlay: CMapOverlay::SetShown(!CMapOverlay::IsShown()); return true;
    case cmd::kShowIdealPoints: CDroneAircraft::SetShowIdealPoints(!CDroneAircraft::GetShowIdealPoints()); return true;
    case cmd::kShowActualSize: CDroneAircraft::SetShowActualSize(!CDroneAircraft::GetShowActualSize()); return true;
    case cmd::kShowLights: CLight::SetShowLights(!CLight::GetShowLights()); return true;
    case cmd::kShowCompass: CCompass::SetShown(!CCompass::IsShown()); return true;
    case cmd::kShowWireframe: CGameObject::SetShowWireframe(!CGameObject::GetShowWireframe()); return true;
    case cmd::kShowShadows: CGameObject::SetShowShadows(!CGameObject::GetShowShadows()); return true;
    case cmd::kShowAircraftEllipsoids:
        CDroneAircraft::SetShowAircraftEllipsoids(!CDroneAircraft::GetShowAircraftEllipsoids());
        return true;
    case cmd::kShowLeaderEllipsoids:
        CDroneAircraft::SetShowVirtualLeaderEllipsoids(!CDroneAircraft::GetShowVirtualLeaderEllipsoids());
        return true;
    case cmd::kShowPivot: CEllipsoid::SetShowPivot(!CEllipsoid::GetShowPivot()); return true;
    // Turbulence and GPS jamming flip their bit at once. kComJamming opens a dialog instead,
    // although its check mark is read from the same hazard flags.
    case cmd::kTurbulence: ToggleHazard(CDroneAircraft::kHazardTurbulence); return true;
    case cmd::kGpsJamming: ToggleHazard(CDroneAircraft::kHazardGpsJamming); return true;
    case cmd::kEditOptions: ShowEditOptionsDialog(m_hWnd); return true;
    case cmd::kShowConsole: CreateLogWindow(m_hWnd); return true;
    case cmd::kRunScript: CScenario::OpenScriptWindow(); return true;
    case cmd::kWaypoint: CreateWaypoint(); return true;
    // Create may return null, and then the selection stays as it was.
    case cmd::kWheelchair: {
        D3DXVECTOR3 at;
        if (GetPivotPosition(&at))
            if (CWheelchair* chair = CWheelchair::Create(&at, 0.0f))
                SelectNew(chair);
        return true;
    }
    // The whole matrix is passed, not just a position, because CreateLight also takes the heading
    // from it.
    case cmd::kCreateLight:
        if (CEllipsoid* pivot = CEllipsoid::FindPivot())
            CreateLight(pivot->GetWorldMatrix());
        return true;
    case cmd::kToggleRomad:
        if (CRomad::GetRomad()) {
            CRomad::Destroy();
        } else if (CCamera* camera = CCamera::GetMainCamera()) {
            // A copy is taken because the row cycling below works in place and would otherwise
            // turn the main camera itself.
            D3DXMATRIX pose = *camera->GetWorldMatrix();
            CycleMatrixRowsBackward(&pose);
            CRomad::Create(&pose);
        }
        return true;
    case cmd::kNodLight:
        if (CRomad* romad = CRomad::GetRomad())
            romad->ToggleNodIndicator();
        return true;
    case cmd::kGrgMap: ToggleHeldBoard("grgMap.x", CHeldMap::kKindMap); return true;
    case cmd::kHandset: ToggleHeldBoard("phone.x", CHeldMap::kKindOther); return true;
    case cmd::kNineLine: ToggleHeldBoard("NineLine.x", CHeldMap::kKindNineLine); return true;
    case cmd::kShowHud:
        if (CWarthog::GetWarthog()) {
            CWarthog::Destroy();
        } else if (CCamera* camera = CCamera::GetMainCamera()) {
            // Copied for the same reason as the pose in kToggleRomad: the camera must keep its own
            // matrix.
            D3DXMATRIX start = *camera->GetWorldMatrix();
            CycleMatrixRowsBackward(&start);
            CWarthog::Create(&start);
        }
        return true;
    case cmd::kSelectHudImage: CWarthog::SelectImages(); return true;
    case cmd::kTerrainManager: CTerrain::ToggleTerrainManager(m_hWnd); return true;
    case cmd::kQuadtree: ToggleQuadtreeView(); return true;
    case cmd::kLightingControls:
        if (IsLightingManagerOpen())
            CloseLightingManager();
        else
            OpenLightingManager(m_hWnd, nullptr);
        return true;
    case cmd::kPreviewMission: CMission::TogglePreview(); return true;
    case cmd::kComJamming: CComJammingDialog::Open(m_hWnd); return true;
    // Only x and y are handed over; the pivot's height plays no part in placing the source.
    case cmd::kCreateRFSource: {
        D3DXVECTOR3 at;
        if (GetPivotPosition(&at))
            SelectNew(new CRFSource(at.x, at.y, CRFSource::kDefaultRadius, CRFSource::kComJammer));
        return true;
    }
    // The deletion is left to the planner window, which gets the command as if it came from its
    // own menu. Nothing is deleted directly here.
    case cmd::kDeleteObject:
        platform::SendWindowMessage(CMissionPlanner::GetHwnd(), WM_COMMAND, cmd::kPlannerDelete, 0);
        return true;
    case cmd::kShowSceneSchema:
        if (CSceneSchema::GetSceneSchema())
            CSceneSchema::Destroy();
        else
            CSceneSchema::Create(m_hWnd);
        return true;
    // Not a toggle: with the window already open the command leaves it alone, although the entry
    // shows as checked. The first street is the starting one.
    case cmd::kConvoyRouting:
        if (CStreet::GetFirst() && !IsRoutingWindowOpen())
            OpenRoutingWindow(m_hWnd, CStreet::GetFirst());
        return true;
    case cmd::kThreatCloud: {
        CStreet* street = nullptr;
        int index = -1;
        if (FindPivotIntersection(&street, &index))
            CThreatCloudDialog::Open(street, index);
        return true;
    }
    case cmd::kCreateAppleTree: {
        D3DXVECTOR3 at;
        if (GetPivotPosition(&at))
            if (CAppleTree* pTree = CAppleTree::Create(&at))
                SelectNew(pTree);
        return true;
    }
    case cmd::kCreateMeshObject: ShowMeshSelectionDialog(m_hWnd); return true;
    case cmd::kCreateAnimatedMesh: ShowAnimatedMeshSelectionDialog(m_hWnd); return true;
    // The position goes to a dialog, so there is no new object at this point to pass to SelectNew.
    case cmd::kCreatePlume: {
        D3DXVECTOR3 at;
        if (GetPivotPosition(&at))
            CCloud::ShowCreateDialog(m_hWnd, &at);
        return true;
    }
    case cmd::kThreat: {
        D3DXVECTOR3 at;
        if (GetPivotPosition(&at)) {
            const D3DXVECTOR2 coords(at.x, at.y);
            SelectNew(new CRoadsideBomb(&coords, 0.0f, 0.0f));
        }
        return true;
    }
    // Matches the unknown answer of GetObjectCommandState, so the caller can try its other
    // handlers.
    default: return false;
    }
}

// Places a waypoint ahead of a reference waypoint, facing the same way, then brings the mission up
// to date. It does nothing without a current mission or a reference.
void CTalvex::CreateWaypoint()
{
    CMission* mission = CMission::GetCurrentMission();
    if (!mission)
        return;
    // A selected waypoint serves as the reference; with anything else selected, or nothing, the
    // mission's last waypoint does.
    CGameObject* selected = CGameObject::GetSelected();
    CGameObject* reference = selected && selected->GetType() == OBJTYPE_WAYPOINT ? selected : mission->GetLastWaypoint();
    if (!reference)
        return;
    const D3DXMATRIX& r = *reference->GetWorldMatrix();
    D3DXVECTOR3 at;
    reference->GetPosition(&at);
    // The first matrix row is the reference's first axis. For a reference at (100, 50) whose axis
    // is (0, 1), the new waypoint lands at (100, 56). A scaled matrix would lengthen the step by
    // its scale.
    auto* waypoint = new CWaypoint(at.x + kWaypointStep * r._11, at.y + kWaypointStep * r._12, mission);
    // The reference's orientation; the place is the waypoint's own.
    D3DXMATRIX* w = waypoint->GetWorldMatrix();
    // Only the first three rows are copied. Taking the fourth as well would overwrite the position
    // and put the new waypoint on top of its reference.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            w->m[row][column] = r.m[row][column];
    SelectNew(waypoint);
    // These calls come once the waypoint has its final place and orientation. The coverage is
    // dropped because it was worked out for the old route, and the spline is rebuilt to take in
    // the new point.
    mission->SetModified(true);
    mission->ClearCoverage();
    mission->RebuildSpline();
}

// Builds the light's matrix from a flip about X, a turn about Z and a raised position. Any tilt of
// the pivot is dropped, and a uniform scale cancels out in the arctangent: a first axis of (0, 2)
// gives the same quarter turn as (0, 1).
void CTalvex::CreateLight(const D3DXMATRIX* pPivot)
{
    // Only the pivot's place and heading count; the light hangs above it,
    // turned over to shine down.
    const float heading = std::atan2(pPivot->_12, pPivot->_11);
    D3DXMATRIX turn, flip, world;
    // This call fills the whole matrix, so the translation has to be written after it or it would
    // be reset to zero.
    D3DXMatrixRotationZ(&turn, heading);
    turn._41 = pPivot->_41;
    turn._42 = pPivot->_42;
    turn._43 = pPivot->_43 + kLightHeight;
    D3DXMatrixRotationX(&flip, kPi);
    // With row vectors the left matrix acts first, so the light is flipped about its own origin
    // and then turned and moved. For a pivot at (10, 20, 5) it hangs at (10, 20, 15). In the
    // reverse order the flip would act on the position too and give about (10, -20, -15).
    D3DXMatrixMultiply(&world, &flip, &turn);
    auto* light = new CLight(&world, CLight::kKindPoint, kLightColor, kLightRange, kLightCone, kAllLightFlags,
                             CLight::kFalloffSquared);
    // SelectNew is not used because the lights are switched on between selecting and refreshing. A
    // light created while lights are hidden would otherwise not be shown.
    CGameObject::SetSelected(light);
    CLight::SetShowLights(true);
    CMissionPlanner::Refresh();
}
