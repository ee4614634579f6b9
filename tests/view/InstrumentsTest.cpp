/*
 * Checks the overlays drawn over the view: where they are laid out for a given target size, how
 * needles and cards turn, when they hide, and which boxes appear when a picture or a buffer fails.
 * A test opens a null device, creates an overlay, renders every object and then reads what the
 * device's recorder kept. Objects, the back buffer size, the game mode and the compass flag are
 * shared by the whole program, so TearDown resets them. The last test uses hooks in the device to
 * make one buffer creation or lock fail at a time.
 */
#include "app/log/Log.h"
#include "app/services/RegistrySettings.h"
#include "platform/NullDevice.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "platform/win/MessageBox.h"
#include "support/LogLines.h"
#include "support/NoFileToRead.h"
#include "support/TempFolder.h"
#include "view/Camera.h"
#include "view/Compass.h"
#include "view/CountdownTimer.h"
#include "view/Crosshairs.h"
#include "view/LogoOverlay.h"
#include "view/Speedometer.h"
#include "view/Warthog.h"
#include "wheelchair/WheelchairHUD.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include <memory>

namespace {

using platform::gfx::RecordedDraw;

constexpr float kHalfCircle = 3.14159265f;

class InstrumentsTest : public testing::Test {
protected:
    void TearDown() override
    {
        // The objects go first, while the device they were made for still exists; the fixture's
        // members are destroyed after TearDown.
        CGameObject::DeleteAll();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CGameObject::SetBackBufferDesc(nullptr);
        CGameObject::SetGameMode(1);
        CCompass::SetShown(true);
    }

    void OpenDevice(UINT width, UINT height)
    {
        device = std::make_unique<nulltest::NullDevice>(width, height);
        // The description is a member because its address is handed on. It stays valid until
        // TearDown replaces it with null.
        desc = D3DSURFACE_DESC{};
        desc.Width = width;
        desc.Height = height;
        CGameObject::SetBackBufferDesc(&desc);
        CGameObject::RestoreAllDeviceObjects(device->Get());
    }

    // Renders every object and counts the triangle fans, which is how the compass and the
    // speedometer tests see needle and card. Older records are cleared first, so two calls do not
    // add up.
    int DrawnFans()
    {
        device->Recorder().ClearRecords();
        CGameObject::RenderAll(device->Get());
        int fans = 0;
        for (const RecordedDraw& d : device->Recorder().Draws())
            fans += d.type == D3DPT_TRIANGLEFAN ? 1 : 0;
        return fans;
    }

    std::unique_ptr<nulltest::NullDevice> device;
    D3DSURFACE_DESC desc{};
};

// Puts the look direction into the third row, the one the heading is taken from. The other rows
// stay those of the identity, so the result is in general not a rotation and serves only for
// headings.
D3DXMATRIX Looking(float x, float y)
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    m._31 = x, m._32 = y, m._33 = 0;
    return m;
}

TEST_F(InstrumentsTest, theCompassIsAnEighthOfTheShorterSideWithAOnePercentMargin)
{
    // The shorter side is 600 both times: an eighth is 75 and one percent is 6, so the compass
    // runs from 6 to 6 + 75 = 81. Only the distance from the top depends on the height.
    const struct {
        UINT width, height;
    } cases[] = {{800, 600}, {600, 800}};
    for (const auto& c : cases) {
        OpenDevice(c.width, c.height);
        auto* compass = new CCompass;
        const QUADLAYOUT& r = compass->GetLayout();
        EXPECT_FLOAT_EQ(6.0f, r.left) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(81.0f, r.right);
        EXPECT_FLOAT_EQ(float(c.height) - 6.0f, r.bottom);
        EXPECT_FLOAT_EQ(float(c.height) - 81.0f, r.top);
        CGameObject::DeleteAll();
    }
}

