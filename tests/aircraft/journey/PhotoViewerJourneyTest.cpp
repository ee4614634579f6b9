// The operator looks at the photos of a reconnaissance flight: Ctrl+Q goes
// to the first photo and opens its bar, every time; the bar minimises alone
// and comes back with its photo or the next Ctrl+Q, and it goes and comes
// back with the main window; the wheel over an open photo zooms it. One
// flight, waited for once, serves all of it.
#include "PhotoViewerScreen.h"
#include "support/ProgramClock.h"
#include "support/ScenePictures.h"
#include "support/ToolWindows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <chrono>
#include <vector>

namespace {

using namespace std::chrono_literals;
using aircraftjourney::PhotoViewerScreen;
using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using testsupport::kJourneyPatience;
using testsupport::MeanDifference;
using testsupport::OperatorDemo;

// Two pictures of one photo differ by little more than a redraw's noise;
// another photo, or the same one zoomed, by far more.
constexpr double kSamePhoto = 4.0;
constexpr double kOtherPicture = 10.0;
// A camera on its way to a photo when the aircraft are paused gets there
// and opens the photo's bar within this much of the program's clock.
constexpr std::chrono::milliseconds kBarShowsAfterAPause = 5s;

// The viewer takes one zoom step in a frame whatever the notches in it:
// notches a frame apart each count, at the few frames a second of a
// machine without a GPU too.
void WheelNotchByNotch(OperatorDemo& demo, int x, int y, int notches)
{
    for (int i = 0; i < std::abs(notches); ++i) {
        demo.Program().Wheel(x, y, notches > 0 ? 1 : -1);
        demo.Program().WaitForFrames(2);
    }
}

// The flight's first photos, found with Ctrl+Q as a user would. The
// aircraft are then paused (P): over a target they retake their photos
// every few seconds, and a newer photo closes the older one's viewer.
// Ctrl+Q then shows the first photo.
bool FlyAndFindThePhotos(OperatorDemo& demo, PhotoViewerScreen& viewer)
{
    if (!demo.Start() || !demo.LaunchTownRecon() || !viewer.CtrlQUntilThereIsAPhoto(120s))
        return false;
    demo.FocusView();
    demo.Program().Key("p");
    // The photo found may no longer be the first: newer photos come first,
    // and a photo retaken before the pause took hold may have closed the
    // viewer again. It is left, so that the bar and the photo waited for next
    // are those of the last Ctrl+Q, which with the aircraft held goes to the
    // first photo for good.
    // A bar shows within a few seconds of the program's clock from the
    // pause, or not at all; the pause has taken hold once the program has
    // drawn after the key.
    demo.Program().WaitForFrames(2);
    unsigned long found = 0;
    testsupport::WaitForProgramTime(demo.Program(), std::chrono::steady_clock::now(), kBarShowsAfterAPause,
                                    [&] { return (found = viewer.Bar()) != 0; });
    if (found)
        viewer.ClickLeave(found);
    if (!viewer.WaitUntilNoBar(kJourneyPatience))
        return false;
    demo.FocusView();
    demo.Program().Key("ctrl+q");
    return true;
}

// One flight serves both: the wait for its first photo is most of the
// journey's time.
//
// The wheel goes first, over the first photo as Ctrl+Q opens it, so that it
// zooms a photo that nobody has cleared yet and whose bar has never been
// minimised. It leaves that photo open at its whole size (its last check),
// so the steps of Ctrl+Q that follow find the bar and the photo as the first
// Ctrl+Q opened them; the picture a later Ctrl+Q must show again is the one
// taken before the wheel turned.
//
// Ctrl+Q goes to the first photo and opens its bar the first time, and again
// once the operator has cleared the first photo and left the viewer: a
// cleared photo fades away from the scene, yet Ctrl+Q still goes to it.
TEST(PhotoViewerJourney, theWheelZoomsTheFirstPhotoAndCtrlQFliesToItAndOpensItsBarEveryTime)
{
    OperatorDemo demo;
    PhotoViewerScreen viewer(demo);
    ASSERT_TRUE(FlyAndFindThePhotos(demo, viewer)) << demo.Failure() << "no photo within a minute of the launch, or it could not be left";
    unsigned long bar = viewer.WaitForBar(kJourneyPatience);
    ASSERT_NE(0u, bar) << "Ctrl+Q opened no photo bar";
    ASSERT_TRUE(viewer.WaitUntilPhotoFillsTheViewer(kJourneyPatience))
        << "the bar opened with no photo in front of the camera: the open photo does not fill the view";

    const JourneyRect view = demo.View();
    const JourneyRect middle = viewer.PhotoMiddle();
    const QImage whole = demo.SettledPicture(middle);
    // Eighteen steps in are as far as the zoom goes.
    WheelNotchByNotch(demo, view.CentreX(), view.CentreY(), 18);
    const QImage zoomed = demo.Program().WaitForPicture(
        middle, [&](const QImage& now) { return MeanDifference(whole, now) > kOtherPicture; });
    EXPECT_GT(MeanDifference(whole, zoomed), kOtherPicture) << "the wheel up did not zoom into the photo";

    // Zooming out comes back to the whole photo and stops there. Nine
    // notches undo eighteen in, but a frame slowed by a loaded machine takes
    // two notches as one step: notch on until the photo is whole.
    QImage back = zoomed;
    for (int notch = 0; notch < 36 && MeanDifference(whole, back) >= kSamePhoto; ++notch) {
        WheelNotchByNotch(demo, view.CentreX(), view.CentreY(), -1);
        back = demo.Program().Screenshot(middle);
    }
    back = demo.Program().WaitForPicture(
        middle, [&](const QImage& now) { return MeanDifference(whole, now) < kSamePhoto; });
    ASSERT_LT(MeanDifference(whole, back), kSamePhoto) << "the wheel down did not zoom back out to the whole photo";
    WheelNotchByNotch(demo, view.CentreX(), view.CentreY(), -3);
    EXPECT_LT(MeanDifference(whole, demo.SettledPicture(middle)), kSamePhoto)
        << "the wheel down went on past the whole photo";

    // The bar of the first photo is still open, its photo in front of the
    // camera: the steps of Ctrl+Q below start from there.
    ASSERT_EQ(bar, viewer.Bar()) << "the photo bar closed while the wheel zoomed the photo";
    ASSERT_TRUE(viewer.WaitUntilPhotoFillsTheViewer(kJourneyPatience)) << "the photo left the view while the wheel zoomed it";
    // The first photo as the first Ctrl+Q showed it, before any zoom.
    const QImage& first = whole;

    // Cleared, the viewer moves on to another photo or closes.
    viewer.ClickCleared(bar);
    demo.Program().WaitForPicture(
        viewer.PhotoMiddle(),
        [&](const QImage& now) { return !viewer.Bar() || MeanDifference(first, now) > kOtherPicture; });
    if (const unsigned long other = viewer.Bar())
        viewer.ClickLeave(other);
    ASSERT_TRUE(viewer.WaitUntilNoBar(kJourneyPatience)) << "X left the photo bar open";

    demo.FocusView();
    demo.Program().Key("ctrl+q");
    bar = viewer.WaitForBar(kJourneyPatience);
    ASSERT_NE(0u, bar) << "Ctrl+Q after leaving the viewer opened no photo bar";
    ASSERT_TRUE(viewer.WaitUntilPhotoFillsTheViewer(kJourneyPatience)) << "the bar opened with no photo in front of the camera";
    EXPECT_LT(MeanDifference(first, demo.SettledPicture(viewer.PhotoMiddle())), kSamePhoto)
        << "the photo in front of the camera is not the first";

    // The window manager's minimise of the bar takes the bar alone: the main
    // window and the planner stay on the screen and the flight goes on.
    JourneyProgram& program = demo.Program();
    const std::vector<unsigned long> planners = program.FindWindows(testsupport::kPlannerWindowTitles);
    program.Xdotool({"windowminimize", std::to_string(bar)});
    EXPECT_TRUE(viewer.WaitUntilNoBar(kJourneyPatience)) << "the photo bar was not minimised";
    EXPECT_TRUE(testsupport::IsShownOnScreen(program, program.MainWindow()))
        << "the main window was minimised with the photo bar";
    for (unsigned long planner : planners)
        EXPECT_TRUE(testsupport::IsShownOnScreen(program, planner)) << "the planner was minimised with the photo bar";
    EXPECT_TRUE(program.WaitForFrames(testsupport::kFramesAfterRestore)) << "the view stopped with the bar minimised";
    // Restored, the bar comes back with its photo.
    program.Xdotool({"windowactivate", std::to_string(bar)});
    EXPECT_EQ(bar, viewer.WaitForBar(kJourneyPatience)) << "the photo bar did not come back";
    EXPECT_TRUE(viewer.WaitUntilPhotoFillsTheViewer(kJourneyPatience)) << "the photo left the view";
    // Minimised again, the bar comes back with the photo Ctrl+Q shows.
    program.Xdotool({"windowminimize", std::to_string(bar)});
    EXPECT_TRUE(viewer.WaitUntilNoBar(kJourneyPatience)) << "the photo bar was not minimised again";
    demo.FocusView();
    program.Key("ctrl+q");
    EXPECT_EQ(bar, viewer.WaitForBar(kJourneyPatience)) << "Ctrl+Q left the minimised photo bar down";
    EXPECT_TRUE(viewer.WaitUntilPhotoFillsTheViewer(kJourneyPatience)) << "Ctrl+Q showed no photo";

    // The main window's minimise takes the bar along; restored, the main
    // window brings the bar back with its photo, where the bar used to close.
    EXPECT_TRUE(testsupport::MinimiseByWindowManager(program, program.MainWindow()))
        << "the main window was not minimised";
    EXPECT_TRUE(viewer.WaitUntilNoBar(kJourneyPatience)) << "the photo bar stayed over the minimised main window";
    program.Xdotool({"windowactivate", std::to_string(program.MainWindow())});
    EXPECT_TRUE(testsupport::WaitUntilShownOnScreen(program, program.MainWindow(), true))
        << "the main window did not come back";
    // The bar has no title: it is found by its height.
    EXPECT_EQ(bar, viewer.WaitForBar(kJourneyPatience)) << "the photo bar closed";
    EXPECT_TRUE(viewer.WaitUntilPhotoFillsTheViewer(kJourneyPatience)) << "the photo left the view";
}

} // namespace
