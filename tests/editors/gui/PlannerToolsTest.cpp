// The planner's tools: what each click makes and which tool stays, drags
// that land where a click lands, street and building drags, rotate mode,
// deletion of waypoints and the protection of missions in use.
#include "editors/PlannerFixture.h"
#include "editors/PlannerWindow.h"
#include "environment/Light.h"
#include "mission/PhotoOp.h"
#include "mission/RFSource.h"
#include "platform/win/Window.h"
#include "routing/RoadsideBomb.h"
#include "routing/Street.h"
#include "scene/animateddialogs/AnimatedMeshSelectionDialog.h"
#include "scene/meshdialogs/MeshSelectionDialog.h"

#include <QWidget>

#include <cmath>
#include <functional>

namespace {

using namespace plannertest;

// These tests drive the planner as a user does: they pick a tool through OnCommand, press, move
// and release at client pixels that PixelOf works out from grid units, then read back the selected
// object, the mission, the title and the current tool. Selection is the link between the steps,
// since an object a click makes becomes the selected one and later commands act on it. The light
// display, the clone setting and the selection dialogs are reached through classes or free
// functions rather than the planner, so tests set, restore or close them themselves.
class PlannerToolsTest : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        // 130 pixels for 65 grid units: two pixels a unit.
        p = Make(130, 130, 300, 300);
    }
    void Use(int tool) { p->OnCommand(tool, false); }
    static D3DXVECTOR2 Where(CGameObject* object)
    {
        const D3DXMATRIX* m = object->GetWorldMatrix();
        return D3DXVECTOR2(m->_41, m->_42);
    }
    CMissionPlanner* p = nullptr;
};

// Each row runs the same steps: clear the selection, choose the tool, click, then check what is
// selected and which tool is current. The waypoint and look tools stay current, while the others
// fall back to the select tool after one click.
TEST_F(PlannerToolsTest, eachClickToolMakesItsObjectAtThePointAndKeepsOrReturnsTheTool)
{
    struct Case {
        int tool;
        OBJECTTYPE made; // OBJTYPE_NONE: nothing new is selected
        bool staysCurrent;
    } cases[] = {
        {CMissionPlanner::kToolBomb, OBJTYPE_ROADSIDEBOMB, false},
        {CMissionPlanner::kToolPhotoOp, OBJTYPE_PHOTOOP, false},
        {CMissionPlanner::kToolLight, OBJTYPE_LIGHT, false},
        {CMissionPlanner::kToolRFSource, OBJTYPE_RFSOURCE, false},
        {CMissionPlanner::kToolTree, OBJTYPE_TREE, false},
        {CMissionPlanner::kToolWaypoint, OBJTYPE_WAYPOINT, true},
        {CMissionPlanner::kToolLook, OBJTYPE_NONE, true},
    };
    // Grid x of the next click. It grows by 8 units a row, from 10 to 58 over the seven rows, so
    // the points stay on the 65-unit map.
    float x = 10;
    for (const Case& c : cases) {
        // Without this, the object made by the row before would still be selected and could pass
        // for this row's result. The look row, which expects no selection, depends on it.
        CGameObject::SetSelected(nullptr);
        Use(c.tool);
        Click(p, PixelOf(p, x, 20));
        CGameObject* made = CGameObject::GetSelected();
        if (c.made == OBJTYPE_NONE) {
            EXPECT_EQ(nullptr, made) << c.tool;
        } else {
            ASSERT_NE(nullptr, made) << c.tool;
            EXPECT_EQ(c.made, made->GetType()) << c.tool;
            // Half a grid unit is one pixel at this scale, which allows for the rounding of a grid
            // point to a whole pixel.
            EXPECT_NEAR(x, Where(made).x, 0.5f) << c.tool;
            EXPECT_NEAR(20, Where(made).y, 0.5f) << c.tool;
        }
        EXPECT_EQ(c.staysCurrent ? c.tool : CMissionPlanner::kToolSelect, p->GetTool()) << c.tool;
        x += 8;
    }
}

