// A waypoint's "Mission properties" opened from the planner's map, as a user
// opens it: a click on the waypoint, then "Properties...". Its arrows step
// along the route in the operator's Mission Planner and in the racing game's
// Course Editor alike.
#include "editors/PlannerFixture.h"
#include "mission/CasWaypointPage.h"
#include "mission/ConvoyWaypointPage.h"
#include "mission/MissionPropertiesDialog.h"
#include "mission/UavWaypointPage.h"
#include "mission/WaypointPage.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>

#include <string>
#include <vector>

namespace {

using namespace plannertest;

class PlannerWaypointPropertiesTest : public PlannerTest {
protected:
    void TearDown() override
    {
        CWaypoint::ClosePropertiesDialog();
        PlannerTest::TearDown();
        CGameObject::SetGameMode(m_nMode);
    }
    static CWaypointPage* ShownPage()
    {
        for (CWaypointPage* page : {static_cast<CWaypointPage*>(CMissionPropertiesDialog::GetUavPage()),
                                    static_cast<CWaypointPage*>(CMissionPropertiesDialog::GetCasPage()),
                                    static_cast<CWaypointPage*>(CMissionPropertiesDialog::GetConvoyPage())})
            if (page && page->isVisible())
                return page;
        return nullptr;
    }

    const int m_nMode = CGameObject::GetGameMode();
};

TEST_F(PlannerWaypointPropertiesTest, theArrowsStepAlongTheRouteFromEitherPlanner)
{
    // Game mode 0 is the racing game, whose planner is the Course Editor.
    const struct {
        const char* planner;
        int mode;
    } planners[] = {{"Mission Planner", 1}, {"Course Editor", 0}};
    // The clicks, '>' the next arrow and '<' the previous one, and the
    // waypoint each leaves shown (the route is four waypoints, 0 to 3).
    const struct {
        const char* clicks;
        std::vector<int> shown;
    } walks[] = {{">>>", {2, 3, 3}}, {"<<", {0, 0}}, {"><<>", {2, 1, 0, 1}}};
    const float xs[] = {10, 25, 40, 55};
    for (const auto& planner : planners) {
        for (const auto& walk : walks) {
            SCOPED_TRACE(std::string(planner.planner) + " " + walk.clicks);
            CGameObject::SetGameMode(planner.mode);
            CMissionPlanner* p = Make(65, 65, 300, 300);
            CMission* mission = CMission::GetCurrentMission();
            ASSERT_NE(nullptr, mission);
            std::vector<CWaypoint*> route;
            for (const float x : xs)
                route.push_back(new CWaypoint(x, 30, mission));
            // Shown on the map, where a click finds it.
            QImage shown(p->GetMapArea().right, p->GetMapArea().bottom, QImage::Format_RGB32);
            QPainter painter(&shown);
            p->Paint(&painter);
            p->OnCommand(CMissionPlanner::kToolSelect, false);
            Click(p, PixelOf(p, xs[1], 30));
            ASSERT_EQ(route[1], CGameObject::GetSelected());
            p->OnCommand(CMissionPlanner::kCmdProperties, false);
            ASSERT_EQ(route[1], CMissionPropertiesDialog::GetWaypoint());
            for (std::size_t i = 0; walk.clicks[i]; ++i) {
                CWaypointPage* page = ShownPage();
                ASSERT_NE(nullptr, page);
                QPushButton* arrow = walk.clicks[i] == '>' ? page->GetNextButton() : page->GetPreviousButton();
                if (arrow->isEnabled())
                    arrow->click();
                CWaypoint* expected = route[std::size_t(walk.shown[i])];
                EXPECT_EQ(expected, CMissionPropertiesDialog::GetWaypoint()) << "after click " << i + 1;
                EXPECT_EQ(expected, CGameObject::GetSelected()) << "after click " << i + 1;
            }
            CWaypoint::ClosePropertiesDialog();
            CMissionPlanner::Destroy();
            CGameObject::DeleteAll();
        }
    }
}

} // namespace
