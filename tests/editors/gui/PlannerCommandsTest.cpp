// The planner's commands: the state rule behind toolbar, menus and keys,
// the settings they toggle, and the refresh that follows moving aircraft
// and the camera.
#include "editors/EditorToolbar.h"
#include "editors/PlannerFixture.h"
#include "editors/PlannerWindow.h"
#include "routing/Street.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <cctype>

#include <filesystem>

#include <unistd.h>

namespace {

using namespace plannertest;

// The state is a set of bits, and 0 means neither enabled nor checked. The tests compare the whole
// value, so a check mark on a command that should have none fails just as a wrong enabled bit
// does.
constexpr int kEnabled = CMissionPlanner::kStateEnabled, kChecked = CMissionPlanner::kStateChecked;

// Each test makes its own planner first and stores it in p, because State and Key go through that
// pointer. State asks the planner for its rule directly, while Key takes the route of a real key
// press through the planner's window.
class PlannerCommandsTest : public PlannerTest {
protected:
    int State(int command) const { return p->GetCommandState(command); }
    // sendEvent delivers the press before it returns, so a test can check the effect on the next
    // line without running an event loop. No release follows.
    void Key(int key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(p->GetWindow(), &press);
    }
    // Null until the test calls Make. A test that calls Make again must store the new result here,
    // or the helpers keep using the earlier planner.
    CMissionPlanner* p = nullptr;
};

TEST_F(PlannerCommandsTest, toolsAreAlwaysEnabledAndTheCurrentOneIsChecked)
{
    p = Make(64, 64, 200, 200);
    EXPECT_EQ(kEnabled | kChecked, State(CMissionPlanner::kToolLook)) << "the look tool at start";
    p->OnCommand(CMissionPlanner::kToolStreet, false);
    EXPECT_EQ(kEnabled | kChecked, State(CMissionPlanner::kToolStreet));
    // Choosing one tool must also clear the check on the previous one; the tool itself stays
    // enabled.
    EXPECT_EQ(kEnabled, State(CMissionPlanner::kToolLook));
    EXPECT_EQ("Street tool", p->GetStatusText(0));
    EXPECT_TRUE(p->GetWindow()->IsCommandChecked(CMissionPlanner::kToolStreet)) << "the toolbar follows";
    EXPECT_FALSE(p->GetWindow()->IsCommandChecked(CMissionPlanner::kToolLook));
}

// Every toolbar button is named by its tip, which it shows where its picture
// is missing.
TEST_F(PlannerCommandsTest, everyToolbarButtonIsNamedByItsTip)
{
    p = Make(64, 64, 200, 200);
    auto* toolbar = p->GetWindow()->findChild<CEditorToolbar*>(QString(), Qt::FindDirectChildrenOnly);
    // Fatal, because the loop below dereferences the toolbar.
    ASSERT_NE(nullptr, toolbar);
    int buttons = 0;
    for (QAction* action : toolbar->actions()) {
        if (action->isSeparator())
            continue;
        ++buttons;
        const std::string text = action->text().toStdString();
        EXPECT_EQ(action->toolTip().toStdString(), text);
        EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](char c) { return std::isalpha(c); }))
            << "\"" << text << "\" names no tool";
    }
    // Keeps the loop from passing on an empty or nearly empty toolbar, where it would have checked
    // next to nothing.
    EXPECT_GT(buttons, 20);
}

