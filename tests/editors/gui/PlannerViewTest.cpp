// The planner's view: where the map lands in the client area, what the bars
// show, zooming about a point and its limits, and the status bar's
// coordinates.
#include "editors/PlannerFixture.h"
#include "editors/PlannerWindow.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>

namespace {

using namespace plannertest;

// Win32 scroll requests.
constexpr int kLineDown = 1, kThumbPosition = 4, kBottom = 7;

using PlannerViewTest = PlannerTest;

// A 64 by 40 map in a 400 pixel wide window needs no scrolling and gets a margin of (400 - 64) / 2
// = 168 pixels on the left. The vertical margin comes from the map area's height, because the
// other bars take part of the window's.
TEST_F(PlannerViewTest, aSmallMapIsCentredWithoutBars)
{
    CMissionPlanner* p = Make(64, 40, 400, 400);
    const RECT area = p->GetMapArea();
    EXPECT_FALSE(p->IsBarShown(false));
    EXPECT_FALSE(p->IsBarShown(true));
    EXPECT_EQ(400, area.right - area.left) << "no bar takes its width";
    EXPECT_EQ(0, p->GetScroll().x);
    EXPECT_EQ(0, p->GetScroll().y);
    EXPECT_EQ((400 - 64) / 2, p->GetDestOffset().x);
    EXPECT_EQ((area.bottom - area.top - 40) / 2, p->GetDestOffset().y);
    // The map's corners are on the map; one pixel further is not.
    const int left = area.left + p->GetDestOffset().x, top = area.top + p->GetDestOffset().y;
    EXPECT_TRUE(p->IsOnMap(left, top));
    // The last column and row are 63 and 39, as the map's far edges are exclusive.
    EXPECT_TRUE(p->IsOnMap(left + 63, top + 39));
    EXPECT_FALSE(p->IsOnMap(left - 1, top));
    EXPECT_FALSE(p->IsOnMap(left + 64, top));
    EXPECT_FALSE(p->IsOnMap(left, top + 40));
}

// The window is wider than 300 pixels by one scroll bar, so the vertical bar leaves a map area of
// exactly 300. At zoom 2 that shows 150 bitmap pixels, and scroll positions count bitmap pixels,
// not screen pixels.
TEST_F(PlannerViewTest, atZoom2A512PixelMapShowsHalfTheAreaFromTheBarsPosition)
{
    const int bar = CPlannerWindow::ScrollBarThickness();
    CMissionPlanner* p = Make(512, 512, 300 + bar, 400);
    const RECT area = p->GetMapArea();
    ASSERT_EQ(300, area.right - area.left);
    // Zoom in about the map's middle.
    p->OnCommand(CMissionPlanner::kToolZoomIn, false);
    const int centreY = area.top + (area.bottom - area.top) / 2;
    Click(p, QPoint(area.left + 150, centreY));
    ASSERT_EQ(2.0f, p->GetZoom());
    ASSERT_EQ(300, p->GetMapArea().right - p->GetMapArea().left);
    EXPECT_TRUE(p->IsBarShown(false));
    EXPECT_EQ(150, p->GetVisible().width());
    EXPECT_EQ(300, p->GetDestSize().width());
    EXPECT_EQ(0, p->GetDestOffset().x);

    // The thumb moves the view: the map area's left edge shows its position.
    p->Scroll(false, kThumbPosition, 40);
    EXPECT_EQ(40, p->GetScroll().x);
    EXPECT_FLOAT_EQ(40.0f, p->ClientToBitmap(p->GetMapArea().left, centreY).x);
    // 150 screen pixels at zoom 2 are 75 bitmap pixels, and 40 + 75 = 115.
    EXPECT_FLOAT_EQ(115.0f, p->ClientToBitmap(p->GetMapArea().left + 150, centreY).x);
    p->Scroll(false, kLineDown, 0);
    EXPECT_EQ(41, p->GetScroll().x);
    // The bar keeps the view on the map.
    p->Scroll(false, kBottom, 0);
    // The furthest position is the map's width less the visible part, 512 - 150 = 362, so the view
    // ends at the map's right edge.
    EXPECT_EQ(512 - 150, p->GetScroll().x);
}

// Centring puts the point in the middle of the 150 visible pixels, so the scroll is x - 75, held
// between 0 and 362. For example, 256 gives 181, 10 would give -65 and becomes 0, and 500 would
// give 425 and becomes 362.
TEST_F(PlannerViewTest, centringStopsAtTheMapsEdges)
{
    const int bar = CPlannerWindow::ScrollBarThickness();
    CMissionPlanner* p = Make(512, 512, 300 + bar, 300 + bar + 200);
    p->OnCommand(CMissionPlanner::kToolZoomIn, false);
    const RECT area = p->GetMapArea();
    Click(p, QPoint(area.left + 1, area.top + 1));
    ASSERT_EQ(2.0f, p->GetZoom());
    EXPECT_EQ(0, p->GetScroll().x) << "a click near the left edge";
    struct Case {
        int x;
        int expected;
    } cases[] = {{0, 0}, {10, 0}, {256, 256 - 75}, {500, 512 - 150}, {512, 512 - 150}};
    for (const Case& c : cases) {
        p->CentreOn(c.x, 0);
        const RECT r = p->GetMapArea();
        // With a map area 300 wide the sum comes to 300 + bar, the width the planner was made
        // with. The layout thus runs again at the same size and must keep the position.
        p->Layout(300 + bar + (r.right - r.left) - 300, 300 + bar + 200);
        EXPECT_EQ(c.expected, p->GetScroll().x) << "centred on " << c.x;
    }
}

TEST_F(PlannerViewTest, zoomingBeyondItsLimitsBeepsAndChangesNothing)
{
    CMissionPlanner* p = Make(512, 512, 300, 400);
    const RECT area = p->GetMapArea();
    const QPoint middle(area.left + 100, area.top + 100);

    p->OnCommand(CMissionPlanner::kToolZoomIn, false);
    // Each click doubles the zoom, so eight reach 256 and the ninth is refused. The bound of 12
    // only stops the loop if no beep ever comes.
    for (int i = 0; i < 12 && platform::MessageBoxService::BeepCount() == 0; ++i)
        Click(p, middle);
    EXPECT_EQ(1, platform::MessageBoxService::BeepCount());
    // Refused once fewer than 2 bitmap pixels (512 / 256) show each way.
    EXPECT_EQ(256.0f, p->GetZoom());
    EXPECT_EQ(1, p->GetVisible().width());

    p->OnCommand(CMissionPlanner::kToolZoomOut, false);
    // Counts on from the one beep above. Nine clicks halve the zoom from 256 to 0.5, where the
    // image is 256 pixels wide and fits its area, and the tenth is refused.
    for (int i = 0; i < 12 && platform::MessageBoxService::BeepCount() == 1; ++i)
        Click(p, middle);
    EXPECT_EQ(2, platform::MessageBoxService::BeepCount());
    EXPECT_LT(p->GetDestSize().width(), p->GetMapArea().right - p->GetMapArea().left);
    EXPECT_EQ(0.5f, p->GetZoom()) << "out until the whole image fits, then refused";
}

TEST_F(PlannerViewTest, theStatusBarShowsKilometresOnTheMapAndNothingOffIt)
{
    // 130 pixels for 65 grid units of 10 metres: 0.05 km a pixel.
    CMissionPlanner* p = Make(130, 130, 300, 300);
    const QPoint at = PixelOf(p, 20, 40);
    p->OnMouseMove(0, at.x(), at.y());
    EXPECT_EQ("X = 0.2 km", p->GetStatusText(1));
    EXPECT_EQ("Y = 0.4 km", p->GetStatusText(2));
    EXPECT_EQ("Look tool", p->GetStatusText(0));
    const RECT area = p->GetMapArea();
    // One pixel inside the area is still left of the centred map, so the coordinates must be
    // cleared rather than keep their last values.
    p->OnMouseMove(0, area.left + 1, at.y());
    EXPECT_EQ("", p->GetStatusText(1));
    EXPECT_EQ("", p->GetStatusText(2));
}

TEST_F(PlannerViewTest, theStatusBarShowsTheLongestCoordinatesWhole)
{
    CMissionPlanner* p = Make(130, 130, 300, 300);
    // The resize reaches the status bar's labels only once the layout has run, so events are
    // processed before any width is measured.
    p->GetWindow()->resize(501, 550);
    QApplication::processEvents();
    const std::string longest[] = {"X = -10.0079 km", "Y = -10.0079 km"};
    p->GetWindow()->SetStatusText(1, longest[0]);
    p->GetWindow()->SetStatusText(2, longest[1]);
    int parts = 0;
    for (const QLabel* part : p->GetWindow()->findChildren<QLabel*>()) {
        const QString text = part->text();
        // The labels are recognised by their text, because the search returns every label in the
        // window.
        if (text != QString::fromStdString(longest[0]) && text != QString::fromStdString(longest[1]))
            continue;
        ++parts;
        EXPECT_LE(part->fontMetrics().horizontalAdvance(text), part->contentsRect().width()) << text.toStdString();
    }
    // Without this count the test would pass if no label carried the texts and the loop had
    // checked nothing.
    EXPECT_EQ(2, parts);
}

TEST_F(PlannerViewTest, theRoadsLayerDarkensTheMapOnlyWhileShown)
{
    // Tall enough for the toolbar's rows across a window this narrow.
    CMissionPlanner* p = Make(64, 64, 64, 600);
    ASSERT_TRUE(p->HasRoadsLayer());
    // Sized to the area's right and bottom edges, not its width and height, because the planner
    // paints in client coordinates that start above and left of the area.
    QImage shown(p->GetMapArea().right, p->GetMapArea().bottom, QImage::Format_RGB32);
    QPainter painter(&shown);
    p->Paint(&painter);
    const QPoint road(p->GetMapArea().left + p->GetDestOffset().x + 32, p->GetMapArea().top + p->GetDestOffset().y + 32);
    EXPECT_EQ(QColor(Qt::black), shown.pixelColor(road));
    EXPECT_EQ(QColor(0x80, 0x80, 0x80), shown.pixelColor(road + QPoint(5, 5))) << "white leaves the map";
    p->OnCommand(CMissionPlanner::kCmdShowRoads, false);
    // Painted over the same image, so the road's pixel turns grey only if the map is drawn again
    // without the layer.
    p->Paint(&painter);
    EXPECT_EQ(QColor(0x80, 0x80, 0x80), shown.pixelColor(road));
}

} // namespace
