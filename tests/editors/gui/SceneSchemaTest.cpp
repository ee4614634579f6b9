// The scene schema's geometry and view: extent and texture size, where the
// corner and full rectangles lie, wheel zoom about the mouse, panning that
// stops at the edges, the views sent to the main window, the window shown
// by view mode, the settings kept, and the background image handed to the
// device.
#include "editors/SchemaFixture.h"

#include "app/services/RegistrySettings.h"
#include "mission/PhotoOp.h"
#include "routing/PathFollower.h"
#include "routing/RoadsideBomb.h"
#include "routing/Street.h"

#include <cmath>

namespace {

using namespace schematest;
using SceneSchemaTest = SchemaTest;

// Calls the schema's handlers directly and checks the view rectangle, the window and what is sent
// or drawn. The view is the state most tests share: it starts at the full extent, the wheel
// shrinks it, panning shifts it within that extent, and ClientToWorld reads it. SentViews collects
// what the main window is told, with kind 0 for zooming in, 1 for zooming out at the full extent
// and 2 for panning or dragging a photo-op. Picking a photo-op needs a drawing of the symbols
// first.
TEST_F(SceneSchemaTest, theExtentGrowsByAMarginAndTheTextureKeepsItsShape)
{
    // The margin is added on both sides, and the longer side of the result gets 1024 texels. A
    // scene of 2000 x 1000 becomes 2100 x 1100, and 1024 * 1100 / 2100 = 536.4 gives 536. The
    // square of 400 becomes 440 x 440 and keeps 1024 both ways.
    struct Case {
        float width, height;
        float margin;
        int textureWidth, textureHeight;
    } cases[] = {
        {2000, 1000, 50, 1024, 536},
        {1000, 2000, 50, 536, 1024},
        {400, 400, 20, 1024, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        CSceneSchema* s = Make(0, c.width, 0, c.height);
        ASSERT_NE(nullptr, s);
        EXPECT_FLOAT_EQ(-c.margin, s->GetFullExtent().left);
        EXPECT_FLOAT_EQ(c.width + c.margin, s->GetFullExtent().right);
        EXPECT_FLOAT_EQ(-c.margin, s->GetFullExtent().top);
        EXPECT_FLOAT_EQ(c.height + c.margin, s->GetFullExtent().bottom);
        EXPECT_FLOAT_EQ(s->GetFullExtent().left, s->GetView().left) << "the whole extent shows at start";
        EXPECT_EQ(c.textureWidth, s->GetTextureWidth());
        EXPECT_EQ(c.textureHeight, s->GetTextureHeight());
        EXPECT_TRUE(s->IsMaximized());
        CSceneSchema::Destroy();
        CGameObject::DeleteAll();
        // The next round gets a new camera, not a pointer from the scene just deleted.
        m_camera = new CCamera;
    }
}

TEST_F(SceneSchemaTest, anEmptySceneGetsNoSchemaAndTheCommandTogglesIt)
{
    // Nothing is in the scene yet, so there is no extent to show.
    CSceneSchema::Create(m_hParent);
    EXPECT_EQ(nullptr, CSceneSchema::GetSceneSchema());
    CSceneSchema* s = Make(0, 100, 0, 100);
    ASSERT_NE(nullptr, s);
    CSceneSchema::Create(m_hParent);
    EXPECT_EQ(s, CSceneSchema::GetSceneSchema()) << "at most one schema";
    CSceneSchema::Destroy();
    EXPECT_EQ(nullptr, CSceneSchema::GetSceneSchema());
    // Destroying when no schema is open must do nothing.
    CSceneSchema::Destroy();
}

TEST_F(SceneSchemaTest, cornerAndFullRectanglesFollowTheShapesOfTextureAndBackBuffer)
{
    // The full rectangle is the largest of the texture's shape that fits, centred. At 800 wide the
    // first is 800 * 536 / 1024 = 418.75 high, so the band is (600 - 418.75) / 2 = 90.6, cut to
    // 90, and the bottom is 600 - 90 = 510. The second is 600 high and 314 wide, with bands of 242
    // left and right.
    struct Case {
        int W, H;
        float aspect;
        // The corner rectangle sits at the bottom right and takes two fifths of the back buffer
        // along the side that limits it. In the first case that is 320 of 800 wide and 167.5, cut
        // to 167, high, so its top is 600 - 167 = 433. In the second it is 240 of 600 high and 125
        // wide, so its left is 675.
        RECT corner, full;
    } cases[] = {
        // Wider than the back buffer: bands above and below.
        {800, 600, 1024.0f / 536.0f, {480, 433, 800, 600}, {0, 90, 800, 510}},
        // Taller: bands left and right.
        {800, 600, 536.0f / 1024.0f, {675, 360, 800, 600}, {242, 0, 558, 600}},
    };
    for (const Case& c : cases) {
        RECT corner, full;
        CSceneSchema::ComputeScreenRects(c.W, c.H, c.aspect, &corner, &full);
        EXPECT_EQ(c.corner.left, corner.left);
        EXPECT_EQ(c.corner.top, corner.top);
        EXPECT_EQ(c.corner.right, corner.right);
        EXPECT_EQ(c.corner.bottom, corner.bottom);
        EXPECT_EQ(c.full.left, full.left);
        EXPECT_EQ(c.full.top, full.top);
        EXPECT_EQ(c.full.right, full.right);
        EXPECT_EQ(c.full.bottom, full.bottom);
    }
}

TEST_F(SceneSchemaTest, theWindowLiesOnTheFullRectangleUntilMinimisedAndTheScreenRectIsTheFullOne)
{
    // Moved off the origin so that screen coordinates differ from the parent's own and a missing
    // offset would show.
    m_parent.move(37, 21);
    CSceneSchema* s = Make(0, 2000, 0, 1000);
    ASSERT_NE(nullptr, s);
    QWidget* window = platform::WidgetFromHandle(s->GetHwnd());
    ASSERT_NE(nullptr, window);
    const RECT full = s->GetFullRect();
    // A RECT's right and bottom lie just outside it, while QRect takes a width and a height, hence
    // the differences.
    EXPECT_EQ(QRect(full.left, full.top, full.right - full.left, full.bottom - full.top), window->geometry());
    s->OnLButtonDblClk();
    EXPECT_FALSE(s->IsMaximized());
    const RECT corner = s->GetCornerRect();
    EXPECT_EQ(QRect(corner.left, corner.top, corner.right - corner.left, corner.bottom - corner.top),
              window->geometry());
    RECT screen;
    // The result is false while the schema is minimised, yet the rectangle is filled in all the
    // same.
    EXPECT_FALSE(s->GetScreenRect(&screen));
    const QPoint origin = m_parent.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(origin.x() + full.left, screen.left) << "always the full rectangle";
    EXPECT_EQ(origin.y() + full.bottom, screen.bottom);
    // A caller that wants only the answer may pass null.
    EXPECT_FALSE(s->GetScreenRect(nullptr));
}

TEST_F(SceneSchemaTest, wheelZoomsAboutTheMouseAndNeverBeyondTheFullExtent)
{
    CSceneSchema* s = Make(0, 2000, 0, 1000);
    ASSERT_NE(nullptr, s);
    const CSceneSchema::FEXTENT full = s->GetFullExtent();
    const QSize client = platform::WidgetFromHandle(s->GetHwnd())->size();
    // Zooming out at the full extent keeps it.
    s->OnMouseWheel(-120, client.width() / 3, client.height() / 3);
    EXPECT_FLOAT_EQ(full.left, s->GetView().left);
    EXPECT_FLOAT_EQ(full.right, s->GetView().right);
    EXPECT_FLOAT_EQ(full.bottom, s->GetView().bottom);
    // A view is sent even though nothing moved.
    ASSERT_EQ(1u, SentViews().size());
    EXPECT_EQ(1, SentViews().back().nKind);

    // Away from the centre in both directions, so that a zoom about the centre would move the
    // point and fail.
    const int mx = client.width() / 3, my = client.height() / 4;
    const D3DXVECTOR2 under = s->ClientToWorld(mx, my);
    for (int i = 0; i < 3; ++i)
        s->OnMouseWheel(120, mx, my);
    // Each notch of 120 scales both sides by 0.97. Three make 0.9127, so the width goes from 2100
    // to about 1916.6 and the height from 1100 to about 1003.9.
    const float shrink = 0.97f * 0.97f * 0.97f;
    EXPECT_NEAR(full.Width() * shrink, s->GetView().Width(), 0.01f);
    EXPECT_NEAR(full.Height() * shrink, s->GetView().Height(), 0.01f);
    const D3DXVECTOR2 after = s->ClientToWorld(mx, my);
    EXPECT_NEAR(under.x, after.x, 0.01f) << "the point under the mouse stays";
    EXPECT_NEAR(under.y, after.y, 0.01f);
    // Each notch says so to the main window with the view it shows.
    ASSERT_EQ(4u, SentViews().size());
    const SCHEMAVIEW& v = SentViews().back();
    EXPECT_EQ(0, v.nKind);
    EXPECT_FLOAT_EQ(s->GetView().left, v.fMinX);
    EXPECT_FLOAT_EQ(s->GetView().right, v.fMaxX);
    EXPECT_FLOAT_EQ(s->GetView().top, v.fMinY);
    EXPECT_FLOAT_EQ(s->GetView().bottom, v.fMaxY);
}

TEST_F(SceneSchemaTest, panningMovesTheMapWithTheMouseAndStopsAtTheEdges)
{
    CSceneSchema* s = Make(0, 2000, 0, 1000);
    ASSERT_NE(nullptr, s);
    // At the full extent the view has no room to move, so ten notches first shrink it to about
    // 0.74 of its size. Zooming at pixel 100 also moves the left edge inwards by about 26 of the
    // original pixels, more than the drag of 10 needs, so that drag is not cut short at the edge.
    for (int i = 0; i < 10; ++i)
        s->OnMouseWheel(120, 100, 100);
    const float width = s->GetView().Width(), height = s->GetView().Height();
    const float left = s->GetView().left;
    // Only the views sent by panning are counted from here.
    SentViews().clear();
    s->OnMButtonDown(100, 100);
    EXPECT_TRUE(s->IsPanning());
    s->OnMouseMove(110, 100);
    EXPECT_LT(s->GetView().left, left) << "dragging right shows what lies left";
    ASSERT_EQ(1u, SentViews().size());
    EXPECT_EQ(2, SentViews().back().nKind);
    // Far beyond the top-left corner: the view stops there, its size kept.
    s->OnMouseMove(5000, 5000);
    EXPECT_FLOAT_EQ(s->GetFullExtent().left, s->GetView().left);
    EXPECT_FLOAT_EQ(s->GetFullExtent().top, s->GetView().top);
    EXPECT_NEAR(width, s->GetView().Width(), 0.01f);
    EXPECT_NEAR(height, s->GetView().Height(), 0.01f);
    // The opposite corner, which needs a limit of its own.
    s->OnMouseMove(-9000, -9000);
    EXPECT_FLOAT_EQ(s->GetFullExtent().right, s->GetView().right);
    EXPECT_FLOAT_EQ(s->GetFullExtent().bottom, s->GetView().bottom);
    s->OnMButtonUp();
    EXPECT_FALSE(s->IsPanning());
    // A copy, since the view itself may change with the next move.
    const CSceneSchema::FEXTENT before = s->GetView();
    s->OnMouseMove(0, 0);
    EXPECT_FLOAT_EQ(before.left, s->GetView().left) << "no panning after the button's release";
}

TEST_F(SceneSchemaTest, aDraggedPhotoOpFollowsTheMouseAndTheViewIsSentWithItsPlace)
{
    CSceneSchema* s = Make(0, 2000, 0, 1000);
    ASSERT_NE(nullptr, s);
    auto* photoOp = new CPhotoOp(1000, 500, 0, 1.0f, 2.0f, 1.0f, 50.0f);
    // The pick radius comes from drawing the symbols.
    m_camera->SetViewMode(CCamera::kViewModeLowResolution);
    s->RenderSchemaTexture(m_device.Get());
    const QSize client = platform::WidgetFromHandle(s->GetHwnd())->size();
    // The photo-op stands at the middle of the scene: (1000 + 50) / 2100 and (500 + 50) / 1100 are
    // both 0.5, so the press lands at the centre of the client.
    const int px = int(std::lround((1000 - s->GetView().left) / s->GetView().Width() * float(client.width())));
    const int py = int(std::lround((500 - s->GetView().top) / s->GetView().Height() * float(client.height())));
    s->OnLButtonDown(px, py);
    ASSERT_EQ(photoOp, s->GetDraggedPhotoOp());
    EXPECT_EQ(photoOp, CGameObject::GetSelected());
    s->OnMouseMove(px + 20, py + 10);
    // Worked out after the move, from the same pixel the mouse was sent to.
    const D3DXVECTOR2 to = s->ClientToWorld(px + 20, py + 10);
    EXPECT_NEAR(to.x, photoOp->GetWorldMatrix()->_41, 0.5f);
    EXPECT_NEAR(to.y, photoOp->GetWorldMatrix()->_42, 0.5f);
    ASSERT_FALSE(SentViews().empty());
    EXPECT_EQ(2, SentViews().back().nKind);
    EXPECT_NEAR(to.x, SentViews().back().fPointX, 0.5f);
    s->OnLButtonUp();
    EXPECT_EQ(nullptr, s->GetDraggedPhotoOp());
}

TEST_F(SceneSchemaTest, theWindowHidesInViewMode0AndShowsInTheOthersOnceFadedIn)
{
    CSceneSchema* s = Make(0, 200, 0, 100);
    ASSERT_NE(nullptr, s);
    ASSERT_FALSE(s->IsWindowShown()) << "made hidden";
    // A time just past the end of the camera's transition.
    const float fadeEnd = CGameObject::GetTime() + m_camera->GetTransitionDuration() + 1.0f;
    struct Step {
        int viewMode;
        // Modes 2 and 1 each follow mode 0, so the window has to be shown again from hidden; mode
        // 3 follows 1 and has to leave it shown.
        bool shown;
    } steps[] = {{0, false}, {2, true}, {0, false}, {1, true}, {3, true}};
    // While fading in, view mode 1 draws only the quad on the terrain.
    m_camera->SetViewMode(1);
    s->DrawSchema(m_device.Get());
    EXPECT_FALSE(s->IsWindowShown());
    // Moves the clock past the fade, without which mode 1 would still keep the window hidden.
    CGameObject::FrameMoveAll(fadeEnd, 0, 1);
    for (const Step& step : steps) {
        m_camera->SetViewMode(step.viewMode);
        s->DrawSchema(m_device.Get());
        EXPECT_EQ(step.shown, s->IsWindowShown()) << "view mode " << step.viewMode;
        EXPECT_EQ(s, CSceneSchema::GetSceneSchema()) << "stays open";
    }
}

TEST_F(SceneSchemaTest, settingsAreReadAtCreationAndWrittenWhenTheSchemaCloses)
{
    // Written before Make because creation reads them. The two differ, so mixing them up would
    // show.
    WriteRegistryDword("Scene schema", "Show snapshot footprints", 0);
    WriteRegistryDword("Scene schema", "Show rollover names", 1);
    CSceneSchema* s = Make(0, 200, 0, 100);
    ASSERT_NE(nullptr, s);
    EXPECT_FALSE(CSceneSchema::GetShowSnapshotFootprints());
    EXPECT_TRUE(CSceneSchema::GetShowRolloverNames());
    // Each command flips its setting, so what is written at the end is the opposite of what was
    // read.
    s->OnCommand(CSceneSchema::kCmdShowFootprints);
    s->OnCommand(CSceneSchema::kCmdShowRolloverNames);
    CSceneSchema::Destroy();
    // A setting not written back would still hold its old value, and the default of 7 would show
    // one that has vanished.
    EXPECT_EQ(1u, ReadRegistryDword("Scene schema", "Show snapshot footprints", 7));
    EXPECT_EQ(0u, ReadRegistryDword("Scene schema", "Show rollover names", 7));
}

TEST_F(SceneSchemaTest, theBackgroundIsABottomUpTgaOfOpaquePixels)
{
    CSceneSchema* s = Make(0, 200, 0, 100);
    ASSERT_NE(nullptr, s);
    const QByteArray tga = s->MakeBackgroundTga();
    const int w = s->GetTextureWidth(), h = s->GetTextureHeight();
    // An 18-byte header and four bytes for each pixel: a texture of 1024 x 536 would make 18 + 4 *
    // 548864 = 2195474 bytes.
    ASSERT_EQ(18 + 4 * w * h, tga.size());
    // A char may be signed, and 0xFF would then read as -1.
    const auto byte = [&](int i) { return int(static_cast<unsigned char>(tga[i])); };
    EXPECT_EQ(0, byte(0));
    EXPECT_EQ(2, byte(2)) << "uncompressed true colour";
    // Sizes are stored low byte first: 1024 is the bytes 0 and 4, and 0 | (4 << 8) gives it back.
    EXPECT_EQ(w, byte(12) | (byte(13) << 8));
    EXPECT_EQ(h, byte(14) | (byte(15) << 8));
    EXPECT_EQ(32, byte(16));
    EXPECT_EQ(0, byte(17)) << "origin at the bottom left";
    // The first pixel stored is the image's bottom-left one, alpha forced.
    const QRgb bottomLeft = s->GetBackgroundImage().pixel(0, h - 1);
    // Pixels are stored as blue, green, red, alpha.
    EXPECT_EQ(qBlue(bottomLeft), byte(18));
    EXPECT_EQ(qGreen(bottomLeft), byte(19));
    EXPECT_EQ(qRed(bottomLeft), byte(20));
    // The first alpha byte is at 18 + 3 = 21. The step is a multiple of 4, so it lands on the
    // alpha byte of every 97th pixel.
    for (int i = 18 + 3; i < tga.size(); i += 4 * 97)
        ASSERT_EQ(0xFF, byte(i));
}

// Threats lie on the routes they threaten: the routes are drawn first and
// the roadside bombs over them.
TEST_F(SceneSchemaTest, roadsideBombsAreDrawnOverTheConvoyRoutes)
{
    CSceneSchema* s = Make(0, 200, 0, 100);
    ASSERT_NE(nullptr, s);
    const D3DXVECTOR2 start(0, 50), end(200, 50);
    auto* street = new CStreet(&start, &end, 4);
    // Two short streets cross the main one at x = 50 and 150; the bomb at x = 100 lies between
    // them, on the street the route follows.
    for (float x : {50.0f, 150.0f}) {
        const D3DXVECTOR2 a(x, 30), b(x, 70);
        new CStreet(&a, &b, 2);
    }
    const PATHSEGMENT route[] = {PATHSEGMENT(street, 0, 1)};
    new CPathFollower(route, 1, 10.0f, "Convoy");
    const D3DXVECTOR2 at(100, 50);
    new CRoadsideBomb(&at, 1.0f, 0.0f);
    // Each kind's texture, from drawing it alone.
    const float view[4] = {0, 0, 200, 100};
    const RECT pixels{0, 0, 200, 100};
    // Gives the texture of the last draw, or null if the call drew nothing. Clearing the records
    // first keeps earlier draws out.
    auto textureOf = [&](void (*render)(IDirect3DDevice9*, const float*, const RECT*)) {
        m_device.Recorder().ClearRecords();
        render(m_device.Get(), view, &pixels);
        return m_device.Recorder().Draws().empty() ? nullptr : m_device.Recorder().Draws().back().textures[0];
    };
    const IDirect3DTexture9* routeTexture = textureOf(&CPathFollower::RenderAllSchemas);
    const IDirect3DTexture9* bombTexture = textureOf(&CRoadsideBomb::RenderAllSchemas);
    // A null here would match any draw without a texture and make the order below meaningless.
    ASSERT_NE(nullptr, routeTexture);
    ASSERT_NE(nullptr, bombTexture);
    m_camera->SetViewMode(CCamera::kViewModeLowResolution);
    m_device.Recorder().ClearRecords();
    s->RenderSchemaTexture(m_device.Get());
    // Comparing the last route draw with the first bomb draw proves that no route is drawn after a
    // bomb. A bomb never drawn leaves -1, which also fails.
    int lastRoute = -1, firstBomb = -1;
    const auto& draws = m_device.Recorder().Draws();
    for (int i = 0; i < int(draws.size()); ++i) {
        if (draws[i].textures[0] == routeTexture)
            lastRoute = i;
        if (draws[i].textures[0] == bombTexture && firstBomb < 0)
            firstBomb = i;
    }
    ASSERT_GE(lastRoute, 0);
    EXPECT_GT(firstBomb, lastRoute);
    // Removes the convoy made above, so that it does not reach the next test.
    CPathFollower::DeleteAll();
}

} // namespace
