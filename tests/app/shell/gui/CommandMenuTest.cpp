// The command menu and the accelerators of the running application: the
// run-only station, ignored accelerators of disabled commands, the menu at
// a right click with its greyed and ticked items, and the commands that
// must work from a key.
#include "TalvexFixture.h"
#include "app/shell/gui/BoxVehicle.h"

#include "aircraft/AircraftPage.h"
#include "aircraft/AnalyzeMissionDialog.h"
#include "aircraft/DroneAircraft.h"
#include "aircraft/Flight.h"
#include "app/archive/MessageArchive.h"
#include "app/archive/PlayControls.h"
#include "app/input/ControlsDialog.h"
#include "app/services/MessageService.h"
#include "app/shell/CommandIds.h"
#include "editors/MissionPlanner.h"
#include "editors/PlannerWindow.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "routing/Street.h"
#include "scene/markers/Ellipsoid.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/meshes/ModelsFolder.h"
#include "scene/text/Text.h"
#include "support/OnScreen.h"
#include "vehicles/NetworkRole.h"
#include "vehicles/NetworkingDialog.h"
#include "vehicles/PlayerVehicle.h"
#include "vehicles/RaceRoster.h"
#include "vehicles/RaceRosterDialog.h"
#include "vehicles/Vehicle.h"
#include "view/Camera.h"
#include "view/Romad.h"
#include "view/Warthog.h"

#include <QAbstractButton>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <vector>

namespace {

using platform::MessageBoxService;

// The view buttons of the aircraft information's page.
constexpr int kFixedChaseButton = 1046;
constexpr int kPilotButton = 1048;

// Every command of the menu, at any depth.
void CollectCommands(HMENU hMenu, std::set<int>* pCommands)
{
    for (int i = 0; i < GetMenuItemCount(hMenu); ++i) {
        if (HMENU sub = GetSubMenu(hMenu, i))
            CollectCommands(sub, pCommands);
        else if (UINT id = GetMenuItemID(hMenu, i))
            pCommands->insert(int(id));
    }
}

std::set<int> AllCommands()
{
    std::set<int> commands;
    HMENU menu = LoadMenu(nullptr, cmd::kMenuResource);
    CollectCommands(menu, &commands);
    DestroyMenu(menu);
    // The accelerator-only ones.
    for (int id : {cmd::kFirstPhoto, cmd::kReloadSpeech, cmd::kBitmapSnapshot, cmd::kLogChaseOffset,
                   cmd::kTestMissile, cmd::kStepViewMode, cmd::kPageUp, cmd::kMissilePhysics, cmd::kMudShader,
                   cmd::kParticleEditor, cmd::kEllipsoidShader, cmd::kUnused})
        commands.insert(id);
    return commands;
}

bool HasLabel(const std::string& text)
{
    for (CText* label = CText::GetFirstLabel(); label; label = label->GetNextLabel())
        if (text == label->GetText())
            return true;
    return false;
}

class CommandMenuTest : public testsupport::TalvexFixture {
protected:
    void TearDown() override
    {
        CFlight::DeleteAll();
        CMission::DeleteAll(-1);
        CMeshProperties::DeleteAll();
        TalvexFixture::TearDown();
    }

    POINT RightClick(int x, int y, WPARAM keys = MK_RBUTTON)
    {
        SendMessage(m_app->GetHwnd(), WM_RBUTTONDOWN, keys, MAKELPARAM(x, y));
        DispatchPosted();
        POINT screen{x, y};
        ClientToScreen(m_app->GetHwnd(), &screen);
        return screen;
    }

