// Switching the planner between its map and the terrain editor.
#include "editors/EditorToolbar.h"
#include "editors/PlannerFixture.h"
#include "editors/PlannerWindow.h"
#include "editors/TerrainEditor.h"
#include "editors/TerrainEditorWindow.h"

#include <QApplication>
#include <QToolButton>

#include <algorithm>
#include <vector>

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
// makes room for and clear of the others: at the planner's own width for the
// demo's 501-pixel map, where one row ended in a » over the last tools, and
// in a window narrowed as far as it goes. The bar wraps onto more rows
// instead.
TEST_F(PlannerTerrainEditorTest, everyToolbarButtonIsInSightAtThePlannersWidthAndNarrower)
{
    for (const int width : {501, 200}) {
        CMissionPlanner* p = Make(width, width, width, width);
        // Laid out as a user sees it: a hidden window places nothing.
        p->GetWindow()->show();
        QApplication::processEvents();
        CTerrain::FreeMeshCache();
        struct Bar {
            const char* name;
            QWidget* window;
        } bars[] = {{"planner", p->GetWindow()}, {"terrain editor", p->GetTerrainEditor()->GetWindow()}};
        for (const Bar& bar : bars) {
            if (bar.window != p->GetWindow()) {
                p->OnCommand(CMissionPlanner::kCmdEditTerrain, true);
                QApplication::processEvents();
            }
            auto* toolbar = bar.window->findChild<CEditorToolbar*>(QString(), Qt::FindDirectChildrenOnly);
            ASSERT_NE(nullptr, toolbar) << bar.name;
            ASSERT_FALSE(toolbar->actions().isEmpty()) << bar.name;
            std::vector<QRect> taken;
            for (QAction* action : toolbar->actions()) {
                const QToolButton* button = toolbar->ButtonFor(action);
                ASSERT_NE(nullptr, button);
                const QRect place = button->geometry();
                const bool clear = std::none_of(taken.begin(), taken.end(),
                                                [&place](const QRect& other) { return other.intersects(place); });
                EXPECT_TRUE(button->isVisible() && toolbar->rect().contains(place) && clear &&
                            toolbar->width() <= bar.window->width())
                    << bar.name << " " << bar.window->width() << " px wide: \"" << action->text().toStdString()
                    << "\" out of sight";
                taken.push_back(place);
            }
        }
        CMissionPlanner::Destroy();
    }
}

} // namespace
