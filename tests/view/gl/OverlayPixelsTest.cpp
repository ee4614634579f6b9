/*
 * Draws the compass, the speedometer, the cockpit panel and the crosshairs on a GL-backed device
 * and judges them by the colours read back at chosen pixels. A test creates its objects, Frame
 * clears to a scene colour and lets CGameObject draw them, and At and Around sample the copy kept
 * in pixels. The scene colour is picked so that the overlay and the background differ in their
 * colour channels. Objects, back buffer description, registry values and scripted dialogs are
 * reached through static calls, so SetUp puts a known state in place and TearDown deletes the
 * objects before it takes the device away.
 */
#include "app/services/RegistrySettings.h"
#include "platform/gl/GlTestDevice.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "support/TempFolder.h"
#include "view/Camera.h"
#include "view/Compass.h"
#include "view/Crosshairs.h"
#include "view/Speedometer.h"
#include "view/Warthog.h"

#include "BuildPaths.h"
#include "support/ColorChannels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testsupport::Red, testsupport::Green, testsupport::Blue;

// A 32 x 32 panel image: clear top half (the windscreen), opaque bottom half.
void WritePanel(const std::string& path, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // An uncompressed true-colour TGA: the 18-byte header gives type 2, 32 by 32 pixels and 32
    // bits each. The last byte, 0x28, is 0x20 for rows stored from the top down plus 8 alpha bits;
    // without the 0x20 the clear half would land at the bottom.
    std::vector<std::uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = 32;
    bytes[14] = 32;
    bytes[16] = 32;
    bytes[17] = 0x28;
    // TGA stores blue first, then green, red and alpha. Rows 0 to 15 get alpha 0 and rows 16 to 31
    // get 255, but both halves carry the same colour, so a clear half that shows up tinted means
    // its alpha was ignored.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            bytes.insert(bytes.end(), {b, g, r, std::uint8_t(y < 16 ? 0 : 255)});
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // image can be loaded as soon as the function returns.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Holds the device and the last picture read from it. CGameObject is given the address of desc, so
// TearDown must clear that pointer before the fixture is destroyed.
class OverlayPixelsTest : public testing::Test {
protected:
    static constexpr UINT kWidth = 800;
    static constexpr UINT kHeight = 600;

    void SetUp() override
    {
        // A fatal failure here skips the test body, so no test draws without a device.
        ASSERT_NE(nullptr, device.Get());
        desc.Width = kWidth;
        desc.Height = kHeight;
        CGameObject::SetBackBufferDesc(&desc);
        CGameObject::RestoreAllDeviceObjects(device.Get());
        // The application's standing state.
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        // Where alpha testing is on, pixels with alpha below 8 are dropped: the panel's clear half
        // at 0 goes, its opaque half at 255 stays.
        device->SetRenderState(D3DRS_ALPHAREF, 8);
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        // On stage 0 the current colour is the vertex colour, so textures come out multiplied by
        // it, in colour and in alpha.
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        // Scripted boxes and dialogs take queued answers and keep a history, so a test never waits
        // for a user.
        platform::MessageBoxService::SetScripted(true);
        platform::MessageBoxService::ClearHistory();
        platform::FileDialogService::SetScripted(true);
    }
    void TearDown() override
    {
        // The objects go first, while the device is still set, then the camera's static resources,
        // and only then the device itself.
        CGameObject::DeleteAll();
        CCamera::InvalidateStaticDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CGameObject::SetBackBufferDesc(nullptr);
        // The shown flag is static and the compass test switches it off, so it is put back for
        // whichever test runs next.
        CCompass::SetShown(true);
        platform::MessageBoxService::ClearHistory();
    }

    // One frame of every object over a scene of one colour.
    void Frame(D3DCOLOR scene)
    {
        // Leaves the whole frame in pixels, replacing the previous one; a later At or Around reads
        // this copy and not the device.
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, scene, 1.0f, 0);
        CGameObject::RenderAll(device.Get());
        device->EndScene();
        pixels = device.Read();
    }
    // Rows are stored from the top, kWidth pixels each. There is no range check: a frame must have
    // been read, and x and y must lie inside it.
    D3DCOLOR At(int x, int y) const { return pixels[std::size_t(y) * kWidth + std::size_t(x)]; }
    // The brightest green or red around a point: thin strokes land between pixels.
    int Around(int x, int y, int (*channel)(D3DCOLOR)) const
    {
        // Covers the 3 by 3 block around the point, which must therefore keep one pixel clear of
        // the picture's edge.
        int best = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                best = std::max(best, channel(At(x + dx, y + dy)));
        return best;
    }

    gltest::GlDevice device{kWidth, kHeight};
    D3DSURFACE_DESC desc{};
    std::vector<D3DCOLOR> pixels;
};

