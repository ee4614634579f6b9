// Reconnaissance photos on the null device: what a capture keeps, how
// photos supersede, fade, arrive and come back after a device reset.
#include "SnapshotFixture.h"
#include "aircraft/Snapshot.h"
#include "mission/PhotoOp.h"
#include "platform/NullDevice.h"
#include "platform/win/MessageBox.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using snapshottest::PixelOf;
using snapshottest::SnapshotTest;
constexpr D3DCOLOR kSky = snapshottest::kSky;
constexpr UINT kWidth = snapshottest::kWidth;
constexpr UINT kHeight = snapshottest::kHeight;

TEST_F(SnapshotTest, aPhotoKeepsTheFrameAtFullAndEighthSizeWithWhatItWasTakenFor)
{
    CSnapshot* photo = Take(17, 4);
    ASSERT_NE(nullptr, photo);
    EXPECT_EQ(17, photo->GetAircraftId());
    EXPECT_EQ(4, photo->GetPhotoOpId());
    EXPECT_EQ(CSnapshot::kNotJudged, photo->GetJudgement());
    EXPECT_FLOAT_EQ(0, photo->GetImageProgress());

    D3DSURFACE_DESC full, reduced, lowRes;
    photo->GetFullSizeCopy()->GetLevelDesc(0, &full);
    photo->GetReducedCopy()->GetLevelDesc(0, &reduced);
    EXPECT_EQ(kWidth, full.Width);
    EXPECT_EQ(kHeight, full.Height);
    EXPECT_EQ(D3DPOOL_SYSTEMMEM, full.Pool);
    EXPECT_EQ(kWidth / 8, reduced.Width);
    EXPECT_EQ(kHeight / 8, reduced.Height);
    // Alpha is masked out, so only the colour has to match.
    EXPECT_EQ(kSky & 0xFFFFFF, PixelOf(photo->GetFullSizeCopy(), 160, 120) & 0xFFFFFF);
    ASSERT_NE(nullptr, photo->GetLowResTexture());
    photo->GetLowResTexture()->GetLevelDesc(0, &lowRes);
    // Default-pool textures have to be released before a device reset, whereas the system-memory
    // copies survive it and can refill this one.
    EXPECT_EQ(D3DPOOL_DEFAULT, lowRes.Pool);
    EXPECT_EQ(kWidth / 8, lowRes.Width);
    EXPECT_EQ(nullptr, photo->GetHighResTexture()) << "no chips, no full-size texture on the GPU";
}

TEST_F(SnapshotTest, aPhotoStandsFiveUnitsBeforeTheCameraFacingBackAndCoversItsView)
{
    CSnapshot* photo = Take(1, 1);
    ASSERT_NE(nullptr, photo);
    const D3DXMATRIX& m = *photo->GetWorldMatrix();
    EXPECT_FLOAT_EQ(100, m._41);
    EXPECT_FLOAT_EQ(205, m._42);
    EXPECT_FLOAT_EQ(30, m._43);
    EXPECT_EQ(D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(m._11, m._12, m._13)) << "x kept";
    // The camera's second and third axes, +z and +y, are both negated while x stays. That is a
    // half turn about x, so the frame is not mirrored.
    EXPECT_EQ(D3DXVECTOR3(0, 0, -1), D3DXVECTOR3(m._21, m._22, m._23)) << "y reversed";
    EXPECT_EQ(D3DXVECTOR3(0, -1, 0), D3DXVECTOR3(m._31, m._32, m._33)) << "z back at the camera";
    // At distance 5 the view is 2 * 5 * tan(fov / 2) high; the width follows from the 320 : 240
    // frame.
    const float height = 10 * std::tan(m_camera->GetFieldOfView() / 2);
    EXPECT_FLOAT_EQ(height, photo->GetHeight());
    EXPECT_FLOAT_EQ(height * kWidth / kHeight, photo->GetWidth());
    EXPECT_EQ(0, std::memcmp(m_camera->GetWorldMatrix(), photo->GetCaptureMatrix(), sizeof(D3DXMATRIX)));
}

// Of photoOp only the sign counts: a negative value gives the photos the id -1, any other the id
// of a photo-op made in the test. superseded is both the expected result and the choice of the
// second photo's aircraft, which is the same one if true and the next number if false.
struct SupersedeCase {
    const char* name;
    int aircraft, photoOp;
    bool superseded;
};