    // The table of command states: what it starts from is a scenario with a
    // script and an editable scene, a three-waypoint mission of one
    // aircraft as the current mission, the pivot marker on a crossing and the
    // aircraft's record (in a models folder of the test).
    CTalvex& StartTable()
    {
        CTalvex& app = Make(1, true, "<LaunchMission Time=\"9999\" Name=\"none.mis\"/>");
        new CMeshProperties("DroneAircraft.x");
        const std::string path = m_folder.File("route.mis");
        std::ofstream(path) << "<Mission Type=\"0\" Aircraft=\"1\"><Waypoint Xcoord=\"100\" Ycoord=\"100\"/>"
                               "<Waypoint Xcoord=\"300\" Ycoord=\"100\"/><Waypoint Xcoord=\"300\" Ycoord=\"300\"/>"
                               "</Mission>";
        CMission::MakeCurrent(new CMission(path.c_str()));
        D3DXMATRIX pivot;
        D3DXMatrixTranslation(&pivot, 200, 200, 10);
        new CEllipsoid(&pivot, D3DXVECTOR3(0.75f, 0.75f, 0.75f), CEllipsoid::kKindPivot, nullptr);
        const D3DXVECTOR2 west(150, 200), east(250, 200), south(200, 150), north(200, 250);
        new CStreet(&west, &east, 6);
        new CStreet(&south, &north, 6);
        CStreet::RebuildAll();
        return app;
    }

    std::set<int> EnabledCommands()
    {
        std::set<int> enabled;
        for (int id : AllCommands())
            if (m_app->GetCommandState(id) & CTalvex::kCommandEnabled)
                enabled.insert(id);
        return enabled;
    }

    void Command(int id) { SendMessage(m_app->GetHwnd(), WM_COMMAND, WPARAM(id), 0); }

    // Back to where the rows start: whatever a row opened or switched on
    // goes again.
    void LeaveRow()
    {
        CFlight::CloseFlightManager();
        CAnalyzeMissionDialog::Cancel();
        CCaptureModule::CloseDialog();
        CCaptureModule::SetState(CCaptureModule::kIdle);
        CScenario::CloseScriptWindow();
        CDroneAircraft::CloseAircraftDialog();
        CWaypoint::ClosePropertiesDialog();
        CPlayControls::Close();
        if (QWidget* networking = GetNetworkingDialog())
            networking->close();
        if (CMission::IsPreviewOpen())
            CMission::TogglePreview();
        CFlight::DeleteAll();
        CRomad::Destroy();
        CWarthog::Destroy();
        SetNetworkRole(kNetworkStandalone);
        if (m_app->IsFullScreen())
            m_app->ToggleFullScreenWindow();
        CCamera::GetMainCamera()->SetViewMode(0);
        CCamera::GetMainCamera()->SetMode(m_nCameraMode, nullptr);
        QApplication::processEvents();
    }

    // Aircraft information on the one aircraft of a new flight. The
    // aircraft need their record, its file in the caller's models folder.
    CAircraftPage* OpenAircraftPageOfAFlight()
    {
        new CMeshProperties("DroneAircraft.x");
        const std::string path = m_folder.File("route.mis");
        std::ofstream(path) << "<Mission Type=\"0\" Aircraft=\"1\"><Waypoint Xcoord=\"100\" Ycoord=\"100\"/>"
                               "<Waypoint Xcoord=\"400\" Ycoord=\"100\"/></Mission>";
        new CFlight(new CMission(path.c_str()));
        if (!CFlight::AnyFlights())
            return nullptr;
        CDroneAircraft::OpenAircraftDialog(CDroneAircraft::GetFirst());
        return static_cast<CAircraftPage*>(CDroneAircraft::GetAircraftPage());
    }