// A click with either mesh tool makes no object directly but opens a dialog to choose the mesh.
// The tie to the planner is checked differently for the two: the mesh dialog by its parent widget,
// the animated one by the window it notifies.
TEST_F(PlannerToolsTest, theMeshToolsOpenTheirSelectionDialogsForThePlanner)
{
    QWidget* planner = platform::WidgetFromHandle(CMissionPlanner::GetHwnd());
    Use(CMissionPlanner::kToolMesh);
    Click(p, PixelOf(p, 20, 20));
    ASSERT_NE(nullptr, GetMeshSelectionDialog());
    EXPECT_EQ(planner, platform::WidgetFromHandle(GetMeshSelectionDialog())->parentWidget());
    // Closed before the next tool is tried, so that only one selection dialog is open at a time.
    CloseMeshSelectionDialog();
    Use(CMissionPlanner::kToolAnimatedMesh);
    Click(p, PixelOf(p, 20, 20));
    ASSERT_NE(nullptr, CAnimatedMeshSelectionDialog::GetWidget());
    EXPECT_EQ(CMissionPlanner::GetHwnd(), CAnimatedMeshSelectionDialog::GetNotifyWindow());
    CAnimatedMeshSelectionDialog::Close();
}

TEST_F(PlannerToolsTest, propertiesOpensTheSelectedRFSourcesDialog)
{
    Use(CMissionPlanner::kToolRFSource);
    Click(p, PixelOf(p, 20, 20));
    // The properties command works on the selection, so the test first makes sure that the click
    // left an RF source selected.
    ASSERT_NE(nullptr, dynamic_cast<CRFSource*>(CGameObject::GetSelected()));
    p->OnCommand(CMissionPlanner::kCmdProperties, false);
    EXPECT_NE(nullptr, CRFSource::GetPropertiesDialog());
    CRFSource::CloseDialog();
}

TEST_F(PlannerToolsTest, aLightHangsTenUnitsUpAndLightsBecomeShown)
{
    // Turned off first, so that the check at the end can only pass if placing a light turned it
    // on.
    CLight::SetShowLights(false);
    Use(CMissionPlanner::kToolLight);
    Click(p, PixelOf(p, 30, 30));
    CGameObject* light = CGameObject::GetSelected();
    ASSERT_NE(nullptr, light);
    // The height is measured from the ground under the light, not from zero, so the terrain's
    // elevation at the same point is added to the ten units.
    EXPECT_NEAR(CTerrain::GetElevation(30, 30) + 10.0f, light->GetWorldMatrix()->_43, 1e-3f);
    EXPECT_LT(light->GetWorldMatrix()->_33, -0.99f) << "turned over: it shines down";
    EXPECT_TRUE(CLight::GetShowLights());
}

// Dragging and clicking must turn a pixel into a world point in the same way. One bomb is dragged
// to a pixel, a second is made by a click there, and the two positions are compared.
TEST_F(PlannerToolsTest, aDraggedObjectEndsWhereAClickAtThatPixelPutsOne)
{
    Use(CMissionPlanner::kToolBomb);
    const QPoint from = PixelOf(p, 20, 20);
    Click(p, from);
    CGameObject* bomb = CGameObject::GetSelected();
    ASSERT_NE(nullptr, bomb);
    // Any pixel, not only a whole grid unit's.
    const QPoint to = PixelOf(p, 40, 31) + QPoint(1, 1);
    // The bomb tool has already given way to the select tool after its click, so this press picks
    // up the bomb instead of making another.
    Drag(p, from, to);
    EXPECT_FALSE(p->IsDragging());
    Use(CMissionPlanner::kToolBomb);
    Click(p, to);
    CGameObject* clicked = CGameObject::GetSelected();
    // The click must have made a second bomb. If it had merely selected the dragged one, the
    // comparison below would compare an object with itself.
    ASSERT_NE(bomb, clicked);
    EXPECT_FLOAT_EQ(Where(clicked).x, Where(bomb).x);
    EXPECT_FLOAT_EQ(Where(clicked).y, Where(bomb).y);
}

