// A scenario that names a log file gets the whole run in it: what the start
// logged, what the user did at the console, and, after the program has
// ended, what its exit logged last (here the trial results it wrote).
#include "support/Journey.h"

#include <gtest/gtest.h>

#include <string>

namespace logfileatexit {

using testsupport::JourneyProgram;
using namespace std::chrono_literals;

constexpr const char* kCommandEcho = "> sapi user Repro";
constexpr const char* kExitLine = "Trial results written to ";
// Logged by the start, long before the console opens.
constexpr const char* kStartLine = "Direct Sound initiali";

TEST(LogFileAtExitJourney, afterEscapeTheLogFileHoldsTheStartTheCommandAndTheExitInThatOrder)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("tessivar.scn")) << program.Failure();
    program.Key("grave");
    const unsigned long console = program.WaitForWindow("^Brelmora console$");
    ASSERT_NE(0u, console) << "the console did not open\n" << program.Log();
    program.Focus(console);
    program.Type("sapi user Repro");
    program.Key("Return");
    ASSERT_TRUE(program.WaitForLog(kCommandEcho)) << program.Log();
    program.Focus(program.MainWindow());
    program.Key("Escape");
    ASSERT_TRUE(program.WaitForExit(60s).has_value()) << "Escape did not end the program";

    const std::string log = program.Log();
    const size_t start = log.find(kStartLine);
    const size_t command = log.find(kCommandEcho);
    const size_t exit = log.find(kExitLine);
    EXPECT_NE(std::string::npos, start) << "the start's lines are gone:\n" << log;
    EXPECT_NE(std::string::npos, command) << "the command is gone:\n" << log;
    ASSERT_NE(std::string::npos, exit) << "the exit's line is missing:\n" << log;
    EXPECT_LT(start, command) << log;
    EXPECT_LT(command, exit) << log;
}

} // namespace logfileatexit
