// The commands on the scenario's content: objects made at the pivot marker
// and selected, which need the marker and which a view mode rules out, the
// observer's toggle, the new waypoint's place and the display toggles.
#include "TalvexFixture.h"

#include "aircraft/DroneAircraft.h"
#include "aircraft/FlightResult.h"
#include "aircraft/FlightResultsDialog.h"
#include "app/shell/CommandIds.h"
#include "app/services/MessageService.h"
#include "environment/Cloud.h"
#include "environment/CloudDialog.h"
#include "environment/Light.h"
#include "meshgen/Shapes.h"
#include "meshgen/XModel.h"
#include "mission/ComJammingDialog.h"
#include "mission/Mission.h"
#include "mission/RFSource.h"
#include "mission/Waypoint.h"
#include "platform/win/Window.h"
#include "routing/RoadsideBomb.h"
#include "routing/Street.h"
#include "scene/animated/AnimatedMeshFolder.h"
#include "scene/animateddialogs/AnimatedMeshSelectionDialog.h"
#include "scene/markers/Ellipsoid.h"
#include "scene/animated/GenericAnimatedMesh.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/meshdialogs/MeshSelectionDialog.h"
#include "scene/meshes/ModelsFolder.h"
#include "view/Camera.h"
#include "view/Compass.h"
#include "view/HeldMap.h"
#include "view/Romad.h"
#include "view/Warthog.h"
#include "support/WheelchairGameData.h"
#include "wheelchair/Wheelchair.h"

#include <QPushButton>
#include <QWidget>

#include <cmath>
#include <filesystem>

namespace {

// Commands reach the application in two ways: as WM_COMMAND through Command, or as typed keys,
// which go through the accelerators. Their effect is read back from the command's state bits and
// from the static accessors of the object classes. Those objects are reached through statics and
// not through the fixture, so whatever a test leaves behind has to be cleared by its own last
// lines or by TearDown.
class ObjectCommandsTest : public testsupport::TalvexFixture {
protected:
    void TearDown() override
    {
        // Missions and the observer go while the application is still there. The working folder is
        // put back last, after the base has finished but before the fixture is destroyed.
        CMission::DeleteAll(-1);
        CRomad::Destroy();
        TalvexFixture::TearDown();
        if (!m_previousFolder.empty())
            std::filesystem::current_path(m_previousFolder);
    }

    // The test's folder becomes the working folder, with the wheelchair
    // game's models and records in it.
    void UseWheelchairGameData()
    {
        // Kept before the change, for TearDown to return to. Call this before Make, since the
        // application reads the models and records from the working folder.
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
        ASSERT_TRUE(testsupport::LoadWheelchairGameData(m_folder.Path()));
        // The application loads them itself.
        testsupport::UnloadWheelchairGameData();
    }

    // Empty unless UseWheelchairGameData ran, and then TearDown leaves the working folder alone.
    std::filesystem::path m_previousFolder;

    // SendMessage returns after the handler has run, so a test can look at the result on its next
    // line. It skips the accelerators, which Type goes through.
    void Command(int id) { SendMessage(m_app->GetHwnd(), WM_COMMAND, WPARAM(id), 0); }
    // The state is asked for afresh at each call, so it follows a change of selection, view mode
    // or open dialog made just before.
    bool Enabled(int id) { return m_app->GetCommandState(id) & CTalvex::kCommandEnabled; }
    bool Ticked(int id) { return m_app->GetCommandState(id) & CTalvex::kCommandTicked; }

