// The photo viewer on the null device: the viewer's input with an injected
// mouse and a stepped wall clock, chips and their split, the shared link,
// judging and its flashes, footprints on the schema and the full-size
// texture's eviction.
#include "SnapshotFixture.h"
#include "aircraft/Snapshot.h"
#include "app/input/UserControls.h"
#include "mission/PhotoOp.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "platform/time/Clock.h"
#include "platform/win/WindowMessages.h"
#include "support/TempFolder.h"
#include "view/ScreenRecords.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace {

// Packs a point the way mouse messages carry it, y in the high word and x in the low one, so
// At(160, 120) is 0x007800A0. The masks keep a negative coordinate from spilling into the other
// half.
LPARAM At(int x, int y) { return LPARAM((y & 0xFFFF) << 16 | (x & 0xFFFF)); }

// The mouse's buttons and place in client pixels, as the window saw them.
void Mouse(WPARAM keys, int x, int y) { CUserControls::OnMouseMessage(nullptr, WM_MOUSEMOVE, keys, At(x, y)); }

// Only the sign of notch counts: a call sends one notch up or one down, whatever the number. The
// default place is the centre of the 320 x 240 window, so a zoom there has no pointer offset to
// pan towards.
void Wheel(int notch, int x = 160, int y = 120)
{
    // The wheel's movement travels in the high word as a signed 16-bit number, where 0xFF88 is
    // -120. The low word, which holds the buttons, stays 0.
    CUserControls::OnMouseMessage(nullptr, WM_MOUSEWHEEL, WPARAM(notch > 0 ? 120 : 0xFF88) << 16, At(x, y));
}

// MouseWheelZoom takes no arguments and works from the mouse state that the last message left
// behind, so each message is followed by its own call. Sending press, move and release together
// would show the viewer only the released button. The pointer ends at (x + dx, y + dy) with no
// button down.
void Drag(CSnapshot* photo, int x, int y, int dx, int dy)
{
    Mouse(MK_LBUTTON, x, y);
    photo->MouseWheelZoom();
    Mouse(MK_LBUTTON, x + dx, y + dy);
    photo->MouseWheelZoom();
    Mouse(0, x + dx, y + dy);
    photo->MouseWheelZoom();
}

// Walks the photo's linked list of chips, which ends in a null next pointer. A photo without chips
// gives 0.
int ChipCount(const CSnapshot* photo)
{
    int n = 0;
    for (const CHIPRECT* c = photo->GetFirstChip(); c; c = c->next)
        ++n;
    return n;
}

// Sets up what the viewer reads beside the photos: the mouse, the wall clock and the working
// folder. All of these are process-wide, as is the current photo, so TearDown has to put each of
// them back or the next test would start with them.
class SnapshotViewerTest : public snapshottest::SnapshotTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, and TearDown calls its counterpart last, so the camera and
        // device exist for as long as the viewer's state does.
        SnapshotTest::SetUp();
        m_previousFolder = std::filesystem::current_path();
        // Files named by a relative path land in this test's own folder from here on.
        std::filesystem::current_path(m_folder.Path());
        CUserControls::Create(nullptr);
        Mouse(0, 160, 120);
        // The result is dropped on purpose: the call is there to use up wheel movement, so the
        // first MouseWheelZoom of a test starts from none.
        CUserControls::TakeWheelDelta();
        platform::SteppedClock::Enable();
    }
    void TearDown() override
    {
        // The dialog and the current photo go first, while the photos, the mouse and the device
        // are still there. The mouse's last message has to come before CUserControls is deleted.
        CSnapshot::ClosePhotoDialog();
        CSnapshot::SetCurrent(nullptr);
        Mouse(0, 0, 0);
        delete CUserControls::GetUserControls();
        platform::SteppedClock::Disable();
        platform::gfx::DeviceTestHooks::Reset();
        // The process leaves the temporary folder here because m_folder is destroyed after
        // TearDown, and a folder in use as the working folder can't be removed on every platform.
        std::filesystem::current_path(m_previousFolder);
        SnapshotTest::TearDown();
    }

    // A photo on show: the camera has arrived (mode 5), and the showing was
    // long enough ago for a click outside to count.
    CSnapshot* OnShow(int aircraft = 1, int photoOp = -1)
    {
        // Show only starts the camera's flight, so the mode is set by hand to skip it. The 200 ms
        // step passes the tenth of a second in which a click outside is ignored, and the closing
        // MouseWheelZoom lets the viewer take in the idle mouse before the test presses anything.
        // The returned photo is the current one.
        CSnapshot* photo = Take(aircraft, photoOp);
        photo->Show();
        m_camera->SetMode(CCamera::kModePhotoView, nullptr);
        platform::SteppedClock::AdvanceMilliseconds(200);
        photo->MouseWheelZoom();
        return photo;
    }

    testsupport::TempFolder m_folder;
    std::filesystem::path m_previousFolder;
};

