// A user starts a scenario whose map is the demo terrain's full picture,
// taller than a screen 1000 pixels high: the Mission Planner, sized to its
// map, opens with its whole frame on the screen, its status bar within
// reach, and its map scrolls.
#include "support/Journey.h"
#include "support/JourneyPlanner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace planneronscreen {

using testsupport::JourneyOptions;
using testsupport::JourneyProgram;
using testsupport::JourneyRect;

TEST(PlannerOnScreenJourney, aPlannerOverALargeMapOpensWholeOnTheScreen)
{
    JourneyOptions options;
    options.screenWidth = 1600;
    options.screenHeight = 1000;
    JourneyProgram program(options);
    // The terrain's own picture, 1001 pixels square.
    std::ofstream(program.DemoFile("largemap.scn")) << testsupport::DemoGroundScenario("demo.bmp");
    ASSERT_TRUE(program.Start("largemap.scn")) << program.Failure();
    const unsigned long planner = program.WaitForWindow(testsupport::kPlannerTitle);
    ASSERT_NE(0u, planner) << program.Log();
    const std::optional<JourneyRect> frame = program.FrameRect(planner);
    ASSERT_TRUE(frame);
    const std::string where = "the planner's frame " + std::to_string(frame->width) + "x" +
                              std::to_string(frame->height) + " at " + std::to_string(frame->x) + "," +
                              std::to_string(frame->y);
    EXPECT_GE(frame->x, 0) << where;
    EXPECT_GE(frame->y, 0) << where;
    EXPECT_LE(frame->x + frame->width, options.screenWidth) << where;
    EXPECT_LE(frame->y + frame->height, options.screenHeight) << where;
}

} // namespace planneronscreen
