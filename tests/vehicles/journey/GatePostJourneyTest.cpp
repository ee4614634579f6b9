// The demo course's first drive as the README tells it, and a drive
// straight into a gate post, with real key presses: the outcome is read
// from the view, where a vehicle held on a post never stops shaking and a
// vehicle at rest holds the view still.
#include "support/Journey.h"
#include "support/ScenePictures.h"
#include "vehicles/journey/RaceJourney.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace gatepostjourney {
namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using testsupport::ChangedShare;
using testsupport::ShowsAScene;
using namespace std::chrono_literals;

using racejourney::RaceWindow;
using racejourney::StartCourse;
using racejourney::ViewArea;

// True once the view holds still for two seconds and a few of the
// program's frames: a vehicle at rest. A vehicle held shaking on a post never
// lets it, and a loaded machine that draws no frame in the span shows no
// rest either (two pictures of an undrawn view always agree).
constexpr long kStillFrames = 4;

bool StandsStill(const QImage& before, const QImage& after)
{
    return ShowsAScene(before) && ChangedShare(before, after) < 0.03;
}

bool WaitUntilTheViewSettles(JourneyProgram& program, std::chrono::milliseconds still = 2s,
                             std::chrono::milliseconds limit = 120s)
{
    return program.WaitUntilStill(ViewArea(program), StandsStill, kStillFrames, still, limit).second;
}

// Holds the keys together until the view has changed by the share from the
// picture it started on; false when it never did.
bool HoldUntilTheViewChanged(JourneyProgram& program, const std::vector<std::string>& keys, double share,
                             std::chrono::seconds limit = 60s)
{
    const QImage before = program.Screenshot(ViewArea(program));
    for (const std::string& key : keys)
        program.KeyDown(key);
    const QImage after = program.WaitForPicture(
        ViewArea(program), [&](const QImage& now) { return ChangedShare(before, now) > share; }, limit);
    for (const std::string& key : keys)
        program.KeyUp(key);
    return ChangedShare(before, after) > share;
}

// Holds the key until the view stops changing under it: the vehicle stands
// pressed against something. False when it never did.
bool HoldUntilTheViewStops(JourneyProgram& program, const std::string& key, std::chrono::seconds limit = 90s)
{
    program.KeyDown(key);
    const bool settled = WaitUntilTheViewSettles(program, 2s, limit);
    program.KeyUp(key);
    return settled;
}

// Turns the demo course in the copy so that its start faces the far post
// of the first gate instead of the gate's opening: the start's heading runs
// from the last waypoint to the second, so the last one moves. That post
// stands on level ground below the hillside the vehicle comes down; the
// near one stands at the foot of a slope steeper than the vehicle can climb
// from a standstill, backwards or forwards.
void AimTheStartAtAPost(const JourneyProgram& program)
{
    const std::string path = program.DemoFile("Missions/Circuit.mis");
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::regex last("Xcoord=\"322.04\" Ycoord=\"735.53\"");
    text = std::regex_replace(text, last, "Xcoord=\"338.66\" Ycoord=\"716.37\"");
    std::ofstream(path) << text;
}

// The README's first drive: D, then the accelerator held. The vehicle
// leaves the start, and braked it comes to rest wherever it is: it never
// hangs shaking on a post of the first gate.
TEST(GatePostJourney, theFirstDriveOfTheReadmeEndsAtRestAndNeverOnAPost)
{
    JourneyProgram program;
    ASSERT_TRUE(StartCourse(program)) << program.Failure();
    program.Key("d");
    ASSERT_TRUE(WaitUntilTheViewSettles(program)) << "the vehicle did not stand still at the start";
    // Held until the vehicle is well under way, twice: past the first gate
    // on a quick machine, at it on a slow one.
    for (int leg = 0; leg < 2; ++leg) {
        ASSERT_TRUE(HoldUntilTheViewChanged(program, {"KP_8"}, 0.5)) << "leg " << leg << ": the accelerator did not drive";
        // Let go and coast for as long as the vehicle took to get under way,
        // then brake to a stop.
        ASSERT_TRUE(HoldUntilTheViewStops(program, "KP_5")) << "leg " << leg << ": the vehicle never came to rest";
    }
    // Braked to a stop on a slope, the vehicle rolls on once the brake is
    // let go, slowly enough that the following camera hardly shows it: it
    // must come to rest by itself, three seconds and a few frames without a
    // change, where a vehicle caught on a post shakes on for ever.
    const bool rests = WaitUntilTheViewSettles(program, 3s, 180s);
    EXPECT_TRUE(rests) << "let go, the vehicle never came to rest";
}