// Checks the viewer's rectangle and the camera's place against each other. 85 percent of 320 x 240
// is 272 x 204, and centring it leaves (320 - 272) / 2 = 24 pixels at the sides and (240 - 204) /
// 2 = 18 above and below.
TEST_F(SnapshotViewerTest, showingFliesTheCameraToWhereThePhotoFillsEightyFivePercentOfTheWindow)
{
    CSnapshot* photo = Take(1, -1);
    D3DXMATRIX view;
    photo->ComputeViewingMatrix(&view, m_camera->GetFieldOfView());
    // Without a window the photo's own size stands in.
    const RECT r = CSnapshot::GetViewerRect();
    EXPECT_EQ(24, r.left);
    EXPECT_EQ(296, r.right);
    EXPECT_EQ(18, r.top);
    EXPECT_EQ(222, r.bottom);
    // The distance at which the photo's width fills 0.85 of the view. Half the width divided by
    // 0.85 is half the view's width at the photo, and dividing by the tangent of half the
    // horizontal angle gives the distance. The camera's field of view is vertical, so its tangent
    // is first widened by 4 / 3.
    const float d = photo->GetWidth() / 2 / 0.85f / std::tan(std::atan(std::tan(m_camera->GetFieldOfView() / 2) * 4 / 3));
    const D3DXMATRIX& m = *photo->GetWorldMatrix();
    // The third row of the photo's matrix is the axis it faces along and the fourth its position,
    // so the camera must stand d units out from the photo's centre. The viewing matrix is
    // therefore the camera's own frame in the world, not the inverse used for rendering.
    EXPECT_NEAR(m._41 + d * m._31, view._41, 1e-3);
    EXPECT_NEAR(m._42 + d * m._32, view._42, 1e-3);
    EXPECT_NEAR(m._43 + d * m._33, view._43, 1e-3);

    // Show makes the photo current at once, but the camera is only under way: until it arrives the
    // mode is kModeTransition, not kModePhotoView.
    photo->Show();
    EXPECT_EQ(photo, CSnapshot::GetCurrent());
    EXPECT_EQ(CCamera::kModeTransition, m_camera->GetMode());
}

// The viewer's input, a case a row: what the mouse does, and what follows.
struct InputCase {
    // The name becomes the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything and have to
    // work through their two arguments.
    void (*act)(CSnapshot* photo, CCamera* camera);
    int chips;
    bool left;  // the viewer was left, the camera backing away
};

class ViewerInputTest : public SnapshotViewerTest, public testing::WithParamInterface<InputCase> {};

TEST_P(ViewerInputTest, theMouseInTheViewer)
{
    const InputCase& c = GetParam();
    CSnapshot* photo = OnShow();
    c.act(photo, m_camera);
    EXPECT_EQ(c.chips, ChipCount(photo));
    EXPECT_EQ(c.left ? CCamera::kModeDefault : m_camera->GetMode(), m_camera->GetMode());
    // Leaving shows in two places, the default mode and a flywheel speed of -80. A case that stays
    // may end in either of two modes, since one sets kModeTransition itself, so it only has to
    // differ from the default.
    if (c.left)
        EXPECT_FLOAT_EQ(-80.0f, m_camera->GetFlywheelSpeed());
    else
        EXPECT_NE(CCamera::kModeDefault, m_camera->GetMode());
}

