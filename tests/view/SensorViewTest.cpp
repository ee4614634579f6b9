/*
 * Runs the main camera and the window cameras on a null device that records draws, and checks
 * which surface each one draws into, on which frames, at what size and with which primitives. A
 * test that needs a device opens it through the fixture, creates cameras with new, and then reads
 * either the recorder's draws or the device's current render target. A frame here is a step of the
 * program-wide frame count in the cadence tests, and a pass through BeginRender in the target and
 * effects tests. The frame count, the simulation clock, the settings and the cameras' class-wide
 * objects are shared between tests, so tests count from a known start or put values back.
 */
#include "app/services/RegistrySettings.h"
#include "platform/NullDevice.h"
#include "platform/math/Random.h"
#include "platform/win/MessageBox.h"
#include "support/LogLines.h"
#include "view/Camera.h"
#include "view/Romad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::gfx::RecordedDraw;

// Exposes the simulation clock that the frame update sets.
class CClock : public CGameObject {
public:
    static void SetTime(float fTime) { SetSimulationTime(fTime, 0, 1); }
};

class SensorViewTest : public testing::Test {
protected:
    // Also called by hand at the end of each case in tests that loop over devices, so it has to
    // bear running again when gtest calls it after the test body. Objects go first, so that none
    // is left when the class-wide objects are dropped and a null device is handed round. The clock
    // goes back to 0 because it is static and would carry one test's time into the next.
    void TearDown() override
    {
        CGameObject::DeleteAll();
        CCamera::InvalidateStaticDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CClock::SetTime(0);
        platform::MessageBoxService::ClearHistory();
    }

    // A device of the given size with the cameras' class-wide objects.
    void OpenDevice(UINT width, UINT height)
    {
        // The new device is built before the old one is destroyed by the assignment. A test that
        // opens a second device therefore calls TearDown first, while the objects made on the old
        // one can still release what they hold.
        device = std::make_unique<nulltest::NullDevice>(width, height);
        CGameObject::RestoreAllDeviceObjects(device->Get());
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(S_OK, CCamera::RestoreStaticDeviceObjects(device->Get()));
    }
    // Stands in for a device loss: the cameras live on and the same device is handed back, so only
    // what they built on it is released and made again. Both releases come before both restores.
    void ResetDevice()
    {
        CGameObject::InvalidateAllDeviceObjects();
        CCamera::InvalidateStaticDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(device->Get());
        ASSERT_EQ(S_OK, CCamera::RestoreStaticDeviceObjects(device->Get()));
    }
    // The frame count is program-wide: start on a multiple of the cadence.
    static void AdvanceToCadenceStart()
    {
        // A count already on a multiple is left alone; with a cadence of 5, a count of 7 moves on
        // to 10.
        while (CGameObject::GetFrameCount() % CCamera::kWindowCadence != 0)
            CGameObject::IncrementFrameCount();
    }
    static std::pair<UINT, UINT> Size(IDirect3DTexture9* pTexture)
    {
        // Zeroed so that a null texture reads as 0 x 0 and fails a size comparison instead of
        // crashing.
        D3DSURFACE_DESC desc{};
        if (pTexture)
            pTexture->GetLevelDesc(0, &desc);
        return {desc.Width, desc.Height};
    }
    // The pointer is borrowed: GetRenderTarget adds a reference and the Release gives it back, so
    // callers may compare the result but must not release it.
    IDirect3DSurface9* CurrentTarget() const
    {
        IDirect3DSurface9* pSurface = nullptr;
        (*device)->GetRenderTarget(0, &pSurface);
        pSurface->Release(); // the texture or the device keeps it
        return pSurface;
    }
    static IDirect3DSurface9* Level0(IDirect3DTexture9* pTexture) { return pTexture ? pTexture->Level(0) : nullptr; }
    // Clears the recorder first, so the result holds this pass alone. It is a copy, and stays
    // valid when the next pass clears the records again.
    std::vector<RecordedDraw> ScreenEffectDraws()
    {
        device->Recorder().ClearRecords();
        CCamera::RenderScreenEffects(device->Get());
        return device->Recorder().Draws();
    }
    // The primitive type is how the tests tell draws apart: fans are pictures (a window or a
    // sensor layer), strips are the lamp and points are the specks. Triangle lists are both the
    // noise grid and the vignette, so those two are counted in separate recordings.
    static int Count(const std::vector<RecordedDraw>& draws, D3DPRIMITIVETYPE type)
    {
        int n = 0;
        for (const RecordedDraw& d : draws)
            n += d.type == type ? 1 : 0;
        return n;
    }

