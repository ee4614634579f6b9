// The planner's Properties command on a building opens the building's
// properties dialog.
#include "buildings/AtlasFolder.h"
#include "buildings/Building.h"
#include "buildings/BuildingPropertiesDialog.h"
#include "editors/PlannerFixture.h"
#include "platform/win/Window.h"

#include <QWidget>

namespace {

using namespace plannertest;

using PlannerBuildingTest = PlannerTest;

TEST_F(PlannerBuildingTest, propertiesOpensTheSelectedBuildingsDialog)
{
    QWidget main;
    main.resize(600, 400);
    main.show();
    CGameObject::SetMainWindow(platform::HandleFromWidget(&main));
    CMissionPlanner* p = Make(130, 130, 300, 300);
    buildingtest::AtlasFolder atlas;
    atlas.Write();
    auto* building = new CBuilding(30, 30, BldgDesc());
    CGameObject::SetSelected(building);
    p->OnCommand(CMissionPlanner::kCmdProperties, false);
    EXPECT_TRUE(CBuildingPropertiesDialog::IsOpenFor(building));
    // Going with its building, before the atlas folder goes.
    delete building;
    EXPECT_EQ(nullptr, CBuildingPropertiesDialog::GetDialog());
    CGameObject::SetMainWindow(nullptr);
}

} // namespace
