// The terrain editor's view of the grid: the buffer's size and place, the
// transforms from window pixels, scrolling, panning, zooming, following the
// camera, and the grey image.
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "editors/EditorCursors.h"
#include "editors/TerrainEditorFixture.h"

#include <QImage>

namespace {

using namespace terraintest;

// Drives one editor at a time through its public handlers and compares the grid rectangle it
// reports with the samples, image and pixel transforms derived from it. A test makes the editor
// first, then moves the view either directly (zoom, scroll, wheel, pan) or by setting a camera
// point and having the editor reload or receive the camera message. Expected values are mostly
// worked out from the current view rather than fixed, since its size depends on the client area
// and the zoom. Pixel positions hold only for the view they were computed from, so they are taken
// again after a zoom.
class TerrainEditorViewTest : public TerrainEditorTest {
protected:
    // A larger flat grid the view does not cover, so that it can move.
    void OpenLargeTerrain() { OpenTerrain([](int x, int y) { return float((x + y) % 100); }, 400); }
    // Right and bottom are exclusive: a view from 10 to 50 is 40 samples wide and its last column
    // is 49.
    static int Width(const RECT& r) { return r.right - r.left; }
    static int Height(const RECT& r) { return r.bottom - r.top; }
};

TEST_F(TerrainEditorViewTest, zoomingOutOnASmallGridKeepsTheBufferInsideWithWholeWordRows)
{
    for (const QSize client : {QSize(400, 400), QSize(700, 300), QSize(300, 700)}) {
        CTerrainEditor* e = Make(client.width(), client.height());
        for (int i = 0; i < 6; ++i) {
            const RECT view = e->GetView();
            EXPECT_GE(view.left, 0);
            EXPECT_GE(view.top, 0);
            EXPECT_LE(view.right, kGrid);
            EXPECT_LE(view.bottom, kGrid);
            // QImage pads each row to a multiple of four bytes. At one byte per sample, a width of
            // 61 would take 64 bytes a row, and the size check below would fail.
            EXPECT_EQ(0, Width(view) % 4) << "client " << client.width() << " x " << client.height();
            EXPECT_EQ(std::size_t(Width(view) * Height(view)), e->GetHeightImage().sizeInBytes() / 1)
                << "one grey byte per sample";
            const QPoint centre = PixelOf(30, 30);
            e->Zoom(centre.x(), centre.y(), 0.5f);
        }
        // The next pass makes a new editor, so the old one goes first and the fixture is not left
        // holding a dangling pointer.
        delete m_editor;
        m_editor = nullptr;
    }
}

TEST_F(TerrainEditorViewTest, theBufferHoldsTheFilesSamplesOfTheView)
{
    CTerrainEditor* e = Make();
    const RECT view = e->GetView();
    ASSERT_GT(Width(view), 8);
    const QPoint middle((view.left + view.right) / 2 + 1, (view.top + view.bottom) / 2 - 1);
    for (const QPoint sample : {QPoint(view.left, view.top), QPoint(view.right - 1, view.bottom - 1), middle}) {
        // Samples are stored row by row from the view's top left, so the last one, at right - 1
        // and bottom - 1, has index width x height - 1.
        const int index = (sample.y() - view.top) * Width(view) + (sample.x() - view.left);
        EXPECT_EQ(SampleAt(sample.x(), sample.y()), e->GetHeights()[index]);
    }
}

TEST_F(TerrainEditorViewTest, aCameraPointNearACornerClampsTheViewIntoTheGrid)
{
    OpenLargeTerrain();
    CTerrainEditor* e = Make();
    const RECT before = e->GetView();
    // A view as wide as the grid would give left 0 and centre 200 without moving at all, and the
    // checks below would prove nothing.
    ASSERT_LT(Width(before), 400);
    // Half a view does not fit left of column 3 or below row 396, so the view has to be shifted
    // back inside rather than cut.
    LookAt(3, 396);
    e->LoadHeightField();
    const RECT view = e->GetView();
    EXPECT_EQ(0, view.left);
    EXPECT_EQ(400, view.bottom);
    EXPECT_EQ(Width(before), Width(view)) << "the size stays";
    EXPECT_EQ(Height(before), Height(view));
    LookAt(200, 200);
    e->LoadHeightField();
    EXPECT_EQ(200, (e->GetView().left + e->GetView().right) / 2) << "away from the edges it centres on the point";
}

TEST_F(TerrainEditorViewTest, screenToGridTakesTheViewsLeftAndTopButNotItsRightAndBottom)
{
    CTerrainEditor* e = Make();
    const RECT sv = e->GetScreenView();
    const RECT view = e->GetView();
    float gx = -1, gy = -1;
    ASSERT_TRUE(e->ScreenToGrid(sv.left, sv.top, &gx, &gy));
    EXPECT_FLOAT_EQ(float(view.left), gx);
    EXPECT_FLOAT_EQ(float(view.top), gy);
    // The last pixel falls within the last sample: with right at 100, gx must lie between 99 and
    // 100.
    ASSERT_TRUE(e->ScreenToGrid(sv.right - 1, sv.bottom - 1, &gx, &gy));
    EXPECT_LT(gx, float(view.right));
    EXPECT_GT(gx, float(view.right) - 1);
    EXPECT_LT(gy, float(view.bottom));
    // Each point breaks just one bound and keeps its other coordinate valid, so a missing check on
    // one side shows up.
    const QPoint outside[] = {{sv.right, sv.top}, {sv.left, sv.bottom}, {sv.left - 1, sv.top}, {sv.left, sv.top - 1}};
    for (const QPoint p : outside) {
        EXPECT_FALSE(e->ScreenToGrid(p.x(), p.y(), &gx, &gy)) << p.x() << ", " << p.y();
        EXPECT_FALSE(e->IsInView(p.x(), p.y()));
    }
}

TEST_F(TerrainEditorViewTest, scrollWheelAndPanStayInsideTheGrid)
{
    OpenLargeTerrain();
    CTerrainEditor* e = Make();
    // Zooming in leaves the view room to move. It also recentres the view, so the move to the
    // corner has to come after it.
    e->Zoom(PixelOf(200, 200).x(), PixelOf(200, 200).y(), 2.0f);
    LookAt(0, 0);
    e->LoadHeightField();
    const int w = Width(e->GetView()), h = Height(e->GetView());
    // The values are the Win32 scroll codes, hence the jump to 5 (SB_THUMBTRACK); top and bottom
    // also mean far left and far right on the horizontal bar.
    enum { kLineUp, kLineDown, kPageUp, kPageDown, kThumb = 5, kTop, kBottom };
    e->Scroll(false, kLineUp, 0);
    EXPECT_EQ(0, e->GetView().left) << "line left at 0 stays at column 0";
    e->Scroll(false, kLineDown, 0);
    EXPECT_EQ(1, e->GetView().left);
    e->OnMouseWheel(120);
    EXPECT_EQ(0, e->GetView().top) << "wheel up at the top";
    e->OnMouseWheel(-120);
    // One wheel notch is 120 and moves the view by a quarter of its height, in whole rows.
    EXPECT_EQ(h / 4, e->GetView().top);
    e->Scroll(true, kBottom, 0);
    EXPECT_EQ(400 - h, e->GetView().top);
    e->Scroll(true, kPageDown, 0);
    EXPECT_EQ(400 - h, e->GetView().top) << "page down at the bottom";
    e->Scroll(false, kThumb, 390);
    EXPECT_EQ(400 - w, e->GetView().left) << "a thumb past the end is clamped";
    EXPECT_EQ(Width(e->GetView()), w);

    // Panning drags the view against the mouse by half its travel.
    e->Scroll(false, kTop, 0);
    e->Scroll(true, kTop, 0);
    const QPoint start = PixelOf(20, 20);
    e->OnMButtonDown(start.x(), start.y());
    // 40 pixels left and 10 up move the view 20 columns right and 5 rows down from 0, 0.
    e->OnMouseMove(MK_MBUTTON, start.x() - 40, start.y() - 10);
    EXPECT_EQ(20, e->GetView().left);
    EXPECT_EQ(5, e->GetView().top);
    // Unclamped, this would put left and top at -200.
    e->OnMouseMove(MK_MBUTTON, start.x() + 400, start.y() + 400);
    EXPECT_EQ(0, e->GetView().left) << "panning past the edge";
    EXPECT_EQ(0, e->GetView().top);
    e->OnMButtonUp();
    EXPECT_FALSE(e->IsPanning());
}

TEST_F(TerrainEditorViewTest, zoomStopsAtItsLimitsAndCentresOnTheClick)
{
    OpenLargeTerrain();
    CTerrainEditor* e = Make();
    // A factor of 2 halves the area; the fifth zoom would go below 5625 and is refused.
    const int expected[] = {45000, 22500, 11250, 5625, 5625};
    for (int area : expected) {
        const QPoint at = PixelOf(150, 160);
        e->Zoom(at.x(), at.y(), 2.0f);
        EXPECT_EQ(area, e->GetViewArea());
    }
    EXPECT_EQ(editorcursor::kZoomLimit, [&] {
        e->OnCommand(CTerrainEditor::kToolZoomIn);
        return e->GetCursorId();
    }()) << "the zoom-limit cursor";
    const RECT view = e->GetView();
    EXPECT_NEAR(150, (view.left + view.right) / 2, 1);
    EXPECT_NEAR(160, (view.top + view.bottom) / 2, 1);

    // From 5625, nine doublings give 2,880,000: the ninth starts at 1,440,000, still under the
    // limit, and the last three are refused. The area is a nominal figure, far above the grid's
    // own 160,000 samples.
    for (int i = 0; i < 12; ++i)
        e->Zoom(PixelOf(150, 160).x(), PixelOf(150, 160).y(), 0.5f);
    EXPECT_EQ(2880000, e->GetViewArea()) << "refused once at 2,000,000 or more";
}

TEST_F(TerrainEditorViewTest, theCamerasMoveMessageRecentresTheVisibleEditor)
{
    OpenLargeTerrain();
    CTerrainEditor* e = Make();
    e->Zoom(PixelOf(200, 200).x(), PixelOf(200, 200).y(), 2.0f);
    LookAt(150, 160);
    // SendMessage returns only after the window has handled the message, so the view can be
    // checked at once.
    SendMessage(e->GetHwnd(), WM_APP_CAMERA_MOVED, 0, 0);
    EXPECT_NE(150, (e->GetView().left + e->GetView().right) / 2) << "hidden, it does not follow";
    e->Show(true);
    LookAt(150, 160);
    SendMessage(e->GetHwnd(), WM_APP_CAMERA_MOVED, 0, 0);
    EXPECT_EQ(150, (e->GetView().left + e->GetView().right) / 2);
    EXPECT_EQ(160, (e->GetView().top + e->GetView().bottom) / 2);
}

TEST_F(TerrainEditorViewTest, theGreyImageStretchesTheViewOrTheFilesRangeWithRowZeroOnTop)
{
    CTerrainEditor* e = Make();
    const RECT view = e->GetView();
    const QImage& image = e->GetHeightImage();
    ASSERT_EQ(QImage::Format_Grayscale8, image.format());
    const int w = Width(view), h = Height(view);
    ASSERT_EQ(w, image.width());
    // The corners serve as minimum and maximum because the fixture's default ground is lowest at
    // the view's top left and highest at its bottom right.
    const int low = SampleAt(view.left, view.top), high = SampleAt(view.right - 1, view.bottom - 1);
    EXPECT_EQ(low, e->GetDisplayMin());
    EXPECT_EQ(high, e->GetDisplayMax());
    EXPECT_EQ(0, qGray(image.pixel(0, 0))) << "the view's lowest sample, top left";
    EXPECT_EQ(255, qGray(image.pixel(w - 1, h - 1)));
    const int value = SampleAt(view.left + 3, view.top + 2);
    // The stretch truncates: with a range of 100 to 300, a sample of 150 gives 63.75 and so grey
    // 63.
    EXPECT_EQ(int((value - low) * 255.0 / (high - low)), qGray(image.pixel(3, 2)));

    // The command toggles the contrast mode, which is on in a new editor.
    e->OnCommand(CTerrainEditor::kCmdMaxContrast);
    EXPECT_FALSE(e->GetMaxContrast());
    EXPECT_EQ(0, e->GetDisplayMin()) << "the file header's range";
    EXPECT_EQ(SampleAt(kGrid - 1, kGrid - 1), e->GetDisplayMax());
    EXPECT_EQ(int(value * 255.0 / SampleAt(kGrid - 1, kGrid - 1)), qGray(e->GetHeightImage().pixel(3, 2)));
}

TEST_F(TerrainEditorViewTest, aFlatViewIsBlack)
{
    // Lowest and highest are equal here, so the stretch has no range to divide by; black is the
    // expected result.
    OpenTerrain([](int, int) { return 12.0f; });
    CTerrainEditor* e = Make();
    const QImage& image = e->GetHeightImage();
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            ASSERT_EQ(0, qGray(image.pixel(x, y)));
}

} // namespace