// The first two rows fix the size a drag needs: 2 pixels on both axes make nothing, while 3 on one
// axis are enough even with 0 on the other. Each row starts from a fresh photo on show.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewerInputTest,
    testing::Values(InputCase{"aDragOfTwoPixelsMakesNoChip", [](CSnapshot* p, CCamera*) { Drag(p, 100, 100, 2, -2); },
                              0, false},
                    InputCase{"aDragOfThreePixelsMakesOne", [](CSnapshot* p, CCamera*) { Drag(p, 100, 100, 3, 0); },
                              1, false},
                    InputCase{"aReleaseWhileTheCameraMovesMakesNoChip",
                              [](CSnapshot* p, CCamera* camera) {
                                  // Press and drag both happen in photo view, and only the release
                                  // meets the moving camera. The 50 pixels are far above the
                                  // threshold, so the mode is the one thing that can keep the chip
                                  // from being made.
                                  Mouse(MK_LBUTTON, 100, 100);
                                  p->MouseWheelZoom();
                                  Mouse(MK_LBUTTON, 150, 150);
                                  p->MouseWheelZoom();
                                  camera->SetMode(CCamera::kModeTransition, nullptr);
                                  Mouse(0, 150, 150);
                                  p->MouseWheelZoom();
                              },
                              0, false},
                    InputCase{"aClickOutsideLeavesTheViewer",
                              [](CSnapshot* p, CCamera*) {
                                  // (5, 5) lies outside the viewer's rectangle, which begins at
                                  // (24, 18). The press alone closes the viewer, with no release
                                  // needed.
                                  Mouse(MK_LBUTTON, 5, 5);
                                  p->MouseWheelZoom();
                              },
                              0, true},
                    InputCase{"aClickOutsideWithinATenthOfASecondOfShowingDoesNothing",
                              [](CSnapshot* p, CCamera* camera) {
                                  // Showing again restarts the time that OnShow had let pass, and
                                  // the mode has to be set once more because Show starts a new
                                  // flight. Exactly 100 ms still counts as too early.
                                  p->Show();
                                  camera->SetMode(CCamera::kModePhotoView, nullptr);
                                  platform::SteppedClock::AdvanceMilliseconds(100);
                                  Mouse(MK_LBUTTON, 5, 5);
                                  p->MouseWheelZoom();
                              },
                              0, false}),
    [](const testing::TestParamInfo<InputCase>& info) { return info.param.name; });

// Zoom is the part of the photo cut off at each side, so the window shown is 1 - 2 * zoom wide. A
// step in adds 0.025, and 18 of them give 0.45 and a window of 0.1.
TEST_F(SnapshotViewerTest, eighteenWheelStepsShowATenthOfThePhotoAndAStepOutFromSmallZoomRecentres)
{
    CSnapshot* photo = OnShow();
    for (int i = 0; i < 19; ++i) {
        // The pointer is 40 pixels right of the centre, which gives the zoom a side to pan to.
        // Each notch has its own MouseWheelZoom call, so the steps are taken one by one.
        Wheel(1, 200, 120);
        photo->MouseWheelZoom();
    }
    EXPECT_FLOAT_EQ(0.45f, photo->GetZoom()) << "the nineteenth step goes no further";
    const FRECT window = photo->GetTextureWindow();
    EXPECT_NEAR(0.1f, window.right - window.left, 1e-5);
    EXPECT_NEAR(0.1f, window.bottom - window.top, 1e-5);
    EXPECT_GT(photo->GetPanX(), 0) << "zoomed toward the pointer";
    // Steps out are twice as large as steps in: eight of 0.05 bring 0.45 down to 0.05. The pan
    // survives that far and is cleared by the ninth step, which reaches zoom 0, where the whole
    // photo has to fill the window again.
    for (int i = 0; i < 8; ++i) {
        Wheel(-1);
        photo->MouseWheelZoom();
    }
    EXPECT_NEAR(0.05f, photo->GetZoom(), 1e-5);
    EXPECT_NE(0, photo->GetPanX());
    Wheel(-1);
    photo->MouseWheelZoom();
    EXPECT_EQ(0, photo->GetZoom());
    EXPECT_EQ(0, photo->GetPanX());
    const FRECT whole = photo->GetTextureWindow();
    EXPECT_EQ(0, whole.left);
    EXPECT_EQ(1, whole.right);
}

