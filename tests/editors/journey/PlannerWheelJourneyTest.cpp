// A new user on the demo zooms the planner in twice with its zoom-in tool and
// turns the mouse wheel over its vertical scroll bar: the map scrolls, and
// the simulation in the main view runs on. The wheel once reached the bar as
// a drag of its thumb that no release ever ended, and the whole view stood
// still until the thumb was dragged and let go.
#include "support/Journey.h"
#include "support/JourneyPlanner.h"
#include "support/ScenePictures.h"
#include "support/ToolWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>

namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;

// The zoom-in tool's button, from the planner's left edge: just right of
// the Look tool's, a button's width on.
constexpr int kZoomInButton = 179;
constexpr int kButtonRow = 14;
// The map's first pixels lie under the toolbar.
constexpr int kMapTop = testsupport::kPlannerToolbarHeight;
// A vertical bar's middle, from the window's right edge.
constexpr int kBarMiddle = 8;
// Waiting this long for the running simulation to change the view: a frame
// or two of walkers, fire and aircraft on a loaded machine.
constexpr std::chrono::milliseconds kViewPatience = std::chrono::seconds(45);

// The share of the strip drawn in greys, as a scroll bar is.
double GreyShare(const QImage& strip)
{
    int grey = 0;
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x) {
            const QRgb c = strip.pixel(x, y);
            grey += std::abs(qRed(c) - qGreen(c)) < 10 && std::abs(qGreen(c) - qBlue(c)) < 10 ? 1 : 0;
        }
    return double(grey) / std::max(1, strip.width() * strip.height());
}

// The view changes, as a running simulation changes it, within the time.
bool ViewChanges(JourneyProgram& program, const JourneyRect& view)
{
    const QImage before = program.Screenshot(view);
    const QImage after = program.WaitForPicture(
        view, [&](const QImage& now) { return testsupport::ChangedShare(now, before) > 0.0; }, kViewPatience);
    return testsupport::ChangedShare(after, before) > 0.0;
}

TEST(PlannerWheelJourney, theWheelOverTheZoomedPlannersBarScrollsItAndTheSimulationRunsOn)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();
    const unsigned long plannerWindow = program.WaitForWindow(testsupport::kPlannerWindowTitles);
    ASSERT_NE(0u, plannerWindow) << program.Log();
    const std::optional<JourneyRect> planner = program.SettledWindowRect(plannerWindow);
    ASSERT_TRUE(planner);
    const std::optional<JourneyRect> main = program.WindowRect(program.MainWindow());
    ASSERT_TRUE(main);
    // The main view as it shows beside the planner (and its frame).
    const std::optional<JourneyRect> plannerFrame = program.FrameRect(plannerWindow);
    ASSERT_TRUE(plannerFrame);
    const JourneyRect view{main->x, main->y, std::min(main->width, plannerFrame->x - main->x), main->height};
    ASSERT_GT(view.width, main->width / 2) << "the planner covers most of the main view";
    ASSERT_TRUE(ViewChanges(program, view)) << "the demo's view stood still before anything was done";

    // Zoomed in twice about the map's middle: the bars come.
    const int mapMiddleY = planner->y + kMapTop + (planner->height - kMapTop) / 2;
    const JourneyRect barStrip{planner->x + planner->width - 2 * kBarMiddle + 2, planner->y + kMapTop + 40,
                               2 * kBarMiddle - 4, 60};
    const QImage mapEdge = program.Screenshot(barStrip);
    program.Click(planner->x + kZoomInButton, planner->y + kButtonRow);
    for (int i = 0; i < 2; ++i)
        program.Click(planner->CentreX(), mapMiddleY);
    const auto isBar = [&](const QImage& p) { return p != mapEdge && GreyShare(p) > 0.95; };
    ASSERT_TRUE(isBar(program.WaitForPicture(barStrip, isBar))) << "no vertical bar came after zooming in twice";

    // Three notches towards the user over the bar scroll the map down.
    const JourneyRect mapArea{planner->x, planner->y + kMapTop, planner->width - 2 * kBarMiddle - 4, 200};
    const QImage map = program.Screenshot(mapArea);
    program.Wheel(planner->x + planner->width - kBarMiddle, mapMiddleY, -3);
    const QImage scrolled = program.WaitForPicture(mapArea, [&](const QImage& p) { return p != map; });
    EXPECT_NE(map, scrolled) << "the wheel did not scroll the map";

    // The simulation runs on: the view keeps changing, and again later.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(ViewChanges(program, view)) << "the view stood still after the wheel turned over the bar";

    program.Close(program.MainWindow());
    EXPECT_TRUE(program.WaitForExit()) << program.Log();
}

} // namespace
