/*
 * Opens the program's windows for tests, each by a small function that takes the running
 * application. An opener sends a menu command, calls a dialog's own class, or first places an
 * object in the scene and asks it for its properties. Tables pair these functions with a name, a
 * game mode and, where something must be undone afterwards, a closer; tests pick rows by name or
 * run through a whole table. Some openers leave state behind, such as the network role, files on
 * disk or a progress box held in a file-level pointer, so a row's closer has to run before the
 * next row opens.
 */
#include "app/shell/gui/DialogOpeners.h"

#include "aircraft/AutonomyWizard.h"
#include "aircraft/CASLaunchDialog.h"
#include "aircraft/FlightManagerDialog.h"
#include "aircraft/MissilePhysicsDialog.h"
#include "app/services/MessageService.h"
#include "app/script/Scenario.h"
#include "app/script/ScriptWindow.h"
#include "app/shell/gui/BoxVehicle.h"
#include "scene/animated/AnimatedMeshFolder.h"
#include "scene/animated/GenericAnimatedMesh.h"
#include "scene/animateddialogs/AnimatedMeshPropertiesDialog.h"
#include "scene/animateddialogs/AnimatedMeshSelectionDialog.h"
#include "scene/animateddialogs/NewAnimatedMeshDialog.h"
#include "scene/meshdialogs/MeshPropertiesDialog.h"
#include "scene/objects/GameObject.h"
#include "terrain/QuadtreeDialog.h"
#include "terrain/Terrain.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/meshes/ModelsFolder.h"
#include "vehicles/Vehicle.h"
#include "app/shell/CommandIds.h"
#include "app/shell/Talvex.h"
#include "app/windows/ProgressDialog.h"
#include "buildings/AtlasFolder.h"
#include "buildings/Building.h"
#include "buildings/BuildingPropertiesDialog.h"
#include "editors/ProfileCurveDialog.h"
#include "environment/Cloud.h"
#include "environment/Light.h"
#include "environment/LightingManager.h"
#include "environment/ParticleSystemDialog.h"
#include "environment/Tree.h"
#include "mission/Mission.h"
#include "mission/MissionPreviewDialog.h"
#include "mission/MissionPropertiesDialog.h"
#include "mission/PhotoOp.h"
#include "mission/PhotoOpDialog.h"
#include "mission/RFSource.h"
#include "mission/RFSourceDialog.h"
#include "mission/Waypoint.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WindowMessages.h"
#include "routing/ConvoyDialogs.h"
#include "routing/ConvoyManifest.h"
#include "routing/NewManifestDialog.h"
#include "routing/RoadsideBomb.h"
#include "routing/RoadsideBombDialog.h"
#include "routing/RoutingWindow.h"
#include "routing/Street.h"
#include "routing/ThreatCloudDialog.h"
#include "scene/markers/EllipsoidShaderDialog.h"
#include "vehicles/MudShaderDialog.h"
#include "vehicles/NetworkRole.h"
#include "vehicles/NetworkingDialog.h"
#include "vehicles/RaceRosterDialog.h"
#include "view/CaptureModule.h"
#include "wheelchair/WheelchairPhysicsDialog.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

