// Switching the planner between its map and the terrain editor.
#include "editors/EditorToolbar.h"
#include "editors/PlannerFixture.h"
#include "editors/PlannerWindow.h"
#include "editors/TerrainEditor.h"
#include "editors/TerrainEditorWindow.h"

#include <QToolButton>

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
    CEditorToolbar* plannerBar = p->GetWindow()->findChild<CEditorToolbar*>(QString(), Qt::FindDirectChildrenOnly);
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

// Every button of both editors' bars is in sight, inside the bar the window
// makes room for: at the planner's own width for the demo's 501-pixel map,
// where one row ends in a » over the last tools, and at a width a user may
// narrow the window to. The bar wraps onto more rows instead.
TEST_F(PlannerTerrainEditorTest, everyToolbarButtonIsInSightAtThePlannersWidthAndNarrower)
{
    for (const int width : {501, 200}) {
        CMissionPlanner* p = Make(width, width, width, width);
        CTerrain::FreeMeshCache();
        struct Bar {
            const char* name;
            QWidget* window;
        } bars[] = {{"planner", p->GetWindow()}, {"terrain editor", p->GetTerrainEditor()->GetWindow()}};
        for (const Bar& bar : bars) {
            if (bar.window != p->GetWindow())
                p->OnCommand(CMissionPlanner::kCmdEditTerrain, true);
            auto* toolbar = bar.window->findChild<CEditorToolbar*>(QString(), Qt::FindDirectChildrenOnly);
            ASSERT_NE(nullptr, toolbar) << bar.name;
            ASSERT_FALSE(toolbar->actions().isEmpty()) << bar.name;
            for (QAction* action : toolbar->actions()) {
                const QToolButton* button = toolbar->ButtonFor(action);
                ASSERT_NE(nullptr, button);
                EXPECT_TRUE(button->isVisibleTo(bar.window) && toolbar->rect().contains(button->geometry()) &&
                            toolbar->width() <= width)
                    << bar.name << " " << width << " px wide: \"" << action->text().toStdString() << "\" out of sight";
            }
        }
        CMissionPlanner::Destroy();
    }
}

} // namespace
