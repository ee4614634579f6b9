// The console opened by its key to read the log while the user goes on:
// keys still reach the view, Escape closes the console, and a click on its
// command line is what starts typing a command.
#include "support/JourneyConsole.h"

#include <gtest/gtest.h>

namespace consolekeys {

using testsupport::JourneyProgram;
using testsupport::kConsoleTitle;

constexpr const char* kFlightManager = "^Flight manager$";

TEST(ConsoleKeysJourney, keysReachTheViewEscapeClosesTheConsoleAndAClickOnItsLineTakesACommand)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();

    program.Key("grave");
    ASSERT_NE(0u, program.WaitForOpenedWindow(kConsoleTitle)) << "the grave accent opened no console\n" << program.Log();
    program.Key("Escape");
    ASSERT_TRUE(program.WaitUntilNoWindow(kConsoleTitle)) << "Escape did not close the console";
    ASSERT_TRUE(program.IsRunning()) << "Escape ended the program";

    program.Key("grave");
    const unsigned long console = program.WaitForOpenedWindow(kConsoleTitle);
    ASSERT_NE(0u, console) << "the grave accent did not open the console again";
    program.Key("f");
    ASSERT_NE(0u, program.WaitForOpenedWindow(kFlightManager)) << "F went into the console, not to the view";

    testsupport::ClickConsoleLine(program, console);
    program.Type("help");
    program.Key("Return");
    EXPECT_TRUE(program.WaitForLog("> help").has_value()) << "the clicked line took no command\n" << program.Log();
}

} // namespace consolekeys