// Two cases outside the map but inside its area: a press with a making tool, which is refused with
// a beep, and a move during a drag, which leaves the object where it was.
TEST_F(PlannerToolsTest, aPressOffTheMapBeepsAndAMoveOffItIsDropped)
{
    Use(CMissionPlanner::kToolBomb);
    const QPoint at = PixelOf(p, 20, 20);
    Click(p, at);
    CGameObject* bomb = CGameObject::GetSelected();
    const D3DXVECTOR2 before = Where(bomb);
    const RECT area = p->GetMapArea();
    // The map is smaller than its area and is centred in it, so five pixels left of the map's edge
    // is still the planner's own margin.
    const int offMapX = area.left + p->GetDestOffset().x - 5;

    Use(CMissionPlanner::kToolBomb);
    p->OnLButtonDown(offMapX, at.y());
    EXPECT_EQ(1, platform::MessageBoxService::BeepCount());
    // A made object would have become the selection, so finding the first bomb still selected
    // shows that the press made none.
    EXPECT_EQ(bomb, CGameObject::GetSelected()) << "nothing made";

    Use(CMissionPlanner::kToolSelect);
    p->OnLButtonDown(at.x(), at.y());
    ASSERT_TRUE(p->IsDragging());
    p->OnMouseMove(MK_LBUTTON, offMapX, at.y());
    p->OnLButtonUp();
    // Compared exactly, without a tolerance: a dropped move must not write the position at all.
    EXPECT_EQ(before.x, Where(bomb).x);
    EXPECT_EQ(before.y, Where(bomb).y);
}

TEST_F(PlannerToolsTest, twoWaypointClicksAddTwoAndMarkTheMissionUntilItIsSaved)
{
    CMission* mission = CMission::GetCurrentMission();
    ASSERT_NE(nullptr, mission) << "a terrain without a mission gets an empty one";
    ASSERT_EQ(0, mission->GetWaypointCount());
    EXPECT_EQ(std::string::npos, p->GetTitle().find('*'));
    Use(CMissionPlanner::kToolWaypoint);
    Click(p, PixelOf(p, 10, 10));
    Click(p, PixelOf(p, 30, 10));
    EXPECT_EQ(2, mission->GetWaypointCount());
    EXPECT_EQ(CMissionPlanner::kToolWaypoint, p->GetTool());
    EXPECT_EQ('*', p->GetTitle().back()) << p->GetTitle();

    // The answer has to be queued before the save command, which asks for a file name and takes it
    // from the queue.
    platform::FileDialogService::QueueAnswer(m_folder.File("saved.mis"));
    p->OnCommand(CMissionPlanner::kCmdSave, false);
    EXPECT_EQ("Mission Planner - saved.mis", p->GetTitle());
}

// A change made on the way (a drag, a raise, a page of the mission's
// properties, a command of the view) shows in the window's title at once,
// not at whatever next refreshes the planner.
TEST_F(PlannerToolsTest, everyChangeOfTheMissionShowsItsStarInTheWindowsTitleAtOnce)
{
    const QPoint at = PixelOf(p, 20, 20);
    const QPoint away = PixelOf(p, 40, 30);
    const struct {
        const char* what;
        std::function<void(CWaypoint*)> change;
    } changes[] = {
        {"a waypoint dragged", [&](CWaypoint*) { Drag(p, at, away); }},
        {"a waypoint raised in rotate mode",
         [&](CWaypoint*) {
             // The order matters: the left press picks up the waypoint, the right press then
             // switches that drag to rotate mode, and moving the mouse up 20 pixels raises the
             // waypoint. The buttons are released in reverse order.
             p->OnLButtonDown(at.x(), at.y());
             p->OnRButtonDown(at.x(), at.y());
             p->OnMouseMove(MK_LBUTTON | MK_RBUTTON, at.x(), at.y() - 20);
             p->OnRButtonUp();
             p->OnLButtonUp();
         }},
        {"a change the planner does not make", [](CWaypoint* w) { w->GetMission()->SetModified(true); }},
    };
    // Each round adds a fresh waypoint and saves, so the title starts without a star and only the
    // change under test can bring it back.
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        Use(CMissionPlanner::kToolWaypoint);
        Click(p, at);
        auto* waypoint = dynamic_cast<CWaypoint*>(CGameObject::GetSelected());
        ASSERT_NE(nullptr, waypoint);
        platform::FileDialogService::QueueAnswer(m_folder.File("saved.mis"));
        p->OnCommand(CMissionPlanner::kCmdSave, false);
        const QString saved = p->GetWindow()->windowTitle();
        ASSERT_FALSE(saved.endsWith('*')) << saved.toStdString();
        Use(CMissionPlanner::kToolSelect);

        c.change(waypoint);
        EXPECT_TRUE(waypoint->GetMission()->IsModified());
        // Read from the window itself and not from the planner's GetTitle, because the star has to
        // reach the title the user sees. No event loop runs in between, so it must be there at
        // once.
        EXPECT_EQ((saved + "*").toStdString(), p->GetWindow()->windowTitle().toStdString());
    }
}

