// A user opens another terrain through the main window's "Open..." dialog:
// the map in the view's top-right corner turns to the new terrain's map, as
// the planner's does.
#include "support/Journey.h"
#include "support/JourneyPlanner.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;

// The course demo shows the map overlay from its start.
constexpr const char* kCourse = "plemwick.scn";
constexpr const char* kMainWindow = "^Plemwick";

// The overlay fills a quarter of the view's width, 10 pixels in from its
// top-right corner; the demo's map is square. Judged well inside its edge.
JourneyRect OverlayInside(const JourneyRect& view)
{
    const int side = view.width / 4;
    constexpr int kMargin = 10, kInset = 12;
    return {view.x + view.width - kMargin - side + kInset, view.y + kMargin + kInset, side - 2 * kInset,
            side - 2 * kInset};
}

// The share of the shown pixels (a left-out window's are clear) that are
// clearly blue: the other terrain's map, half transparent over the scene.
double BlueShare(const QImage& picture)
{
    int shown = 0, blue = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            if (qAlpha(c) == 0)
                continue;
            ++shown;
            blue += qBlue(c) > qRed(c) + 60 && qBlue(c) > qGreen(c) + 60 ? 1 : 0;
        }
    return shown > 0 ? double(blue) / shown : 0.0;
}

TEST(PlannerMapOverlayJourney, theViewsMapOverlayShowsTheMapOfATerrainOpenedLater)
{
    JourneyProgram program;
    // The other terrain: the demo's ground under a map of its own, all blue.
    std::filesystem::copy_file(program.DemoFile("Terrain/demo.sem"), program.DemoFile("Terrain/other.sem"));
    const QImage demoMap(QString::fromStdString(program.DemoFile("Terrain/demoMap.bmp")));
    ASSERT_FALSE(demoMap.isNull());
    QImage otherMap(demoMap.size(), QImage::Format_RGB32);
    otherMap.fill(QColor(0, 0, 255));
    ASSERT_TRUE(otherMap.save(QString::fromStdString(program.DemoFile("Terrain/other.bmp")), "BMP"));
    ASSERT_TRUE(program.Start(kCourse)) << program.Failure();
    program.LeaveOutOfPictures(testsupport::kPlannerTitle);

    const unsigned long main = program.WaitForWindow(kMainWindow);
    const std::optional<JourneyRect> view = program.WindowRect(main);
    ASSERT_TRUE(view.has_value());
    const JourneyRect overlay = OverlayInside(*view);
    EXPECT_LT(BlueShare(program.Screenshot(overlay)), 0.2) << "the demo's own map is not blue";

    ASSERT_NE(0u, testsupport::OpenFromMainWindow(program, "other.sem")) << "the other terrain did not open\n"
                                                                           << program.Log();

    const QImage shown = program.WaitForPicture(overlay, [](const QImage& p) { return BlueShare(p) > 0.6; });
    EXPECT_GT(BlueShare(shown), 0.6) << "the overlay still shows the old terrain's map";

    program.Close(program.MainWindow());
    EXPECT_TRUE(program.WaitForExit()) << program.Log();
}

} // namespace
