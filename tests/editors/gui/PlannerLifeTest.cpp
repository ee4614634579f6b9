// Making the planner: from a terrain's path it loads that terrain's mission
// (or starts an empty one) after clearing the scene, and it refuses a path
// without an extension and a missing map image.
#include "editors/PlannerFixture.h"
#include "environment/Tree.h"
#include "routing/Street.h"

#include <QWidget>

#include <cstdio>
#include <fstream>

namespace {

using namespace plannertest;

using PlannerLifeTest = PlannerTest;
using PlannerLifeDeathTest = PlannerTest;

TEST_F(PlannerLifeTest, aTerrainsPlannerClearsTheSceneAndLoadsItsMission)
{
    Make(64, 64, 200, 200);
    const D3DXVECTOR2 a(5, 5), b(30, 5);
    new CStreet(&a, &b, 2.0f);
    new CTree(&b);
    std::ofstream(m_folder.File("flat.mis")) << "<?xml version=\"1.0\"?>\n<Mission Type=\"0\">\n"
                                                "  <Waypoint Xcoord=\"5\" Ycoord=\"6\"/>\n</Mission>\n";
    CMissionPlanner* p = CMissionPlanner::Create(nullptr, m_strTerrain.c_str(), false);
    EXPECT_EQ(0, CStreet::GetStreetCount());
    EXPECT_EQ(0, CTree::GetCount()) << "the old terrain's trees go with its other objects";
    ASSERT_EQ(1, CMission::GetMissionCount());
    EXPECT_EQ(1, CMission::GetCurrentMission()->GetWaypointCount());
    EXPECT_EQ("Mission Planner - flat.mis", p->GetTitle());
    EXPECT_EQ(m_folder.File("flat.bmp"), CMissionPlanner::GetMapPath());
}

TEST_F(PlannerLifeTest, withoutAMissionFileTheTerrainGetsAnEmptyMission)
{
    CMissionPlanner* p = Make(64, 64, 200, 200);
    ASSERT_EQ(1, CMission::GetMissionCount());
    EXPECT_EQ(0, CMission::GetCurrentMission()->GetWaypointCount());
    EXPECT_EQ(std::string::npos, p->GetTitle().find("No mission open"));
    CMissionPlanner::Destroy();
    EXPECT_EQ(0, CMission::GetMissionCount()) << "the planner's end deletes the missions";
    EXPECT_EQ("", CMissionPlanner::GetMapPath());
}

// The planner has no close box: a close request, such as a window manager
// sends for its own close box or key, leaves it shown.
TEST_F(PlannerLifeTest, theWindowManagersCloseLeavesThePlannerShown)
{
    CMissionPlanner* p = Make(64, 64, 200, 200);
    QWidget* window = p->GetWindow();
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    window->show();
    window->close();
    EXPECT_TRUE(window->isVisible()) << "the close request closed the planner";
}

TEST_F(PlannerLifeDeathTest, aPathWithoutADotOrAMissingMapEndsTheProgram)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // In the child, the box's text goes to standard error instead of the log.
    auto toStandardError = [] {
        platform::MessageBoxService::SetLogSink([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    };
    EXPECT_EXIT((toStandardError(), CMissionPlanner::Create(nullptr, "terrain_without_extension", false)),
                testing::ExitedWithCode(1), "Argument path is not a valid terrain file name");
    EXPECT_EXIT((toStandardError(), CMissionPlanner::Create(nullptr, m_strTerrain.c_str(), false)),
                testing::ExitedWithCode(1), "Error loading map image:");
}

} // namespace