    // Destroyed with the fixture, after TearDown has deleted the objects that were built on it.
    std::unique_ptr<nulltest::NullDevice> device;
};

TEST_F(SensorViewTest, cameraWindowsDrawOnTheirFrameOfFiveAfterEveryFrameOfTheirStart)
{
    OpenDevice(800, 600);
    AdvanceToCadenceStart();
    // The tests keep plain pointers and do not delete the cameras themselves; DeleteAll in
    // TearDown does.
    CCamera* main = new CCamera;
    std::vector<CCamera*> windows;
    for (int i = 0; i < 5; ++i)
        windows.push_back(new CCamera(CCamera::kKindWindow));

    // Frames counted from the windows' creation; which windows are due.
    const std::vector<std::set<int>> due = {
        {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5},
        {}, {1}, {2}, {3}, {4}, {}, {1},
    };
    // From frame 5 on, the remainder by 5 is the number of the window due: frame 7 gives window 2,
    // frame 10 gives 0 and so none. This holds only because the count started on a multiple of the
    // cadence.
    for (std::size_t frame = 0; frame < due.size(); ++frame) {
        std::set<int> drawn;
        for (CCamera* window : windows)
            if (window->IsDueForRender())
                drawn.insert(window->GetWindowIndex());
        EXPECT_EQ(due[frame], drawn) << "frame " << frame;
        EXPECT_TRUE(main->IsDueForRender());
        CGameObject::IncrementFrameCount();
    }
}

TEST_F(SensorViewTest, aWindowShowsOnTheScreenFromItsSixthFrame)
{
    OpenDevice(800, 600);
    new CCamera;
    const int created = CGameObject::GetFrameCount();
    new CCamera(CCamera::kKindWindow);
    // Frames 0 to 5 expect no fan, frames 6 and 7 expect one. The main camera is left in its
    // starting view, which adds no fan of its own, so the one counted is the window's.
    for (int frame = 0; frame <= 7; ++frame) {
        while (CGameObject::GetFrameCount() < created + frame)
            CGameObject::IncrementFrameCount();
        EXPECT_EQ(frame > 5 ? 1 : 0, Count(ScreenEffectDraws(), D3DPT_TRIANGLEFAN)) << "frame " << frame;
    }
}

TEST_F(SensorViewTest, windowsLineTheBottomEdgeAtAQuarterOfTheBackBuffer)
{
    OpenDevice(1024, 768);
    CCamera* main = new CCamera;
    std::vector<CCamera*> windows;
    for (int i = 0; i < 4; ++i)
        windows.push_back(new CCamera(CCamera::kKindWindow));

    // A quarter of 1024 x 768 is 256 x 192, so the top is 768 - 192 = 576. Window n starts at 512
    // - 256 * (n - 1), which puts the fourth wholly past the left edge, from -256 to 0.
    const float lefts[4] = {512, 256, 0, -256};
    for (int i = 0; i < 4; ++i) {
        const FRECT& rc = *windows[i]->GetViewport();
        EXPECT_FLOAT_EQ(lefts[i], rc.left) << "window " << i + 1;
        EXPECT_FLOAT_EQ(lefts[i] + 256, rc.right);
        EXPECT_FLOAT_EQ(576, rc.top);
        EXPECT_FLOAT_EQ(768, rc.bottom);
        EXPECT_EQ(std::make_pair(256u, 192u), Size(windows[i]->GetWindowTexture()));
        EXPECT_EQ(std::make_pair(256u, 192u), Size(windows[i]->GetSensorTarget(0)));
        EXPECT_EQ(nullptr, windows[i]->GetSensorTarget(1)) << "a window has one sensor target";
    }
    EXPECT_FLOAT_EQ(1024, main->GetViewport()->right);
    EXPECT_EQ(nullptr, main->GetWindowTexture());
}

struct TargetSizeCase {
    UINT width, height;
    UINT targetWidth, targetHeight;
};