TEST_F(InstrumentsTest, theCardTurnsWithTheHeadingAndFollowsANewTargetSize)
{
    OpenDevice(800, 600);
    auto* compass = new CCompass;
    // One camera: the layout is redone only when something changed.
    new CCamera;
    ASSERT_EQ(1, CCamera::GetCameraCount());
    // The heading is the angle of the look direction from +x towards +y: (0, 1) gives a quarter
    // circle and (-1, 0) a half.
    const struct {
        float x, y, heading;
    } cases[] = {{1, 0, 0}, {0, 1, kHalfCircle / 2}, {-1, 0, kHalfCircle}};
    for (const auto& c : cases) {
        const D3DXMATRIX look = Looking(c.x, c.y);
        compass->SetHeading(&look);
        EXPECT_NEAR(c.heading, compass->GetHeading(), 1e-5f);
    }
    // Same heading, a smaller target (a sensor view's): laid out again for it.
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(D3D_OK, device->Get()->CreateTexture(400, 300, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                                   D3DPOOL_DEFAULT, &target, nullptr));
    IDirect3DSurface9* level = nullptr;
    target->GetSurfaceLevel(0, &level);
    device->Get()->SetRenderTarget(0, level);
    const D3DXMATRIX same = Looking(-1, 0);
    compass->SetHeading(&same);
    // The target is now 400 x 300: the margin is 3 and the side 300 / 8 = 37.5, so the right edge
    // is at 40.5.
    EXPECT_FLOAT_EQ(300.0f - 3.0f, compass->GetLayout().bottom);
    EXPECT_FLOAT_EQ(40.5f, compass->GetLayout().right);
    // GetSurfaceLevel added a reference of its own, so the level and the texture are both
    // released.
    level->Release();
    target->Release();
}

TEST_F(InstrumentsTest, theCompassHidesWithItsFlagAndUnderTheCockpitPanel)
{
    OpenDevice(800, 600);
    new CCompass;
    EXPECT_EQ(2, DrawnFans()) << "needle and card";
    CCompass::SetShown(false);
    EXPECT_EQ(0, DrawnFans());
    CCompass::SetShown(true);
    D3DXMATRIX frame;
    D3DXMatrixIdentity(&frame);
    platform::MessageBoxService::SetScripted(true);
    CWarthog::Create(&frame);
    int compassFans = 0;
    device->Recorder().ClearRecords();
    CGameObject::RenderAll(device->Get());
    // The panel may draw fans as well, so only those blended with a destination factor of one, as
    // the compass's are, get counted.
    for (const RecordedDraw& d : device->Recorder().Draws())
        compassFans += d.type == D3DPT_TRIANGLEFAN && d.renderState[D3DRS_DESTBLEND] == D3DBLEND_ONE ? 1 : 0;
    EXPECT_EQ(0, compassFans);
    CWarthog::Destroy();
    EXPECT_EQ(2, DrawnFans()) << "back once the panel goes";
}

// The panel's picture, named in the settings, that is no file to read is
// told once, in the panel's box, with what it is.
TEST_F(InstrumentsTest, aPanelPictureThatIsNoFileToReadIsToldOnceInTheBox)
{
    CLog::SayRefusedFiles();
    testsupport::TempFolder folder;
    const std::string path = folder.File("refused.tga");
    WriteRegistryString("Warthog", "HUD_Texture", path.c_str());
    OpenDevice(800, 600);
    platform::MessageBoxService::SetScripted(true);
    D3DXMATRIX frame;
    D3DXMatrixIdentity(&frame);
    // Each form puts a different thing that cannot be read at the same path, so the path has to be
    // free again at the end of a pass.
    for (const testsupport::NoFileToRead& form : testsupport::kNoFileToRead) {
        SCOPED_TRACE(form.what);
        form.make(path);
        // The log and the boxes are emptied after the form is made and just before Create, so the
        // counts of one belong to this Create alone.
        testsupport::StartEmptyLog();
        platform::MessageBoxService::ClearHistory();
        CWarthog::Create(&frame);
        const auto& boxes = platform::MessageBoxService::History();
        ASSERT_EQ(1u, boxes.size());
        EXPECT_NE(std::string::npos, boxes[0].text.find(path + ": " + form.reason)) << boxes[0].text;
        EXPECT_EQ(1, testsupport::CountLogLinesWith("refused.tga")) << testing::PrintToString(testsupport::LogLines());
        CWarthog::Destroy();
        // Removes a folder as well as a plain file, since a form need not be a file.
        std::filesystem::remove_all(path);
    }
    // The setting is stored and would outlive the test, so later panels would look for the refused
    // picture.
    WriteRegistryString("Warthog", "HUD_Texture", "Warthog.tga");
}