// The square's centre is (43.5, 556.5), so the W at (43, 578) is about 21 pixels below it. Turned
// by 45 degrees, that is 21 x 0.71, about 15 pixels right and 15 down, which gives (58, 571). Each
// case also expects darkness at the other's point, so a card that never turns fails.
TEST_F(OverlayPixelsTest, theCompassCardTurnsWithTheCameraAndHidesWithItsFlag)
{
    auto* camera = new CCamera;
    CCamera::BeginRender(camera);
    new CCompass;
    // The square is 75 pixels at (6, 519); the card's W sits below its
    // centre when looking along +x, and turns with the view to the lower
    // right when looking north-east.
    const struct {
        float x, y;
        int wx, wy, awayX, awayY;
    } cases[] = {{1, 0, 43, 578, 58, 571}, {1, 1, 58, 571, 43, 578}};
    for (const auto& c : cases) {
        D3DXMATRIX look;
        D3DXMatrixIdentity(&look);
        // The third row is the view direction. (1, 1, 0) goes in at its full length of 1.41, not
        // normalised.
        look._31 = c.x, look._32 = c.y, look._33 = 0;
        camera->SetMatrix(&look);
        Frame(0xFF000000);
        EXPECT_GT(Around(c.wx, c.wy, Green), 40) << c.x << ", " << c.y;
        EXPECT_LT(Around(c.awayX, c.awayY, Green), 15) << c.x << ", " << c.y;
    }
    CCompass::SetShown(false);
    Frame(0xFF000000);
    EXPECT_LT(Around(43, 578, Green), 5);
}

TEST_F(OverlayPixelsTest, theSpeedometerNeedlePointsAtItsValue)
{
    auto* speedometer = new CSpeedometer;
    // The speedometer did not exist when SetUp handed out the device, so it is handed out again.
    CGameObject::RestoreAllDeviceObjects(device.Get());
    // The dial is 90 pixels at (700, 500): centre (745, 545).
    const struct {
        float value;
        int x, y;
    } cases[] = {{0, 736, 554}, {60, 745, 533}, {120, 754, 554}, {130, 749, 556}};
    for (const auto& c : cases) {
        speedometer->SetSpeed(c.value);
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        // The dial is drawn by a direct call instead of through RenderAll, so this test needs no
        // camera.
        speedometer->RenderTransparent(device.Get());
        device->EndScene();
        pixels = device.Read();
        EXPECT_GT(Around(c.x, c.y, Red), 100) << c.value;
        EXPECT_LT(Around(c.x, c.y, Green), 40) << c.value << ": the needle is red";
    }
}

// Three sources have a channel each: the day panel is red, the night panel green and the scene
// blue, so one pixel tells which of them is on top. Infrared keeps the day panel; only night
// vision changes it.
TEST_F(OverlayPixelsTest, theSceneShowsThroughTheWindscreenAndTheNightPanelOnlyInNightVision)
{
    const testsupport::TempFolder folder;
    WritePanel(folder.File("day.tga"), 200, 0, 0);
    WritePanel(folder.File("night.tga"), 0, 200, 0);
    WriteRegistryString("Warthog", "HUD_Texture", folder.File("day.tga").c_str());
    WriteRegistryString("Warthog", "NOD_Texture", folder.File("night.tga").c_str());
    auto* camera = new CCamera;
    CCamera::BeginRender(camera);
    D3DXMATRIX frame;
    D3DXMatrixIdentity(&frame);
    CWarthog::Create(&frame);
    const struct {
        int viewMode;
        bool night;
    } cases[] = {{0, false}, {CCamera::kViewModeNightVision, true}, {CCamera::kViewModeInfrared, false}};
    for (const auto& c : cases) {
        camera->SetViewMode(c.viewMode);
        Frame(0xFF0000FF);
        EXPECT_GT(Blue(At(400, 100)), 200) << "the scene through the windscreen, mode " << c.viewMode;
        // This point lies in the opaque lower half of the panel, while (400, 100) above lies in
        // the clear one.
        const D3DCOLOR panel = At(400, 500);
        // Comparing truth values checks both ways at once: the right panel must be there and the
        // other must not.
        EXPECT_EQ(c.night, Green(panel) > 150) << std::hex << panel << " mode " << c.viewMode;
        EXPECT_EQ(!c.night, Red(panel) > 150) << std::hex << panel << " mode " << c.viewMode;
    }
    EXPECT_TRUE(platform::MessageBoxService::History().empty());

    // A cancelled first choice changes nothing; a bad image says so.
    platform::FileDialogService::QueueAnswer(std::nullopt);
    CWarthog::SelectImages();
    char path[260];
    ReadRegistryString("Warthog", "HUD_Texture", "", path, sizeof path);
    EXPECT_EQ(folder.File("day.tga"), path);
    std::ofstream(folder.File("bad.tga")) << "not an image";
    // Answers are used in the order queued: the day image gets the bad file, the night image a
    // good one, so exactly one message is expected.
    platform::FileDialogService::QueueAnswer(folder.File("bad.tga"));
    platform::FileDialogService::QueueAnswer(folder.File("night.tga"));
    CWarthog::SelectImages();
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    EXPECT_EQ("Failed to load Warthog instrument panel", platform::MessageBoxService::History()[0].text);
    // The loop ended in infrared. Mode 0 uses the day panel, whose image has just failed to load,
    // so blue must now show where red was.
    camera->SetViewMode(0);
    Frame(0xFF0000FF);
    EXPECT_GT(Blue(At(400, 500)), 200) << "no panel without its image";
}