namespace dialogopening {

namespace {

// The middle of the small generated terrain, in grid units.
constexpr float kMiddle = 32.0f;

// SendMessage returns only after the window has handled the command. Openers rely on this: they
// look for the new dialog, or restore a setting, on the very next line.
void Command(CTalvex& app, int nCommand) { SendMessage(app.GetHwnd(), WM_COMMAND, WPARAM(nCommand), 0); }

// The command is a template argument, so each instantiation is a plain function that takes only
// the application, as a table row needs, and no opener has to be written per command.
template <int kCommand>
void ByCommand(CTalvex& app)
{
    Command(app, kCommand);
}

void LightPage(CTalvex& app)
{
    // The command runs before GetFirstLight is asked, so a light it adds to the scene is already
    // there to be found.
    Command(app, cmd::kCreateLight);
    OpenLightingManager(app.GetHwnd(), CLight::GetFirstLight());
}

void TreeProperties(CTalvex&)
{
    const D3DXVECTOR2 at(kMiddle, kMiddle);
    CTree::ShowPropertiesDialog(new CTree(&at));
}

// Built over an atlas of its own, which it has read once made.
void BuildingProperties(CTalvex&)
{
    // Declared outside the block because it must outlive the atlas folder, which is destroyed at
    // the closing brace, before the dialog opens.
    CBuilding* building = nullptr;
    {
        const buildingtest::AtlasFolder atlas;
        // The atlas has to be written before the constructor below runs, since the building reads
        // it while being made.
        atlas.Write();
        building = new CBuilding(kMiddle, kMiddle, BldgDesc());
    }
    building->ShowPropertiesDialog();
}

void StreetProperties(CTalvex&)
{
    // The ends lie 10 units either side of the middle: (22, 32) to (42, 32), a street 20 units
    // long.
    const D3DXVECTOR2 start(kMiddle - 10, kMiddle), end(kMiddle + 10, kMiddle);
    (new CStreet(&start, &end, 2.0f))->ShowPropertiesDialog();
}

// The colour chooser of the street's properties.
void StreetColor(CTalvex& app)
{
    StreetProperties(app);
    // The first street in the list is the one just made as long as the scene held no other street
    // before.
    CStreet::GetFirst()->ChooseColor();
}

// A mission of the type with two waypoints, the current one.
CMission* CurrentMission(int nType)
{
    auto* mission = new CMission;
    mission->SetMissionType(nType);
    // The waypoints are tied to the mission by the pointer they are given, so their own pointers
    // are not kept; MissionProperties gets the first one back from the mission.
    new CWaypoint(kMiddle - 10, kMiddle, mission);
    new CWaypoint(kMiddle + 10, kMiddle, mission);
    // Made current last, when its type and both waypoints are set. The openers that go through a
    // command pass no mission along, so this is how the command finds it.
    CMission::MakeCurrent(mission);
    return mission;
}

// Serves the three waypoint rows, one per mission type. The dialog is reached through a waypoint,
// not through the mission itself.
template <int kType>
void MissionProperties(CTalvex& app)
{
    CurrentMission(kType)->GetFirstWaypoint()->ShowPropertiesDialog(app.GetHwnd());
}

// Its command opens the launch dialog of the current mission's type.
template <int kType>
void LaunchDialog(CTalvex& app)
{
    // The returned mission is not needed here: being current is enough for the command.
    CurrentMission(kType);
    Command(app, cmd::kFlightManager);
}

void MissionPreview(CTalvex& app)
{
    CurrentMission(CMission::kTypeUav);
    Command(app, cmd::kPreviewMission);
}

void RFSourceProperties(CTalvex&)
{
    (new CRFSource(kMiddle, kMiddle, CRFSource::kDefaultRadius, CRFSource::kComJammer))->ShowPropertiesDialog();
}

void PhotoOpProperties(CTalvex&)
{
    (new CPhotoOp(kMiddle, kMiddle, 0, 1.0f, 2.0f, 1.0f, 50.0f))->ShowPropertiesDialog();
}

void RoadsideBombProperties(CTalvex& app)
{
    const D3DXVECTOR2 at(kMiddle, kMiddle);
    (new CRoadsideBomb(&at, 0.0f, 0.0f))->ShowPropertiesDialog(app.GetHwnd());
}

void NewCloud(CTalvex& app)
{
    const D3DXVECTOR3 at(kMiddle, kMiddle, 0.0f);
    CCloud::ShowCreateDialog(app.GetHwnd(), &at);
}

// Two streets crossing in the middle: routing and a threat cloud at their
// crossing.
void CrossingStreets()
{
    // West to east runs (22, 32) to (42, 32) and south to north (32, 22) to (32, 42), so the two
    // streets meet at (32, 32).
    const D3DXVECTOR2 west(kMiddle - 10, kMiddle), east(kMiddle + 10, kMiddle);
    const D3DXVECTOR2 south(kMiddle, kMiddle - 10), north(kMiddle, kMiddle + 10);
    new CStreet(&west, &east, 2.0f);
    new CStreet(&south, &north, 2.0f);
    // Must follow both constructors: computed after the first street alone, there would be no
    // crossing to find.
    CStreet::ComputeAllIntersections();
}

void ConvoyRouting(CTalvex& app)
{
    CrossingStreets();
    Command(app, cmd::kConvoyRouting);
}

void ThreatCloud(CTalvex&)
{
    // The streets come first because the dialog is handed one of them, and GetFirst needs a street
    // in the scene.
    CrossingStreets();
    CThreatCloudDialog::Open(CStreet::GetFirst(), 0);
}

void NewManifest(CTalvex& app) { CNewManifestDialog::Open(app.GetHwnd()); }

void ManifestEditor(CTalvex& app)
{
    // The editor owns the manifest it edits until it closes.
    OpenManifestEditor(new CConvoyManifest("Column", 10.0f), app.GetHwnd());
}

// A question the program asks in a message box: whether to capture without
// anti-aliasing.
void CaptureQuestion(CTalvex& app)
{
    // Switched off only around the command, which asks its question while it is being handled, and
    // back on afterwards for the tests that follow.
    platform::MessageBoxService::SetScripted(false);
    Command(app, cmd::kCaptureVideo);
    platform::MessageBoxService::SetScripted(true);
}

// The video settings command's dialog (the command itself waits for a
// window the desktop has activated).
void SelectDevice(CTalvex& app) { app.SelectDevice(); }

void ProfileCurve(CTalvex& app) { CProfileCurveDialog::Create(app.GetHwnd()); }

void AutonomyWizard(CTalvex& app) { CreateAutonomyWizard(app.GetHwnd()); }

void WheelchairPhysics(CTalvex&) { CWheelchairPhysicsDialog::Show(); }

void RaceRoster(CTalvex& app) { OpenRaceRosterDialog(app.GetHwnd()); }

// The networking command opens the form of the role the game has.
template <int kRole>
void NetworkingAs(CTalvex& app)
{
    // Set before the command, which chooses its form by the role at that moment. The role is
    // shared by the whole program and outlasts the dialog, so these rows need
    // CloseNetworkingAsStandalone.
    SetNetworkRole(kRole);
    Command(app, cmd::kNetworking);
}

// Without the reset a later "Networking" row, which sends the same command but sets no role, would
// open the client's or server's form.
void CloseNetworkingAsStandalone()
{
    CNetworkingDialog::Close();
    SetNetworkRole(kNetworkStandalone);
}

// The box a long launch shows its progress in, as a launch opens it.
std::unique_ptr<CProgressDialog> g_pProgress;

// The box is held in a file-level pointer because it has to stay open after this function returns;
// a local object would be destroyed on return.
void LaunchProgress(CTalvex& app) { g_pProgress = std::make_unique<CProgressDialog>(app.GetHwnd(), TRUE); }

void CloseLaunchProgress() { g_pProgress.reset(); }

// Shared by all the rows that build a mission, whichever dialog they opened. Each call here must
// therefore be harmless when its dialog is not open.
void CloseMissionDialogs()
{
    CMissionPropertiesDialog::Close();
    CMissionPreviewDialog::Close();
    CFlightManagerDialog::Close();
    CCASLaunchDialog::Close();
    CloseConvoyDialogs();
}

// Shared by the routing and threat cloud rows, so it too closes windows the row at hand may not
// have opened.
void CloseRoutingDialogs()
{
    CThreatCloudDialog::Close();
    CloseRoutingWindow();
    CloseConvoyDialogs();
}

// Its selection dialog's "New..." button opens it.
void NewAnimatedMesh(CTalvex& app)
{
    // The selection dialog must be up before its button can be sought. The button is found by its
    // object name, the command number as decimal text. If either is missing, nothing more opens
    // and the test finds the wrong window or none.
    Command(app, cmd::kCreateAnimatedMesh);
    if (QWidget* selection = CAnimatedMeshSelectionDialog::GetWidget())
        if (auto* button = selection->findChild<QPushButton*>(QString::number(CAnimatedMeshSelectionDialog::kNew)))
            button->click();
}

// The script window's "Edit" on its first event.
void EventTime(CTalvex& app)
{
    Command(app, cmd::kRunScript);
    if (CScriptWindow* window = CScenario::GetScriptWindow()) {
        // Filling the list with the first event's serial selects that event, which the edit call
        // below works on. There must be an event 0: ScriptOf gives this row a script with one.
        window->FillList(CScenario::GetEvent(0)->nSerial);
        window->EditSelectedEvent();
    }
}

// The vehicle's files, while its dialogs are open.
std::unique_ptr<scenetest::ModelsFolder> g_pModels;

// "Driving Dynamics..." on the position page of a vehicle's properties.
void DrivingDynamics(CTalvex& app)
{
    // Made before the vehicle, whose files it holds, and kept in a file-level pointer so that the
    // files stay until CloseDrivingDynamics.
    g_pModels = std::make_unique<scenetest::ModelsFolder>();
    PressDrivingDynamics(CMeshPropertiesDialog::Open(app.GetHwnd(), shelltest::BoxVehicle()));
}

// The order runs from user to used: first the dialog, then the mesh properties it shows, and last
// the folder with their files.
void CloseDrivingDynamics()
{
    CMeshPropertiesDialog::Close();
    // Qt puts off a deleteLater until the event loop runs. This carries out the pending deletions
    // at once, for all objects, so no widget is left pointing at the properties deleted next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CMeshProperties::DeleteAll();
    g_pModels.reset();
}

// A vehicle's properties, as a click on it opens them.
void MeshProperties(CTalvex& app)
{
    // Uses the same pointer as DrivingDynamics, which is why both rows share one closer.
    g_pModels = std::make_unique<scenetest::ModelsFolder>();
    CMeshPropertiesDialog::Open(app.GetHwnd(), shelltest::BoxVehicle());
}

// The records of a figure, while its dialog is open.
std::unique_ptr<scenetest::AnimatedMeshFolder> g_pAnimatedMeshes;
// Does not own the figure: the scene may delete it first, so the closer compares this address
// before using it.
CGenericAnimatedMesh* g_pFigure = nullptr;

// A placed figure's properties.
void AnimatedMeshProperties(CTalvex&)
{
    // The folder and its "Bar" record must exist before the properties named "Bar" are made from
    // them.
    g_pAnimatedMeshes = std::make_unique<scenetest::AnimatedMeshFolder>();
    g_pAnimatedMeshes->WriteBarRecord("Bar");
    const D3DXVECTOR3 at(300, 300, 0);
    g_pFigure = CGenericAnimatedMesh::Create(&at, new CAnimatedMeshProperties("Bar"));
    ShowAnimatedMeshPropertiesDialog(g_pFigure);
}

void CloseAnimatedMeshProperties()
{
    CAnimatedMeshPropertiesDialog::Close();
    // Finishes the dialog's deferred deletion now, while the figure it shows still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Unless the scene went with the program's exit.
    for (CGameObject* object = CGameObject::GetFirst(); object; object = object->GetNext()) {
        // Only the address is compared, so a figure already gone is not touched; it is deleted
        // only if the scene's list still holds it.
        if (object == g_pFigure) {
            delete g_pFigure;
            // Needed for more than speed: the loop would otherwise call GetNext on the object just
            // deleted.
            break;
        }
    }
    g_pFigure = nullptr;
    g_pAnimatedMeshes.reset();
}

// Its command switches the view and the dialog together; the view is off
// again for the next test.
void QuadtreeViewOff()
{
    // The toggle flips whatever state it finds, so it is used only while the view is on. Called
    // with the view already off, it would switch it on for the next test.
    CQuadtreeDialog::Close();
    if (CTerrain::IsQuadtreeEnabled())
        CTerrain::ToggleQuadtree();
}

// Game modes a row asks for. InRacingGame forces kPlemwick, and the table in DialogsOfDialogs
// writes the first two as plain 0 and 1.
constexpr int kPlemwick = 0, kBrelmora = 1, kWheelchairMode = 4;

} // namespace

// A row's name is its key: other tests and InRacingGame look rows up by it, so renaming one here
// means renaming it there as well.
const std::vector<DialogCase>& DialogsOfCommands()
{
    // Built on the first call and kept until the program ends, so references to the table and its
    // rows stay valid. Rows without a fourth entry have no closer of their own.
    static const std::vector<DialogCase> kDialogs = {
        {"ComJamming", kBrelmora, ByCommand<cmd::kComJamming>},
        {"QuadtreeParameters", kBrelmora, ByCommand<cmd::kQuadtree>, QuadtreeViewOff},
        {"LightingManager", kBrelmora, ByCommand<cmd::kLightingControls>},
        {"AnalyzeMission", kBrelmora, ByCommand<cmd::kAnalyzeMission>},
        {"FlightResults", kBrelmora, ByCommand<cmd::kFlightResults>},
        {"Console", kBrelmora, ByCommand<cmd::kShowConsole>},
        {"EditOptions", kBrelmora, ByCommand<cmd::kEditOptions>},
        {"EventQueue", kBrelmora, ByCommand<cmd::kEventQueue>},
        {"TerrainManager", kBrelmora, ByCommand<cmd::kTerrainManager>},
        {"SoundControl", kBrelmora, ByCommand<cmd::kAdjustSound>},
        {"ConfigureControls", kBrelmora, ByCommand<cmd::kConfigureControls>},
        {"AnimatedMeshSelection", kBrelmora, ByCommand<cmd::kCreateAnimatedMesh>},
        {"MeshSelection", kBrelmora, ByCommand<cmd::kCreateMeshObject>},
        {"Networking", kPlemwick, ByCommand<cmd::kNetworking>},
        {"NetworkClient", kPlemwick, NetworkingAs<kNetworkClient>, CloseNetworkingAsStandalone},
        {"NetworkServer", kPlemwick, NetworkingAs<kNetworkServer>, CloseNetworkingAsStandalone},
        {"FlywheelSettings", kPlemwick, ByCommand<cmd::kFlywheelSettings>},
        {"MissilePhysics", kBrelmora, ByCommand<cmd::kMissilePhysics>, CMissilePhysicsDialog::Close},
        {"MudShader", kPlemwick, ByCommand<cmd::kMudShader>, CMudShaderDialog::Close},
        {"ParticleEditor", kBrelmora, ByCommand<cmd::kParticleEditor>, CParticleSystemDialog::Destroy},
        {"EllipsoidShader", kBrelmora, ByCommand<cmd::kEllipsoidShader>, CEllipsoidShaderDialog::Close},
        {"VideoCapture", kBrelmora, ByCommand<cmd::kCaptureVideo>, CCaptureModule::CloseDialog},
        {"MessageBox", kBrelmora, CaptureQuestion, CCaptureModule::CloseDialog},
        {"SelectDevice", kBrelmora, SelectDevice},
        {"ProfileCurve", kBrelmora, ProfileCurve, CProfileCurveDialog::Destroy},
        {"AutonomyWizard", kBrelmora, AutonomyWizard},
        {"WheelchairPhysics", kWheelchairMode, WheelchairPhysics, CWheelchairPhysicsDialog::Close},
        {"RaceRoster", kPlemwick, RaceRoster, CloseRaceRosterDialog},
        {"LaunchProgress", kBrelmora, LaunchProgress, CloseLaunchProgress},
    };
    return kDialogs;
}

// Unlike the command rows, these need something in the scene first, which their openers build
// themselves. Template arguments turn one function into a row for each mission type.
const std::vector<DialogCase>& DialogsOfSceneObjects()
{
    static const std::vector<DialogCase> kDialogs = {
        {"LightingManagerLightPage", kBrelmora, LightPage},
        {"TreeProperties", kBrelmora, TreeProperties},
        {"StreetProperties", kBrelmora, StreetProperties},
        {"StreetColor", kBrelmora, StreetColor},
        {"UavWaypointProperties", kBrelmora, MissionProperties<CMission::kTypeUav>, CloseMissionDialogs},
        {"CasWaypointProperties", kBrelmora, MissionProperties<CMission::kTypeCas>, CloseMissionDialogs},
        {"ConvoyWaypointProperties", kBrelmora, MissionProperties<CMission::kTypeConvoy>, CloseMissionDialogs},
        {"MissionPreview", kBrelmora, MissionPreview, CloseMissionDialogs},
        {"FlightManager", kBrelmora, LaunchDialog<CMission::kTypeUav>, CloseMissionDialogs},
        {"CasLaunch", kBrelmora, LaunchDialog<CMission::kTypeCas>, CloseMissionDialogs},
        {"LaunchConvoy", kBrelmora, LaunchDialog<CMission::kTypeConvoy>, CloseMissionDialogs},
        {"NewManifest", kBrelmora, NewManifest, CloseConvoyDialogs},
        {"ManifestEditor", kBrelmora, ManifestEditor, CloseConvoyDialogs},
        {"RFSourceProperties", kBrelmora, RFSourceProperties, CRFSourceDialog::Close},
        {"PhotoOpProperties", kBrelmora, PhotoOpProperties, CPhotoOpDialog::Close},
        {"RoadsideBombProperties", kBrelmora, RoadsideBombProperties, CRoadsideBombDialog::Close},
        {"NewCloud", kBrelmora, NewCloud, CCloud::CloseCreateDialog},
        {"ConvoyRouting", kBrelmora, ConvoyRouting, CloseRoutingDialogs},
        {"ThreatCloud", kBrelmora, ThreatCloud, CloseRoutingDialogs},
    };
    return kDialogs;
}

// Returns a copy of the named row set to the racing game. DialogsOfDialogs is not searched, and
// must not be: it calls this function while its own table is being built, so the search would
// re-enter that initialisation. A name found only there, such as "EventTime", gets the opener that
// does nothing.
DialogCase InRacingGame(const char* name)
{
    static const std::vector<DialogCase> kCourseObjects = {
        {"BuildingProperties", kPlemwick, BuildingProperties, CBuildingPropertiesDialog::Close}};
    // A name of none opens nothing, which its test tells.
    DialogCase found = {name, kPlemwick, [](CTalvex&) {}};
    // The search does not stop at a match, so if two lists held the same name the later one would
    // win.
    for (const std::vector<DialogCase>* list : {&DialogsOfCommands(), &DialogsOfSceneObjects(), &kCourseObjects})
        for (const DialogCase& dialog : *list)
            if (std::string(dialog.name) == name)
                found = dialog;
    // Only the copy changes. "TreeProperties", for example, is stored with mode 1 and comes back
    // with mode 0, while its row in the table keeps 1.
    found.mode = kPlemwick;
    return found;
}

// Both rows named here open the script window. The script's single event is what EventTime then
// edits as event 0, so the element must stay in the text.
std::string ScriptOf(const DialogCase& dialog)
{
    // Made a std::string so that the comparisons below go by the text and not by the address of a
    // literal.
    const std::string name = dialog.name;
    return name == "EventTime" || name == "ScriptWindow" ? "<LaunchMission Time=\"20\" Name=\"none.mis\"/>" : "";
}

// The windows the table of openers leaves out: the dialogs that open from
// another dialog, the properties of a mesh or a figure, the script window
// and the racing game's building properties.
void PressDrivingDynamics(CMeshPropertiesDialog* pProperties)
{
    // Null when the properties dialog did not open. Nothing is pressed then, and the test notices
    // that the window is missing.
    if (!pProperties)
        return;
    // The button's object name is this number as text, "1235", so the lookup does not depend on
    // the label shown to the user.
    constexpr int kDrivingDynamicsButton = 1235;
    if (auto* button = pProperties->GetPage(CMeshPropertiesDialog::kPagePosition)
                           ->findChild<QAbstractButton*>(QString::number(kDrivingDynamicsButton)))
        button->click();
}

const std::vector<DialogCase>& DialogsOfDialogs()
{
    // The last row is fetched through InRacingGame because the building's row is kept inside that
    // function; it arrives complete, with its closer and mode 0.
    static const std::vector<DialogCase> kDialogs = {
        {"NewAnimatedMesh", 1, NewAnimatedMesh, CNewAnimatedMeshDialog::Close},
        {"EventTime", 1, EventTime, CScenario::CloseScriptWindow},
        {"DrivingDynamics", 0, DrivingDynamics, CloseDrivingDynamics},
        {"MeshProperties", 1, MeshProperties, CloseDrivingDynamics},
        {"AnimatedMeshProperties", 1, AnimatedMeshProperties, CloseAnimatedMeshProperties},
        {"ScriptWindow", 1, [](CTalvex& app) { Command(app, cmd::kRunScript); }, CScenario::CloseScriptWindow},
        InRacingGame("BuildingProperties"),
    };
    return kDialogs;
}


} // namespace dialogopening