TEST_F(PlannerCommandsTest, itemCommandsFollowTheSelection)
{
    p = Make(64, 64, 200, 200);
    CMission* mission = CMission::GetCurrentMission();
    // One command with its expected state under four selections. The last column is the same
    // waypoint while its mission has a user: Delete, Properties and Close Mission drop from
    // enabled to 0, but Save As stays enabled.
    struct Row {
        int command;
        int nothing, street, waypoint, waypointInUse;
    } rows[] = {
        {CMissionPlanner::kCmdDelete, 0, kEnabled, kEnabled, 0},
        {CMissionPlanner::kCmdProperties, 0, kEnabled, kEnabled, 0},
        {CMissionPlanner::kCmdAssignMission, 0, 0, 0, 0},
        {CMissionPlanner::kCmdCloseMission, 0, 0, kEnabled, 0},
        {CMissionPlanner::kCmdSaveAs, 0, 0, kEnabled, kEnabled},
        {CMissionPlanner::kCmdConvoyRouting, 0, kEnabled, 0, 0},
    };
    const D3DXVECTOR2 a(5, 5), b(30, 5);
    auto* street = new CStreet(&a, &b, 2.0f);
    auto* waypoint = new CWaypoint(10, 10, mission);
    for (const Row& row : rows) {
        CGameObject::SetSelected(nullptr);
        EXPECT_EQ(row.nothing, State(row.command)) << row.command << " with nothing selected";
        CGameObject::SetSelected(street);
        EXPECT_EQ(row.street, State(row.command)) << row.command << " with a street";
        CGameObject::SetSelected(waypoint);
        EXPECT_EQ(row.waypoint, State(row.command)) << row.command << " with a waypoint";
        // The waypoint is still selected here, so the user count is the only thing that changes
        // between this check and the one before. The release below must balance it, or the next
        // row would start with a mission in use.
        mission->AddUser();
        EXPECT_EQ(row.waypointInUse, State(row.command)) << row.command << " with a waypoint in use";
        mission->ReleaseUser();
    }
}

TEST_F(PlannerCommandsTest, saveNeedsAWaypointAndShowRoadsNeedsTheLayer)
{
    p = Make(64, 64, 200, 200, false);
    EXPECT_EQ(0, State(CMissionPlanner::kCmdSave)) << "the empty mission";
    // The new waypoint joins the mission passed to it, which is enough to enable Save; nothing has
    // to be selected.
    new CWaypoint(10, 10, CMission::GetCurrentMission());
    EXPECT_EQ(kEnabled, State(CMissionPlanner::kCmdSave));
    EXPECT_FALSE(p->HasRoadsLayer());
    EXPECT_EQ(0, State(CMissionPlanner::kCmdShowRoads));

    // The last argument gives this planner a roads layer, and the roads start out shown, hence
    // checked.
    p = Make(64, 64, 200, 200, true);
    EXPECT_EQ(kEnabled | kChecked, State(CMissionPlanner::kCmdShowRoads));
    p->OnCommand(CMissionPlanner::kCmdShowRoads, false);
    EXPECT_EQ(kEnabled, State(CMissionPlanner::kCmdShowRoads));
}

TEST_F(PlannerCommandsTest, settingsToggleAndShowChecked)
{
    p = Make(64, 64, 200, 200);
    for (int command : {CMissionPlanner::kCmdShowMissionLocation, CMissionPlanner::kCmdShowCameraLocation,
                        CMissionPlanner::kCmdCloneBuildings, CMissionPlanner::kCmdFollow}) {
        const int before = State(command);
        EXPECT_TRUE(before & kEnabled) << command;
        p->OnCommand(command, false);
        // The exclusive or flips the check bit alone: a setting that starts as enabled and checked
        // must become just enabled, and one that starts as enabled must gain the check. The second
        // command then has to restore the starting value, which also leaves the setting as it was
        // found.
        EXPECT_EQ(before ^ kChecked, State(command)) << command;
        p->OnCommand(command, false);
        EXPECT_EQ(before, State(command)) << command;
    }
}

