// On a slow machine a click is over before the next frame reads the mouse.
// The program is slowed to 4 frames a second; a click of a few milliseconds
// on "CLICK TO START" must still start the round.
#include "support/WheelchairRound.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using testsupport::JourneyOptions;
using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using testsupport::ShowsTheSky;

TEST(SlowFrameClickJourney, aShortClickOnTheStartScreenStartsTheRoundAtFourFramesASecond)
{
    JourneyOptions options;
    options.environment.push_back("BRELMORA_FRAME_MS=250");
    JourneyProgram program(options);
    ASSERT_TRUE(program.Start("wheelchair.scn")) << program.Failure();
    const unsigned long main = program.MainWindow();
    ASSERT_NE(0u, main);
    // The start screen's first frames.
    program.WaitForFrames(4, 2s);
    const std::optional<JourneyRect> window = program.WindowRect(main);
    ASSERT_TRUE(window);
    ASSERT_FALSE(ShowsTheSky(program.Screenshot(*window))) << "the start screen should be up";

    // xdotool's click holds the button for a few milliseconds.
    testsupport::ClickToStart(program, *window);
    const QImage after = program.WaitForPicture(*window, ShowsTheSky);
    EXPECT_TRUE(ShowsTheSky(after)) << "the click was lost between two frames";
}

} // namespace