    // The camera's pivot marker at (x, y, z), turned by the heading.
    static CEllipsoid* Pivot(float x, float y, float z, float heading = 0.0f)
    {
        D3DXMATRIX world;
        // This fills the whole matrix, so the position in the fourth row must be written after it,
        // or it would be reset to zero.
        D3DXMatrixRotationZ(&world, heading);
        world._41 = x;
        world._42 = y;
        world._43 = z;
        // The tests ignore the pointer returned: the commands find the marker by themselves.
        return new CEllipsoid(&world, D3DXVECTOR3(0.75f, 0.75f, 0.75f), CEllipsoid::kKindPivot, nullptr);
    }
};

TEST_F(ObjectCommandsTest, withoutAPivotMarkerNothingIsCreatedAndTheCreateCommandsAreGrey)
{
    Make(1);
    for (int id : {cmd::kCreateLight, cmd::kCreateRFSource, cmd::kCreateAppleTree, cmd::kCreateMeshObject,
                   cmd::kCreateAnimatedMesh, cmd::kCreatePlume, cmd::kWheelchair, cmd::kThreat}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Enabled(id));
    }
    // Sent although both commands are grey: the message itself must create nothing, whatever the
    // menu shows.
    Command(cmd::kCreateLight);
    Command(cmd::kWheelchair);
    EXPECT_EQ(nullptr, CLight::GetFirstLight());
    EXPECT_EQ(nullptr, CWheelchair::GetWheelchair());
    EXPECT_EQ(nullptr, CGameObject::GetSelected());
}