// Ctrl+T on a terrain that could not be edited opened nothing and said
// nothing: the refused key now says why.
TEST_F(PlannerCommandsTest, editTerrainNeedsAWritableElevationFileWithoutCachedMeshes)
{
    p = Make(64, 64, 200, 200);
    ASSERT_TRUE(CTerrain::IsMeshCacheBuilt()) << "a terrain this small caches its meshes";
    EXPECT_EQ(0, State(CMissionPlanner::kCmdEditTerrain));
    // Emptied so that the single message expected below can only come from this key press.
    platform::MessageBoxService::ClearHistory();
    Key(Qt::Key_T, Qt::ControlModifier);
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    EXPECT_NE(std::string::npos, platform::MessageBoxService::History()[0].text.find("cached"));
    CTerrain::FreeMeshCache();
    EXPECT_EQ(kEnabled, State(CMissionPlanner::kCmdEditTerrain));
    // Closed before the permissions change and opened again afterwards, so that the file is opened
    // as read-only.
    CTerrain::CloseDEMfile();
    std::filesystem::permissions(m_strTerrain, std::filesystem::perms::owner_read);
    // Some users, such as root, may write whatever the permission bits say; for them the read-only
    // case can't be set up.
    if (access(m_strTerrain.c_str(), W_OK) == 0)
        GTEST_SKIP() << "this user may write a read-only file";
    ASSERT_TRUE(CTerrain::OpenDEMfile(m_strTerrain.c_str()));
    // Freed again after reopening, so that cached meshes can't be the reason for the 0 expected
    // next.
    CTerrain::FreeMeshCache();
    EXPECT_EQ(0, State(CMissionPlanner::kCmdEditTerrain)) << "read-only";
}

TEST_F(PlannerCommandsTest, aDisabledCommandFromAKeyIsIgnoredAndKeysStayInThePlanner)
{
    p = Make(64, 64, 200, 200);
    CMission* mission = CMission::GetCurrentMission();
    auto* first = new CWaypoint(10, 10, mission);
    auto* second = new CWaypoint(20, 10, mission);
    mission->AddUser();
    CGameObject::SetSelected(first);
    Key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(2, mission->GetWaypointCount()) << "Ctrl+D on a waypoint in use";
    mission->ReleaseUser();
    // The same key now works: it deletes the first waypoint and the selection passes to the
    // second. The Delete key below relies on that, since nothing selects the second one
    // explicitly.
    Key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(1, mission->GetWaypointCount());
    EXPECT_EQ(second, CGameObject::GetSelected());
    Key(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(0, mission->GetWaypointCount());
}

TEST_F(PlannerCommandsTest, theRefreshIsDueOncePerSimulatedSecondOnlyForFlightsOrTheCamera)
{
    p = Make(64, 64, 200, 200);
    // The first argument is the simulated time in seconds. A repaint sets the next refresh one
    // second after it, so a repaint at 10 gives 11.
    CGameObject::FrameMoveAll(10, 0, 1);
    p->OnCommand(CMissionPlanner::kCmdShowRoads, false); // a repaint at 10 s
    ASSERT_DOUBLE_EQ(11.0, CMissionPlanner::GetNextRefreshTime());
    CGameObject::FrameMoveAll(12, 0, 1);
    // At 12 the due time of 11 has passed, yet it stays at 11, as a refresh would have moved it to
    // 13.
    CMissionPlanner::RefreshIfDue();
    EXPECT_DOUBLE_EQ(11.0, CMissionPlanner::GetNextRefreshTime()) << "nothing moving is shown";

    p->OnCommand(CMissionPlanner::kCmdShowCameraLocation, false); // repaints at 12 s
    ASSERT_DOUBLE_EQ(13.0, CMissionPlanner::GetNextRefreshTime());
    CGameObject::FrameMoveAll(12.5f, 0, 1);
    CMissionPlanner::RefreshIfDue();
    EXPECT_DOUBLE_EQ(13.0, CMissionPlanner::GetNextRefreshTime()) << "not yet due";
    // Exactly at the due time counts as due: at 13 the refresh runs and the next one is set to 14.
    CGameObject::FrameMoveAll(13, 0, 1);
    CMissionPlanner::RefreshIfDue();
    EXPECT_DOUBLE_EQ(14.0, CMissionPlanner::GetNextRefreshTime());
    // Paused: the time stands, and so does the refresh.
    CMissionPlanner::RefreshIfDue();
    EXPECT_DOUBLE_EQ(14.0, CMissionPlanner::GetNextRefreshTime());
    // Switches the camera display back to what it was before the test turned it on.
    p->OnCommand(CMissionPlanner::kCmdShowCameraLocation, false);
}

} // namespace
