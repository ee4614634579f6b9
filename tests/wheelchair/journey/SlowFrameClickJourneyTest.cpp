// On a slow machine a click is over before the next frame reads the mouse,
// and every frame is long. The program is slowed to 2 frames a second; a
// click of a few milliseconds on "CLICK TO START" must still start the
// round, and the round's clock must keep the wall clock: a round of a few
// seconds runs out in about that many seconds, and the game-over screen
// covers the view five seconds after that.
#include "support/WheelchairRound.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using testsupport::JourneyOptions;
using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using testsupport::ShowsTheSky;

constexpr double kRoundSeconds = 6;
constexpr double kBannerSeconds = 5;

TEST(SlowFrameClickJourney, aShortClickStartsTheRoundWhoseClockKeepsTheWallClockAtTwoFramesASecond)
{
    JourneyOptions options;
    options.environment.push_back("BRELMORA_FRAME_MS=500");
    options.environment.push_back("BRELMORA_ROUND_SECONDS=6");
    JourneyProgram program(options);
    ASSERT_TRUE(program.Start("wheelchair.scn")) << program.Failure();
    const unsigned long main = program.MainWindow();
    ASSERT_NE(0u, main);
    // The start screen's first frames.
    program.WaitForFrames(4, 2s);
    const std::optional<JourneyRect> window = program.WindowRect(main);
    ASSERT_TRUE(window);
    ASSERT_FALSE(ShowsTheSky(program.Screenshot(*window))) << "the start screen should be up";

    // xdotool's click holds the button for a few milliseconds. The round's
    // clock starts in the first frame after it, not before.
    const auto clicked = std::chrono::steady_clock::now();
    testsupport::ClickToStart(program, *window);
    const QImage after = program.WaitForPicture(*window, ShowsTheSky);
    ASSERT_TRUE(ShowsTheSky(after)) << "the click was lost between two frames";

    // The game-over screen hides the sky part way through its fade of a
    // second. A clock held to a thirtieth of a second a frame would take
    // fifteen times the round.
    const double expected = kRoundSeconds + kBannerSeconds;
    const QImage over = program.WaitForPicture(
        *window, [](const QImage& view) { return !ShowsTheSky(view); },
        std::chrono::milliseconds(static_cast<long>((expected + 20) * 1000)));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - clicked).count();
    ASSERT_FALSE(ShowsTheSky(over)) << "the round was not over " << seconds << " s after it started";
    EXPECT_GT(seconds, expected - 2) << "the round ran out early";
    EXPECT_LT(seconds, expected + 6) << "the round's clock fell behind the wall clock";
}

} // namespace
