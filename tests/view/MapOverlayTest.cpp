/*
 * Checks the map overlay by what it draws: a null device records the draw calls, and the tests
 * count them by primitive type or read back the overlay's own geometry. The suite writes one
 * terrain and one bitmap to a shared folder, and the terrain is opened afresh before a test runs.
 * A test usually opens a device, makes an overlay, changes a mission, camera or mode, and then
 * draws. Overlays register themselves with CGameObject, so tests hold plain pointers and free them
 * through DeleteAll. Game mode and the shown flag are static and are put back after a test.
 */
#include "app/log/Log.h"
#include "mission/Mission.h"
#include "platform/NullDevice.h"
#include "platform/win/MessageBox.h"
#include "semgen/SemWriter.h"
#include "support/LogLines.h"
#include "support/NoFileToRead.h"
#include "support/TempFolder.h"
#include "terrain/Terrain.h"
#include "view/CaptureModule.h"
#include "view/Camera.h"
#include "view/MapOverlay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

namespace {

using platform::gfx::RecordedDraw;

// A terrain of 1,000 x 1,000 columns, a small map image, and a null device
// of the size each test asks for.
class MapOverlayTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = new testsupport::TempFolder;
        const semgen::ElevationGrid grid = semgen::MakeGrid(1000, 1000, 10.0f, [](int, int) { return 100.0f; });
        ASSERT_TRUE(semgen::WriteSemFile(s_folder->File("square.sem"), grid));
        // Any small picture will do for the texture; the BITMAP gives the aspect.
        const std::vector<std::uint8_t> bgrx(8 * 8 * 4, 0x80);
        const auto image = CCaptureModule::MakeFrameImage(bgrx.data(), 8, 8, 8, 8, false);
        std::ofstream(s_folder->File("map.bmp"), std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    }
    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }

    // The box history is static too; clearing it here keeps a box from an earlier test out of this
    // one's count.
    void SetUp() override
    {
        ASSERT_TRUE(CTerrain::OpenDEMfile(s_folder->File("square.sem").c_str()));
        platform::MessageBoxService::SetScripted(true);
        platform::MessageBoxService::ClearHistory();
    }
    // Objects go first, while the device and terrain still exist; the device is a fixture member
    // and outlives this call. Passing a null description leaves no pointer to the member desc
    // behind once the fixture is destroyed.
    void TearDown() override
    {
        CGameObject::DeleteAll();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CGameObject::SetBackBufferDesc(nullptr);
        CTerrain::CloseDEMfile();
        CGameObject::SetGameMode(1);
        CMapOverlay::SetShown(true);
    }

    // The back buffer's size is set before the restore, so an object that lays itself out while
    // restoring sees the new size. A second call replaces the device, which ends the earlier one.
    void OpenDevice(UINT width, UINT height)
    {
        device = std::make_unique<nulltest::NullDevice>(width, height);
        desc = D3DSURFACE_DESC{};
        desc.Width = width;
        desc.Height = height;
        CGameObject::SetBackBufferDesc(&desc);
        CGameObject::RestoreAllDeviceObjects(device->Get());
    }

    // The BITMAP is a local, so it is valid only during the constructor. Its size need not match
    // the 8 x 8 file.
    CMapOverlay* MakeOverlay(LONG bmWidth, LONG bmHeight)
    {
        BITMAP image{};
        image.bmWidth = bmWidth;
        image.bmHeight = bmHeight;
        return new CMapOverlay(&image, s_folder->File("map.bmp").c_str());
    }

    // A route of the given length: east, then north.
    CMission* MakeRoute(float fLength)
    {
        // The legs take 0.8 and 0.2 of the length, so they add up to it: 1000 gives (100, 100),
        // (900, 100), (900, 300). A further call overwrites the same file.
        const std::string path = s_folder->File("route.mis");
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before CMission reads it.
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Mission Type=\"0\" Flags=\"0\">\n"
                            << "<Waypoint Xcoord=\"100\" Ycoord=\"100\"/>\n"
                            << "<Waypoint Xcoord=\"" << 100 + fLength * 0.8f << "\" Ycoord=\"100\"/>\n"
                            << "<Waypoint Xcoord=\"" << 100 + fLength * 0.8f << "\" Ycoord=\"" << 100 + fLength * 0.2f
                            << "\"/>\n</Mission>\n";
        auto* mission = new CMission(path.c_str());
        CMission::MakeCurrent(mission);
        return mission;
    }

    // Calls the overlay directly, past the queue that RenderAll works through. Old records are
    // cleared first, and the result is a copy that a later clear does not touch.
    std::vector<RecordedDraw> DrawOverlay(CMapOverlay* overlay)
    {
        device->Recorder().ClearRecords();
        overlay->RenderTransparent(device->Get());
        return device->Recorder().Draws();
    }

    static int Count(const std::vector<RecordedDraw>& draws, D3DPRIMITIVETYPE type)
    {
        int n = 0;
        for (const RecordedDraw& d : draws)
            n += d.type == type ? 1 : 0;
        return n;
    }

    static testsupport::TempFolder* s_folder;
    std::unique_ptr<nulltest::NullDevice> device;
    D3DSURFACE_DESC desc{};
};

