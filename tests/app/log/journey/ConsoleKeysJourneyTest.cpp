// The console opened by its key to read the log while the user goes on:
// keys still reach the view, Escape closes the console wherever the user
// left the keyboard (in the console, back on the view after a click on it,
// or on the console after its save dialog), and a click on its command
// line is what starts typing a command.
#include "support/JourneyConsole.h"

#include <gtest/gtest.h>

#include <string>

namespace consolekeys {

using testsupport::JourneyProgram;
using testsupport::kConsoleTitle;

constexpr const char* kFlightManager = "^Flight manager$";
constexpr const char* kSaveDialog = "^Save Log File$";
// Frames the program draws after an Escape before it is judged to run on:
// a program that took the Escape as its exit has ended by then.
constexpr long kFramesToRunOn = 4;

// A click on an empty stretch of the view, as the user gives it the keys.
void ClickTheView(JourneyProgram& program)
{
    testsupport::ClickInMainView(program, 0.3, 0.8);
    ASSERT_TRUE(program.WaitUntilActive(program.MainWindow())) << "the click did not give the view the keys";
}

void ExpectEscapeClosesTheConsoleAndTheProgramRunsOn(JourneyProgram& program, const std::string& step)
{
    program.Key("Escape");
    EXPECT_TRUE(program.WaitUntilNoWindow(kConsoleTitle)) << step << ": Escape left the console open";
    program.WaitForFrames(kFramesToRunOn);
    ASSERT_TRUE(program.IsRunning()) << step << ": Escape ended the program\n" << program.Log();
    EXPECT_EQ(std::string::npos, program.Log().find("has changed")) << step << ": Escape began the program's exit";
}

unsigned long OpenConsole(JourneyProgram& program)
{
    program.Key("grave");
    return program.WaitForOpenedWindow(kConsoleTitle);
}

TEST(ConsoleKeysJourney, keysReachTheViewAClickOnItsLineTakesACommandAndEscapeClosesItWhereverTheKeysWere)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();

    ASSERT_NE(0u, OpenConsole(program)) << "the grave accent opened no console\n" << program.Log();
    ExpectEscapeClosesTheConsoleAndTheProgramRunsOn(program, "right after the grave accent");

    unsigned long console = OpenConsole(program);
    ASSERT_NE(0u, console) << "the grave accent did not open the console again";
    program.Key("f");
    ASSERT_NE(0u, program.WaitForOpenedWindow(kFlightManager)) << "F went into the console, not to the view";
    program.Close(program.WaitForWindow(kFlightManager));
    ASSERT_TRUE(program.WaitUntilNoWindow(kFlightManager));

    testsupport::ClickConsoleLine(program, console);
    program.Type("help");
    program.Key("Return");
    EXPECT_TRUE(program.WaitForLog("> help").has_value()) << "the clicked line took no command\n" << program.Log();
    ClickTheView(program);
    ExpectEscapeClosesTheConsoleAndTheProgramRunsOn(program, "a command, then a click on the view");

    ASSERT_NE(0u, OpenConsole(program));
    ClickTheView(program);
    ExpectEscapeClosesTheConsoleAndTheProgramRunsOn(program, "a click on the view");

    console = OpenConsole(program);
    ASSERT_NE(0u, console);
    testsupport::ClickConsoleSave(program, console);
    const unsigned long save = program.WaitForWindow(kSaveDialog);
    ASSERT_NE(0u, save) << "\"Save...\" opened no save dialog\n" << program.Log();
    program.Key("Escape");
    ASSERT_TRUE(program.WaitUntilNoWindow(kSaveDialog)) << "Escape left the save dialog open";
    EXPECT_TRUE(program.WaitUntilActive(console)) << "the keys did not go back to the console";
    ExpectEscapeClosesTheConsoleAndTheProgramRunsOn(program, "the save dialog left by Escape");
}

} // namespace consolekeys
