// The application on the null device in an offscreen window: the scene
// start, frames, the text overlay, the photo frame, the window operations
// and the close path.
#include "TalvexFixture.h"

#include "aircraft/DroneAircraft.h"
#include "aircraft/Snapshot.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/script/Scenario.h"
#include "app/audio/Sound.h"
#include "app/shell/Talvex.h"
#include "app/shell/WinMain.h"
#include "editors/MissionPlanner.h"
#include "mission/PhotoOp.h"
#include "mission/Waypoint.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "platform/gfx/null/NullBackend.h"
#include "platform/time/Clock.h"
#include "platform/win/MessageBox.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"
#include "scene/objects/GameObject.h"
#include "app/services/RegistrySettings.h"
#include "scene/text/Text.h"
#include "semgen/SemWriter.h"
#include "support/LogLines.h"
#include "support/OnScreen.h"
#include "support/TempFolder.h"
#include "view/CaptureModule.h"
#include "view/Camera.h"
#include "view/Compass.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include <vector>

namespace {

using platform::MessageBoxService;
using platform::gfx::DeviceTestHooks;

const char* const kRoots[] = {"Plemwick", "Brelmora", "Tessivar", "Corvandel", "Wheelchair"};
const char* const kTitles[] = {"Plemwick", "Brelmora", "Tessivar", "Corvandel", "Zant"};

bool Logged(const std::string& text)
{
    const auto lines = testsupport::LogLines();
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

class TalvexTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::PrepareApplicationStart();
        semgen::WriteSemFile(m_folder.File("hills.sem"),
                             semgen::MakeGrid(65, 65, 10.0f, [](int c, int r) { return float(c + r); }));
    }

    void TearDown() override
    {
        if (m_app && IsWindow(m_app->GetHwnd())) {
            m_app->Cleanup3D();
            DestroyWindow(m_app->GetHwnd());
        }
        delete m_app;
        m_app = nullptr;
        CScenario::Destroy();
        CGameObject::DeleteAll();
        CCaptureModule::Shutdown();
        QApplication::processEvents();
        platform::ClearMessageQueue();
        CGameObject::SetMainWindow(nullptr);
        platform::SteppedClock::Disable();
        DeviceTestHooks::Reset();
        MessageBoxService::ClearHistory();
    }

    CTalvex& Make(int mode, const std::string& terrain = "")
    {
        const std::string path = m_folder.File("test.scn");
        std::ofstream(path) << "<" << kRoots[mode] << "><Environment Edit=\"1\"><Terrain Name=\""
                            << (terrain.empty() ? m_folder.File("hills.sem") : terrain)
                            << "\"/><Map Name=\"" << testsupport::WriteMapImage(m_folder.File("map.bmp"))
                            << "\"/></Environment></" << kRoots[mode] << ">";
        EXPECT_EQ(0, CScenario::Create(path.c_str()));
        CGameObject::SetGameMode(mode);
        m_app = new CTalvex();
        EXPECT_EQ(S_OK, m_app->Create(nullptr, 349));
        QApplication::processEvents();
        return *m_app;
    }

    // One frame with 50 ms of simulation time.
    void Frame(double seconds = 0.05)
    {
        platform::SteppedClock::Advance(seconds);
        EXPECT_EQ(S_OK, m_app->RenderFrame());
    }

    // Showing the window can look like the start of a user's drag, which
    // holds the master timer until the drag has settled.
    static void Settle()
    {
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 400)
            QApplication::processEvents();
    }

    int Presents() { return platform::gfx::GetNullBackend(m_app->GetDevice())->Presents(); }

    static CText* FindLabel(const std::string& text)
    {
        for (CText* label = CText::GetFirstLabel(); label; label = label->GetNextLabel())
            if (text == label->GetText())
                return label;
        return nullptr;
    }

    testsupport::TempFolder m_folder;
    CTalvex* m_app = nullptr;
};