TEST_F(SensorViewTest, theMainCamerasSensorTargetsAreAtMostTheConfiguredSize)
{
    // Each side is capped by itself at 640 x 480, without keeping the proportions: 1280 x 300
    // gives 640 x 300.
    const TargetSizeCase cases[] = {
        {800, 600, 640, 480},
        {600, 400, 600, 400},
        {1280, 300, 640, 300},
    };
    for (const TargetSizeCase& c : cases) {
        OpenDevice(c.width, c.height);
        CCamera* main = new CCamera;
        for (int n = 0; n < 2; ++n)
            EXPECT_EQ(std::make_pair(c.targetWidth, c.targetHeight), Size(main->GetSensorTarget(n)))
                << c.width << " x " << c.height << ", target " << n;
        TearDown();
    }
}

TEST_F(SensorViewTest, aDeviceResetRebuildsEverythingAndKeepsEachWindowInItsOwnPlace)
{
    OpenDevice(1024, 768);
    CCamera* main = new CCamera;
    std::vector<CCamera*> windows;
    for (int i = 0; i < 3; ++i)
        windows.push_back(new CCamera(CCamera::kKindWindow));

    ResetDevice();
    // The same places as before the reset. Handing out fresh ones would move the first window to
    // -256, the next place after these three.
    const float lefts[3] = {512, 256, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(lefts[i], windows[i]->GetViewport()->left) << "window " << i + 1;
        EXPECT_EQ(std::make_pair(256u, 192u), Size(windows[i]->GetWindowTexture()));
        EXPECT_NE(nullptr, windows[i]->GetSensorTarget(0));
    }
    EXPECT_NE(nullptr, main->GetSensorTarget(0));
    EXPECT_NE(nullptr, main->GetSensorTarget(1));

    // Everything draws again: the noise grid and the vignette among them.
    main->SetViewMode(CCamera::kViewModeNightVision);
    device->Recorder().ClearRecords();
    main->RenderSensorNoise(device->Get());
    EXPECT_EQ(1, Count(device->Recorder().Draws(), D3DPT_TRIANGLELIST));
    EXPECT_NE(nullptr, device->Recorder().Draws()[0].textures[0]) << "the speckle texture is back";
    // The records are cleared before this pass, so the one list is the vignette and not the noise
    // grid counted above.
    EXPECT_EQ(1, Count(ScreenEffectDraws(), D3DPT_TRIANGLELIST));
}

TEST_F(SensorViewTest, eachCameraDrawsIntoItsOwnTarget)
{
    OpenDevice(800, 600);
    CCamera* main = new CCamera;
    CCamera* window = new CCamera(CCamera::kKindWindow);
    IDirect3DSurface9* pBackBuffer = nullptr;
    (*device)->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer);
    pBackBuffer->Release();

    // In the normal view a window draws into its own texture and the main camera into the back
    // buffer. Windows come before the main camera in the drawing order, although it was created
    // first.
    CCamera::BeginRender(window);
    EXPECT_EQ(Level0(window->GetWindowTexture()), CurrentTarget());
    EXPECT_EQ(window, CCamera::GetCurrentCamera());
    EXPECT_EQ(main, CCamera::ActivateNextCamera(window));
    EXPECT_EQ(pBackBuffer, CurrentTarget());
    EXPECT_EQ(nullptr, CCamera::ActivateNextCamera(main));
    EXPECT_EQ(main, CCamera::GetCurrentCamera()) << "the end of the list changes nothing";

    // In a sensor view the main camera alternates its two targets, frame by
    // frame; a window keeps its one.
    main->SetViewMode(CCamera::kViewModeNightVision);
    window->SetViewMode(CCamera::kViewModeInfrared);
    const IDirect3DSurface9* first = nullptr;
    // Which of the two targets comes first is left open: frame 0 sets the reference, even frames
    // must match it and odd ones must not. The loop does not step the frame count itself;
    // activating the main camera once per pass is what makes it alternate.
    for (int frame = 0; frame < 4; ++frame) {
        CCamera::BeginRender(window);
        EXPECT_EQ(Level0(window->GetSensorTarget(0)), CurrentTarget());
        CCamera::ActivateNextCamera(window);
        const IDirect3DSurface9* target = CurrentTarget();
        EXPECT_TRUE(target == Level0(main->GetSensorTarget(0)) || target == Level0(main->GetSensorTarget(1)));
        if (frame == 0)
            first = target;
        EXPECT_EQ(frame % 2 == 0, target == first) << "frame " << frame;
    }
}

