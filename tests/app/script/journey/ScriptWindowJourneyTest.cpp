// The demo's script window (S) as a user meets it: on a laptop-sized screen
// all of it stays on the screen when expanded, and with no window manager
// to close it Escape does, leaving the program running.
#include "support/Journey.h"

#include <gtest/gtest.h>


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
    const std::optional<JourneyRect> collapsed = program.SettledWindowRect(script);
    ASSERT_TRUE(collapsed);

    // "Edit script >>" is the right one of the two buttons under the time.
    program.Click(collapsed->x + 298, collapsed->y + 78);
    std::optional<JourneyRect> expanded = collapsed;
    testsupport::WaitUntil([&] {
        expanded = program.WindowRect(script);
        return !expanded || expanded->height > collapsed->height;
    });
    // Grown, the window is then moved to stay on the screen: judged once
    // it stands still, which a busy machine shows in two steps.
    if (expanded)
        expanded = program.SettledWindowRect(script);
    ASSERT_TRUE(expanded);
    ASSERT_GT(expanded->height, collapsed->height + 100) << "the window did not expand";
    EXPECT_GE(expanded->x, 0);
    EXPECT_GE(expanded->y, 0);
    EXPECT_LE(expanded->x + expanded->width, options.screenWidth);
    EXPECT_LE(expanded->y + expanded->height, options.screenHeight) << "its list runs off the screen's bottom";

    program.Close(program.MainWindow());
    EXPECT_TRUE(program.WaitForExit()) << program.Log();
}

TEST(ScriptWindowJourney, escapeInTheScriptWindowClosesItAndTheProgramRunsOn)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();
    program.Key("s");
    const unsigned long script = program.WaitForWindow("^Scrub forward");
    ASSERT_NE(0u, script) << program.Log();

    program.Focus(script);
    program.Key("Escape");
    ASSERT_TRUE(program.WaitUntilNoWindow("^Scrub forward")) << "Escape left the script window open";
    ASSERT_TRUE(program.IsRunning()) << "Escape in the script window ended the program";

    // Closed, the script can be run again.
    program.Focus(program.MainWindow());
    program.Key("s");
    EXPECT_NE(0u, program.WaitForWindow("^Scrub forward")) << "S did not open the script window again";
    EXPECT_TRUE(program.IsRunning());

    program.Close(program.MainWindow());
    EXPECT_TRUE(program.WaitForExit()) << program.Log();
}

} // namespace