// A mission counts as in use between AddUser and ReleaseUser, and a waypoint click must leave it
// unchanged during that time.
TEST_F(PlannerToolsTest, noWaypointIsAddedToAMissionInUse)
{
    CMission* mission = CMission::GetCurrentMission();
    mission->AddUser();
    Use(CMissionPlanner::kToolWaypoint);
    Click(p, PixelOf(p, 10, 10));
    EXPECT_EQ(0, mission->GetWaypointCount());
    mission->ReleaseUser();
}

TEST_F(PlannerToolsTest, deletingAWaypointSelectsItsPredecessorOrForTheFirstItsSuccessor)
{
    CMission* mission = CMission::GetCurrentMission();
    Use(CMissionPlanner::kToolWaypoint);
    for (float x : {10.0f, 20.0f, 30.0f, 40.0f})
        Click(p, PixelOf(p, x, 10));
    // The neighbours are looked up before anything is deleted, since a deleted waypoint can no
    // longer be asked for its next one.
    CWaypoint* first = mission->GetFirstWaypoint();
    CWaypoint* second = first->GetNext();
    CWaypoint* third = second->GetNext();

    CGameObject::SetSelected(first);
    p->OnCommand(CMissionPlanner::kCmdDelete, false);
    // The first waypoint has no predecessor, so the selection goes forward. Deleting the third
    // then goes back to the second, which leaves the waypoints made at x 20 and 40.
    EXPECT_EQ(second, CGameObject::GetSelected());
    CGameObject::SetSelected(third);
    p->OnCommand(CMissionPlanner::kCmdDelete, false);
    EXPECT_EQ(second, CGameObject::GetSelected());
    EXPECT_EQ(2, mission->GetWaypointCount());
}

TEST_F(PlannerToolsTest, aWaypointOfAMissionInUseIsNeitherDeletedNorDragged)
{
    CMission* mission = CMission::GetCurrentMission();
    Use(CMissionPlanner::kToolWaypoint);
    Click(p, PixelOf(p, 10, 10));
    Click(p, PixelOf(p, 30, 10));
    // Marked as in use only after both clicks, because a mission in use takes no new waypoints.
    mission->AddUser();
    CWaypoint* first = mission->GetFirstWaypoint();
    const D3DXVECTOR2 before = first->GetCoordinates();

    Use(CMissionPlanner::kToolSelect);
    p->OnLButtonDown(PixelOf(p, 10, 10).x(), PixelOf(p, 10, 10).y());
    EXPECT_FALSE(p->IsDragging());
    p->OnMouseMove(MK_LBUTTON, PixelOf(p, 20, 40).x(), PixelOf(p, 20, 40).y());
    p->OnLButtonUp();
    EXPECT_EQ(before.x, first->GetCoordinates().x);
    CGameObject::SetSelected(first);
    EXPECT_FALSE(p->GetCommandState(CMissionPlanner::kCmdDelete) & CMissionPlanner::kStateEnabled);
    // Sent although the command is disabled, to show that the command itself refuses and does not
    // rely on a greyed button.
    p->OnCommand(CMissionPlanner::kCmdDelete, false);
    EXPECT_EQ(2, mission->GetWaypointCount());
    mission->ReleaseUser();
}