TEST_F(ObjectCommandsTest, meshObjectOpensTheMeshSelectionOnTheMainWindowOnce)
{
    Make(1);
    Pivot(30.0f, 40.0f, 5.0f);
    ASSERT_TRUE(Enabled(cmd::kCreateMeshObject));
    Command(cmd::kCreateMeshObject);
    const HWND dialog = GetMeshSelectionDialog();
    ASSERT_NE(nullptr, dialog);
    // The handles are turned into widgets, because ownership is checked as the parent in the
    // widget tree.
    EXPECT_EQ(platform::WidgetFromHandle(m_app->GetHwnd()), platform::WidgetFromHandle(dialog)->parentWidget());
    // A second command while the dialog is open must give the same handle, not another window.
    Command(cmd::kCreateMeshObject);
    EXPECT_EQ(dialog, GetMeshSelectionDialog());
    CloseMeshSelectionDialog();
    // Deferred deletions wait for an event loop, and none runs here. Sending them now lets a
    // dialog that was closed by a deferred delete go before the teardown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ObjectCommandsTest, aLightHangsAboveThePivotPointingDownAndBecomesTheSelection)
{
    Make(1);
    // Icons are switched off first, so that finding them on afterwards proves that the command did
    // it.
    CLight::SetShowLights(false);
    Pivot(30.0f, 40.0f, 5.0f, 0.5f);
    ASSERT_TRUE(Enabled(cmd::kCreateLight));
    Command(cmd::kCreateLight);
    CLight* light = CLight::GetFirstLight();
    ASSERT_NE(nullptr, light);
    EXPECT_EQ(light, CGameObject::GetSelected());
    EXPECT_TRUE(CLight::GetShowLights()) << "the new light's icon shows";
    const D3DXMATRIX& m = *light->GetWorldMatrix();
    EXPECT_FLOAT_EQ(30.0f, m._41);
    EXPECT_FLOAT_EQ(40.0f, m._42);
    // The pivot stands at a height of 5 and the light hangs 10 above it, hence 15; x and y are the
    // pivot's own.
    EXPECT_FLOAT_EQ(15.0f, m._43);
    // Turned over about its own x axis: the heading stays, the third axis
    // points down.
    EXPECT_NEAR(std::cos(0.5f), m._11, 1e-5f);
    // A turn by 0.5 about z gives the first row (0.878, 0.479, 0). Turning over about that same
    // axis leaves the row as it is and takes the third one from (0, 0, 1) to (0, 0, -1).
    EXPECT_NEAR(std::sin(0.5f), m._12, 1e-5f);
    EXPECT_NEAR(-1.0f, m._33, 1e-5f);
}

TEST_F(ObjectCommandsTest, anRFSourceStandsAtThePivotAsTheSelectedComJammerAndComJammingOpensItsDialog)
{
    Make(1);
    Pivot(30.0f, 40.0f, 5.0f);
    ASSERT_TRUE(Enabled(cmd::kCreateRFSource));
    Command(cmd::kCreateRFSource);
    CRFSource* source = CRFSource::GetFirst();
    ASSERT_NE(nullptr, source);
    EXPECT_EQ(source, CGameObject::GetSelected());
    EXPECT_FLOAT_EQ(30.0f, source->GetWorldMatrix()->_41);
    EXPECT_FLOAT_EQ(40.0f, source->GetWorldMatrix()->_42);
    EXPECT_EQ(CRFSource::kDefaultRadius, source->GetRadius());
    EXPECT_EQ(CRFSource::kComJammer, source->GetModeFlags());
    // The source is still selected from its creation, and that is the state in which this command
    // is tried.
    Command(cmd::kComJamming);
    EXPECT_TRUE(CComJammingDialog::IsOpen());
    CComJammingDialog::Close();
}

TEST_F(ObjectCommandsTest, theViewModeDecidesBetweenThreatAndWheelchairOrPlume)
{
    // Comes before Make, so that the application finds the wheelchair's data when it starts.
    UseWheelchairGameData();
    Make(4);
    Pivot(20.0f, 20.0f, 0.0f);
    // Mode 1 swaps the offer: it alone allows the threat, and it rules out the wheelchair and the
    // plume. The pivot stands throughout, so the view mode is all that differs between the rows.
    struct Case {
        int viewMode;
        bool threat, wheelchair, plume;
    } cases[] = {{0, false, true, true}, {1, true, false, false}, {2, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewMode);
        CCamera::GetMainCamera()->SetViewMode(c.viewMode);
        EXPECT_EQ(c.threat, Enabled(cmd::kThreat));
        EXPECT_EQ(c.wheelchair, Enabled(cmd::kWheelchair));
        EXPECT_EQ(c.plume, Enabled(cmd::kCreatePlume));
    }
    // The loop ends in mode 2; the wheelchair is made in mode 0, which also offers it.
    CCamera::GetMainCamera()->SetViewMode(0);
    Command(cmd::kWheelchair);
    ASSERT_NE(nullptr, CWheelchair::GetWheelchair());
    EXPECT_EQ(CWheelchair::GetWheelchair(), CGameObject::GetSelected());

    // In the low-resolution view a threat goes where the pivot is.
    CCamera::GetMainCamera()->SetViewMode(1);
    // The wheelchair is the selection at this point, so the threat must take the selection over as
    // well as stand at the pivot's (20, 20).
    Command(cmd::kThreat);
    ASSERT_EQ(1, CRoadsideBomb::GetBombCount());
    CRoadsideBomb* bomb = CRoadsideBomb::GetFirst();
    EXPECT_EQ(bomb, CGameObject::GetSelected());
    D3DXVECTOR3 at;
    bomb->GetPosition(&at);
    EXPECT_FLOAT_EQ(20.0f, at.x);
    EXPECT_FLOAT_EQ(20.0f, at.y);
}

TEST_F(ObjectCommandsTest, ctrlRTogglesTheObserverAndOnlyItOffersTheNodLight)
{
    Make(1);
    // Without an observer both its light and its map are grey; the map is offered as soon as the
    // observer exists, the light is not.
    EXPECT_FALSE(Enabled(cmd::kNodLight));
    EXPECT_FALSE(Enabled(cmd::kGrgMap));
    // Typed and not sent as a message, so the accelerator is tested along with the command.
    Type(Qt::Key_R, Qt::ControlModifier);
    CRomad* romad = CRomad::GetRomad();
    ASSERT_NE(nullptr, romad);
    EXPECT_TRUE(Ticked(cmd::kToggleRomad));
    EXPECT_TRUE(Enabled(cmd::kGrgMap));
    EXPECT_FALSE(Enabled(cmd::kShowHud)) << "no cockpit overlay beside the observer";
    // Its pose is the camera's with the rows cycled: forward becomes x.
    const D3DXMATRIX& camera = *CCamera::GetMainCamera()->GetWorldMatrix();
    // The camera's third row, its forward axis, becomes the observer's first, and the camera's
    // first row becomes the observer's second. Comparing the same rows of both would fail.
    EXPECT_NEAR(camera._31, romad->GetWorldMatrix()->_11, 1e-6f);
    EXPECT_NEAR(camera._11, romad->GetWorldMatrix()->_21, 1e-6f);

    // The nod light needs night vision.
    EXPECT_FALSE(Enabled(cmd::kNodLight));
    // The observer is already there, so the view mode is the one condition still lacking for Alt+L
    // to work.
    CCamera::GetMainCamera()->SetViewMode(CCamera::kViewModeNightVision);
    Type(Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(romad->IsNodIndicatorOn());
    EXPECT_TRUE(Ticked(cmd::kNodLight));

    // The same key takes the observer away again.
    Type(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(nullptr, CRomad::GetRomad());
}

TEST_F(ObjectCommandsTest, theObserverHoldsOneBoardAtATimeAndTheSameCommandPutsItDown)
{
    Make(3);
    // The three boards' meshes and records.
    scenetest::ModelsFolder models;
    // Each board needs a mesh file and a record of the same name. One thin box, 0.6 by 0.8 by
    // 0.01, serves for all three, as the test tells them apart by file name.
    for (const char* file : {"phone.x", "grgMap.x", "NineLine.x"}) {
        meshgen::XFrame frame = meshgen::XFrame::At("Sheet", {0, 0, 0});
        frame.meshes.push_back(meshgen::GreyBox("SheetMesh", {-0.3f, -0.4f, 0}, {0.3f, 0.4f, 0.01f}));
        models.Write(file, meshgen::WriteXText({frame}));
        new CMeshProperties(file);
    }
    Type(Qt::Key_R, Qt::ControlModifier);
    ASSERT_NE(nullptr, CRomad::GetRomad());
    // The steps run in order, each from what the one before left in hand. Ctrl+G after Ctrl+H
    // swaps the phone for the map without an empty hand between; the second Alt+N finds its own
    // board held and puts it down; the last two steps take the map up from an empty hand and drop
    // it.
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* held; // null: nothing held
    } steps[] = {
        {Qt::Key_H, Qt::ControlModifier, "phone.x"},
        {Qt::Key_G, Qt::ControlModifier, "grgMap.x"},
        {Qt::Key_N, Qt::AltModifier, "NineLine.x"},
        {Qt::Key_N, Qt::AltModifier, nullptr},
        {Qt::Key_G, Qt::ControlModifier, "grgMap.x"},
        {Qt::Key_G, Qt::ControlModifier, nullptr},
    };
    for (const Step& step : steps) {
        Type(step.key, step.modifiers);
        CHeldMap* held = CHeldMap::GetHeldMap();
        if (!step.held) {
            EXPECT_EQ(nullptr, held);
            continue;
        }
        ASSERT_NE(nullptr, held) << step.held;
        EXPECT_STREQ(step.held, held->GetMeshFile());
        // The kind of the board held picks the one command that may be ticked; a kind other than
        // map or nine-line counts as the handset.
        const int ticked = held->GetKind() == CHeldMap::kKindMap        ? cmd::kGrgMap
                           : held->GetKind() == CHeldMap::kKindNineLine ? cmd::kNineLine
                                                                        : cmd::kHandset;
        // All three are checked, so a tick left behind by the board held before is caught too.
        for (int id : {cmd::kGrgMap, cmd::kNineLine, cmd::kHandset})
            EXPECT_EQ(id == ticked, Ticked(id)) << step.held << " " << id;
    }
    // The held board goes before the mesh records are deleted.
    CHeldMap::Destroy();
    CMeshProperties::DeleteAll();
}

// Here the panel comes first and shuts the observer out. The opposite order, the observer greying
// the panel, is checked in the test of Ctrl+R.
TEST_F(ObjectCommandsTest, theObserverAndTheCockpitPanelExcludeEachOther)
{
    Make(3);
    Type(Qt::Key_W, Qt::ControlModifier);
    ASSERT_NE(nullptr, CWarthog::GetWarthog());
    EXPECT_TRUE(Ticked(cmd::kShowHud));
    EXPECT_FALSE(Enabled(cmd::kToggleRomad));
    // The key is pressed although the command is grey, to show that the accelerator obeys the
    // command's state and not just the menu.
    Type(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(nullptr, CRomad::GetRomad()) << "a disabled accelerator";
    Type(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(nullptr, CWarthog::GetWarthog());
    EXPECT_TRUE(Enabled(cmd::kToggleRomad));
}

TEST_F(ObjectCommandsTest, f1PlacesTheNewWaypointSixUnitsAlongItsReference)
{
    Make(1);
    // Never deleted here: DeleteAll in TearDown clears the missions.
    auto* mission = new CMission();
    EXPECT_FALSE(Enabled(cmd::kWaypoint)) << "a mission without waypoints";
    auto* first = new CWaypoint(10.0f, 20.0f, mission);
    auto* last = new CWaypoint(10.0f, 60.0f, mission);
    first->MoveTo(10.0f, 20.0f);
    last->MoveTo(10.0f, 60.0f);
    ASSERT_TRUE(Enabled(cmd::kWaypoint));

    // Both rows share one mission. The first has already added a waypoint when the second runs,
    // yet the second still expects last as its reference, so a waypoint made from a selected one
    // must not become the mission's last.
    struct Case {
        const char* name;
        CGameObject* selected;
        CWaypoint* reference;
    } cases[] = {
        {"the selected waypoint", first, first},
        {"another object selected: the last waypoint", CCamera::GetMainCamera(), last},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGameObject::SetSelected(c.selected);
        // The reference looks up y, whatever the route made of it.
        D3DXMATRIX* r = c.reference->GetWorldMatrix();
        // A quarter turn: the first row becomes (0, 1), so going forward means going up y.
        r->_11 = 0.0f, r->_12 = 1.0f, r->_21 = -1.0f, r->_22 = 0.0f;
        // Six units along that first row change y alone: a reference at (10, 20) gives (10, 26).
        // Both are read before the key is pressed, so a later move of the reference cannot shift
        // what is expected.
        const float x = r->_41, y = r->_42 + 6.0f;
        const int count = mission->GetWaypointCount();
        Type(Qt::Key_F1);
        ASSERT_EQ(count + 1, mission->GetWaypointCount());
        CGameObject* made = CGameObject::GetSelected();
        ASSERT_NE(nullptr, made);
        // The type is asserted first, as the static_cast below relies on it.
        ASSERT_EQ(OBJTYPE_WAYPOINT, made->GetType());
        const D3DXVECTOR2 at = static_cast<CWaypoint*>(made)->GetCoordinates();
        EXPECT_NEAR(x, at.x, 1e-4f);
        EXPECT_NEAR(y, at.y, 1e-4f);
        // It takes the reference's orientation.
        EXPECT_FLOAT_EQ(1.0f, made->GetWorldMatrix()->_12);
        EXPECT_TRUE(mission->IsModified());
    }
}

TEST_F(ObjectCommandsTest, vPreviewsTheCurrentMissionAndThePreviewGreysFlightsAndAnalysis)
{
    Make(1);
    EXPECT_FALSE(Enabled(cmd::kPreviewMission)) << "no mission";
    auto* mission = new CMission();
    // A mission with a single waypoint has no stretch to fly, and the preview stays grey until a
    // second is there.
    new CWaypoint(10.0f, 20.0f, mission);
    EXPECT_FALSE(Enabled(cmd::kPreviewMission)) << "one waypoint";
    new CWaypoint(10.0f, 60.0f, mission);
    // The route is rebuilt from both waypoints before the preview is asked for.
    mission->RebuildSpline();
    ASSERT_TRUE(Enabled(cmd::kPreviewMission));
    EXPECT_TRUE(Enabled(cmd::kFlightManager));
    EXPECT_TRUE(Enabled(cmd::kAnalyzeMission));

    // One command opens and closes the preview. The tick follows it, and the flight manager and
    // the analysis are grey as long as it is open.
    Command(cmd::kPreviewMission);
    EXPECT_TRUE(CMission::IsPreviewOpen());
    EXPECT_TRUE(Ticked(cmd::kPreviewMission));
    EXPECT_FALSE(Enabled(cmd::kFlightManager));
    EXPECT_FALSE(Enabled(cmd::kAnalyzeMission));
    Command(cmd::kPreviewMission);
    EXPECT_FALSE(CMission::IsPreviewOpen());
    EXPECT_FALSE(Ticked(cmd::kPreviewMission));

    // The preview has just been closed and the mission still has its two waypoints, so the open
    // dialog is what greys the command.
    mission->GetFirstWaypoint()->ShowPropertiesDialog(m_app->GetHwnd());
    EXPECT_FALSE(Enabled(cmd::kPreviewMission)) << "while the mission properties are open";
    CWaypoint::ClosePropertiesDialog();
}

TEST_F(ObjectCommandsTest, eachDisplayToggleFlipsItsFlagAndTicksWhileItIsSet)
{
    Make(2);
    // Each of these must be enabled in this one setting, or the loop stops at the first that is
    // not.
    const int toggles[] = {cmd::kShowCompass,     cmd::kShowWireframe,   cmd::kShowShadows,
                           cmd::kShowMapOverlay,  cmd::kShowLights,      cmd::kShowPivot,
                           cmd::kShowLocalPath,   cmd::kShowIdealPoints, cmd::kShowActualSize,
                           cmd::kShowAircraftEllipsoids, cmd::kShowLeaderEllipsoids, cmd::kTurbulence,
                           cmd::kGpsJamming,      cmd::kShowWaypoints,   cmd::kShowSceneSchema};
    // The schema shows a scene of at least one street.
    const D3DXVECTOR2 west(0, 50), east(200, 50);
    new CStreet(&west, &east, 6);
    for (int id : toggles) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(Enabled(id));
        // The starting state is read, not assumed, so a flag may be on or off by default.
        const bool before = Ticked(id);
        Command(id);
        EXPECT_NE(before, Ticked(id));
        // The second command also puts the flag back, so one toggle does not colour the checks of
        // the next.
        Command(id);
        EXPECT_EQ(before, Ticked(id));
    }
    // Aircraft items are for the aircraft modes only.
    TearDown();
    // The fixture is taken down and set up by hand to get a fresh application within one test; the
    // framework's own TearDown then ends this second one.
    SetUp();
    Make(0);
    for (int id : {cmd::kShowLocalPath, cmd::kTurbulence, cmd::kGpsJamming, cmd::kComJamming})
        EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(ObjectCommandsTest, viewFlightResultsTogglesTheDialogOnceAResultExists)
{
    Make(1);
    EXPECT_FALSE(Enabled(cmd::kFlightResults));
    // One result is enough for the command to be offered, and adding it does not open the dialog.
    CFlightResult::Add(0, 100, 0, 1.5f);
    EXPECT_TRUE(Enabled(cmd::kFlightResults));
    EXPECT_FALSE(Ticked(cmd::kFlightResults));
    Command(cmd::kFlightResults);
    EXPECT_TRUE(CFlightResultsDialog::IsOpen());
    EXPECT_TRUE(Ticked(cmd::kFlightResults));
    // Open, it stays offered even once its results are gone.
    CFlightResult::DeleteAll();
    // Two things keep the command enabled, a result or the open dialog. With the results deleted
    // the dialog alone holds it, so that the user can still close it by the same command.
    EXPECT_TRUE(Enabled(cmd::kFlightResults));
    Command(cmd::kFlightResults);
    EXPECT_FALSE(CFlightResultsDialog::IsOpen());
    // Neither reason is left once the dialog has closed.
    EXPECT_FALSE(Enabled(cmd::kFlightResults));
    CFlightResultsDialog::Shutdown();
}

TEST_F(ObjectCommandsTest, secondaryMissionNeedsAnAircraftShownInItsDialog)
{
    Make(1);
    EXPECT_FALSE(Enabled(cmd::kSecondaryMission));
    auto* aircraft = new CDroneAircraft(3);
    // The aircraft exists from the line above until the end, so it is its dialog, opened and
    // closed, that the command follows.
    CDroneAircraft::OpenAircraftDialog(aircraft);
    EXPECT_TRUE(Enabled(cmd::kSecondaryMission));
    CDroneAircraft::CloseAircraftDialog();
    EXPECT_FALSE(Enabled(cmd::kSecondaryMission));
    // Deleted by the test that made it, and after its dialog has closed, so the dialog does not
    // show an aircraft that is gone.
    delete aircraft;
}

} // namespace

namespace {

TEST_F(ObjectCommandsTest, plumeOpensTheCloudDialogForThePivotsPlace)
{
    Make(1);
    Pivot(20, 30, 5);
    // This command just opens the dialog; the plume itself is made by the dialog's own command of
    // the same name, called directly below.
    Command(cmd::kCreatePlume);
    ASSERT_TRUE(CCloud::IsCreateDialogOpen());
    CCloudDialog::OnCommand(CCloudDialog::kCreatePlume);
    CCloud* plume = CCloud::GetFirst();
    ASSERT_NE(nullptr, plume);
    D3DXVECTOR3 at;
    plume->GetCoords(&at);
    EXPECT_FLOAT_EQ(20.0f, at.x);
    EXPECT_FLOAT_EQ(30.0f, at.y);
    EXPECT_EQ(plume, CGameObject::GetSelected());
    // Creating the plume also closes the dialog, with no separate call.
    EXPECT_FALSE(CCloud::IsCreateDialogOpen());
}

TEST_F(ObjectCommandsTest, animatedMeshOpensTheSelectionAndTheChosenFigureStandsAtThePivotSelected)
{
    scenetest::AnimatedMeshFolder folder;
    // Written before Make, so the record is there when the application starts.
    folder.WriteBarRecord("Bar");
    Make(1);
    Pivot(20, 30, 5);
    ASSERT_TRUE(Enabled(cmd::kCreateAnimatedMesh));
    Command(cmd::kCreateAnimatedMesh);
    QWidget* selection = CAnimatedMeshSelectionDialog::GetWidget();
    ASSERT_NE(nullptr, selection);
    // The main window is the one the dialog reports to, which is how the choice made there gets
    // back to the application.
    EXPECT_EQ(m_app->GetHwnd(), CAnimatedMeshSelectionDialog::GetNotifyWindow());
    // The button is found by its object name, which is the command number as text. Nothing is
    // picked from the list first, so the figure created is the one already chosen, Bar.
    selection->findChild<QPushButton*>(QString::number(CAnimatedMeshSelectionDialog::kCreate))->click();

    // The cast gives null for a figure of another class as well as for none, and the assertion
    // below catches both.
    auto* figure = dynamic_cast<CGenericAnimatedMesh*>(CAnimatedMeshObject::GetFirst());
    ASSERT_NE(nullptr, figure);
    EXPECT_STREQ("Bar", figure->GetProperties()->GetName());
    EXPECT_FLOAT_EQ(20.0f, figure->GetWorldMatrix()->_41);
    EXPECT_FLOAT_EQ(30.0f, figure->GetWorldMatrix()->_42);
    EXPECT_EQ(figure, CGameObject::GetSelected());
    // The dialog is gone after the choice, unlike a tool window that stays open for more.
    EXPECT_EQ(nullptr, CAnimatedMeshSelectionDialog::GetWidget());
    // The figures go before their records.
    CAnimatedMeshObject::DeleteAll();
}

} // namespace
