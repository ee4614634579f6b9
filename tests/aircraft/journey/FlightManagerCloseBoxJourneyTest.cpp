// The flight manager closed with its title bar's close box while a flight is
// in the air comes back with F, as it does when closed any other way.
#include "support/OperatorDemo.h"

#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <thread>

namespace flightmanagerclosebox {

using aircraftjourney::OperatorDemo;
using testsupport::JourneyProgram;
using namespace std::chrono_literals;

constexpr const char* kManager = "^Flight manager$";

// A launch keeps its settings at once.
bool WaitForTheLaunchedSettings(const JourneyProgram& program)
{
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (testsupport::ReadFileBytes(program.ConfigFile("registry.txt")).find("Launch Dialog") == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

TEST(FlightManagerCloseBoxJourney, fOpensTheFlightManagerAgainAfterItsCloseBoxClosedItWithAFlightInTheAir)
{
    OperatorDemo demo;
    ASSERT_TRUE(demo.Start()) << demo.Failure();
    JourneyProgram& program = demo.Program();
    const unsigned long manager = demo.LaunchTownReconKeepingManager();
    ASSERT_NE(0u, manager) << demo.Failure();
    ASSERT_TRUE(WaitForTheLaunchedSettings(program)) << "no flight was launched";

    program.CloseByWindowManager(manager);
    ASSERT_TRUE(program.WaitUntilNoWindow(kManager, 20s)) << "the close box did not close the flight manager";
    program.Key("f");
    EXPECT_NE(0u, program.WaitForWindow(kManager, 20s)) << "F did not open the flight manager again";
}

} // namespace flightmanagerclosebox
