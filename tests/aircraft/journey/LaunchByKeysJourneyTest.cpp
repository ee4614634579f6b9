// On the flight manager's Launch page the operator clicks one mission, moves
// to the one above with an arrow key and launches: the mission under the
// selection is the one that flies, seen on the planner's map where the new
// flight, selected, is the only thing drawn in pure green.
#include "support/Journey.h"
#include "support/JourneyPlanner.h"
#include "support/WidgetPictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;

// Two routes of one aircraft, far apart on the planner's map: Alpha down its
// west side, Bravo down its east side, each long enough to be flying still
// when the map is looked at.
constexpr float kAlphaX = 150, kBravoX = 850, kRouteTop = 150, kRouteBottom = 850;

std::string Route(float x)
{
    std::ostringstream text;
    text << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n"
         << "<Mission Type=\"0\" Aircraft=\"1\" Flags=\"0\" PreviewSpeed=\"20\" PreviewAngle=\"0.2\">";
    for (float y : {kRouteTop, (kRouteTop + kRouteBottom) / 2, kRouteBottom})
        text << "<Waypoint Xcoord=\"" << x << "\" Ycoord=\"" << y << "\" Distance=\"" << y - kRouteTop
             << "\" MetersAboveTerrain=\"100\" FormationType=\"0\" FormationSpacing=\"60\" Flags=\"0\""
             << " AltitudeTolerance=\"10\" DistanceTolerance=\"10\" SpacingTolerance=\"10\" RollAngle=\"0\"/>";
    text << "</Mission>\n";
    return text.str();
}

constexpr const char* kScenario = R"(<?xml version="1.0" encoding="Windows-1252"?>
<Brelmora>
  <Environment Edit="1">
    <Terrain Name="Terrain\demo.tlp" Cache="0"/>
    <Map Name="Terrain\demoMap.bmp"/>
    <Missions>
      <Mission Name="Missions\Alpha.mis"/>
      <Mission Name="Missions\Bravo.mis"/>
    </Missions>
  </Environment>
</Brelmora>
)";

// The Launch page from the flight manager's bottom left: the second entry of
// the missions list, and the "Launch Flight" button under the list.
constexpr int kSecondMissionX = 69, kSecondMissionFromBottom = 223;
constexpr int kLaunchFromBottom = 34;

// The selected flight's symbol on the planner's map.
int SelectedFlightPixels(const QImage& picture)
{
    return testsupport::CountPixels(picture,
                                    [](QRgb c) { return qGreen(c) >= 250 && qRed(c) <= 10 && qBlue(c) <= 10; });
}

// The planner's map along one route, a little wider than the symbol.
JourneyRect RouteStrip(const JourneyRect& planner, float x)
{
    constexpr int kToolbarHeight = 55;
    constexpr float kPixelsPerUnit = 501.0f / 1001.0f;
    constexpr int kHalfWidth = 30;
    return {planner.x + int(x * kPixelsPerUnit) - kHalfWidth, planner.y + kToolbarHeight,
            2 * kHalfWidth, int(1001 * kPixelsPerUnit)};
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
    std::ofstream(program.DemoFile("launch.scn")) << kScenario;
    ASSERT_TRUE(program.Start("launch.scn")) << program.Failure();
    const unsigned long plannerWindow = program.WaitForWindow(testsupport::kPlannerTitle);
    ASSERT_NE(0u, plannerWindow) << program.Log();
    const std::optional<JourneyRect> planner = program.SettledWindowRect(plannerWindow);
    ASSERT_TRUE(planner);
    // The planner draws the flights where they are only when asked to.
    program.Focus(plannerWindow);
    program.Key("ctrl+l");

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
    program.Click(page->CentreX(), page->y + page->height - kLaunchFromBottom);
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
