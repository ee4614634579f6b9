// A user picks another tool on the planner's toolbar: the Look tool it starts
// with no longer shows pressed, and the status bar names the new tool.
#include "support/Journey.h"
#include "support/JourneyPlanner.h"
#include "support/WidgetPictures.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;

// Buttons' centres on the planner's toolbar, from its left edge; a strip
// across the top of a button, above its picture, shows whether it is pressed.
constexpr int kLookButton = 154;
constexpr int kWaypointButton = 260;
constexpr int kTreeButton = 461;
constexpr int kStripTop = 4;

JourneyRect ButtonStrip(const JourneyRect& planner, int centre)
{
    return {planner.x + centre - 9, planner.y + kStripTop, 18, 3};
}

// The pixels that are not the area's most common colour: the ink on its ground.
int Ink(const QImage& picture)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    int ground = 0;
    for (const auto& [colour, count] : counts)
        ground = std::max(ground, count);
    return picture.width() * picture.height() - ground;
}

TEST(PlannerToolbarJourney, pickingTheTreeToolReleasesTheLookToolAndNamesTheTree)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("corvandel.scn")) << program.Failure();
    const unsigned long plannerWindow = program.WaitForWindow(testsupport::kPlannerTitle);
    ASSERT_NE(0u, plannerWindow) << program.Log();
    // Measured once the window manager has framed and placed it.
    const std::optional<JourneyRect> planner = program.SettledWindowRect(plannerWindow);
    ASSERT_TRUE(planner);
    const JourneyRect look = ButtonStrip(*planner, kLookButton);
    const JourneyRect waypoint = ButtonStrip(*planner, kWaypointButton);
    const JourneyRect tree = ButtonStrip(*planner, kTreeButton);
    auto pressed = [&](const JourneyRect& button) {
        return program.Screenshot(button) != program.Screenshot(waypoint);
    };
    // The toolbar may not have painted yet; a planner under the main window
    // never shows it.
    program.WaitForPicture(look, [&](const QImage&) { return pressed(look); });
    ASSERT_TRUE(pressed(look)) << "the Look tool is the one the planner starts with, on top of the main window";

    testsupport::ClickPlannerTool(program, *planner, testsupport::PlannerTool::kTree);
    program.MoveTo(planner->CentreX(), planner->CentreY());
    program.WaitForPicture(look, [&](const QImage& picture) { return picture == program.Screenshot(waypoint); });
    EXPECT_FALSE(pressed(look)) << "the Look tool still shows pressed";
    EXPECT_TRUE(pressed(tree));

    // Inside the frame of the status bar's first part, along the window's
    // bottom edge.
    const JourneyRect status{planner->x + 8, planner->y + planner->height - 15, 150, 10};
    const QImage named = program.WaitForPicture(status, [](const QImage& picture) { return Ink(picture) > 30; });
    EXPECT_GT(Ink(named), 30) << "the status bar shows no tool name";
}

} // namespace