TEST_F(SnapshotViewerTest, theMiddleButtonStepsEveryQuarterSecondBelowTheFirstZoomAndRoamsFromIt)
{
    // All three photos belong to aircraft 4, because the middle button steps through one
    // aircraft's photos. Different photo-ops keep the later ones from superseding the first.
    CSnapshot* first = OnShow(4);
    Take(4, 9);
    CSnapshot* third = Take(4, 10);
    // Stepping starts from the current photo, so it is set again after the other two are taken.
    CSnapshot::SetCurrent(first);
    // Held within 10 pixels of the centre: nothing.
    Mouse(MK_MBUTTON, 170, 130);
    // 300 ms is more than the 250 a step needs, so here only the distance from the centre can hold
    // the viewer back.
    platform::SteppedClock::AdvanceMilliseconds(300);
    first->MouseWheelZoom();
    EXPECT_EQ(first, CSnapshot::GetCurrent());
    // Held far right: the next photo of the aircraft, then no more until
    // 250 ms have passed.
    Mouse(MK_MBUTTON, 300, 120);
    platform::SteppedClock::AdvanceMilliseconds(300);
    first->MouseWheelZoom();
    CSnapshot* second = first->GetNext();
    EXPECT_EQ(second, CSnapshot::GetCurrent());
    // 200 ms after the step is too soon, and the 60 that follow make 260. Each call goes to the
    // photo that is current by then, which is second and no longer first.
    platform::SteppedClock::AdvanceMilliseconds(200);
    second->MouseWheelZoom();
    EXPECT_EQ(second, CSnapshot::GetCurrent());
    platform::SteppedClock::AdvanceMilliseconds(60);
    second->MouseWheelZoom();
    EXPECT_EQ(third, CSnapshot::GetCurrent());
    EXPECT_EQ(0, third->GetPanX()) << "at zoom 0 it only steps";

    // From the first zoom step on it only roams.
    Mouse(0, 160, 120);
    // The notch is given at the centre, so it zooms to 0.025 without panning, and the pan checked
    // below comes from the middle button alone.
    Wheel(1);
    third->MouseWheelZoom();
    Mouse(MK_MBUTTON, 100, 120);
    platform::SteppedClock::AdvanceMilliseconds(300);
    // The pointer is 60 pixels from the centre but counts as 25, which makes 0.025 for this one
    // call. At zoom 0.025 the window is 0.95 wide, so a pan of 0.025 puts it at 0.05 to 1 and its
    // right side on the photo's edge.
    third->MouseWheelZoom();
    EXPECT_EQ(third, CSnapshot::GetCurrent());
    EXPECT_NEAR(0.025f, third->GetPanX(), 1e-6) << "25 pixels at most, 0.001 each";
    const FRECT window = third->GetTextureWindow();
    EXPECT_NEAR(0.05f, window.left, 1e-6) << "the window stops at the photo's edge";
}

// The viewer draws the 320 x 240 photo on 272 x 204 window pixels, so a distance in the window
// grows by 320 / 272 on the photo. The drag of 136 x 102 from the corner becomes 160 x 120,
// exactly half the photo each way.
TEST_F(SnapshotViewerTest, windowPixelsReachPhotoPixelsThroughWhereThePhotoLiesOnScreen)
{
    CSnapshot* photo = OnShow();
    // From the viewer's top-left corner (24, 18) to its centre.
    Drag(photo, 24, 18, 136, 102);
    ASSERT_EQ(1, ChipCount(photo));
    const CHIPRECT* chip = photo->GetFirstChip();
    EXPECT_EQ(0, chip->left);
    EXPECT_EQ(0, chip->top);
    EXPECT_EQ(160, chip->right);
    EXPECT_EQ(120, chip->bottom);
    EXPECT_NE(nullptr, photo->GetHighResTexture()) << "chips are drawn from the full-size texture";
}

// A drag is cut up around the chips already there, so that no part of the photo is sent twice.
// What is left of it is added at the end of the list as separate chips.
TEST_F(SnapshotViewerTest, anOverlappingDragAddsOnlyWhatNoChipCovers)
{
    CSnapshot* photo = Take(1, -1);
    photo->AddChips(RECT{10, 10, 20, 20});
    photo->AddChips(RECT{12, 12, 18, 18});
    EXPECT_EQ(1, ChipCount(photo)) << "inside an old chip: nothing new";
    photo->AddChips(RECT{15, 15, 30, 25});
    // The part right of the old chip, then the part below it, each starting
    // on the old chip's edge (and a pixel above or left of the drag).
    ASSERT_EQ(3, ChipCount(photo));
    // The drag from (15, 15) to (30, 25) first grows to start at 14. The part right of x = 20
    // keeps the full height from 14 to 25, and the part below the old chip gets only the columns
    // 14 to 20, so the corner where both could lie belongs to the right one.
    const CHIPRECT* right = photo->GetFirstChip()->next;
    EXPECT_EQ(20, right->left);
    EXPECT_EQ(14, right->top);
    EXPECT_EQ(30, right->right);
    EXPECT_EQ(25, right->bottom);
    const CHIPRECT* below = right->next;
    EXPECT_EQ(14, below->left);
    EXPECT_EQ(20, below->top);
    EXPECT_EQ(20, below->right);
    EXPECT_EQ(25, below->bottom);
}

