// Switching the planner between its map and the terrain editor.
#include "editors/PlannerFixture.h"
#include "editors/PlannerWindow.h"
#include "editors/TerrainEditor.h"
#include "editors/TerrainEditorWindow.h"

#include <QToolBar>

namespace {

using namespace plannertest;

using PlannerTerrainEditorTest = PlannerTest;

TEST_F(PlannerTerrainEditorTest, editTerrainShowsTheEditorOverTheMapAndEditMissionsComesBack)
{
    CMissionPlanner* p = Make(64, 64, 300, 300);
    CTerrainEditor* editor = p->GetTerrainEditor();
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(editor->GetHwnd(), CMissionPlanner::GetTerrainEditorHwnd());
    EXPECT_EQ(editor->GetHwnd(), CGameObject::GetTerrainEditorWindow());
    EXPECT_FALSE(editor->IsVisible());
    QToolBar* plannerBar = p->GetWindow()->findChild<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(nullptr, plannerBar);

    EXPECT_FALSE(p->GetCommandState(CMissionPlanner::kCmdEditTerrain) & CMissionPlanner::kStateEnabled)
        << "a terrain this small caches its meshes";
    CTerrain::FreeMeshCache();
    p->OnCommand(CMissionPlanner::kCmdEditTerrain, true);
    EXPECT_TRUE(editor->IsVisible());
    EXPECT_EQ("Terrain Editor", p->GetTitle());
    EXPECT_TRUE(plannerBar->isHidden()) << "the planner's own bars make way";
    EXPECT_EQ(p->GetWindow()->width(), editor->GetWindow()->width());

    editor->OnCommand(CTerrainEditor::kCmdEditMissions);
    EXPECT_FALSE(editor->IsVisible());
    EXPECT_FALSE(plannerBar->isHidden());
    EXPECT_EQ("Mission Planner - ", p->GetTitle().substr(0, 18));

    CMissionPlanner::Destroy();
    EXPECT_EQ(nullptr, CMissionPlanner::GetTerrainEditorHwnd());
    EXPECT_EQ(nullptr, CGameObject::GetTerrainEditorWindow());
}

} // namespace
