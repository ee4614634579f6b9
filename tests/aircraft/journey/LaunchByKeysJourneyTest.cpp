// On the flight manager's Launch page the operator clicks one mission, moves
// to the one above with an arrow key and launches: the mission under the
// selection is the one that flies, seen on the planner's map where the new
// flight, selected, is the only thing drawn in pure green.
#include "support/Journey.h"
#include "support/JourneyMissions.h"
#include "support/JourneyPlanner.h"
#include "support/OperatorDemo.h"
#include "support/WidgetPictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using testsupport::SelectedFlightPixels;

// Two routes of one aircraft, far apart on the planner's map: Alpha down its
// west side, Bravo down its east side, each long enough to be flying still
// when the map is looked at.
constexpr float kAlphaX = 150, kBravoX = 850, kRouteTop = 150, kRouteBottom = 850;

std::string Route(float x)
{
    return testsupport::UavMissionText(1, {{x, kRouteTop}, {x, (kRouteTop + kRouteBottom) / 2}, {x, kRouteBottom}});
}

// The Launch page from the flight manager's bottom left: the second entry of
// the missions list.
constexpr int kSecondMissionX = 69, kSecondMissionFromBottom = 223;

// The planner's map along one route, a little wider than the symbol.
JourneyRect RouteStrip(const JourneyRect& planner, float x)
{
    constexpr int kHalfWidth = 30;
    const auto [left, top] = testsupport::PlannerMapPoint(planner, x, 0);
    const int bottom = testsupport::PlannerMapPoint(planner, x, 1001).second;
    return {left - kHalfWidth, top, 2 * kHalfWidth, bottom - top};
}

TEST(LaunchByKeysJourney, theMissionChosenWithAnArrowKeyIsTheOneThatFlies)
{
    JourneyProgram program;
    // Launched at the speed factor of 1 last used, a flight stays on its
    // route for minutes.
    std::ofstream(program.ConfigFile("registry.txt"))
        << "[Software\\\\Fenzik\\\\Brelmora\\\\Launch Dialog]\ndword\tSpeed Multiplier\t1\n";
    std::ofstream(program.DemoFile("Missions/Alpha.mis")) << Route(kAlphaX);
    std::ofstream(program.DemoFile("Missions/Bravo.mis")) << Route(kBravoX);
    std::ofstream(program.DemoFile("launch.scn"))
        << testsupport::DemoTerrainScenario({"Missions\\Alpha.mis", "Missions\\Bravo.mis"}, false);
    ASSERT_TRUE(program.Start("launch.scn")) << program.Failure();
    const std::optional<JourneyRect> planner = testsupport::PlannerShowingFlights(program).second;
    ASSERT_TRUE(planner) << program.Log();

    program.Focus(program.MainWindow());
    program.Key("f");
    const unsigned long manager = program.WaitForOpenedWindow("^Flight manager$");
    ASSERT_NE(0u, manager) << "F opened no flight manager\n" << program.Log();
    const std::optional<JourneyRect> page = program.SettledWindowRect(manager);
    ASSERT_TRUE(page);
    // Bravo, the current mission, clicked, then Alpha by the arrow key, then
    // launched.
    program.Click(page->x + kSecondMissionX, page->y + page->height - kSecondMissionFromBottom);
    program.Key("Up");
    const auto [launchX, launchY] = testsupport::LaunchFlightButton(*page);
    program.Click(launchX, launchY);
    // The manager would stand over the planner's map.
    program.Close(manager);
    ASSERT_TRUE(program.WaitUntilNoWindow("^Flight manager$"));

    const JourneyRect alpha = RouteStrip(*planner, kAlphaX);
    const QImage flying = program.WaitForPicture(alpha, [](const QImage& p) { return SelectedFlightPixels(p) > 20; });
    EXPECT_GT(SelectedFlightPixels(flying), 20) << "no flight flies Alpha, the mission chosen by the key";
    EXPECT_EQ(0, SelectedFlightPixels(program.Screenshot(RouteStrip(*planner, kBravoX))))
        << "a flight flies Bravo, the mission clicked before";
}

} // namespace