TEST_F(SensorViewTest, theNoisePassDrawsStaticAndInNightVisionSpecks)
{
    OpenDevice(800, 600);
    CCamera* main = new CCamera;
    struct {
        int viewMode;
        int grids;
        int specks;
    } cases[] = {{0, 0, 0}, {1, 0, 0}, {CCamera::kViewModeNightVision, 1, 1}, {CCamera::kViewModeInfrared, 1, 0}};
    for (const auto& c : cases) {
        main->SetViewMode(c.viewMode);
        device->Recorder().ClearRecords();
        main->RenderSensorNoise(device->Get());
        const auto& draws = device->Recorder().Draws();
        EXPECT_EQ(c.grids, Count(draws, D3DPT_TRIANGLELIST)) << "view mode " << c.viewMode;
        EXPECT_EQ(c.specks, Count(draws, D3DPT_POINTLIST)) << "view mode " << c.viewMode;
        for (const RecordedDraw& d : draws) {
            // A 10 x 10 grid of two triangles a cell, and 100 specks.
            EXPECT_EQ(d.type == D3DPT_POINTLIST ? 100u : 200u, d.primitiveCount);
            // The recorded states are those in force at the draw, while GetRenderState below reads
            // what the pass leaves behind.
            EXPECT_EQ(FALSE, d.renderState[D3DRS_ZENABLE]);
            EXPECT_EQ(FALSE, d.renderState[D3DRS_FOGENABLE]);
        }
        DWORD z = 0;
        (*device)->GetRenderState(D3DRS_ZENABLE, &z);
        EXPECT_EQ(DWORD(TRUE), z) << "the depth test comes back on";
    }
}

// The last three fields are the expected numbers of fans, triangle lists and strips in the final
// frame.
struct EffectsCase {
    const char* name;
    int viewMode;
    bool observerLampOn;
    int frames;
    int pictureLayers;
    int vignettes;
    int lamps;
};

TEST_F(SensorViewTest, theScreenEffectsBlendTheSensorPictureAndMarkItsCorners)
{
    const EffectsCase cases[] = {
        {"normal view draws nothing", 0, true, 2, 0, 0, 0},
        {"low resolution draws nothing", 1, true, 2, 0, 0, 0},
        {"night vision, first frame: only the new picture", 2, false, 1, 1, 1, 0},
        {"night vision, later frames: both pictures", 2, false, 2, 2, 1, 0},
        {"night vision with the observer's lamp on", 2, true, 2, 2, 1, 1},
        {"infrared shows no lamp", 3, true, 2, 2, 1, 0},
    };
    for (const EffectsCase& c : cases) {
        OpenDevice(800, 600);
        CCamera* main = new CCamera;
        main->SetViewMode(c.viewMode);
        D3DXMATRIX pose;
        D3DXMatrixIdentity(&pose);
        if (c.observerLampOn)
            CRomad::Create(&pose)->ToggleNodIndicator();
        std::vector<RecordedDraw> draws;
        // Only the last frame's draws are kept. With one frame there is no earlier picture to
        // blend, hence one layer; a second frame gives two.
        for (int frame = 0; frame < c.frames; ++frame) {
            CCamera::BeginRender(main);
            draws = ScreenEffectDraws();
        }
        EXPECT_EQ(c.pictureLayers, Count(draws, D3DPT_TRIANGLEFAN)) << c.name;
        EXPECT_EQ(c.vignettes, Count(draws, D3DPT_TRIANGLELIST)) << c.name;
        EXPECT_EQ(c.lamps, Count(draws, D3DPT_TRIANGLESTRIP)) << c.name;
        for (const RecordedDraw& d : draws)
            EXPECT_EQ(DWORD(TRUE), d.renderState[D3DRS_ALPHABLENDENABLE]) << c.name;
        if (c.pictureLayers == 2) {
            // Relies on the two picture layers being the first draws of the pass, ahead of the
            // vignette and the lamp.
            EXPECT_NE(draws[0].textures[0], draws[1].textures[0]) << "the previous frame, then the new one";
        }
        TearDown();
    }
}