class SupersedeTest : public SnapshotTest, public testing::WithParamInterface<SupersedeCase> {};

TEST_P(SupersedeTest, aNewerPhotoOfTheSameAircraftAndPhotoOpFadesTheOlderOut)
{
    const SupersedeCase& c = GetParam();
    const D3DXVECTOR3 ground(0, 0, 0);
    auto* photoOp = new CPhotoOp(&ground, 1);
    const int id = c.photoOp < 0 ? -1 : photoOp->GetId();
    CSnapshot* older = Take(c.aircraft, id);
    ASSERT_NE(nullptr, older);
    older->Judge(CSnapshot::kRedFlag);
    // With the id -1 the photo belongs to no photo-op, so its red flag is counted nowhere.
    EXPECT_EQ(c.photoOp < 0 ? 0 : 1, photoOp->GetRedFlagCount());
    const int otherAircraft = c.superseded ? c.aircraft : c.aircraft + 1;
    ASSERT_NE(nullptr, Take(otherAircraft, id));
    EXPECT_EQ(c.superseded, older->IsFadingOut());
    // The photo's own judgement is cleared, yet the photo-op goes on counting the flag. DeleteAll
    // differs in that it lowers the count.
    EXPECT_EQ(c.superseded ? CSnapshot::kCleared : CSnapshot::kRedFlag, older->GetJudgement());
    EXPECT_EQ(c.photoOp < 0 ? 0 : 1, photoOp->GetRedFlagCount()) << "superseding takes back no red flag";
    // Longer than the half-second fade, so alpha has run from 255 down to 0 for a superseded
    // photo.
    Step(0.6f);
    EXPECT_TRUE(Listed(older)) << "faded, not deleted";
    EXPECT_FLOAT_EQ(c.superseded ? 0.0f : 255.0f, older->GetAlpha());
    EXPECT_EQ(c.superseded ? 0u : 0xFF000000u, older->GetColor());
}

// In the third case both photos carry -1 for aircraft and photo-op; they match each other like any
// other pair, so the second replaces the first.
INSTANTIATE_TEST_SUITE_P(Cases, SupersedeTest,
                         testing::Values(SupersedeCase{"sameAircraftSamePhotoOp", 3, 0, true},
                                         SupersedeCase{"otherAircraft", 3, 0, false},
                                         SupersedeCase{"debugPhotosInTurn", -1, -1, true}),
                         [](const testing::TestParamInfo<SupersedeCase>& info) { return info.param.name; });

TEST_F(SnapshotTest, aPhotoOfAnotherPhotoOpSupersedesNothing)
{
    // Aircraft and photo-op must both match. The same aircraft with the ids 10 and 11 leaves the
    // first photo untouched.
    CSnapshot* a = Take(3, 10);
    Take(3, 11);
    EXPECT_FALSE(a->IsFadingOut());
    EXPECT_EQ(CSnapshot::kNotJudged, a->GetJudgement());
}

TEST_F(SnapshotTest, theImageArrivesOverTheSharedLink)
{
    CSnapshot* a = Take(1, 1);
    Step(0.25f);
    // 64 x 0.02 images a second for the 1/8 image alone.
    EXPECT_NEAR(0.32f, a->GetImageProgress(), 1e-5);
    CSnapshot* b = Take(2, 1);
    Step(0.25f);
    // The link carries 1.28 images a second, 0.32 in this step. Shared by two that is 0.16 each: a
    // goes from 0.32 to 0.48 and b from 0 to 0.16.
    EXPECT_NEAR(0.48f, a->GetImageProgress(), 1e-5) << "half the bandwidth each";
    EXPECT_NEAR(0.16f, b->GetImageProgress(), 1e-5);
    Step(0.5f);
    EXPECT_NEAR(0.8f, a->GetImageProgress(), 1e-5);
    EXPECT_NEAR(0.48f, b->GetImageProgress(), 1e-5);
    Step(0.35f);
    EXPECT_FLOAT_EQ(1.0f, a->GetImageProgress()) << "complete, never beyond";
    // The 0.35 s carry 0.448. Even half of that takes a from 0.8 past 1, where it is held, and b
    // gets the whole amount: 0.48 + 0.448 = 0.928. An even split would have left b at 0.704.
    EXPECT_NEAR(0.928f, b->GetImageProgress(), 1e-5) << "the image just completed took no share";
    EXPECT_EQ(1, CSnapshot::CountTransfers());
    Step(0);
    EXPECT_NEAR(0.928f, b->GetImageProgress(), 1e-5) << "no time, no transfer";
}