testsupport::TempFolder* MapOverlayTest::s_folder = nullptr;

// A map image that is no file to read is told once, in the overlay's box,
// with what it is.
TEST_F(MapOverlayTest, aMapImageThatIsNoFileToReadIsToldOnceInTheBox)
{
    CLog::SayRefusedFiles();
    const std::string path = s_folder->File("refused.bmp");
    for (const testsupport::NoFileToRead& form : testsupport::kNoFileToRead) {
        SCOPED_TRACE(form.what);
        form.make(path);
        testsupport::StartEmptyLog();
        // Cleared before both the constructor and the restore in OpenDevice, so the single box
        // expected below is the total over the two.
        platform::MessageBoxService::ClearHistory();
        BITMAP image{};
        image.bmWidth = image.bmHeight = 8;
        new CMapOverlay(&image, path.c_str());
        OpenDevice(800, 600);
        const auto& boxes = platform::MessageBoxService::History();
        ASSERT_EQ(1u, boxes.size());
        EXPECT_NE(std::string::npos, boxes[0].text.find("Failed to create texture for map overlay")) << boxes[0].text;
        EXPECT_NE(std::string::npos, boxes[0].text.find(path + ": " + form.reason)) << boxes[0].text;
        EXPECT_EQ(1, testsupport::CountLogLinesWith("refused.bmp")) << testing::PrintToString(testsupport::LogLines());
        // The overlay must go before the next form, or the next restore would reach it as well and
        // could add a second box.
        CGameObject::DeleteAll();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        std::filesystem::remove_all(path);
    }
}

TEST_F(MapOverlayTest, theMapKeepsItsImagesAspectInTheTopRightCorner)
{
    // The map is a quarter of the screen wide with a margin of 10. For 1024: width 256, right
    // 1014, left 758. For 1280 x 600: width 320 would need height 640, so the height is cut to 590
    // - 10 = 580, the width becomes 290 and left 1270 - 290 = 980.
    const struct {
        UINT width, height;
        LONG bmWidth, bmHeight;
        RECT expected;
    } cases[] = {
        {1024, 768, 64, 64, {758, 10, 1014, 266}},
        // Twice as tall as wide would reach 650: held at 590 and narrowed.
        {1280, 600, 100, 200, {980, 10, 1270, 590}},
    };
    for (const auto& c : cases) {
        OpenDevice(c.width, c.height);
        MakeOverlay(c.bmWidth, c.bmHeight);
        RECT r{};
        ASSERT_TRUE(CMapOverlay::GetScreenRect(&r));
        EXPECT_EQ(c.expected.left, r.left) << c.width << " x " << c.height;
        EXPECT_EQ(c.expected.top, r.top);
        EXPECT_EQ(c.expected.right, r.right);
        EXPECT_EQ(c.expected.bottom, r.bottom);
        // GetScreenRect is static and takes no overlay, so just one may exist per case. After the
        // loop none is left, which the last check relies on.
        CGameObject::DeleteAll();
    }
    RECT none{};
    EXPECT_FALSE(CMapOverlay::GetScreenRect(&none));
}

