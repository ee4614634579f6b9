// A user plants a tree with the planner's tree tool, then opens another
// terrain through the main window's "Open..." dialog: the new terrain's
// scene starts without the old terrain's tree.
#include "support/Journey.h"
#include "support/JourneyPlanner.h"
#include "support/WidgetPictures.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace std::chrono_literals;
using testsupport::JourneyProgram;
using testsupport::JourneyRect;

// A planted tree is drawn white; the ground under the camera is dark.
int WhitePixels(const QImage& picture)
{
    return testsupport::CountPixels(picture,
                                    [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200; });
}

// The demo's ground with nothing on it. The terrain editor's terrain is the
// same ground with a map of the same size, so after it opens the camera
// looks at the centre as before and the planner covers the same corner.
const std::string kScenario = testsupport::DemoGroundScenario("demoMap.bmp");

TEST(PlannerTreesJourney, openingAnotherTerrainLeavesNoneOfTheOldTerrainsTrees)
{
    JourneyProgram program;
    std::ofstream(program.DemoFile("ground.scn")) << kScenario;
    ASSERT_TRUE(program.Start("ground.scn")) << program.Failure();
    const unsigned long plannerWindow = program.WaitForWindow(testsupport::kPlannerTitle);
    ASSERT_NE(0u, plannerWindow) << program.Log();
    const std::optional<JourneyRect> planner = program.WindowRect(plannerWindow);
    const std::optional<JourneyRect> main = program.WindowRect(program.MainWindow());
    ASSERT_TRUE(planner && main);
    // The ground of the 3-D view, its lower part right of the compass and
    // left of the planner.
    const int groundTop = main->y + main->height * 11 / 20;
    const JourneyRect ground{main->x + 200, groundTop, planner->x - 10 - (main->x + 200),
                             main->y + main->height - groundTop};

    // The tree at the terrain's centre, where a new terrain's camera looks;
    // the camera follows it there.
    testsupport::ClickPlannerTool(program, *planner, testsupport::PlannerTool::kTree);
    testsupport::ClickPlannerMap(program, *planner, 500, 500);
    constexpr int kTreeShown = 100;
    const QImage planted = program.WaitForPicture(ground, [](const QImage& p) { return WhitePixels(p) >= kTreeShown; });
    ASSERT_GE(WhitePixels(planted), kTreeShown) << "the planted tree is not in view";

    ASSERT_NE(0u, testsupport::OpenFromMainWindow(program, "terrainedit.sem")) << "the other terrain did not open\n"
                                                                                 << program.Log();

    const QImage opened =
        program.WaitForPicture(ground, [](const QImage& p) { return WhitePixels(p) < kTreeShown / 4; });
    EXPECT_LT(WhitePixels(opened), kTreeShown / 4) << "the old terrain's tree still stands";

    program.Close(program.MainWindow());
    EXPECT_TRUE(program.WaitForExit()) << program.Log();
}

} // namespace