TEST_F(InstrumentsTest, theSpeedometerNeedleSweepsFromLowerLeftOverTheTopToLowerRight)
{
    // The needle turns 2.25 degrees for each unit, starting at 135: 60 gives 135 - 135 = 0 and 120
    // gives -135. It does not stop at 120, as 150 goes on to 135 - 337.5 = -202.5 degrees.
    const struct {
        float value, angle;
    } cases[] = {{0, 3 * kHalfCircle / 4}, {60, 0}, {120, -3 * kHalfCircle / 4}, {150, -9 * kHalfCircle / 8}};
    for (const auto& c : cases)
        EXPECT_NEAR(c.angle, CSpeedometer::NeedleAngle(c.value), 1e-5f) << c.value;

    OpenDevice(800, 600);
    auto* speedometer = new CSpeedometer;
    CGameObject::RestoreAllDeviceObjects(device->Get());
    // On the 800 x 600 target the dial keeps 10 pixels from the right and bottom edges and is 90
    // wide.
    const QUADLAYOUT& r = speedometer->GetLayout();
    EXPECT_FLOAT_EQ(790.0f, r.right);
    EXPECT_FLOAT_EQ(700.0f, r.left);
    EXPECT_FLOAT_EQ(590.0f, r.bottom);
    speedometer->SetSpeed(120.0f);
    EXPECT_FLOAT_EQ(120.0f, speedometer->GetShownValue()) << "laid out, though 120 was the starting value";
    // Without a player vehicle nothing is drawn, in any mode.
    for (int mode : {0, 1, 4}) {
        CGameObject::SetGameMode(mode);
        EXPECT_EQ(0, DrawnFans()) << "mode " << mode;
    }
}

TEST_F(InstrumentsTest, theCrossIsTwoUnlitLinesInItsFrame)
{
    OpenDevice(320, 240);
    auto* cross = new CCrosshairs(1.0f, D3DCOLOR_ARGB(255, 0, 255, 0));
    D3DXMatrixTranslation(cross->GetWorldMatrix(), 5, 6, 7);
    device->Recorder().ClearRecords();
    CGameObject::RenderAll(device->Get());
    ASSERT_EQ(1u, device->Recorder().Draws().size());
    const RecordedDraw& d = device->Recorder().Draws()[0];
    EXPECT_EQ(D3DPT_LINELIST, d.type);
    EXPECT_EQ(2u, d.primitiveCount);
    // The colour is in the emissive part and the diffuse part is 0, so the lines look the same
    // under any light.
    EXPECT_FLOAT_EQ(1.0f, d.material.Emissive.g);
    EXPECT_FLOAT_EQ(0.0f, d.material.Diffuse.g);
    EXPECT_FLOAT_EQ(7.0f, d.world._43);
    cross->SetShown(false);
    device->Recorder().ClearRecords();
    CGameObject::RenderAll(device->Get());
    EXPECT_TRUE(device->Recorder().Draws().empty());
}