TEST_F(MapOverlayTest, theRouteIsOneVertexPerPixelAndClosesOnlyOnARaceCourse)
{
    // 1,000 columns over a 250-pixel-wide map: 4 units a pixel.
    OpenDevice(1000, 1000);
    CMapOverlay* overlay = MakeOverlay(64, 64);
    EXPECT_EQ(0, overlay->GetSplineVertexCount()) << "no mission, no line";
    MakeRoute(1000.0f);
    // The line is rebuilt on this call, so it must follow MakeRoute. 1000 units at 4 a pixel make
    // 250 steps, hence 251 vertices.
    CMapOverlay::RefreshMissionSpline();
    EXPECT_EQ(251, overlay->GetSplineVertexCount());
    const struct {
        int mode;
        UINT segments;
    } cases[] = {{0, 250}, {1, 249}, {3, 249}};
    // A strip of n segments uses n + 1 vertices: 250 draws all 251, while 249 leaves one out. The
    // vertex count itself does not depend on the mode.
    for (const auto& c : cases) {
        CGameObject::SetGameMode(c.mode);
        const std::vector<RecordedDraw> draws = DrawOverlay(overlay);
        ASSERT_EQ(1, Count(draws, D3DPT_LINESTRIP)) << "mode " << c.mode;
        for (const RecordedDraw& d : draws) {
            if (d.type == D3DPT_LINESTRIP) {
                EXPECT_EQ(c.segments, d.primitiveCount) << "mode " << c.mode;
            }
        }
    }
    // Shorter than a pixel: no line.
    MakeRoute(3.0f);
    // 3 units at 4 a pixel is 0.75 of a pixel.
    CMapOverlay::RefreshMissionSpline();
    EXPECT_EQ(0, overlay->GetSplineVertexCount());
    EXPECT_EQ(0, Count(DrawOverlay(overlay), D3DPT_LINESTRIP));
}

TEST_F(MapOverlayTest, markerColoursAreSixteenApartThenRepeatAndNegativesAreBlack)
{
    // The values follow C++'s signed remainder by 16: 17 gives 1, and -1 stays -1, which has no
    // colour and comes out black with the same alpha. -16 gives 0, so a negative multiple of 16 is
    // not black.
    const struct {
        int index;
        D3DCOLOR color;
    } cases[] = {{0, 0xC0FFFF00}, {1, 0xC0FF00FF}, {2, 0xC000FFFF}, {3, 0xC0FF0000},
                 {17, 0xC0FF00FF}, {-1, 0xC0000000}, {-16, 0xC0FFFF00}};
    for (const auto& c : cases)
        EXPECT_EQ(c.color, CMapOverlay::GetMarkerColor(c.index)) << c.index;
    // A set drops duplicates, so its size matches only if no two colours are equal.
    std::set<D3DCOLOR> distinct;
    for (int i = 0; i < CMapOverlay::kMarkerColors; ++i)
        distinct.insert(CMapOverlay::GetMarkerColor(i));
    EXPECT_EQ(size_t(CMapOverlay::kMarkerColors), distinct.size());
}