TEST_F(TalvexTest, eachModeStartsItsSceneOnTheFirstFrameWithItsTitleAndStartUpLines)
{
    for (int mode = 0; mode < 5; ++mode) {
        SCOPED_TRACE(mode);
        CTalvex& app = Make(mode);
        testsupport::StartEmptyLog();
        EXPECT_STREQ(kTitles[mode], app.GetWindowTitle());
        Frame();
        ASSERT_TRUE(app.IsSceneStarted());
        const int presents = Presents();
        EXPECT_EQ(std::string(kTitles[mode]) + " - " + m_folder.File("hills.sem"), app.GetWindowTitle());
        Frame();
        Frame();
        EXPECT_EQ(presents + 2, Presents());
        // Exactly one of the two, and the silent stand-in is no success.
        EXPECT_NE(Logged("Direct Sound initialized successfully"), Logged("Direct Sound initialization failed"));
        EXPECT_EQ(platform::audio::IsSilentDevice(CSound::GetDirectSound()),
                  Logged("Direct Sound initialization failed"));
        // The spoken dialogue starts in modes 1 to 3 even without its logic
        // file, which it reports; speech itself stays off until switched on.
        EXPECT_EQ(mode >= 1 && mode <= 3, Logged("Some problem with the logic XML"));
        EXPECT_FALSE(Logged("SAPI failed to initialize"));
        // The compass is hidden where the game has no use for it.
        EXPECT_EQ(mode != 0 && mode != 4, CCompass::IsShown());
        TearDown();
        SetUp();
    }
}

// The device's shader versions reach the log once its objects are restored,
// and again after every reset.
TEST_F(TalvexTest, theDevicesShaderVersionsAreLoggedWhenItsObjectsAreRestored)
{
    DeviceTestHooks::Get().shaderVersion = 0x101;
    testsupport::StartEmptyLog();
    CTalvex& app = Make(1);
    const auto count = [] {
        const auto lines = testsupport::LogLines();
        return std::count(lines.begin(), lines.end(), std::string("Detected Vertex Shader Version 1.1"));
    };
    EXPECT_EQ(1, count());
    EXPECT_TRUE(Logged("Detected Pixel Shader Version 1.1"));
    app.InvalidateDeviceObjects();
    app.RestoreDeviceObjects();
    EXPECT_EQ(2, count());
}

// The windows shown, in the order they were first shown.
class ShowOrder : public QObject {
public:
    ShowOrder() { qApp->installEventFilter(this); }
    ~ShowOrder() override { qApp->removeEventFilter(this); }
    const std::vector<QWidget*>& Shown() const { return m_shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (e->type() == QEvent::Show && widget && widget->isWindow() &&
            std::find(m_shown.begin(), m_shown.end(), widget) == m_shown.end())
            m_shown.push_back(widget);
        return false;
    }

private:
    std::vector<QWidget*> m_shown;
};

// A window manager takes the planner on as the main window's own only when
// it already knows the main window: shown first, the planner would stay
// above it only as long as the program's later raises came in time.
TEST_F(TalvexTest, theScenesStartShowsThePlannerOnlyAfterTheMainWindow)
{
    const ShowOrder order;
    CTalvex& app = Make(1);
    Frame();
    ASSERT_TRUE(app.IsSceneStarted());
    const std::vector<QWidget*>& shown = order.Shown();
    const auto main = std::find(shown.begin(), shown.end(), platform::WidgetFromHandle(app.GetHwnd()));
    const auto planner = std::find(shown.begin(), shown.end(), platform::WidgetFromHandle(CMissionPlanner::GetHwnd()));
    ASSERT_NE(shown.end(), main);
    ASSERT_NE(shown.end(), planner) << "the planner of an editable scene shows";
    EXPECT_LT(main - shown.begin(), planner - shown.begin()) << "the planner showed before the main window";
}

TEST_F(TalvexTest, aFrameWithoutElapsedTimeCountsButDoesNotStartTheScene)
{
    CTalvex& app = Make(1);
    const int frames = CGameObject::GetFrameCount();
    EXPECT_EQ(S_OK, app.FrameMove());
    EXPECT_EQ(frames + 1, CGameObject::GetFrameCount());
    EXPECT_FALSE(app.IsSceneStarted());
}