// Each overlay tells a buffer it cannot create or fill with its own message
// and caption, in the order it makes them; a failure leaves it undrawn but
// never brings the program down.
TEST_F(InstrumentsTest, everyOverlaysBufferFailureIsToldWithItsOwnCaption)
{
    using Box = std::pair<std::string, std::string>;
    // Captions are compared letter by letter and do not follow one pattern. The crosshairs'
    // creation box says CCrosshair without the s, and the countdown's second and third locks carry
    // the caption of RebuildVertexBuffer.
    const std::string cross = "CCrosshairs::RestoreDeviceObjects()", timer = "CCountdownTimer::RestoreDeviceObjects()",
                      digits = "CCountdownTimer::RebuildVertexBuffer()", compass = "CCompass::RestoreDeviceObjects()",
                      speedometer = "CSpeedometer::RestoreDeviceObjects()",
                      hud = "CWheelchairHUD::RestoreDeviceObjects()";
    // For each overlay, the boxes in the order of its buffer creations and of its locks. The
    // lengths matter too: one more or one fewer buffer changes the list. The HUD makes four
    // buffers but locks six times.
    const struct {
        const char* what;
        std::function<CGameObject*()> make;
        std::vector<Box> creates;
        std::vector<Box> locks;
    } overlays[] = {
        {"crosshairs", [] { return new CCrosshairs(1.0f, 0xFF00FF00); },
         {{"Failed to create vertex buffer", "CCrosshair::RestoreDeviceObjects()"}},
         {{"Failed to lock vertex buffer", cross}}},
        {"countdown", [] { return new CCountdownTimer(); },
         {{"Failed to create vertex buffer", timer}, {"Failed to create vertex buffer", timer},
          {"Failed to create vertex buffer", timer}},
         {{"Failed to lock vertex buffer", timer}, {"Failed to lock vertex buffer", digits},
          {"Failed to lock vertex buffer", digits}}},
        {"compass", [] { return new CCompass(); },
         {{"Failed to create compass needle vertex buffer", compass},
          {"Failed to create compass card vertex buffer", compass}},
         {{"Failed to lock compass needle vertex buffer", compass},
          {"Failed to lock compass card vertex buffer", compass}}},
        {"logo", [] { return new CLogoOverlay(); },
         {{"Failed to create vertex buffer", "CLogoOverlay::RestoreDeviceObjects()"}},
         {{"Failed to lock vertex buffer", "CLogoOverlay::RestoreDeviceObjects()"}}},
        {"speedometer", [] { return new CSpeedometer(); },
         {{"Failed to create speedometer needle vertex buffer", speedometer},
          {"Failed to create speedometer dial vertex buffer", speedometer}},
         {{"Failed to lock speedometer needle vertex buffer", speedometer},
          {"Failed to lock speedometer dial vertex buffer", speedometer}}},
        // The banner buffer is the HUD's own; the row and the start screen
        // keep the caption without the class's C.
        {"wheelchair HUD", [] { return new CWheelchairHUD(); },
         {{"Failed to create vertex buffer", timer},
          {"Failed to create vertex buffer", hud},
          {"Failed to create vertex buffer", "WheelchairHUD::RestoreDeviceObjects()"},
          {"Failed to create vertex buffer", "WheelchairHUD::RestoreDeviceObjects()"}},
         {{"Failed to lock vertex buffer", timer},
          {"Failed to lock vertex buffer", hud},
          {"Failed to lock vertex buffer", "WheelchairHUD::RestoreDeviceObjects()"},
          {"Failed to lock vertex buffer", "WheelchairHUD::RebuildVertexBuffer()"},
          {"Failed to lock vertex buffer", "WheelchairHUD::RebuildVertexBuffer()"},
          {"Failed to lock vertex buffer", digits}}},
    };
    platform::MessageBoxService::SetScripted(true);
    OpenDevice(320, 240);
    auto& hooks = platform::gfx::DeviceTestHooks::Get();
    // The k-th creation (or lock) failing alone, for k = 0, 1, ... until
    // the restore makes no k-th: the boxes about buffers, in order.
    auto boxesOneFailureAtATime = [&](const auto& make, int* failing, int* before) {
        std::vector<Box> boxes;
        // The bound ends the search if every restore kept failing.
        for (int k = 0; k < 40; ++k) {
            CGameObject* overlay = make();
            // The device is already open, so the overlay is first stripped of whatever it may
            // hold; the restore below then makes its buffers from the beginning.
            overlay->DeleteDeviceObjects();
            platform::MessageBoxService::ClearHistory();
            *failing = 1, *before = k;
            overlay->RestoreDeviceObjects(device->Get());
            // The hook counts down when it strikes. If it is still 1, the restore made no k-th
            // call and the search is over: for the compass k = 0 hits the needle, k = 1 the card,
            // and k = 2 nothing.
            const bool failed = *failing == 0;
            *failing = 0, *before = 0;
            // Other boxes, such as one for a picture that is not found, are left out.
            for (const auto& box : platform::MessageBoxService::History())
                if (box.text.find("vertex buffer") != std::string::npos)
                    boxes.emplace_back(box.text, box.caption);
            // Runs after a restore that broke off half way, so the destructor also has to cope
            // with buffers that were never made.
            delete overlay;
            if (!failed)
                break;
        }
        return boxes;
    };
    for (const auto& o : overlays) {
        // The same search serves creations and locks; only the pair of counters it sets differs.
        EXPECT_EQ(o.creates, boxesOneFailureAtATime(o.make, &hooks.failingVertexBuffers, &hooks.vertexBuffersBeforeFailing))
            << o.what;
        EXPECT_EQ(o.locks, boxesOneFailureAtATime(o.make, &hooks.failingLocks, &hooks.locksBeforeFailing)) << o.what;
    }
    platform::MessageBoxService::ClearHistory();
}

} // namespace