TEST_F(MapOverlayTest, theCamerasArrowPointsWhereItLooksAndOnlyOnTheMap)
{
    OpenDevice(1000, 1000);
    CGameObject::SetGameMode(3);
    CMapOverlay* overlay = MakeOverlay(64, 64);
    auto* camera = new CCamera;
    // Level, looking along +x (its view axis is its third row).
    D3DXMATRIX east;
    D3DXMatrixIdentity(&east);
    // Facing +x, the camera has its right along -y (first row) and its up along +z (second row).
    // The fourth row, filled in below, is the position.
    east._11 = 0, east._12 = -1;
    east._21 = 0, east._22 = 0, east._23 = 1;
    east._31 = 1, east._32 = 0, east._33 = 0;
    // The edges count as on the map: 0 and 1000 are drawn, -1 and 1000.5 are not.
    const struct {
        float x, y;
        bool drawn;
    } places[] = {{500, 500, true}, {0, 0, true}, {1000, 1000, true}, {-1, 500, false}, {500, 1000.5f, false}};
    for (const auto& p : places) {
        east._41 = p.x, east._42 = p.y, east._43 = 500;
        camera->SetMatrix(&east);
        EXPECT_EQ(p.drawn ? 1 : 0, Count(DrawOverlay(overlay), D3DPT_TRIANGLELIST)) << p.x << ", " << p.y;
    }
    // The tip lies 5 pixels (half of 1 % of 1000) ahead.
    east._41 = 500, east._42 = 500, east._43 = 50;
    camera->SetMatrix(&east);
    ASSERT_EQ(1, Count(DrawOverlay(overlay), D3DPT_TRIANGLELIST));
    D3DXVECTOR2 arrow[3];
    ASSERT_TRUE(overlay->GetMarkerTriangle(0, arrow));
    // The map's left is 1000 - 10 - 250 = 740, and position 500 of 1000 is its middle, so the
    // centre is (865, 135), the tip is at x = 870 and the tail at x = 860.
    const float cx = 740 + 250 * 0.5f;
    const float cy = 10 + 250 * 0.5f;
    EXPECT_NEAR(cx + 5, arrow[0].x, 1e-3f);
    EXPECT_NEAR(cy, arrow[0].y, 1e-3f);
    EXPECT_NEAR(cx - 5, arrow[1].x, 1e-3f);
    // The full width is 6 pixels, so a tail corner lies 3 from the axis; fabs leaves open on which
    // side.
    EXPECT_NEAR(3.0f, std::fabs(arrow[1].y - cy), 1e-3f) << "0.6 % wide";
}

TEST_F(MapOverlayTest, itIsQueuedOnlyWhenShownAndDrawingIntoTheBackBuffer)
{
    OpenDevice(640, 480);
    CMapOverlay* overlay = MakeOverlay(64, 64);
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(D3D_OK, device->Get()->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                                   &target, nullptr));
    IDirect3DSurface9* level = nullptr;
    // A texture's surface serves as a target that is not the back buffer. This call and
    // GetBackBuffer each add a reference, which the releases at the end give back.
    target->GetSurfaceLevel(0, &level);
    IDirect3DSurface9* backBuffer = nullptr;
    device->Get()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    const struct {
        bool shown;
        IDirect3DSurface9* target;
        bool queued;
    } cases[] = {{true, backBuffer, true}, {false, backBuffer, false}, {true, level, false}};
    for (const auto& c : cases) {
        CMapOverlay::SetShown(c.shown);
        device->Get()->SetRenderTarget(0, c.target);
        device->Recorder().ClearRecords();
        // RenderAll is used here because DrawOverlay would skip the decision under test. One
        // triangle fan in the records means that the overlay was queued.
        CGameObject::RenderAll(device->Get());
        EXPECT_EQ(c.queued, Count(device->Recorder().Draws(), D3DPT_TRIANGLEFAN) == 1) << c.shown;
    }
    // The back buffer is bound again before the texture's surface is released, so the device does
    // not keep it as its target.
    device->Get()->SetRenderTarget(0, backBuffer);
    backBuffer->Release();
    level->Release();
    target->Release();
    (void)overlay;
}

TEST_F(MapOverlayTest, onlyTheFirstOverlayOfARunSetsTheShownFlagByTheGameMode)
{
    // Whether this process has made an overlay before depends on how the
    // tests are run; the one made after it certainly keeps the user's choice.
    OpenDevice(640, 480);
    CGameObject::SetGameMode(0);
    MakeOverlay(64, 64);
    CGameObject::DeleteAll();
    // Set after the first overlay, since that one may change the flag itself. Only the constructor
    // below could then turn it back on.
    CMapOverlay::SetShown(false);
    MakeOverlay(64, 64);
    EXPECT_FALSE(CMapOverlay::IsShown()) << "a later overlay keeps the flag";
}

} // namespace
