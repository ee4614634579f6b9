// An operator analyses one mission, so its route line shows red where its
// aircraft could not keep formation, then closes another mission in the
// planner: the analysed route keeps its red marks.
#include "support/Journey.h"
#include "support/JourneyMissions.h"
#include "support/JourneyPlanner.h"
#include "support/WidgetPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testsupport::JourneyProgram;
using testsupport::JourneyRect;

// The route to analyse: four aircraft in formation on a tight zigzag right in
// front of the starting camera. The outer aircraft cannot keep their slots
// in its turns, so the analysis marks most of the line.
constexpr float kZigzagStartX = 380, kZigzagStartY = 515;
// The mission closed afterwards, one of the demo's own.
constexpr float kSharpTurnStartX = 720, kSharpTurnStartY = 80;

std::string ZigzagMission()
{
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < 9; ++i)
        points.emplace_back(kZigzagStartX + 30.0f * float(i), i % 2 == 0 ? kZigzagStartY : kZigzagStartY + 30.0f);
    return testsupport::UavMissionText(4, points);
}

// The covered part of a route line; nothing else in this scene is so red.
int RedPixels(const QImage& picture)
{
    return testsupport::CountPixels(picture, [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 80 && qBlue(c) < 80; });
}

// A context menu is a white panel; the map has only specks of pure white.
bool ShowsMenu(const QImage& picture)
{
    return testsupport::CountPixels(picture, [](QRgb c) { return (c & 0xFFFFFF) == 0xFFFFFF; }) > 10000;
}

TEST(RouteColoursJourney, closingOneMissionLeavesTheAnalysedRouteItsRedMarks)
{
    JourneyProgram program;
    std::ofstream(program.DemoFile("Missions/Zigzag.mis")) << ZigzagMission();
    std::ofstream(program.DemoFile("routes.scn"))
        << testsupport::DemoTerrainScenario({"Missions\\Zigzag.mis", "Missions\\SharpTurn.mis"}, true);
    ASSERT_TRUE(program.Start("routes.scn")) << program.Failure();
    const unsigned long plannerWindow = program.WaitForWindow(testsupport::kPlannerTitle);
    ASSERT_NE(0u, plannerWindow) << program.Log();
    // Measured once it stands still: the window manager frames it after it shows.
    const std::optional<JourneyRect> planner = program.SettledWindowRect(plannerWindow);
    const std::optional<JourneyRect> main = program.WindowRect(program.MainWindow());
    ASSERT_TRUE(planner && main);
    // The 3-D view left of the planner, which stands over the main window's right.
    const JourneyRect view{main->x, main->y, planner->x - main->x, main->height};
    // The planner's frame runs past the screen's right edge by its border,
    // and a picture of the screen must lie on it.
    const int screenWidth = program.Screenshot().width();
    const JourneyRect plannerShown{planner->x, planner->y, std::min(planner->width, screenWidth - planner->x),
                                   planner->height};

    // A click on its first waypoint makes the zigzag the current mission; the
    // planner has the keyboard first, as after a user's click on its frame.
    program.Focus(plannerWindow);
    testsupport::ClickPlannerTool(program, *planner, testsupport::PlannerTool::kSelect);
    testsupport::ClickPlannerMap(program, *planner, kZigzagStartX, kZigzagStartY);
    ASSERT_NE(0u, program.WaitForWindow("^Mission Planner - Zigzag")) << "the zigzag was not chosen";
    program.Focus(program.MainWindow());
    program.Key("ctrl+a");
    const unsigned long dialog = program.WaitForWindow("^Analyze mission");
    ASSERT_NE(0u, dialog) << program.Log();
    const std::optional<JourneyRect> analyze = program.SettledWindowRect(dialog);
    ASSERT_TRUE(analyze);
    // "Start analysis" is the left of the two buttons at the dialog's foot.
    program.Click(analyze->x + 69, analyze->y + analyze->height - 22);
    constexpr int kMarked = 300;
    const QImage analysed = program.WaitForPicture(view, [](const QImage& p) { return RedPixels(p) >= kMarked; });
    ASSERT_GE(RedPixels(analysed), kMarked) << "the analysis marked no part of the route red";

    // "Close mission" is the last entry of a waypoint's context menu.
    testsupport::ClickPlannerMap(program, *planner, kSharpTurnStartX, kSharpTurnStartY);
    ASSERT_NE(0u, program.WaitForWindow("^Mission Planner - SharpTurn")) << "the other mission was not chosen";
    testsupport::ClickPlannerMap(program, *planner, kSharpTurnStartX, kSharpTurnStartY, 3);
    ASSERT_TRUE(ShowsMenu(program.WaitForPicture(plannerShown, ShowsMenu))) << "no context menu";
    program.Key("Up");
    program.Key("Return");
    ASSERT_NE(0u, program.WaitForWindow("^Mission Planner - Zigzag")) << "the other mission was not closed";

    // Frames go on after the close: watch them a while, a few seconds and
    // frames, for the marks going.
    const auto watchedFor = std::chrono::steady_clock::now() + 3s;
    const long watchedFrom = program.FramesShown();
    const QImage after = program.WaitForPicture(view, [&](const QImage& p) {
        return RedPixels(p) < kMarked
               || (std::chrono::steady_clock::now() > watchedFor && program.FramesShown() > watchedFrom + 6);
    });
    EXPECT_GE(RedPixels(after), kMarked) << "the remaining route lost its red marks";

    program.Close(program.MainWindow());
    EXPECT_TRUE(program.WaitForExit()) << program.Log();
}

} // namespace