TEST_F(TalvexTest, theFrameRateTextIsRebuiltAtMostOnceASecondAndShownWithTheDebugDisplay)
{
    Make(1);
    CGameObject::SetDebugDisplay(1);
    // Frame rates of 10, 20 and 4 frames a second in turn, so that every
    // rebuild gives a new text.
    const double steps[] = {0.1, 0.05, 0.25};
    std::string previous = m_app->GetFrameStats();
    std::vector<double> changes;
    double now = 0.0;
    for (int period = 0; period < 6; ++period) {
        const double step = steps[period % 3];
        for (int i = 0; i < int(1.0 / step + 0.5); ++i) {
            Frame(step);
            now += step;
            if (previous != m_app->GetFrameStats()) {
                changes.push_back(now);
                previous = m_app->GetFrameStats();
            }
        }
    }
    ASSERT_GE(changes.size(), 4u);
    for (size_t i = 1; i < changes.size(); ++i)
        EXPECT_GT(changes[i] - changes[i - 1], 0.99) << "rebuilt at " << changes[i];
    EXPECT_NE(std::string::npos, previous.find(" fps (")) << previous;
    // The overlay asks for the text as it was when the frame began.
    Frame(0.1);
    EXPECT_NE(nullptr, FindLabel(previous));
    CGameObject::SetDebugDisplay(0);
}

TEST_F(TalvexTest, aDebugValueShowsForTheOneFrameAfterItWasWritten)
{
    Make(1);
    Frame();
    float* values = CGameObject::GetDebugValues();
    values[0] = 2.5f;
    values[1] = 1e-5f;
    Frame();
    CText* first = FindLabel("2.5");
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, FindLabel("1e-05"));
    EXPECT_EQ(CGameObject::GetFrameCount(), first->GetFrameStamp());
    EXPECT_EQ(FLT_MAX, values[0]);
    EXPECT_EQ(FLT_MAX, values[1]);
    Frame();
    EXPECT_LT(first->GetFrameStamp(), CGameObject::GetFrameCount());
}

TEST_F(TalvexTest, theRenderOneFrameMessageDrawsNothingWhileTheMasterTimerIsStopped)
{
    CTalvex& app = Make(1);
    Frame();
    Settle();
    // The offscreen platform may report the window hidden while it
    // settles; the frame draws only for a window that is shown.
    SendMessage(app.GetHwnd(), WM_SIZE, SIZE_RESTORED, 0);
    ASSERT_TRUE(app.IsActive());
    const int presents = Presents();
    CTimer::StopMaster();
    platform::SteppedClock::Advance(0.05);
    SendMessage(app.GetHwnd(), WM_APP_RENDER_FRAME, 0, 0);
    EXPECT_EQ(presents, Presents());
    CTimer::StartMaster();
    platform::SteppedClock::Advance(0.05);
    SendMessage(app.GetHwnd(), WM_APP_RENDER_FRAME, 0, 0);
    EXPECT_EQ(presents + 1, Presents());
}