TEST_F(OverlayPixelsTest, theDemosCockpitGaugesShowTheirMarkingsAndNeedles)
{
    WriteRegistryString("Warthog", "HUD_Texture", BRELMORA_SOURCE_DIR "/data/demo/Warthog.tga");
    WriteRegistryString("Warthog", "NOD_Texture", BRELMORA_SOURCE_DIR "/data/demo/WarthogNOD.tga");
    auto* camera = new CCamera;
    CCamera::BeginRender(camera);
    D3DXMATRIX frame;
    D3DXMatrixIdentity(&frame);
    CWarthog::Create(&frame);
    Frame(0xFF0000FF);
    // Six gauges in two rows, where the panel image puts them.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            // The centres fall at x 240, 400 and 560 and at y 456 and 534. Rows are 78 pixels
            // apart, so circles of radius 26 do not overlap.
            const int cx = int((0.3 + 0.2 * col) * kWidth), cy = int((0.76 + 0.13 * row) * kHeight);
            int markings = 0, needle = 0;
            // Inside the bezel: the face with its scale and needle.
            constexpr int kFace = 26;
            for (int y = cy - kFace; y <= cy + kFace; ++y)
                for (int x = cx - kFace; x <= cx + kFace; ++x) {
                    // Drops the corners of the square, which would reach past the face.
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > kFace * kFace)
                        continue;
                    const D3DCOLOR c = At(x, y);
                    // Near-white pixels count as scale and orange ones as needle. No pixel counts
                    // as both, since blue must be above 180 for one and below 100 for the other,
                    // and the blue scene counts as neither.
                    markings += Red(c) > 180 && Green(c) > 180 && Blue(c) > 180;
                    needle += Red(c) > 200 && Green(c) > 90 && Green(c) < 190 && Blue(c) < 100;
                }
            EXPECT_GT(markings, 40) << "gauge " << row << ", " << col << ": its scale";
            EXPECT_GT(needle, 10) << "gauge " << row << ", " << col << ": its needle";
        }
    EXPECT_TRUE(platform::MessageBoxService::History().empty());
}

TEST_F(OverlayPixelsTest, theCrossShowsItsColourUnlit)
{
    // With identity view and projection, positions are already clip coordinates: x and y run from
    // -1 to 1 across the screen, whatever its shape.
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetTransform(D3DTS_VIEW, &identity);
    device->SetTransform(D3DTS_PROJECTION, &identity);
    // Turned on against SetUp's setting, with no light set here, so the full green appears only if
    // the cross does not depend on lighting.
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    new CCrosshairs(0.5f, D3DCOLOR_ARGB(255, 0, 255, 0));
    Frame(0xFF000000);
    // Its y line runs up the middle of the screen; its z line is end-on.
    const D3DCOLOR line = At(400, 250);
    // One unit of y is 300 pixels, so a line of half a unit ends at pixel row 150: row 250 is on
    // it and row 100 is beyond its end.
    EXPECT_GT(Around(400, 250, Green), 200) << std::hex << line;
    EXPECT_LT(Around(400, 250, Red), 40);
    EXPECT_LT(Around(400, 100, Green), 10) << "half a unit long";
}

} // namespace
