// The console closed with its title bar's close box, as most users close a
// window, comes back with the grave accent like a console closed any other
// way.
#include "support/Journey.h"

#include <gtest/gtest.h>

namespace consoleclosebox {

using testsupport::JourneyProgram;
using namespace std::chrono_literals;

constexpr const char* kConsole = "^Brelmora console$";

TEST(ConsoleCloseBoxJourney, theGraveAccentOpensTheConsoleAgainAfterItsCloseBoxClosedIt)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        program.Key("grave");
        const unsigned long console = program.WaitForWindow(kConsole);
        ASSERT_NE(0u, console) << "the grave accent opened no console\n" << program.Log();
        // Where the user's pointer and keyboard are when they reach for its
        // close box.
        ASSERT_TRUE(program.Focus(console));
        program.CloseByWindowManager(console);
        ASSERT_TRUE(program.WaitUntilNoWindow(kConsole)) << "the close box did not close the console";
    }
}

} // namespace consoleclosebox
