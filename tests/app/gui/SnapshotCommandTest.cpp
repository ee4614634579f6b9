// The "Snapshots" commands: the debug photo, deleting the current photo and
// deleting them all.
#include "TalvexFixture.h"
#include "aircraft/Snapshot.h"
#include "app/CommandIds.h"
#include "app/MessageService.h"
#include "mission/PhotoOp.h"

namespace {

class SnapshotCommandTest : public testsupport::TalvexFixture {
protected:
    // SendMessage returns only after the window has handled the command, so a test can check the
    // effect on its next line without pumping messages.
    void Command(int id) { SendMessage(m_app->GetHwnd(), WM_COMMAND, WPARAM(id), 0); }
    bool Enabled(int id) { return (m_app->GetCommandState(id) & CTalvex::kCommandEnabled) != 0; }
};

TEST_F(SnapshotCommandTest, ctrlCInModeTwoMakesTheNextFrameAPhotoOfNoAircraft)
{
    CTalvex& app = Make(2);
    EXPECT_TRUE(Enabled(cmd::kChipSnapshot));
    Command(cmd::kChipSnapshot);
    EXPECT_TRUE(app.IsPhotoPending());
    Frame();
    ASSERT_EQ(1, CSnapshot::GetCount());
    EXPECT_EQ(-1, CSnapshot::GetFirst()->GetAircraftId());
    EXPECT_EQ(-1, CSnapshot::GetFirst()->GetPhotoOpId());
}

TEST_F(SnapshotCommandTest, deletingPhotosTakesBackTheirRedFlagsAndLetsThemFade)
{
    CTalvex& app = Make(2);
    auto* photoOp = new CPhotoOp(10, 10, 0, 0, 0, 1, 50);
    EXPECT_FALSE(Enabled(cmd::kDeleteAllSnapshots));
    app.TakeDebugPhoto();
    Frame();
    CSnapshot* debug = CSnapshot::GetFirst();
    ASSERT_NE(nullptr, debug);
    // Giving the photo the id of the photo op ties its red flag to that op, whose count must be
    // back at 0 after the deletion.
    CSnapshot* red = CSnapshot::Create(1.0f, 3, photoOp->GetId());
    ASSERT_NE(nullptr, red);
    red->Judge(CSnapshot::kRedFlag);
    EXPECT_FALSE(Enabled(cmd::kDeleteSnapshot)) << "no current photo";
    CSnapshot::SetCurrent(debug);
    EXPECT_TRUE(Enabled(cmd::kDeleteSnapshot));
    Command(cmd::kDeleteSnapshot);
    // Deleting only marks the photo. The object stays alive while it fades, which is why it can
    // still be asked here and still counts among the two below.
    EXPECT_TRUE(debug->IsDeleted());
    EXPECT_EQ(red, CSnapshot::GetCurrent()) << "its neighbour";

    EXPECT_TRUE(Enabled(cmd::kDeleteAllSnapshots));
    Command(cmd::kDeleteAllSnapshots);
    EXPECT_EQ(0, photoOp->GetRedFlagCount());
    EXPECT_EQ(2, CSnapshot::GetCount()) << "they fade first";
    // The count falls only as frames pass. Twelve are enough for both photos to finish fading and
    // leave the list.
    for (int i = 0; i < 12; ++i)
        Frame();
    EXPECT_EQ(0, CSnapshot::GetCount());
}

} // namespace