// With nothing to draw until something happens (the clock held by a drag,
// the frame paused by a menu, the device lost) the loop waits for the next
// message instead of looking again at once, which kept a processor busy for
// as long as the hold lasted; a view uncovered meanwhile is still drawn
// again. Once the hold ends the loop runs on and never waits. Qt's
// dispatcher tells each look for events (awake) and each wait for them
// (aboutToBlock); the program's own loop runs until a timer posts the quit.
TEST_F(TalvexTest, theLoopWaitsForMessagesWhileItHasNothingToDrawAndNeverOnceItRunsAgain)
{
    struct Case {
        const char* name;
        void (*hold)(CTalvex& app);
        void (*release)(CTalvex& app);
        bool redrawsUncovered;
    } cases[] = {
        {"a drag holds the clock", [](CTalvex& app) { SendMessage(app.GetHwnd(), WM_ENTERSIZEMOVE, 0, 0); },
         [](CTalvex& app) { SendMessage(app.GetHwnd(), WM_EXITSIZEMOVE, 0, 0); }, true},
        {"a menu pauses the frame", [](CTalvex& app) { SendMessage(app.GetHwnd(), WM_ENTERMENULOOP, 0, 0); },
         [](CTalvex& app) { SendMessage(app.GetHwnd(), WM_EXITMENULOOP, 0, 0); }, false},
        {"the device is lost", [](CTalvex& app) { app.GetDevice()->SimulateLoss(); },
         [](CTalvex& app) { app.GetDevice()->SimulateResetPossible(); }, false},
    };
    CTalvex& app = Make(1);
    Frame();
    Settle();
    SendMessage(app.GetHwnd(), WM_SIZE, SIZE_RESTORED, 0);
    ASSERT_TRUE(app.IsActive());
    auto* dispatcher = QAbstractEventDispatcher::instance();
    ASSERT_NE(nullptr, dispatcher);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enum { kHeld, kRunning };
        int phase = kHeld;
        int looks[2] = {0, 0}, waits[2] = {0, 0};
        QObject counting;
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, &counting, [&] { ++looks[phase]; });
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &counting, [&] { ++waits[phase]; });
        int uncovered = 0, held = 0;
        qint64 heldMs = 0;
        QElapsedTimer clock, released;
        // The quit comes once the loop has run on a while and drawn a frame:
        // a device's reset may take a while on a busy machine.
        QTimer ending;
        QObject::connect(&ending, &QTimer::timeout, &counting, [&] {
            if ((Presents() > held && released.elapsed() >= 30) || released.elapsed() > 10000) {
                ending.stop();
                PostQuitMessage(0);
            }
        });
        c.hold(app);
        QTimer::singleShot(30, &counting, [&] {
            uncovered = Presents();
            SendMessage(app.GetHwnd(), WM_PAINT, 0, 0);
        });
        QTimer::singleShot(120, &counting, [&] {
            heldMs = clock.elapsed();
            held = Presents();
            phase = kRunning;
            c.release(app);
            platform::SteppedClock::Advance(0.05);
            released.start();
            ending.start(5);
        });
        clock.start();
        app.Run();
        ASSERT_EQ(kRunning, phase) << "the loop ended before the hold did";
        // Waiting, the loop looks a few dozen times in the hold; spinning,
        // tens of thousands of times.
        EXPECT_LE(looks[kHeld], heldMs) << "looks for messages in " << heldMs << " ms";
        EXPECT_GT(waits[kHeld], 0);
        if (c.redrawsUncovered) {
            EXPECT_GT(held, uncovered) << "the uncovered view was not drawn again";
        }
        EXPECT_EQ(0, waits[kRunning]) << "the loop waited with the clock running";
        EXPECT_GT(Presents(), held) << "no frame after the hold";
    }
}

TEST_F(TalvexTest, aPhotoFrameIsNeitherPresentedNorCapturedAndTheViewComesBack)
{
    CTalvex& app = Make(1);
    Frame();
    const testsupport::TempFolder folder;
    CCaptureModule::m_strFileName = folder.File("photo.avi");
    const int before = CCaptureModule::GetCapturedFrameCount();
    CCaptureModule::SetState(CCaptureModule::kWindowVideo);
    Frame();
    const int presents = Presents();
    const int captured = CCaptureModule::GetCapturedFrameCount();
    EXPECT_EQ(before + 1, captured);

    auto* aircraft = new CDroneAircraft(17);
    D3DXMatrixTranslation(aircraft->GetWorldMatrix(), 10.0f, 10.0f, 50.0f);
    const D3DXVECTOR3 ground(30.0f, 20.0f, 0.0f);
    auto* photoOp = new CPhotoOp(&ground, 4.0f);
    CCamera* camera = CCamera::GetMainCamera();
    const float fieldOfView = camera->GetFieldOfView();
    const D3DXMATRIX world = *camera->GetWorldMatrix();
    CCompass::SetShown(true);

    SendMessage(app.GetHwnd(), WM_APP_TAKE_PHOTO, reinterpret_cast<WPARAM>(aircraft),
                reinterpret_cast<LPARAM>(photoOp));
    EXPECT_EQ(presents, Presents());
    EXPECT_EQ(captured, CCaptureModule::GetCapturedFrameCount());
    ASSERT_EQ(1, CSnapshot::GetCount());
    CSnapshot* photo = nullptr;
    for (CGameObject* o = CGameObject::GetFirst(); o; o = o->GetNext())
        if (o->GetType() == OBJTYPE_SNAPSHOT)
            photo = static_cast<CSnapshot*>(o);
    ASSERT_NE(nullptr, photo);
    EXPECT_EQ(17, photo->GetSerialNumber());
    EXPECT_EQ(photoOp->GetId(), photo->GetPhotoOpId());
    EXPECT_FLOAT_EQ(fieldOfView / 4.0f, photo->GetFieldOfView());

    EXPECT_FLOAT_EQ(fieldOfView, camera->GetFieldOfView());
    EXPECT_EQ(0, memcmp(&world, camera->GetWorldMatrix(), sizeof world));
    EXPECT_TRUE(CCompass::IsShown());
    Frame();
    EXPECT_EQ(presents + 1, Presents());
    EXPECT_EQ(captured + 1, CCaptureModule::GetCapturedFrameCount());
}

