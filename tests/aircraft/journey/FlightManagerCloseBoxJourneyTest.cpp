// The flight manager closed with its title bar's close box while a flight is
// in the air comes back with F, as it does when closed any other way.
#include "support/OperatorDemo.h"

#include <gtest/gtest.h>

namespace flightmanagerclosebox {

using testsupport::JourneyProgram;
using testsupport::OperatorDemo;
using namespace std::chrono_literals;

constexpr const char* kManager = "^Flight manager$";

TEST(FlightManagerCloseBoxJourney, fOpensTheFlightManagerAgainAfterItsCloseBoxClosedItWithAFlightInTheAir)
{
    OperatorDemo demo;
    ASSERT_TRUE(demo.Start()) << demo.Failure();
    ASSERT_TRUE(demo.LaunchTownReconAndCloseTheManagerByItsCloseBox()) << demo.Failure();
    JourneyProgram& program = demo.Program();
    program.Key("f");
    EXPECT_NE(0u, program.WaitForWindow(kManager)) << "F did not open the flight manager again";
}

} // namespace flightmanagerclosebox
