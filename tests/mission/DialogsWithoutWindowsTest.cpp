// Without a widget application (a run with no windows) the dialogs stay
// shut and what opens them carries on without them.
#include "MissionFixture.h"

#include "mission/MissionPreviewDialog.h"
#include "mission/PhotoOp.h"
#include "mission/PhotoOpDialog.h"

namespace {

using namespace missiontest;

class DialogsWithoutWindowsTest : public MissionTest {};

TEST_F(DialogsWithoutWindowsTest, thePreviewRunsWithoutItsDialogAndThePropertiesStayShut)
{
    CMission* mission = Load(CMission::kTypeUav, 0, {{5, 5}, {50, 5}});
    CMission::MakeCurrent(mission);
    CMission::TogglePreview();
    EXPECT_TRUE(CMission::IsPreviewOpen());
    EXPECT_EQ(nullptr, CMissionPreviewDialog::GetDialog());
    CMission::TogglePreview();
    EXPECT_FALSE(mission->IsInUse());

    mission->GetFirstWaypoint()->ShowPropertiesDialog(nullptr);
    EXPECT_FALSE(CWaypoint::IsPropertiesDialogOpen());
    auto* photoOp = new CPhotoOp(20, 20, 0, 1, 2, 1, 50);
    photoOp->ShowPropertiesDialog();
    EXPECT_EQ(nullptr, CPhotoOpDialog::GetDialog());
}

} // namespace