TEST_F(PlannerToolsTest, aStreetDragOfNoLengthMakesNothingButAStraightOneMakesAStreet)
{
    Use(CMissionPlanner::kToolStreet);
    const QPoint a = PixelOf(p, 10, 30);
    // Press and release on the same pixel give a street no direction or length, so none may be
    // added.
    Drag(p, a, a);
    EXPECT_EQ(0, CStreet::GetStreetCount());
    Drag(p, a, PixelOf(p, 50, 30));
    ASSERT_EQ(1, CStreet::GetStreetCount());
    D3DXVECTOR2 start, end;
    CStreet::GetFirst()->GetEndpoints(&start, &end);
    EXPECT_NEAR(10, start.x, 0.5f);
    EXPECT_NEAR(50, end.x, 0.5f);
    EXPECT_EQ(start.y, end.y);
    EXPECT_EQ(CMissionPlanner::kToolStreet, p->GetTool());
}

TEST_F(PlannerToolsTest, aBuildingDragSharingXOrYMakesNothing)
{
    // The command toggles a setting shared by the whole class, so the test counts on it being on
    // beforehand and sends the command again at the end to restore it.
    p->OnCommand(CMissionPlanner::kCmdCloneBuildings, false);
    ASSERT_FALSE(CMissionPlanner::GetCloneBuildings());
    Use(CMissionPlanner::kToolBuilding);
    // Neither asks the generator (which would need the building textures).
    Drag(p, PixelOf(p, 10, 10), PixelOf(p, 10, 30));
    // The first drag shares x and this one shares y, so in both the rectangle has no area.
    Drag(p, PixelOf(p, 10, 10), PixelOf(p, 30, 10));
    EXPECT_TRUE(platform::MessageBoxService::History().empty());
    EXPECT_EQ(nullptr, CGameObject::GetSelected());
    EXPECT_EQ(CMissionPlanner::kToolBuilding, p->GetTool());
    p->OnCommand(CMissionPlanner::kCmdCloneBuildings, false);
}

TEST_F(PlannerToolsTest, rotateModeTurnsOneRadianPer50PixelsAndEndsWithTheRightButton)
{
    Use(CMissionPlanner::kToolLight);
    const QPoint at = PixelOf(p, 30, 30);
    Click(p, at);
    CGameObject* light = CGameObject::GetSelected();
    ASSERT_TRUE(light->GetEditFlags() & 0x2);
    // A copy, since GetWorldMatrix returns a pointer to the matrix that the rotation changes.
    const D3DXMATRIX before = *light->GetWorldMatrix();
    Use(CMissionPlanner::kToolSelect);
    p->OnLButtonDown(at.x(), at.y());
    ASSERT_TRUE(p->IsDragging());
    p->OnRButtonDown(at.x(), at.y());
    EXPECT_TRUE(p->IsRotating());
    p->OnMouseMove(MK_LBUTTON | MK_RBUTTON, at.x() + 50, at.y());
    const D3DXMATRIX* after = light->GetWorldMatrix();
    // The light's x axis turned by one radian about the vertical.
    const float turned = std::atan2(after->_12, after->_11) - std::atan2(before._12, before._11);
    // The remainder brings the difference of two angles back to within half a turn: from 3 to
    // -2.283 is -5.283, which becomes 1. The sign is dropped, so the direction of the turn is not
    // checked.
    EXPECT_NEAR(1.0f, std::fabs(std::remainder(turned, 2 * 3.14159265f)), 1e-3f);
    EXPECT_FLOAT_EQ(before._41, after->_41) << "rotating does not move it";
    // Releasing the right button ends only the rotation. The drag goes on until the left button is
    // released.
    p->OnRButtonUp();
    EXPECT_FALSE(p->IsRotating());
    EXPECT_TRUE(p->IsDragging());
    p->OnLButtonUp();
    EXPECT_FALSE(p->IsDragging());
}

} // namespace