TEST_F(SnapshotTest, deleteAllTakesBackRedFlagsAndThePhotosAreGoneHalfASecondLater)
{
    CSnapshot::DeleteAll();
    EXPECT_EQ(0, CSnapshot::GetCount()) << "nothing to delete";
    const D3DXVECTOR3 ground(0, 0, 0);
    auto* photoOp = new CPhotoOp(&ground, 1);
    CSnapshot* red = Take(1, photoOp->GetId());
    Take(2, photoOp->GetId());
    red->Judge(CSnapshot::kRedFlag);
    CSnapshot::SetCurrent(red);
    CSnapshot::DeleteAll();
    EXPECT_EQ(0, photoOp->GetRedFlagCount());
    EXPECT_EQ(nullptr, CSnapshot::GetCurrent());
    // Deletion first only marks a photo. Flags and the current photo are settled at once, but the
    // photo stays in the list and in the count until its fade is over.
    EXPECT_TRUE(red->IsDeleted());
    Step(0.25f);
    EXPECT_EQ(2, CSnapshot::GetCount());
    // Brings the total to 0.52 s, just past the half second. The photos are freed by then, so red
    // must not be used any more.
    Step(0.27f);
    EXPECT_EQ(0, CSnapshot::GetCount());
}

TEST_F(SnapshotTest, deletingTheCurrentPhotoMovesToItsNeighbour)
{
    CSnapshot* first = Take(1, 1);
    // Another photo-op id keeps this photo from superseding the first, which would start to fade
    // it before the deletion under test.
    CSnapshot* second = Take(1, 2);
    CSnapshot::SetCurrent(first);
    CSnapshot::DeleteCurrent();
    EXPECT_TRUE(first->IsDeleted());
    EXPECT_EQ(second, CSnapshot::GetCurrent());
    // Lets the deleted photo leave the list, so that the next deletion really acts on the only one
    // left.
    Step(0.6f);
    EXPECT_EQ(1, CSnapshot::GetCount());
    CSnapshot::DeleteCurrent();
    EXPECT_EQ(nullptr, CSnapshot::GetCurrent()) << "the only photo has no neighbour";
    Step(0.6f);
    EXPECT_EQ(0, CSnapshot::GetCount());
}

TEST_F(SnapshotTest, theTargetIsThePhotoOpWhileItLivesThenThePhotoItself)
{
    auto* photoOp = new CPhotoOp(50, 60, 0, 0, 0, 1, 50);
    CSnapshot* photo = Take(1, photoOp->GetId());
    // Copied by value because the photo-op's matrix is gone once it is deleted.
    const D3DXVECTOR3 at(photoOp->GetWorldMatrix()->_41, photoOp->GetWorldMatrix()->_42,
                         photoOp->GetWorldMatrix()->_43);
    EXPECT_EQ(at, photo->GetTarget());
    delete photoOp;
    // The photo was given only an id, so when no photo-op answers to it the target falls back to
    // the photo's own place, five units before the camera.
    EXPECT_EQ(D3DXVECTOR3(100, 205, 30), photo->GetTarget());
}

TEST_F(SnapshotTest, aFailedCaptureLeavesNoPhotoAndUsesUpItsNumber)
{
    CSnapshot* before = Take(1, 1);
    // Arms a single failure: the next lock fails and the ones after it work again, so the third
    // capture succeeds.
    platform::gfx::DeviceTestHooks::Get().failingLocks = 1;
    EXPECT_EQ(nullptr, Take(1, 1));
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    EXPECT_EQ("Failed to lock vertex buffer ( low res creation )", platform::MessageBoxService::History()[0].text);
    EXPECT_EQ(1, CSnapshot::GetCount());
    EXPECT_FALSE(before->IsFadingOut()) << "the failed photo superseded nothing";
    CSnapshot* after = Take(1, 1);
    ASSERT_NE(nullptr, after);
    // The failed attempt used the number in between: if before is n, the failure took n + 1 and
    // after gets n + 2.
    EXPECT_EQ(before->GetPhotoNumber() + 2, after->GetPhotoNumber());
}