// Chips that overlapped would have the same pixels sent over the link twice. Sixty drags on a
// small field of 41 x 41 points force many splits of splits, which the hand-made case above
// doesn't reach.
TEST_F(SnapshotViewerTest, manyRandomDragsNeverMakeTwoChipsShareACell)
{
    CSnapshot* photo = Take(1, -1);
    // A fixed seed, so a failure comes back on the next run.
    std::mt19937 random(42);
    std::uniform_int_distribution<int> coordinate(0, 40);
    for (int i = 0; i < 60; ++i) {
        const int x1 = coordinate(random), x2 = coordinate(random), y1 = coordinate(random), y2 = coordinate(random);
        // The corners are drawn in any order and sorted here, since AddChips is given left before
        // right and top before bottom. Equal coordinates may come up and give a drag of no width
        // or height.
        photo->AddChips(RECT{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
    }
    // The scan begins at -1 because a chip can start a pixel above or left of its drag. Right and
    // bottom edges don't belong to a chip, so two that merely touch are not counted as sharing a
    // cell.
    for (int y = -1; y <= 41; ++y) {
        for (int x = -1; x <= 41; ++x) {
            int owners = 0;
            for (const CHIPRECT* c = photo->GetFirstChip(); c; c = c->next)
                owners += c->left <= x && x < c->right && c->top <= y && y < c->bottom;
            ASSERT_LE(owners, 1) << "cell " << x << ", " << y;
        }
    }
}

// The link carries 0.02 full-size images a second, divided evenly among whatever is still on its
// way. Two photos with a chip each make four transfers, their small images counting like the
// chips, so each gets 0.005.
TEST_F(SnapshotViewerTest, everyTransferTakesAnEqualShareOfTheLink)
{
    CSnapshot* a = Take(1, -1);
    CSnapshot* b = Take(2, -1);
    // Chips of a tenth of the photo each: 320 x 24 pixels.
    a->AddChips(RECT{0, 0, 320, 24});
    b->AddChips(RECT{0, 0, 320, 24});
    EXPECT_EQ(4, CSnapshot::CountTransfers());
    Step(0.5f);
    // A quarter of 0.02 images a second each.
    EXPECT_NEAR(64 * 0.005f * 0.5f, a->GetImageProgress(), 1e-5);
    EXPECT_NEAR(0.005f * 0.5f / 0.1f, a->GetFirstChip()->progress, 1e-4);
    EXPECT_NEAR(0.005f * 0.5f / 0.1f, b->GetFirstChip()->progress, 1e-4);
    // The images complete; then the chips have half each.
    Step(3.0f);
    EXPECT_EQ(1.0f, a->GetImageProgress());
    EXPECT_EQ(1.0f, b->GetImageProgress());
    // Read rather than worked out, because the chips' share changes at some point inside the last
    // step. From here it is 0.01 images a second each, a tenth of a chip.
    const float before = a->GetFirstChip()->progress;
    Step(1.0f);
    EXPECT_NEAR(before + 0.01f / 0.1f, a->GetFirstChip()->progress, 1e-4);
    Step(0);
    EXPECT_NEAR(before + 0.01f / 0.1f, a->GetFirstChip()->progress, 1e-4) << "nothing moves while paused";
}

// A 64th of an image at 0.02 images a second takes 0.78125 s when nothing else uses the link. The
// two steps end at 0.78 and 0.785, on either side of it, and the finished image no longer counts
// as a transfer.
TEST_F(SnapshotViewerTest, theLowResolutionImageAloneTakesAboutEightTenthsOfASecond)
{
    CSnapshot* photo = Take(1, -1);
    Step(0.78f);
    EXPECT_LT(photo->GetImageProgress(), 1.0f);
    Step(0.005f);
    EXPECT_EQ(1.0f, photo->GetImageProgress());
    EXPECT_EQ(0, CSnapshot::CountTransfers());
}

// Every verdict from every earlier one.
struct JudgeCase {
    // The photo's judgement before and after the verdict under test. By the table, 0 clears it
    // with a green flash, 2 gives it a red flag with a red one, and 1 does neither.
    int from, to;
    int redFlags;  // on the photo-op afterwards
    bool redFlash, greenFlash;
};

class JudgeTest : public SnapshotViewerTest, public testing::WithParamInterface<JudgeCase> {};

// The red flag count follows the photo's present state, not the number of verdicts: from 2 to 2 it
// stays at 1, and from 2 to 0 or 1 the flag is taken back.
TEST_P(JudgeTest, aVerdictCountsRedFlagsAndFlashesForAQuarterSecond)
{
    const JudgeCase& c = GetParam();
    const D3DXVECTOR3 ground(0, 0, 0);
    auto* photoOp = new CPhotoOp(&ground, 1);
    // The photo knows its photo-op by id, and through it Judge finds the count to change.
    CSnapshot* photo = Take(1, photoOp->GetId());
    photo->Judge(c.from);
    // Lets the first verdict's flash run out. If that verdict cleared the photo it has also begun
    // to fade, so the fade is undone here, or the last check would see the first verdict's fade
    // instead of the second's.
    Step(0.3f);
    photo->SetFadingOut(0);
    ASSERT_FALSE(photo->IsRedFlashOn() || photo->IsGreenFlashOn());
    photo->Judge(c.to);
    EXPECT_EQ(c.to, photo->GetJudgement());
    EXPECT_EQ(c.redFlags, photoOp->GetRedFlagCount());
    EXPECT_EQ(c.redFlash, photo->IsRedFlashOn());
    EXPECT_EQ(c.greenFlash, photo->IsGreenFlashOn());
    // Half a turn at 12 radians a second: pi/12 s.
    Step(0.25f);
    EXPECT_EQ(c.redFlash, photo->IsRedFlashOn());
    EXPECT_EQ(c.greenFlash, photo->IsGreenFlashOn());
    // The flash lasts pi / 12, about 0.262 s: still on at 0.25 and over at 0.27. The fade of a
    // cleared photo is looked for only then, after the green flash.
    Step(0.02f);
    EXPECT_FALSE(photo->IsRedFlashOn() || photo->IsGreenFlashOn());
    EXPECT_EQ(c.greenFlash, photo->IsFadingOut()) << "a cleared photo fades away";
}

INSTANTIATE_TEST_SUITE_P(Verdicts, JudgeTest,
                         testing::Values(JudgeCase{1, 1, 0, false, false}, JudgeCase{1, 0, 0, false, true},
                                         JudgeCase{1, 2, 1, true, false}, JudgeCase{0, 1, 0, false, false},
                                         JudgeCase{0, 0, 0, false, true}, JudgeCase{0, 2, 1, true, false},
                                         JudgeCase{2, 1, 0, false, false}, JudgeCase{2, 0, 0, false, true},
                                         JudgeCase{2, 2, 1, true, false}),
                         [](const testing::TestParamInfo<JudgeCase>& info) {
                             return "from" + std::to_string(info.param.from) + "to" + std::to_string(info.param.to);
                         });

// The end of a verdict's flash is what moves the viewer on, so every Judge is followed by a step
// of 0.3 s, longer than the flash of 0.262.
TEST_F(SnapshotViewerTest, afterAVerdictTheViewerMovesToTheNearestUnjudgedPhotoAndClosesAfterTheLast)
{
    auto* near = new CPhotoOp(100, 230, 0, 0, 0, 1, 50);
    auto* far = new CPhotoOp(100, 400, 0, 0, 0, 1, 50);
    CSnapshot* shown = OnShow(1, -1);
    // The farther photo is taken before the nearer one, so going through them in the order taken
    // would give the wrong answer.
    CSnapshot* distant = Take(2, far->GetId());
    CSnapshot* close = Take(3, near->GetId());
    CSnapshot::SetCurrent(shown);
    shown->Judge(CSnapshot::kRedFlag);
    Step(0.3f);
    EXPECT_EQ(close, CSnapshot::GetCurrent()) << "the nearest target first";
    EXPECT_EQ(CCamera::kModeTransition, m_camera->GetMode());
    close->Judge(CSnapshot::kCleared);
    Step(0.3f);
    EXPECT_EQ(distant, CSnapshot::GetCurrent());
    // Puts the camera in its arrived state, so the last verdict is given with the photo on show.
    m_camera->SetMode(CCamera::kModePhotoView, nullptr);
    distant->Judge(CSnapshot::kRedFlag);
    Step(0.3f);
    EXPECT_EQ(CCamera::kModeDefault, m_camera->GetMode()) << "no photo left to judge: the viewer closes";
    EXPECT_FLOAT_EQ(-80.0f, m_camera->GetFlywheelSpeed());
}

// Nothing is shown here, so there is no current photo to move on from. The flash's end must still
// start the judged photo's fade, but it may neither open the viewer nor touch the other photo.
TEST_F(SnapshotViewerTest, aFlashEndingWithTheViewerClosedMovesNowhere)
{
    CSnapshot* a = Take(1, -1);
    CSnapshot* b = Take(2, -1);
    a->Judge(CSnapshot::kCleared);
    Step(0.3f);
    EXPECT_EQ(nullptr, CSnapshot::GetCurrent());
    EXPECT_TRUE(a->IsFadingOut());
    EXPECT_FALSE(b->IsFadingOut());
}

// A flight retakes its photos while it stays over a target, so the first
// photo is often superseded and faded away when Ctrl+Q goes to it.
TEST_F(SnapshotViewerTest, aSupersededPhotoShownFromTheSceneFadesBackIn)
{
    CSnapshot* first = Take(1, -1);
    // A second photo by the same aircraft with the same photo-op is what supersedes the first.
    Take(1, -1);
    Step(1.0f);
    ASSERT_EQ(0.0f, first->GetAlpha()) << "a superseded photo fades away";
    // Alpha must climb back to the full 255 although the judgement is still kCleared, so the
    // judgement alone can't decide whether a photo is visible.
    first->ShowSelected();
    Step(1.0f);
    EXPECT_EQ(255.0f, first->GetAlpha()) << "the photo flown to stayed invisible";
    EXPECT_EQ(CSnapshot::kCleared, first->GetJudgement()) << "showing it is no verdict";
}

// Deleting while another photo exists flies to that one, and deleting the last one leaves the
// viewer as a click outside does. After each deletion the pointers are only compared, not
// followed.
TEST_F(SnapshotViewerTest, deletingTheCurrentPhotoShowsItsNeighbour)
{
    CSnapshot* first = Take(1, -1);
    CSnapshot* second = Take(2, -1);
    CSnapshot::SetCurrent(first);
    CSnapshot::DeleteCurrent();
    EXPECT_EQ(second, CSnapshot::GetCurrent());
    EXPECT_EQ(CCamera::kModeTransition, m_camera->GetMode()) << "on its way to the neighbour";
    Step(0.6f);
    CSnapshot::DeleteCurrent();
    EXPECT_EQ(CCamera::kModeDefault, m_camera->GetMode());
    EXPECT_FLOAT_EQ(-80.0f, m_camera->GetFlywheelSpeed()) << "the last one: backing away";
}

// The schema shows 2 world units on each pixel, so footprint corners come out in pixels at half
// their size on the ground.
class FootprintTest : public SnapshotViewerTest {
protected:
    // A schema of 200 x 200 pixels over the world square 0..400.
    const FRECT m_view{0, 0, 400, 400};
    const RECT m_pixels{0, 0, 200, 200};

    // A photo taken from 100 units over (x, 200), pitched down from level,
    // the camera's up along world +y.
    CSnapshot* TakeLookingDown(float pitchDown, float x = 200)
    {
        // The rows are the camera's right, up and viewing direction, then its position. With
        // pitchDown at 0 it looks along +y with z up. At pi / 2, s is 1 and c is 0, so it looks
        // along -z with +y up.
        const float c = std::cos(pitchDown), s = std::sin(pitchDown);
        D3DXMATRIX frame(1, 0, 0, 0, 0, s, c, 0, 0, c, -s, 0, x, 200, 100, 1);
        m_camera->SetMatrix(&frame);
        // A new aircraft number for each photo, because a second one by the same aircraft would
        // supersede the first and fade it out.
        return Take(++m_aircraft, -1);
    }
    // Searches all four corners so that no test depends on the order in which they are stored. Of
    // two equally far left the first one is returned.
    static D3DXVECTOR2 LeftmostCorner(const CSnapshot* photo)
    {
        const D3DXVECTOR2* corners = photo->GetFootprintCorners();
        D3DXVECTOR2 left = corners[0];
        for (int i = 1; i < 4; ++i)
            if (corners[i].x < left.x)
                left = corners[i];
        return left;
    }

    int m_aircraft = 0;
};

TEST_F(FootprintTest, aPhotoLookingDownCoversTheGroundItsCameraSaw)
{
    CSnapshot* photo = TakeLookingDown(1.5707964f);
    // Drawing the schema is also what fills in the corners, so they can be read only afterwards.
    CSnapshot::RenderSchemaAll(m_device.Get(), &m_view, &m_pixels);
    const D3DXVECTOR2* corners = photo->GetFootprintCorners();
    // Straight down: a rectangle centred under the camera, at 2 units a pixel.
    const float halfHeight = 100 * std::tan(m_camera->GetFieldOfView() / 2) / 2;
    const float halfWidth = halfHeight * 4 / 3;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(halfWidth, std::fabs(corners[i].x - 100), 1e-2) << i;
        EXPECT_NEAR(halfHeight, std::fabs(corners[i].y - 100), 1e-2) << i;
    }
    EXPECT_FALSE(m_device.Recorder().Draws().empty());
}

TEST_F(FootprintTest, aCornerRayAboveTheHorizonDrawsNoFootprint)
{
    // Only 0.2 radians below level, less than half the field of view, so the rays through the
    // photo's upper corners rise and don't meet the ground. One such corner is enough to drop the
    // whole footprint.
    CSnapshot* photo = TakeLookingDown(0.2f);
    // Taking the photo may have recorded draws of its own, and they must not count here.
    m_device.Recorder().ClearRecords();
    CSnapshot::RenderSchemaAll(m_device.Get(), &m_view, &m_pixels);
    EXPECT_TRUE(m_device.Recorder().Draws().empty());
    EXPECT_EQ(0, photo->GetFootprintCorners()[2].x) << "never drawn: the far corners stay at 0";
}

TEST_F(FootprintTest, thePointerHighlightsTheNearerCornerWithinTenPixelsButNotAtTen)
{
    // Two footprints alike, the second 6 pixels to the right of the first.
    CSnapshot* a = TakeLookingDown(1.5707964f);
    // 12 world units further along x, which is 6 pixels.
    CSnapshot* b = TakeLookingDown(1.5707964f, 212);
    CSnapshot::RenderSchemaAll(m_device.Get(), &m_view, &m_pixels);
    const D3DXVECTOR2 corner = LeftmostCorner(a);
    ASSERT_NEAR(corner.x + 6, LeftmostCorner(b).x, 1e-3);
    // 2 pixels from a's corner and 4 from b's. At 4 pixels it is the other way round, and the
    // highlight has to move over, leaving a without one.
    EXPECT_EQ(a, CSnapshot::HighlightNearestFootprint(corner + D3DXVECTOR2(2, 0)));
    EXPECT_TRUE(a->IsFootprintHighlighted());
    EXPECT_FALSE(b->IsFootprintHighlighted());
    EXPECT_EQ(b, CSnapshot::HighlightNearestFootprint(corner + D3DXVECTOR2(4, 0)));
    EXPECT_FALSE(a->IsFootprintHighlighted());
    EXPECT_EQ(nullptr, CSnapshot::HighlightNearestFootprint(D3DXVECTOR2(3.4028235e38f, 3.4028235e38f)));
    EXPECT_FALSE(b->IsFootprintHighlighted()) << "cleared by a point far away";

    b->Judge(CSnapshot::kCleared);
    // The point is 7 pixels from a's corner and only 1 from b's, so b would win if clearing it had
    // not taken its footprint away.
    EXPECT_EQ(a, CSnapshot::FindNearestFootprint(corner + D3DXVECTOR2(7, 0))) << "a cleared photo has no footprint";
    // Within one binade, so that the point lies exactly 10 pixels away.
    ASSERT_TRUE(corner.x >= 64 && corner.x + 10 < 128);
    // Floats from 64 to 128 share one spacing, so adding 10 there loses nothing and the distance
    // is 10 to the last bit. The limit itself is out of reach, and 9.99 is within it.
    EXPECT_EQ(nullptr, CSnapshot::FindNearestFootprint(corner + D3DXVECTOR2(10, 0)));
    EXPECT_EQ(a, CSnapshot::FindNearestFootprint(corner + D3DXVECTOR2(9.99f, 0)));
}

// Covers both ways that making room can end: one failed creation is cured by one eviction, and
// when the retry fails too the user is told.
TEST_F(SnapshotViewerTest, theLeastRecentlyShownPhotoGivesUpItsFullSizeTextureOnce)
{
    CSnapshot* older = Take(1, -1);
    CSnapshot* newer = Take(2, -1);
    CSnapshot* photo = Take(3, -1);
    older->AddChips(RECT{0, 0, 10, 10});
    newer->AddChips(RECT{0, 0, 10, 10});
    // The frame count is moved on before each creation, so the two photos were last used in
    // different frames and it is clear which one is older.
    CGameObject::IncrementFrameCount();
    older->CreateHighResHardwareTexture();
    CGameObject::IncrementFrameCount();
    newer->CreateHighResHardwareTexture();
    newer->SetUseStamp(CGameObject::GetFrameCount());
    ASSERT_NE(nullptr, older->GetHighResTexture());

    // The number of video texture creations that are to fail. With 1 the first attempt fails,
    // older gives up its texture, and the second attempt succeeds without a message.
    platform::gfx::DeviceTestHooks::Get().failingVideoTextures = 1;
    photo->CreateHighResHardwareTexture();
    EXPECT_EQ(nullptr, older->GetHighResTexture()) << "the least recently shown";
    EXPECT_NE(nullptr, newer->GetHighResTexture());
    EXPECT_NE(nullptr, photo->GetHighResTexture());
    EXPECT_TRUE(platform::MessageBoxService::History().empty());

    // Another photo, and not even an eviction makes room: the least
    // recently shown of the others (taken before newer was last shown)
    // gives up its texture, and nothing more.
    CSnapshot* last = Take(4, -1);
    // With 2 both the first attempt and the one after the eviction fail. The photo evicted stays
    // without its texture, and last gets none either.
    platform::gfx::DeviceTestHooks::Get().failingVideoTextures = 2;
    last->CreateHighResHardwareTexture();
    EXPECT_EQ(nullptr, photo->GetHighResTexture());
    EXPECT_NE(nullptr, newer->GetHighResTexture()) << "one photo evicted per failed creation";
    EXPECT_EQ(nullptr, last->GetHighResTexture());
    // One message for the whole attempt, though two creations failed.
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    EXPECT_EQ("Failed to update texture for snapshot", platform::MessageBoxService::History()[0].text);
}

} // namespace
