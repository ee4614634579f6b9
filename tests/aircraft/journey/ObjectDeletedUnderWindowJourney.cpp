// The operator opens the flight manager from the planner at a route's
// middle waypoint ("Fly mission starting here..."), deletes that waypoint in
// the planner with the Delete key while the manager stays open, and then
// launches: the program goes on, and the flight starts from the beginning
// of the route that is left, where the planner's map shows it, selected, as
// the only thing drawn in pure green, and not from where the deleted
// waypoint stood.
#include "support/Journey.h"
#include "support/JourneyMissions.h"
#include "support/JourneyPlanner.h"
#include "support/OperatorDemo.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using testsupport::SelectedFlightPixels;

// One route down the west side of the planner's map; its middle waypoint is
// far from both ends, and a flight at the speed factor 1 takes minutes to
// get from one to the next.
constexpr float kLoneRouteX = 150, kLoneRouteTop = 100, kLoneRouteMiddle = 600, kLoneRouteBottom = 950;

// The planner's map along the route from one height to another (grid
// units), a little wider than the flight's symbol.
JourneyRect RouteStretch(const JourneyRect& planner, float top, float bottom)
{
    constexpr int kHalfWidth = 30;
    const auto [left, y0] = testsupport::PlannerMapPoint(planner, kLoneRouteX, top);
    const int y1 = testsupport::PlannerMapPoint(planner, kLoneRouteX, bottom).second;
    return {left - kHalfWidth, y0, 2 * kHalfWidth, y1 - y0};
}

TEST(ObjectDeletedUnderWindowJourney, aLaunchFromADeletedWaypointStartsAtTheRoutesBeginning)
{
    JourneyProgram program;
    std::ofstream(program.ConfigFile("registry.txt"))
        << "[Software\\\\Fenzik\\\\Brelmora\\\\Launch Dialog]\ndword\tSpeed Multiplier\t1\n";
    std::ofstream(program.DemoFile("Missions/Alpha.mis"))
        << testsupport::UavMissionText(1, {{kLoneRouteX, kLoneRouteTop}, {kLoneRouteX, kLoneRouteMiddle}, {kLoneRouteX, kLoneRouteBottom}});
    std::ofstream(program.DemoFile("deleted.scn"))
        << testsupport::DemoTerrainScenario({"Missions\\Alpha.mis"}, false);
    ASSERT_TRUE(program.Start("deleted.scn")) << program.Failure();
    const auto [plannerWindow, planner] = testsupport::PlannerShowingFlights(program);
    ASSERT_TRUE(planner) << program.Log();

    // The middle waypoint's menu: "Delete", "Properties...", then "Fly
    // mission starting here...".
    testsupport::ClickPlannerTool(program, *planner, testsupport::PlannerTool::kSelect);
    testsupport::ClickPlannerMap(program, *planner, kLoneRouteX, kLoneRouteMiddle);
    testsupport::ClickPlannerMap(program, *planner, kLoneRouteX, kLoneRouteMiddle, 3);
    program.Key("Down");
    program.Key("Down");
    program.Key("Down");
    program.Key("Return");
    const unsigned long manager = program.WaitForOpenedWindow("^Flight manager$");
    ASSERT_NE(0u, manager) << "the waypoint's menu opened no flight manager\n" << program.Log();
    const std::optional<JourneyRect> page = program.SettledWindowRect(manager);
    ASSERT_TRUE(page);

    // The waypoint, still selected, deleted in the planner; then the launch.
    program.Focus(plannerWindow);
    program.Key("Delete");
    const auto [launchX, launchY] = testsupport::LaunchFlightButton(*page);
    program.Click(launchX, launchY);
    // The manager would stand over the planner's map.
    program.Close(manager);
    ASSERT_TRUE(program.WaitUntilNoWindow("^Flight manager$")) << program.Log();

    const QImage start = program.WaitForPicture(RouteStretch(*planner, 0, (kLoneRouteTop + kLoneRouteMiddle) / 2),
                                                [](const QImage& p) { return SelectedFlightPixels(p) > 20; });
    EXPECT_GT(SelectedFlightPixels(start), 20) << "no flight flies from the route's beginning\n" << program.Log();
    EXPECT_EQ(0, SelectedFlightPixels(program.Screenshot(
                     RouteStretch(*planner, (kLoneRouteTop + kLoneRouteMiddle) / 2 + 50, kLoneRouteMiddle + 200))))
        << "a flight flies from where the deleted waypoint was";
    EXPECT_TRUE(program.IsRunning());
}

} // namespace