TEST_F(SnapshotTest, aDeviceResetBringsTheLowResolutionTextureBackFromTheCopy)
{
    CSnapshot* photo = Take(1, 1);
    // Something to tell the restored texture by.
    D3DLOCKED_RECT locked;
    ASSERT_EQ(D3D_OK, photo->GetReducedCopy()->LockRect(0, &locked, nullptr, 0));
    static_cast<D3DCOLOR*>(locked.pBits)[0] = 0xFF123456;
    photo->GetReducedCopy()->UnlockRect(0);

    CGameObject::InvalidateAllDeviceObjects();
    EXPECT_EQ(nullptr, photo->GetLowResTexture());
    // The order is fixed: invalidate, reset, restore. A default-pool texture still held at this
    // point would make the reset fail.
    ASSERT_EQ(D3D_OK, m_device->Reset(&m_device.Parameters())) << "nothing of the default pool is held";
    CGameObject::RestoreAllDeviceObjects(m_device.Get());
    ASSERT_NE(nullptr, photo->GetLowResTexture());
    // This colour was written only into the reduced copy, never into the back buffer, so finding
    // it proves where the restored texture came from.
    EXPECT_EQ(0xFF123456u, PixelOf(photo->GetLowResTexture(), 0, 0));
    EXPECT_EQ(nullptr, photo->GetHighResTexture());
    EXPECT_EQ(1, CSnapshot::GetCount());
}

// Each lock a photo's restore makes fails in turn, until one restore
// succeeds: whatever failed, the box names the restore.
TEST_F(SnapshotTest, everyFailedLockWhileAPhotoIsRestoredIsReportedByTheRestore)
{
    CSnapshot* photo = Take(1, 1);
    ASSERT_NE(nullptr, photo);
    std::vector<std::string> failures;
    platform::gfx::DeviceTestHooks& hooks = platform::gfx::DeviceTestHooks::Get();
    // Each turn lets n locks through and fails the next, so the failure moves one lock further
    // along the restore. The bound of 64 only keeps the loop finite.
    for (int n = 0; n < 64; ++n) {
        // Releases what the previous turn had restored, so that each restore makes its locks again
        // from the start.
        photo->InvalidateDeviceObjects();
        platform::MessageBoxService::ClearHistory();
        hooks.locksBeforeFailing = n;
        hooks.failingLocks = 1;
        const HRESULT hr = photo->RestoreDeviceObjects(m_device.Get());
        for (const auto& box : platform::MessageBoxService::History()) {
            failures.push_back(box.text);
            EXPECT_EQ("CSnapshot::RestoreDeviceObjects()", box.caption) << box.text;
        }
        // A count still at 1 means the armed failure was never used: the restore needs no more
        // than n locks, and each of them has already failed once.
        if (SUCCEEDED(hr) && hooks.failingLocks == 1)
            break;
    }
    // The hooks are shared by the whole process; a failure left armed would strike a lock in a
    // later test.
    hooks.failingLocks = 0;
    hooks.locksBeforeFailing = 0;
    EXPECT_NE(failures.end(), std::find(failures.begin(), failures.end(), "Failed to lock schema vertex buffer"));
}

TEST_F(SnapshotTest, photosDrawInTheTransparentPassUnlessTheyAreSwitchedOff)
{
    CSnapshot* photo = Take(1, 1);
    // Turn the camera round to face the photo's front.
    D3DXMATRIX frame(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 100, 195, 30, 1);
    // The view direction stays +y and the camera moves back from y = 200 to 195, which puts the
    // photo at y = 205 ten units ahead.
    m_camera->SetMatrix(&frame);
    m_camera->UpdateProjectionMatrix();
    auto drawsWithPhoto = [&] {
        // Drops the draws of earlier calls so that each call counts one frame only. A photo's draw
        // is recognised by its low-resolution texture in stage 0.
        m_device.Recorder().ClearRecords();
        m_device->BeginScene();
        CGameObject::RenderAll(m_device.Get());
        m_device->EndScene();
        int n = 0;
        for (const auto& draw : m_device.Recorder().Draws())
            if (draw.textures[0] == photo->GetLowResTexture())
                ++n;
        return n;
    };
    EXPECT_EQ(1, drawsWithPhoto());
    // The switch is static and applies to all photos; TearDown turns it back on for the tests that
    // follow.
    EXPECT_TRUE(CSnapshot::SetShowSnapshots(false));
    EXPECT_EQ(0, drawsWithPhoto());
}

} // namespace