TEST_F(TalvexTest, aMagnificationOfZeroOrLessTakesThePhotoAtTheCamerasOwnFieldOfView)
{
    CTalvex& app = Make(1);
    Frame();
    auto* aircraft = new CDroneAircraft(5);
    D3DXMatrixTranslation(aircraft->GetWorldMatrix(), 10.0f, 10.0f, 50.0f);
    const float fieldOfView = CCamera::GetMainCamera()->GetFieldOfView();
    CWaypoint::SetHideWaypoints(false);
    for (float magnification : {2.0f, 0.0f, -3.0f}) {
        SCOPED_TRACE(magnification);
        const D3DXVECTOR3 ground(30.0f, 20.0f, 0.0f);
        auto* photoOp = new CPhotoOp(&ground, magnification);
        app.TakePhoto(aircraft, photoOp);
        CSnapshot* photo = CSnapshot::GetFirst();
        while (photo && photo->GetNext())
            photo = photo->GetNext();
        ASSERT_NE(nullptr, photo);
        EXPECT_EQ(photoOp->GetId(), photo->GetPhotoOpId());
        EXPECT_FLOAT_EQ(magnification > 0 ? fieldOfView / magnification : fieldOfView, photo->GetFieldOfView());
        EXPECT_FALSE(CWaypoint::GetHideWaypoints()) << "the waypoints come back";
    }
}

TEST_F(TalvexTest, theDebugPhotoTurnsTheNextFrameOfTheViewIntoAPhotoOfNoAircraft)
{
    CTalvex& app = Make(2);
    Frame();
    const int presents = Presents();
    app.TakeDebugPhoto();
    EXPECT_TRUE(app.IsPhotoPending());
    EXPECT_EQ(0, CSnapshot::GetCount()) << "taken by the next frame, not at once";
    Frame();
    EXPECT_EQ(presents, Presents()) << "the photo's frame is not presented";
    EXPECT_FALSE(app.IsPhotoPending());
    ASSERT_EQ(1, CSnapshot::GetCount());
    CSnapshot* photo = CSnapshot::GetFirst();
    EXPECT_EQ(-1, photo->GetAircraftId());
    EXPECT_EQ(-1, photo->GetPhotoOpId());
    EXPECT_FLOAT_EQ(CCamera::GetMainCamera()->GetFieldOfView(), photo->GetFieldOfView()) << "the view as it is";
    Frame();
    EXPECT_EQ(presents + 1, Presents());
    app.TakeDebugPhoto();
    Frame();
    ASSERT_EQ(2, CSnapshot::GetCount());
    EXPECT_TRUE(photo->IsFadingOut()) << "debug photos supersede one another";
}

