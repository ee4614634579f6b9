// A user of a laptop-sized screen opens the demo's script window (S) and
// expands it with "Edit script >>": all of it, list and buttons, stays on
// the screen.
#include "support/Journey.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;
using testsupport::JourneyOptions;
using testsupport::JourneyProgram;
using testsupport::JourneyRect;

TEST(ScriptWindowJourney, expandedOnASmallScreenTheWholeWindowStaysOnIt)
{
    JourneyOptions options;
    options.screenWidth = 1280;
    options.screenHeight = 800;
    JourneyProgram program(options);
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();
    program.Key("s");
    const unsigned long script = program.WaitForWindow("^Scrub forward");
    ASSERT_NE(0u, script) << program.Log();
    const std::optional<JourneyRect> collapsed = program.WindowRect(script);
    ASSERT_TRUE(collapsed);

    // "Edit script >>" is the right one of the two buttons under the time.
    program.Click(collapsed->x + 298, collapsed->y + 78);
    std::optional<JourneyRect> expanded = collapsed;
    for (int i = 0; i < 50 && expanded && expanded->height <= collapsed->height; ++i) {
        std::this_thread::sleep_for(100ms);
        expanded = program.WindowRect(script);
    }
    ASSERT_TRUE(expanded);
    ASSERT_GT(expanded->height, collapsed->height + 100) << "the window did not expand";
    EXPECT_GE(expanded->x, 0);
    EXPECT_GE(expanded->y, 0);
    EXPECT_LE(expanded->x + expanded->width, options.screenWidth);
    EXPECT_LE(expanded->y + expanded->height, options.screenHeight) << "its list runs off the screen's bottom";

    program.Close(program.MainWindow());
    EXPECT_TRUE(program.WaitForExit()) << program.Log();
}

} // namespace
