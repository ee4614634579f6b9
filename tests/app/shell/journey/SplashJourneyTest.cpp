// The start-up splash stands on top of everything for its time, however soon
// the program has drawn its view under it: a journey begins once it has
// gone, and a step that would judge or click under it waits for it to go or
// names it.
#include "support/Journey.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using testsupport::JourneyOptions;
using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using namespace std::chrono_literals;

// Longer than any machine takes to draw the first view, and long enough
// that the splash still stands when the steps below look for it.
JourneyOptions WithALongSplash()
{
    JourneyOptions options;
    options.environment.push_back("BRELMORA_SPLASH_MS=20000");
    return options;
}

TEST(SplashJourney, aJourneyBeginsOnceTheSplashHasGoneAndNamesItWhereItStands)
{
    JourneyProgram program(WithALongSplash());
    ASSERT_TRUE(program.Launch("plemwick.scn")) << program.Failure();
    const unsigned long splash = program.WaitForWindow("^Splash Screen$");
    ASSERT_NE(0u, splash) << "no splash showed";
    const JourneyRect screen{0, 0, JourneyOptions{}.screenWidth, JourneyOptions{}.screenHeight};
    EXPECT_NONFATAL_FAILURE(program.WaitUntilUncovered(screen, 0ms), "\"Splash Screen\" stands over");
    // A place clear of it is no hindrance.
    const JourneyRect place = program.FrameRect(splash).value_or(JourneyRect{});
    EXPECT_TRUE(program.WaitUntilUncovered(JourneyRect{0, 0, place.x, place.y}, 0ms));

    ASSERT_TRUE(program.WaitUntilStarted()) << program.Failure();
    EXPECT_TRUE(program.FindWindows("^Splash Screen$").empty()) << "the journey began under the splash";
}

} // namespace