TEST_F(TalvexTest, aFrameDrawsEachCameraIntoItsTargetAndThenTheScreenEffects)
{
    CTalvex& app = Make(1);
    Frame();
    CCamera* main = CCamera::GetMainCamera();
    CCamera* window = new CCamera(CCamera::kKindWindow);
    main->SetViewMode(CCamera::kViewModeNightVision);
    platform::gfx::NullBackend& recorder = *platform::gfx::GetNullBackend(app.GetDevice());
    // A window shows on the screen from its sixth frame. It draws its own
    // scene on one frame in five, counted on the program's frame count, and
    // the frame looked at is not one of those.
    int frame = 0;
    do {
        recorder.ClearRecords();
        Frame();
    } while (++frame < 7 || window->IsDueForRender());

    IDirect3DSurface9* pBackBuffer = nullptr;
    app.GetDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer);
    pBackBuffer->Release();
    std::vector<const IDirect3DSurface9*> order;
    for (const auto& draw : recorder.Draws())
        if (order.empty() || order.back() != draw.target)
            order.push_back(draw.target);
    ASSERT_EQ(2u, order.size()) << "the main camera's sensor picture, then the screen";
    EXPECT_TRUE(order[0] == main->GetSensorTarget(0)->Level(0) || order[0] == main->GetSensorTarget(1)->Level(0));
    EXPECT_EQ(pBackBuffer, order[1]);

    std::vector<const IDirect3DTexture9*> shown;
    D3DPRIMITIVETYPE lastInPicture = D3DPT_TRIANGLELIST;
    for (const auto& draw : recorder.Draws()) {
        if (draw.target == order[0])
            lastInPicture = draw.type;
        else if (draw.type == D3DPT_TRIANGLEFAN)
            shown.push_back(draw.textures[0]);
    }
    EXPECT_EQ(D3DPT_POINTLIST, lastInPicture) << "the noise's specks close the sensor picture";
    const std::vector<const IDirect3DTexture9*> expected = {main->GetSensorTarget(0), main->GetSensorTarget(1),
                                                            window->GetWindowTexture()};
    EXPECT_TRUE(std::is_permutation(shown.begin(), shown.end(), expected.begin(), expected.end()))
        << "both sensor pictures and the window's quad";
}

TEST_F(TalvexTest, theFourToThreeFitNarrowsOrLowersOnceAndLeavesAnExactAreaAlone)
{
    struct Case {
        int width, height;
        int fitWidth, fitHeight;
    } cases[] = {
        {1000, 600, 799, 600},
        {800, 800, 800, 600},
        {1024, 768, 1024, 768},
        {640, 480, 640, 480},
        {400, 600, 400, 300},
    };
    CTalvex& app = Make(1);
    Frame();
    HWND hWnd = app.GetHwnd();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        SetWindowPos(hWnd, HWND_TOP, 0, 0, c.width, c.height, SWP_NOMOVE | SWP_NOZORDER);
        QApplication::processEvents();
        // A window manager takes each size asked of a shown window a moment
        // later; the fit reads the size the window has.
        testsupport::WaitUntilOnScreen(platform::WidgetFromHandle(hWnd));
        for (int use = 0; use < 2; ++use) {
            app.SnapToAspectRatio(CTalvex::kSnapAspect);
            QApplication::processEvents();
            testsupport::WaitUntilOnScreen(platform::WidgetFromHandle(hWnd));
            RECT client{};
            GetClientRect(hWnd, &client);
            EXPECT_EQ(c.fitWidth, client.right);
            EXPECT_EQ(c.fitHeight, client.bottom);
            // A changed size resets the device to it.
            if (c.fitHeight != c.height || c.fitWidth != c.width) {
                EXPECT_EQ(UINT(c.fitHeight), app.GetBackBufferDesc()->Height);
            }
        }
    }
}

TEST_F(TalvexTest, fullScreenTwiceGivesBackTheStylesAndRectangleAndResetsBothTimes)
{
    CTalvex& app = Make(1);
    Frame();
    HWND hWnd = app.GetHwnd();
    RECT before{};
    GetClientRect(hWnd, &before);
    const LONG style = GetWindowLong(hWnd, GWL_STYLE);
    const LONG exStyle = GetWindowLong(hWnd, GWL_EXSTYLE);
    const int resets = app.GetDevice()->ResetCount();

    app.ToggleFullScreenWindow();
    QApplication::processEvents();
    EXPECT_TRUE(app.IsFullScreen());
    EXPECT_EQ(LONG(WS_POPUP | WS_VISIBLE), GetWindowLong(hWnd, GWL_STYLE));
    EXPECT_EQ(LONG(WS_EX_TOPMOST), GetWindowLong(hWnd, GWL_EXSTYLE));
    // The offscreen platform keeps a frame of a few pixels even around a
    // frameless window.
    RECT client{};
    GetClientRect(hWnd, &client);
    EXPECT_GE(client.right, GetSystemMetrics(SM_CXSCREEN) - 8);
    EXPECT_GE(client.bottom, GetSystemMetrics(SM_CYSCREEN) - 8);
    EXPECT_EQ(UINT(client.right), app.GetBackBufferDesc()->Width);
    EXPECT_EQ(resets + 1, app.GetDevice()->ResetCount());
    // The fit leaves a full-screen window alone.
    app.SnapToAspectRatio(CTalvex::kSnapAspect);
    EXPECT_EQ(resets + 1, app.GetDevice()->ResetCount());

    app.ToggleFullScreenWindow();
    QApplication::processEvents();
    RECT after{};
    GetClientRect(hWnd, &after);
    EXPECT_EQ(style, GetWindowLong(hWnd, GWL_STYLE));
    EXPECT_EQ(exStyle, GetWindowLong(hWnd, GWL_EXSTYLE));
    // Within the offscreen frame, which Qt gives back only after the window
    // has its caption again.
    EXPECT_NEAR(before.right, after.right, 4);
    EXPECT_NEAR(before.bottom, after.bottom, 4);
    EXPECT_EQ(resets + 2, app.GetDevice()->ResetCount());
}