    int m_nCameraMode = 0;
};

TEST_F(CommandMenuTest, aScenarioWithoutEditingEnablesExactlyTheEightRunOnlyCommands)
{
    CTalvex& app = Make(1, false);
    const std::set<int> runOnly = {cmd::kNumericKeypad,     cmd::kJoystick,    cmd::kAdjustSound,
                                   cmd::kShowFrameRate,     cmd::kConfigureControls, cmd::kShowConsole,
                                   cmd::kFullScreen,        cmd::kExit};
    std::set<int> enabled;
    for (int id : AllCommands()) {
        const int state = app.GetCommandState(id);
        EXPECT_EQ(0, state & CTalvex::kCommandTicked) << id;
        if (state & CTalvex::kCommandEnabled)
            enabled.insert(id);
    }
    EXPECT_EQ(runOnly, enabled);
}

TEST_F(CommandMenuTest, anAcceleratorOfADisabledCommandDoesNothingWhileAnEnabledOneRuns)
{
    CTalvex& app = Make(1, false);
    Type(Qt::Key_F5);
    Type(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(MessageBoxService::History().empty()) << "no capture question";
    EXPECT_TRUE(platform::FileDialogService::History().empty()) << "no open dialog";
    // The same command from the menu is not an accelerator and runs.
    SendMessage(app.GetHwnd(), WM_COMMAND, cmd::kCaptureVideo, 0);
    EXPECT_EQ(1u, MessageBoxService::History().size());

    Type(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(1, CGameObject::GetDebugDisplay()) << "Show frame rate stays enabled";
}

TEST_F(CommandMenuTest, ctrlFShowsTheFrameRateTextAndTicksItsItem)
{
    // An application that ran a minute before this one, in the same process,
    // on a clock that starts afresh for each.
    Make(1);
    for (int i = 0; i < 60; ++i)
        Frame(1.0);
    TearDown();
    SetUp();
    CTalvex& app = Make(1);
    Type(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(app.GetCommandState(cmd::kShowFrameRate) & CTalvex::kCommandTicked);
    // The text is rebuilt once a second.
    for (int i = 0; i < 25; ++i)
        Frame();
    const std::string stats = app.GetFrameStats();
    ASSERT_NE(std::string::npos, stats.find(" fps")) << stats;
    Frame();
    EXPECT_TRUE(HasLabel(app.GetFrameStats()));

    Type(Qt::Key_F, Qt::ControlModifier);
    Frame();
    Frame();
    EXPECT_FALSE(HasLabel(app.GetFrameStats()));
}

TEST_F(CommandMenuTest, f6FitsTheWindowToFourByThreeAndAltEnterTogglesFullScreen)
{
    CTalvex& app = Make(1);
    HWND hWnd = app.GetHwnd();
    SetWindowPos(hWnd, HWND_TOP, 0, 0, 1000, 600, SWP_NOMOVE | SWP_NOZORDER);
    QApplication::processEvents();
    // A window manager takes each size asked of a shown window a moment
    // later; the fit reads the size the window has.
    testsupport::WaitUntilOnScreen(platform::WidgetFromHandle(hWnd));
    Type(Qt::Key_F6);
    QApplication::processEvents();
    testsupport::WaitUntilOnScreen(platform::WidgetFromHandle(hWnd));
    RECT client{};
    GetClientRect(hWnd, &client);
    EXPECT_EQ(799, client.right);
    EXPECT_EQ(600, client.bottom);

    Type(Qt::Key_Return, Qt::AltModifier);
    EXPECT_TRUE(app.IsFullScreen());
    EXPECT_TRUE(app.GetCommandState(cmd::kFullScreen) & CTalvex::kCommandTicked);
    EXPECT_FALSE(app.GetCommandState(cmd::kSnapAspect) & CTalvex::kCommandEnabled);
    Type(Qt::Key_Return, Qt::AltModifier);
    EXPECT_FALSE(app.IsFullScreen());
    // Enter alone is no command.
    Type(Qt::Key_Return);
    EXPECT_FALSE(app.IsFullScreen());
}

TEST_F(CommandMenuTest, nSwitchesLowResolutionOnlyInGameModeTwo)
{
    struct Case {
        int mode;
        int startView;
        std::vector<int> views; // after each N
    } cases[] = {
        {2, 0, {1, 0}},
        {2, CCamera::kViewModeInfrared, {CCamera::kViewModeNightVision, CCamera::kViewModeNightVision}},
        {1, 0, {0, 0}},
        {0, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Make(c.mode);
        CCamera* camera = CCamera::GetMainCamera();
        camera->SetViewMode(c.startView);
        for (int expected : c.views) {
            Type(Qt::Key_N);
            EXPECT_EQ(expected, camera->GetViewMode());
        }
        TearDown();
        SetUp();
    }
}

TEST_F(CommandMenuTest, cameraModeKeysFollowTheirTargetRules)
{
    CTalvex& app = Make(1);
    CCamera* camera = CCamera::GetMainCamera();
    // Nothing to chase: Alt+2 leaves the camera as it was.
    camera->SetMode(cmd::kFlywheel, nullptr);
    Type(Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(cmd::kFlywheel, camera->GetMode());
    EXPECT_EQ(0, app.GetLastCameraCommand());

    // With a flight, Alt+3 is free look from inside the aircraft, which
    // ticks no camera item.
    scenetest::ModelsFolder models;
    CAircraftPage* page = OpenAircraftPageOfAFlight();
    ASSERT_NE(nullptr, page);
    Type(Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(0, camera->GetMode());
    EXPECT_EQ(0, app.GetLastCameraCommand());
    for (int id : {cmd::kChaseAnimated, cmd::kChaseFixed, cmd::kDriverFirstPerson, cmd::kDriverThirdPerson,
                   cmd::kFlywheel})
        EXPECT_FALSE(app.GetCommandState(id) & CTalvex::kCommandTicked) << id;

    // Now there is a target to chase.
    Type(Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(cmd::kChaseFixed, camera->GetMode());
    EXPECT_EQ(cmd::kChaseFixed, app.GetLastCameraCommand());
    EXPECT_TRUE(app.GetCommandState(cmd::kChaseFixed) & CTalvex::kCommandTicked);
    EXPECT_TRUE(page->GetButton(kFixedChaseButton)->isChecked());
    CDroneAircraft::CloseAircraftDialog();
    CFlight::DeleteAll();
    CMission::DeleteAll(-1);
    CMeshProperties::DeleteAll();
}

TEST_F(CommandMenuTest, eachCameraModeKeyTicksItsViewInAircraftInformation)
{
    Make(1);
    scenetest::ModelsFolder models;
    CAircraftPage* page = OpenAircraftPageOfAFlight();
    ASSERT_NE(nullptr, page);
    constexpr int kAreaButton = 1001, kAnimatedChaseButton = 1160, kBellyButton = 1047;
    // Belly View has no key: ticked before each key, it shows which keys
    // leave the tick where it was.
    const struct {
        const char* key;
        Qt::Key qtKey;
        Qt::KeyboardModifiers modifiers;
        int ticked;
    } cases[] = {
        {"Alt+1", Qt::Key_1, Qt::AltModifier, kAnimatedChaseButton},
        {"Alt+2", Qt::Key_2, Qt::AltModifier, kFixedChaseButton},
        // Free look from the pilot's seat, as its item says.
        {"Alt+3", Qt::Key_3, Qt::AltModifier, kPilotButton},
        // The driver's third-person eye is none of the five views.
        {"Alt+4", Qt::Key_4, Qt::AltModifier, kBellyButton},
        // Detached, the camera is the flywheel camera without a target.
        {"Space", Qt::Key_Space, Qt::NoModifier, kAreaButton},
        {"Alt+5", Qt::Key_5, Qt::AltModifier, kAreaButton},
    };
    for (const auto& c : cases) {
        page->CheckViewButton(kBellyButton);
        Type(c.qtKey, c.modifiers);
        for (int button : {kAreaButton, kAnimatedChaseButton, kFixedChaseButton, kBellyButton, kPilotButton})
            EXPECT_EQ(button == c.ticked, page->GetButton(button)->isChecked()) << c.key << ", button " << button;
    }
    CDroneAircraft::CloseAircraftDialog();
    CFlight::DeleteAll();
    CMission::DeleteAll(-1);
    CMeshProperties::DeleteAll();
}

TEST_F(CommandMenuTest, inGameModeZeroTheCameraModeKeysChaseThePlayersVehicleWhenNothingIsSelected)
{
    Make(0);
    scenetest::ModelsFolder models;
    CVehicle* vehicle = shelltest::BoxVehicle();
    ASSERT_EQ(vehicle, CVehicle::GetPlayerVehicle(true));
    CGameObject::SetSelected(nullptr);
    CCamera* camera = CCamera::GetMainCamera();
    camera->SetMode(cmd::kFlywheel, nullptr);
    Type(Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(cmd::kChaseAnimated, camera->GetMode());
    EXPECT_EQ(vehicle, camera->GetTarget());
    CVehicle::DeleteAll();
    CMeshProperties::DeleteAll();
}

// Three minutes alone show the course off. A race the user then starts
// over the demonstration is theirs: the first key drives it rather than
// ending it. A command counts as the user's presence as a key does, so a
// race with commands given now and then is never taken over.
TEST_F(CommandMenuTest, aRaceStartedOverTheIdleDemonstrationOutlivesTheNextKeyAndCommandsCountAsPresence)
{
    CTalvex& app = Make(0);
    scenetest::ModelsFolder models;
    CMeshProperties* record = shelltest::BoxVehicle()->GetProperties();
    auto* course = new CMission();
    for (const D3DXVECTOR2& p : {D3DXVECTOR2(200, 200), D3DXVECTOR2(400, 200), D3DXVECTOR2(400, 400)})
        new CWaypoint(p.x, p.y, course);
    course->SetFlags(course->GetFlags() | CMission::kFlagLoop);
    course->RebuildSpline();
    CMission::MakeCurrent(course);
    const auto alone = [this](int seconds) {
        for (int t = 0; t < seconds; t += 10)
            Frame(10);
    };

    alone(190);
    ASSERT_TRUE(IsAttractModeRunning());
    SendMessage(app.GetHwnd(), WM_COMMAND, cmd::kRaceMode, 0);
    CRaceRoster roster({record, record, record, record});
    CreateRaceField(&roster);
    ASSERT_EQ(4, CVehicle::GetCount());
    CVehicle* player = CVehicle::GetPlayerVehicle(false);
    // Held long enough for the throttle to count as a change.
    platform::input::SetKeyDown(VK_NUMPAD0 + 8, true);
    for (int i = 0; i < 8; ++i)
        Frame(0.25);
    platform::input::SetKeyDown(VK_NUMPAD0 + 8, false);
    Frame();
    EXPECT_EQ(4, CVehicle::GetCount()) << "the first key ended the race";
    EXPECT_EQ(player, CVehicle::GetPlayerVehicle(false));

    alone(170);
    SendMessage(app.GetHwnd(), WM_COMMAND, cmd::kShowCompass, 0);
    alone(170);
    EXPECT_EQ(4, CVehicle::GetCount()) << "the demonstration took over from a user giving commands";
    alone(20);
    EXPECT_TRUE(IsAttractModeRunning()) << "three minutes without anything";

    CloseRaceRosterDialog();
    CVehicle::DeleteAll();
    CMission::DeleteAll(-1);
    CMeshProperties::DeleteAll();
}

TEST_F(CommandMenuTest, closingLetsTheVehiclesGoAndReleaseTheirCoursesBeforeTheMissionsAreAskedAbout)
{
    CTalvex& app = Make(1);
    scenetest::ModelsFolder models;
    // Asked about first and closed without saving.
    auto* closed = new CMission();
    new CWaypoint(300, 300, closed);
    closed->SetModified(true);
    auto* course = new CMission();
    new CWaypoint(200, 200, course);
    new CWaypoint(400, 200, course);
    course->SetModified(true);
    CVehicle* vehicle = shelltest::BoxVehicle();
    ASSERT_TRUE(vehicle->AssignRaceCourse(course));
    ASSERT_EQ(1, course->GetUserCount());

    // Cancelled at the course's prompt: the vehicle is gone already and the
    // course, still open, is held by nobody. The planner shows what is left:
    // its title names the course, not the mission closed before the prompt
    // was cancelled.
    CMissionPlanner* planner = CMissionPlanner::Get();
    ASSERT_NE(nullptr, planner);
    CMission::MakeCurrent(closed);
    MessageBoxService::QueueAnswer(IDNO);
    MessageBoxService::QueueAnswer(IDCANCEL);
    SendMessage(app.GetHwnd(), WM_CLOSE, 0, 0);
    QApplication::processEvents();
    ASSERT_TRUE(IsWindow(app.GetHwnd()));
    EXPECT_EQ(0, CVehicle::GetCount());
    ASSERT_EQ(course, CMission::GetFirstMission());
    EXPECT_EQ(0, course->GetUserCount());
    EXPECT_EQ(planner->GetTitle(), planner->GetWindow()->windowTitle().toStdString());

    // Past the prompt the course is freed and nothing reaches it afterwards.
    MessageBoxService::QueueAnswer(IDNO);
    SendMessage(app.GetHwnd(), WM_CLOSE, 0, 0);
    QApplication::processEvents();
    EXPECT_FALSE(IsWindow(app.GetHwnd()));
    EXPECT_EQ(nullptr, CMission::GetFirstMission());
    CMeshProperties::DeleteAll();
}

TEST_F(CommandMenuTest, f5WithoutMultisamplingAsksOnceAndNoKeepsTheCaptureIdleAndTheTimerRunning)
{
    Make(1);
    ASSERT_EQ(D3DMULTISAMPLE_NONE, m_app->GetBackBufferDesc()->MultiSampleType);
    MessageBoxService::QueueAnswer(IDNO);
    Type(Qt::Key_F5);
    ASSERT_EQ(1u, MessageBoxService::History().size());
    EXPECT_EQ("D3D anti-aliasing is not turned on.  Continue?", MessageBoxService::History()[0].text);
    EXPECT_EQ("Capture mode", MessageBoxService::History()[0].caption);
    EXPECT_EQ(UINT(MB_ICONQUESTION | MB_YESNO), MessageBoxService::History()[0].type);
    EXPECT_EQ(CCaptureModule::kIdle, CCaptureModule::GetState());
    EXPECT_FALSE(CTimer::GetMasterTimer()->IsStopped());

    // A running capture ends without a question.
    CCaptureModule::SetState(CCaptureModule::kWindowVideo);
    Type(Qt::Key_F5);
    EXPECT_EQ(1u, MessageBoxService::History().size());
    EXPECT_EQ(CCaptureModule::kIdle, CCaptureModule::GetState());
}

TEST_F(CommandMenuTest, exitClosesThroughTheClosePathAndMarksACleanEndOnlyPastThePrompts)
{
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        int answer; // to the scenario's save prompt
        bool closes;
        DWORD completion;
    } cases[] = {
        {"Esc, cancelled", Qt::Key_Escape, Qt::NoModifier, IDCANCEL, false, 0},
        {"Esc, not saved", Qt::Key_Escape, Qt::NoModifier, IDNO, true, 1},
        {"Alt+X", Qt::Key_X, Qt::AltModifier, IDNO, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTalvex& app = Make(1);
        HWND hWnd = app.GetHwnd();
        CScenario::MarkScriptChanged();
        MessageBoxService::QueueAnswer(c.answer);
        Type(c.key, c.modifiers);
        EXPECT_EQ(c.closes, !IsWindow(hWnd));
        EXPECT_EQ(c.completion, ReadRegistryDword("SafeMode", "SuccessfulCompletion", 9));
        TearDown();
        SetUp();
    }
}

TEST_F(CommandMenuTest, aRightClickOpensTheMenuAtTheCursorWithItsItemsGreyedAndTicked)
{
    CTalvex& app = Make(1);
    CGameObject::SetDebugDisplay(1);
    platform::MenuService::QueueChoice(cmd::kShowFrameRate);
    const POINT screen = RightClick(120, 90);
    ASSERT_EQ(1u, platform::MenuService::History().size());
    const auto& record = platform::MenuService::History()[0];
    EXPECT_EQ(screen.x, record.x);
    EXPECT_EQ(screen.y, record.y);
    EXPECT_EQ(UINT(TPM_VERTICAL), record.flags);
    // The pop-up and the way to the item were asked for their state.
    ASSERT_EQ(2u, record.opened.size());
    HMENU animation = record.opened[1];
    EXPECT_EQ(UINT(MF_CHECKED), GetMenuState(animation, cmd::kShowFrameRate, MF_BYCOMMAND));
    EXPECT_EQ(UINT(MF_GRAYED), GetMenuState(animation, cmd::kPauseAircraft, MF_BYCOMMAND)) << "no flights";
    EXPECT_EQ(UINT(MF_ENABLED), GetMenuState(animation, cmd::kSlowFrameRate, MF_BYCOMMAND));
    // The chosen item ran: the frame rate is off again.
    EXPECT_TRUE(record.posted);
    EXPECT_EQ(0, CGameObject::GetDebugDisplay());
    (void)app;

    // Greyed in game mode 1, so choosing it does nothing.
    platform::MenuService::QueueChoice(cmd::kLowResolution);
    RightClick(50, 50);
    EXPECT_FALSE(platform::MenuService::History().back().posted);
}

TEST_F(CommandMenuTest, noMenuOpensWhereTheRightClickBelongsToSomethingElse)
{
    struct Case {
        const char* name;
        bool edit;
        bool fullScreen;
        WPARAM keys;
    } cases[] = {
        {"a run-only station", false, false, MK_RBUTTON},
        {"full screen", true, true, MK_RBUTTON},
        {"middle button held", true, false, MK_RBUTTON | MK_MBUTTON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTalvex& app = Make(1, c.edit);
        if (c.fullScreen)
            app.ToggleFullScreenWindow();
        RightClick(100, 100, c.keys);
        EXPECT_TRUE(platform::MenuService::History().empty());
        TearDown();
        SetUp();
    }
}

TEST_F(CommandMenuTest, configureControlsHoldsThePauseAndTheAcceleratorsUntilItsDialogCloses)
{
    CTalvex& app = Make(1);
    HWND hWnd = app.GetHwnd();
    const int pauses = CAppFramework::GetPauseCount();
    Type(Qt::Key_K, Qt::ControlModifier);
    ASSERT_NE(nullptr, CControlsDialog::GetDialog());
    EXPECT_EQ(pauses + 1, CAppFramework::GetPauseCount());
    EXPECT_FALSE(IsWindowEnabled(hWnd));
    EXPECT_FALSE(app.IsReady());
    // The accelerators are off: a key the dialog does not take is no command.
    MSG msg{hWnd, WM_KEYDOWN, VK_F1 + 5, 0, 0, {}};
    EXPECT_FALSE(app.TranslateAccelerators(&msg));

    CControlsDialog::Close();
    QApplication::processEvents();
    EXPECT_EQ(nullptr, CControlsDialog::GetDialog());
    EXPECT_EQ(pauses, CAppFramework::GetPauseCount());
    EXPECT_TRUE(IsWindowEnabled(hWnd));
    EXPECT_TRUE(app.IsReady());
    EXPECT_TRUE(app.TranslateAccelerators(&msg));
}

TEST_F(CommandMenuTest, eachDialogOrModeGreysExactlyTheCommandsItRulesOut)
{
    scenetest::ModelsFolder models;
    struct Row {
        const char* name;
        int mode;
        std::function<void()> prepare; // before the enabled commands are taken
        std::function<void()> enter;
        std::set<int> greyed;
    };
    const auto nothing = [] {};
    const std::function<void()> fly = [] {
        new CFlight(CMission::GetCurrentMission());
        CDroneAircraft::OpenAircraftDialog(CDroneAircraft::GetFirst());
    };
    const std::set<int> kAircraftModeOnly = {
        cmd::kPreviewMission,  cmd::kFlightManager,    cmd::kAnalyzeMission, cmd::kShowLocalPath,
        cmd::kShowSceneSchema, cmd::kShowIdealPoints,  cmd::kShowActualSize, cmd::kShowAircraftEllipsoids,
        cmd::kShowLeaderEllipsoids, cmd::kTurbulence,  cmd::kGpsJamming,     cmd::kComJamming,
        cmd::kQuadtree};
    const Row rows[] = {
        {"flight manager", 1, nothing, [] { CFlight::OpenFlightManager(nullptr); },
         {cmd::kPreviewMission, cmd::kFlightManager, cmd::kAnalyzeMission, cmd::kCaptureVideo}},
        {"analyze mission", 1, nothing, [] { CFlight::OpenAnalyzeMissionDialog(); },
         {cmd::kPreviewMission, cmd::kFlightManager, cmd::kAnalyzeMission, cmd::kCaptureVideo}},
        {"video capture parameters", 1, nothing,
         [this] { CCaptureModule::ShowDialog(m_app->GetHwnd()); },
         {cmd::kFlightManager, cmd::kAnalyzeMission, cmd::kCaptureVideo}},
        {"mission preview", 1, nothing, [this] { Command(cmd::kPreviewMission); },
         {cmd::kFlightManager, cmd::kAnalyzeMission, cmd::kRunScript, cmd::kWaypoint}},
        {"mission properties", 1, nothing,
         [this] {
             CMission::GetCurrentMission()->GetFirstWaypoint()->ShowPropertiesDialog(m_app->GetHwnd());
         },
         {cmd::kPreviewMission}},
        {"a flight in the air", 1, nothing, fly, {cmd::kPreviewMission, cmd::kAnalyzeMission, cmd::kWaypoint}},
        {"script editor", 1, nothing, [] { CScenario::OpenScriptWindow(); },
         {cmd::kOpen, cmd::kSaveObjects, cmd::kAttractMode, cmd::kAnalyzeMission, cmd::kShowAircraftEllipsoids,
          cmd::kShowLeaderEllipsoids, cmd::kToggleRomad, cmd::kShowHud, cmd::kRunScript}},
        // Opening the script editor resets the scene: the flight and its
        // shown aircraft come again once it is open.
        {"script editor during a flight, an aircraft shown", 1, fly,
         [fly] {
             CScenario::OpenScriptWindow();
             fly();
         },
         {cmd::kOpen, cmd::kSaveObjects, cmd::kPauseAircraft, cmd::kAttractMode, cmd::kSecondaryMission,
          cmd::kShowAircraftEllipsoids, cmd::kShowLeaderEllipsoids, cmd::kToggleRomad, cmd::kShowHud,
          cmd::kRunScript}},
        {"full screen", 1, nothing, [this] { m_app->ToggleFullScreenWindow(); },
         {cmd::kSnapAspect}},
        {"recording a video", 1, nothing,
         [] { CCaptureModule::SetState(CCaptureModule::kWindowVideo); },
         {cmd::kBitmapSnapshot}},
        {"a snapshot pending", 1, nothing,
         [] { CCaptureModule::SetState(CCaptureModule::kSnapshotPending); },
         {cmd::kCaptureVideo, cmd::kBitmapSnapshot}},
        {"event queue", 1, nothing, [this] { CMessageArchive::OpenPlayControls(m_app->GetHwnd()); },
         {cmd::kEventQueue}},
        {"observer", 1, nothing, [this] { Command(cmd::kToggleRomad); }, {cmd::kShowHud}},
        {"cockpit panel", 1, nothing, [this] { Command(cmd::kShowHud); }, {cmd::kToggleRomad}},
        {"view mode 1", 1, nothing, [] { CCamera::GetMainCamera()->SetViewMode(1); },
         {cmd::kWheelchair, cmd::kCreatePlume}},
        {"a flight on its secondary orbit", 1, fly, [this] { Command(cmd::kSecondaryMission); },
         {cmd::kSecondaryMission}},
        {"view mode 1 left", 1, [] { CCamera::GetMainCamera()->SetViewMode(1); },
         [] { CCamera::GetMainCamera()->SetViewMode(0); }, {cmd::kThreat, cmd::kThreatCloud}},
        {"camera detached", 1, [this] { Command(cmd::kChaseAnimated); }, [this] { Command(cmd::kDetachCamera); },
         {cmd::kDetachCamera}},
        {"game mode 2 left for 1", 2, nothing, [] { CGameObject::SetGameMode(1); },
         {cmd::kLowResolution, cmd::kChipSnapshot}},
        {"game mode 1 left for 0", 1, nothing, [] { CGameObject::SetGameMode(0); }, kAircraftModeOnly},
        {"game mode 1 left for 4", 1, nothing, [] { CGameObject::SetGameMode(4); }, kAircraftModeOnly},
        {"game mode 0 left for 4", 0, nothing, [] { CGameObject::SetGameMode(4); },
         {cmd::kNetworking, cmd::kRaceMode, cmd::kHelp}},
        {"network client", 0, nothing, [] { SetNetworkRole(kNetworkClient); },
         {cmd::kOpen, cmd::kSaveObjects, cmd::kVideoSettings, cmd::kAttractMode, cmd::kDriveMode, cmd::kRaceMode,
          cmd::kShowWaypoints, cmd::kEditOptions, cmd::kConvoyRouting, cmd::kTerrainManager, cmd::kCaptureVideo}},
        {"networking dialog", 0, nothing,
         [this] { OpenNetworkingDialog(m_app->GetHwnd()); }, {cmd::kNetworking}},
    };
    // The rules read the game mode as the commands ask for it: one
    // application serves the rows of every mode.
    StartTable();
    m_nCameraMode = CCamera::GetMainCamera()->GetMode();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CGameObject::SetGameMode(row.mode);
        row.prepare();
        const std::set<int> before = EnabledCommands();
        for (int id : row.greyed)
            EXPECT_TRUE(before.count(id)) << id << " is not enabled to begin with";
        row.enter();
        const std::set<int> after = EnabledCommands();
        std::set<int> greyed;
        std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                            std::inserter(greyed, greyed.begin()));
        EXPECT_EQ(row.greyed, greyed);
        LeaveRow();
    }
}

} // namespace
