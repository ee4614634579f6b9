// The application's convoy commands: the spoken commands (message 0x813F)
// on the selected convoy, and "Scrub all missions".
#include "app/shell/gui/TalvexFixture.h"

#include "app/services/AppMessages.h"
#include "app/shell/CommandIds.h"
#include "app/services/MessageService.h"
#include "editors/MissionPlanner.h"
#include "editors/PlannerWindow.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "routing/ConvoyDialogs.h"
#include "routing/DijkstraNetwork.h"
#include "routing/LaunchConvoyDialog.h"
#include "routing/RoutingWindow.h"
#include "routing/Street.h"
#include "routing/ConvoyVehicle.h"
#include "scene/meshes/MeshProperties.h"
#include "routing/PathFollower.h"
#include "support/LogLines.h"

#include <QListWidget>

#include <algorithm>

namespace {

// Drives the running application through window messages, command states and typed keys, and
// checks what becomes of the convoys, windows and dialogs. Each test calls Make(1) before it
// touches m_app. Voice sends a spoken command by its number and Logged counts the words it left in
// the log, so one test can tell a command that was merely logged from one that also changed the
// convoy. The other tests check that a command is enabled or disabled as the scene allows, then
// carry it out.
class ConvoyCommandsTest : public testsupport::TalvexFixture {
protected:
    void Voice(int command) { SendMessage(m_app->GetHwnd(), WM_APP_VOICE_COMMAND, WPARAM(command), 0); }
    // Counts the log lines equal to the whole word; a longer line that contains the word does not
    // count.
    static int Logged(const std::string& word)
    {
        const std::vector<std::string> lines = testsupport::LogLines();
        return int(std::count(lines.begin(), lines.end(), word));
    }
};

TEST_F(ConvoyCommandsTest, spokenCommandsAreLoggedAndActOnlyOnTheSelectedConvoy)
{
    Make(1);
    // The test selects nothing itself: a new follower is already the selected convoy, which the
    // speed check below relies on.
    auto* follower = new CPathFollower(nullptr, 0, 4.0f, "Spoken");
    testsupport::StartEmptyLog();
    Voice(4);
    Voice(4);
    Voice(5);
    EXPECT_EQ(2, Logged("Faster"));
    EXPECT_EQ(1, Logged("Slower"));
    // The factors multiply: two Faster take 1 to 1.5625 and one Slower brings it to 1.25.
    EXPECT_FLOAT_EQ(1.25f * 1.25f * 0.8f, follower->GetSpeedFactor());
    Voice(6);
    EXPECT_EQ(1, Logged("Stop"));
    EXPECT_FALSE(follower->IsRunning());
    Voice(2);
    EXPECT_EQ(1, Logged("Forward"));
    EXPECT_TRUE(follower->IsRunning());
    Voice(3);
    EXPECT_EQ(1, Logged("Back"));
    // These three numbers are checked together, so the test does not tie a number to a word.
    for (int command : {0, 1, 7})
        Voice(command);
    EXPECT_EQ(1, Logged("Left"));
    EXPECT_EQ(1, Logged("Right"));
    EXPECT_EQ(1, Logged("Straight"));
    // Without a selected convoy the words are only logged.
    CPathFollower::Select(nullptr);
    // Kept for comparison, since Faster and Stop below must raise their log counts but leave this
    // convoy's speed and running state alone.
    const float factor = follower->GetSpeedFactor();
    Voice(4);
    Voice(6);
    EXPECT_EQ(3, Logged("Faster"));
    EXPECT_EQ(2, Logged("Stop"));
    EXPECT_FLOAT_EQ(factor, follower->GetSpeedFactor());
    EXPECT_TRUE(follower->IsRunning());
    // The size of the whole log is compared, so a line of any wording from command 9 would fail
    // the test.
    const int lines = int(testsupport::LogLines().size());
    Voice(9);
    EXPECT_EQ(lines, int(testsupport::LogLines().size())) << "no such command";
}

TEST_F(ConvoyCommandsTest, scrubAllMissionsEndsEveryConvoyWithTrucks)
{
    Make(1);
    EXPECT_FALSE(m_app->GetCommandState(cmd::kScrubMissions) & CTalvex::kCommandEnabled);
    auto* record = new CMeshProperties("Crate.x");
    auto* convoy = new CPathFollower(nullptr, 0, 4.0f, "Trucks");
    new CConvoyVehicle(record, convoy, 0);
    new CConvoyVehicle(record, convoy, 6);
    EXPECT_TRUE(m_app->GetCommandState(cmd::kScrubMissions) & CTalvex::kCommandEnabled);
    SendMessage(m_app->GetHwnd(), WM_COMMAND, cmd::kScrubMissions, 0);
    EXPECT_EQ(0, CConvoyVehicle::GetCount());
    // Scrubbing removes the convoy itself as well as its two trucks.
    EXPECT_EQ(0, CPathFollower::GetCount());
}

TEST_F(ConvoyCommandsTest, convoyRoutingOpensTheRoutingWindowOnceStreetsExist)
{
    Make(1);
    EXPECT_FALSE(m_app->GetCommandState(cmd::kConvoyRouting) & CTalvex::kCommandEnabled);
    // Main runs along y = 20 and is crossed at x = 20 and x = 40, which gives the two network
    // nodes expected below.
    const D3DXVECTOR2 a(10, 20), b(60, 20), c(20, 10), d(20, 60), e(40, 10), f(40, 60);
    new CStreet(&a, &b, 2, "Main");
    new CStreet(&c, &d, 2, "First");
    new CStreet(&e, &f, 2, "Second");
    EXPECT_EQ(CTalvex::kCommandEnabled, m_app->GetCommandState(cmd::kConvoyRouting));
    Type(Qt::Key_C);
    ASSERT_TRUE(IsRoutingWindowOpen());
    EXPECT_EQ(CTalvex::kCommandEnabled | CTalvex::kCommandTicked, m_app->GetCommandState(cmd::kConvoyRouting));
    EXPECT_EQ(2, CRoutingWindow::Get()->GetNetwork()->GetNodeCount());
    CloseRoutingWindow();
    // The planner opens it on its selected street and waits until it closes.
    CGameObject::SetSelected(CStreet::GetFirst());
    CMissionPlanner::Get()->OnCommand(CMissionPlanner::kCmdConvoyRouting, false);
    ASSERT_TRUE(IsRoutingWindowOpen());
    // The planner's window is disabled while the routing window is open and has to be usable again
    // once that closes.
    EXPECT_FALSE(CMissionPlanner::Get()->GetWindow()->isEnabled());
    CRoutingWindow::Get()->GetFrame()->close();
    EXPECT_FALSE(IsRoutingWindowOpen());
    EXPECT_TRUE(CMissionPlanner::Get()->GetWindow()->isEnabled());
    // The program's clean-up closes it.
    Type(Qt::Key_C);
    EXPECT_TRUE(IsRoutingWindowOpen());
    m_app->Cleanup3D();
    EXPECT_FALSE(IsRoutingWindowOpen());
    // The remembered rectangle outlives the window, so it is dropped here to keep it from later
    // tests.
    CRoutingWindow::ForgetRememberedRect();
}

TEST_F(ConvoyCommandsTest, theFlightManagerKeyOnAConvoyRouteOpensTheLaunchDialog)
{
    Make(1);
    auto* mission = new CMission;
    new CWaypoint(10, 10, mission);
    new CWaypoint(60, 10, mission);
    // The type is what makes this mission a convoy route; its two waypoints lie 50 apart, long
    // enough for the launch dialog to list it.
    mission->SetMissionType(CMission::kTypeConvoy);
    mission->RebuildSpline();
    CMission::MakeCurrent(mission);
    Type(Qt::Key_F);
    ASSERT_NE(nullptr, CLaunchConvoyDialog::Get());
    EXPECT_EQ(CLaunchConvoyDialog::Get()->GetHwnd(), GetOpenConvoyDialog());
    EXPECT_EQ(1, CLaunchConvoyDialog::Get()->GetMissionList()->count());
    m_app->Cleanup3D();
    EXPECT_EQ(nullptr, GetOpenConvoyDialog());
    CConvoyDialogWindow::ForgetPosition();
}

} // namespace