TEST_F(SensorViewTest, theNoiseRenewsOnlyWhenSimulationTimeMovesOnByMoreThanTheRefreshRate)
{
    OpenDevice(800, 600);
    CCamera* main = new CCamera;
    main->SetViewMode(CCamera::kViewModeInfrared);
    // A renewal draws new numbers from the program's generator: whether the
    // sequence moved on shows whether one ran.
    auto renewed = [&](float fTime) {
        CClock::SetTime(fTime);
        // After seeding with 7, a frame that takes no numbers leaves the first number of the
        // sequence as the next one. Seeding again and drawing gives that same first number to
        // compare with, so a difference means the frame used some.
        platform::SRand(7);
        CCamera::BeginRender(main);
        ScreenEffectDraws();
        const int next = platform::Rand();
        platform::SRand(7);
        return next != platform::Rand();
    };
    // Time is measured from the last renewal, not from the last frame. At 0.085 only 0.035 s have
    // passed since the renewal at 0.05, so nothing happens; at 0.1 it is 0.05 s, and the noise
    // renews although the frame before was just 0.015 s earlier.
    struct {
        float time;
        bool renews;
    } steps[] = {{0.0f, false}, {0.0f, false}, {0.03f, false}, {0.05f, true}, {0.05f, false}, {0.085f, false},
                 {0.1f, true}};
    for (const auto& step : steps)
        EXPECT_EQ(step.renews, renewed(step.time)) << "at " << step.time << " s";
}

// The static's transparency is an alpha byte: a number past it is said and
// the default taken, where it used to be cut to its low byte unsaid.
TEST_F(SensorViewTest, aStaticTransparencyPastAByteIsSaidAndTheDefaultTaken)
{
    for (const char* name : {"Night Vision Static Transparency", "Infrared Static Transparency"}) {
        // 255 is the last value accepted and 300 lies past it; cut to its low byte, 300 would have
        // passed as 44.
        for (const DWORD stored : {DWORD(255), DWORD(300)}) {
            SCOPED_TRACE(std::string(name) + " = " + std::to_string(stored));
            WriteRegistryDword("RangeFinder", name, stored);
            testsupport::StartEmptyLog();
            new CCamera; // reads the settings
            int said = 0;
            for (const std::string& line : testsupport::LogLines())
                said += line.find(name) != std::string::npos && line.find("lies outside 0..255") != std::string::npos;
            EXPECT_EQ(stored > 255 ? 1 : 0, said);
            // Settings are read when a camera is created, so the next value needs a new one.
            CGameObject::DeleteAll();
        }
        // TearDown does not touch stored settings, so the value is put back here for later tests.
        WriteRegistryDword("RangeFinder", name, 64);
    }
}

// A grid of no cells is no grid: the default stands in for it, said in the
// log, where it used to fail the views' restore with a box.
TEST_F(SensorViewTest, aNoiseGridOfNoCellsTakesTheDefault)
{
    WriteRegistryDword("RangeFinder", "Grid Complexity", 0);
    testsupport::StartEmptyLog();
    OpenDevice(800, 600);
    CCamera* main = new CCamera; // reads the settings
    // OpenDevice restored the class-wide objects before any camera had read the setting. They are
    // dropped and restored again so that the grid is built from what the camera read, and the box
    // history is cleared so that only this second restore is judged.
    CCamera::InvalidateStaticDeviceObjects();
    platform::MessageBoxService::ClearHistory();
    EXPECT_EQ(S_OK, CCamera::RestoreStaticDeviceObjects(device->Get()));
    EXPECT_TRUE(platform::MessageBoxService::History().empty());
    int said = 0;
    for (const std::string& line : testsupport::LogLines())
        said += line.find("Grid Complexity \"0\" lies outside 1..128; 10 is used") != std::string::npos;
    EXPECT_EQ(1, said) << testing::PrintToString(testsupport::LogLines());
    // Infrared draws the grid without specks, so exactly one draw is expected, and its 10 * 10 * 2
    // = 200 triangles show that the default of 10 was used.
    main->SetViewMode(CCamera::kViewModeInfrared);
    device->Recorder().ClearRecords();
    main->RenderSensorNoise(device->Get());
    ASSERT_EQ(1u, device->Recorder().Draws().size());
    EXPECT_EQ(200u, device->Recorder().Draws()[0].primitiveCount);
}

} // namespace