TEST_F(TalvexTest, closingMarksACleanEndOnlyForTheSystemCloseThatGetsPastThePrompts)
{
    struct Case {
        const char* name;
        UINT message;
        int answer; // to the scenario's save prompt, 0 when it does not ask
        bool closes;
        DWORD completion;
    } cases[] = {
        {"cancel in the scenario's prompt", WM_SYSCOMMAND, IDCANCEL, false, 0},
        {"system close, changes not saved", WM_SYSCOMMAND, IDNO, true, 1},
        {"system close, nothing to save", WM_SYSCOMMAND, 0, true, 1},
        {"a component's WM_CLOSE", WM_CLOSE, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTalvex& app = Make(1);
        Frame();
        HWND hWnd = app.GetHwnd();
        if (c.answer) {
            CScenario::MarkScriptChanged();
            MessageBoxService::QueueAnswer(c.answer);
        }
        SendMessage(hWnd, c.message, c.message == WM_SYSCOMMAND ? SC_CLOSE : 0, 0);
        QApplication::processEvents();
        EXPECT_EQ(c.closes, !IsWindow(hWnd));
        EXPECT_EQ(c.completion, ReadRegistryDword("SafeMode", "SuccessfulCompletion", 9));
        if (!c.closes) {
            // Still running: frames go on.
            const int presents = Presents();
            Frame();
            EXPECT_EQ(presents + 1, Presents());
        }
        TearDown();
        SetUp();
    }
}

TEST_F(TalvexTest, aCleanCloseSavesTheSettingsAndTheNextStartDoesNotOfferSafeMode)
{
    CTalvex& app = Make(1);
    Frame();
    HWND hWnd = app.GetHwnd();
    SetWindowPos(hWnd, HWND_TOP, 70, 50, 700, 500, SWP_NOZORDER);
    QApplication::processEvents();
    RECT bounds{};
    GetWindowRect(hWnd, &bounds);
    SendMessage(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    QApplication::processEvents();
    ASSERT_FALSE(IsWindow(hWnd));

    EXPECT_EQ(DWORD(bounds.left), ReadRegistryDword("Main Window", "Left", 9999));
    EXPECT_EQ(DWORD(bounds.top), ReadRegistryDword("Main Window", "Top", 9999));
    EXPECT_EQ(DWORD(bounds.right), ReadRegistryDword("Main Window", "Right", 9999));
    EXPECT_EQ(DWORD(bounds.bottom), ReadRegistryDword("Main Window", "Bottom", 9999));
    char matrix[256] = "";
    ReadRegistryString("Fixed chase cam", "Matrix", "missing", matrix, sizeof matrix);
    EXPECT_EQ(15, std::count(matrix, matrix + std::strlen(matrix), ',')) << matrix;
    EXPECT_NE(-1.0f, ReadRegistryFloat("Fixed chase cam", "Distance", -1.0f));
    EXPECT_NE(12345u, ReadRegistryDword("Edit options", "Flags", 12345));

    // The next start: only the scenario's own error, no safe-mode question.
    MessageBoxService::ClearHistory();
    EXPECT_EQ(kRefusedScenario, WinMain(nullptr, nullptr, "", 1));
    ASSERT_EQ(1u, MessageBoxService::History().size());
    EXPECT_EQ("Quenlow", MessageBoxService::History()[0].caption);
}

} // namespace