// Straight into a post: the post stops the vehicle while the accelerator is
// still held, and 2 held with 8 drives it backwards off again, after which it
// stands still. The chase camera keeps its place while the vehicle stands,
// with 2 held too, and swings round to trail it once it backs away: so the
// view changes under 2 and 8 only when the vehicle moves.
TEST(GatePostJourney, aVehicleDrivenHeadOnIntoAPostStopsAndReversesAway)
{
    JourneyProgram program;
    AimTheStartAtAPost(program);
    ASSERT_TRUE(StartCourse(program)) << program.Failure();
    program.Key("d");
    ASSERT_TRUE(WaitUntilTheViewSettles(program)) << "the vehicle did not stand still at the start";
    ASSERT_TRUE(HoldUntilTheViewChanged(program, {"KP_8"}, 0.3)) << "the accelerator did not drive";
    // Pressed against the post with the accelerator held, the wheels may
    // spin and throw dirt, so the view need not settle while it is held;
    // let go, a vehicle against a post must come to rest and stay there.
    HoldUntilTheViewStops(program, "KP_8", 30s);
    ASSERT_TRUE(WaitUntilTheViewSettles(program)) << "let go at the post, the vehicle never came to rest";
    // Reverse is held with the accelerator: 2 alone moves neither the
    // vehicle nor the camera.
    const QImage atThePost = program.Screenshot(ViewArea(program));
    program.KeyDown("KP_2");
    const auto [held, settled] = program.WaitUntilStill(ViewArea(program), StandsStill, kStillFrames, 2s, 60s);
    program.KeyUp("KP_2");
    EXPECT_TRUE(settled && StandsStill(atThePost, held)) << "2 alone moved the view";
    EXPECT_TRUE(HoldUntilTheViewChanged(program, {"KP_2", "KP_8"}, 0.3))
        << "2 and 8 did not drive the vehicle backwards off the post";
    EXPECT_TRUE(HoldUntilTheViewStops(program, "KP_5")) << "after reversing the vehicle never came to rest";
}

// Off the course to the right: the accelerator held, a turn to the right
// while it is held, then straight on, and let go above the hollow beside
// the second gate's right post, where a vehicle with nothing but the drag to
// slow it swung to and fro for ever, the camera swinging with it.
TEST(GatePostJourney, aVehicleRollingBackDownIntoAHollowComesToRest)
{
    // Some 22 s of driving and rolling: steps of 40 ms, which the vehicle
    // drives as two of 20 ms, draw half the frames of the usual step.
    constexpr int kStepMs = 40;
    JourneyProgram program(racejourney::FixedStepOptions(kStepMs));
    ASSERT_TRUE(StartCourse(program)) << program.Failure();
    program.Key("d");
    ASSERT_TRUE(WaitUntilTheViewSettles(program)) << "the vehicle did not stand still at the start";
    program.KeyDown("KP_8");
    ASSERT_TRUE(racejourney::WaitSimulated(program, 1.3, kStepMs)) << "the program stopped drawing";
    program.KeyDown("KP_6");
    ASSERT_TRUE(racejourney::WaitSimulated(program, 1.5, kStepMs)) << "the program stopped drawing";
    program.KeyUp("KP_6");
    ASSERT_TRUE(racejourney::WaitSimulated(program, 1.5, kStepMs)) << "the program stopped drawing";
    program.KeyUp("KP_8");
    // Let go at about 40 km/h above the hollow, it climbs the far side,
    // rolls back and rests some 11 s after the last key; by 15 s the view
    // must hold still for three more.
    ASSERT_TRUE(racejourney::WaitSimulated(program, 15, kStepMs)) << "the program stopped drawing";
    const QImage settled = program.Screenshot(ViewArea(program));
    ASSERT_TRUE(racejourney::WaitSimulated(program, 3, kStepMs)) << "the program stopped drawing";
    const QImage later = program.Screenshot(ViewArea(program));
    EXPECT_TRUE(StandsStill(settled, later)) << "let go, the view still changed by " << ChangedShare(settled, later)
                                             << " in three seconds";
}

} // namespace
} // namespace gatepostjourney
