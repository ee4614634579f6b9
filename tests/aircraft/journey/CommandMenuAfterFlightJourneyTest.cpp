// The view's command menu holds back while the flight manager is open; once
// the window manager's close box has closed the manager, with a flight in the
// air, every right click on the view opens the menu again.
#include "support/FileBytes.h"
#include "support/JourneyMenu.h"
#include "support/OperatorDemo.h"

#include <gtest/gtest.h>

#include <thread>

namespace commandmenuafterflight {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using testsupport::OperatorDemo;
using namespace std::chrono_literals;

constexpr const char* kManager = "^Flight manager$";

// A launch writes the launch page's settings at once.
bool WaitForTheLaunch(const JourneyProgram& program)
{
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (testsupport::ReadFileBytes(program.ConfigFile("registry.txt")).find("Launch Dialog") == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

TEST(CommandMenuAfterFlightJourney, everyRightClickOpensTheMenuOnceTheCloseBoxClosedTheFlightManager)
{
    OperatorDemo demo;
    ASSERT_TRUE(demo.Start()) << demo.Failure();
    JourneyProgram& program = demo.Program();
    const unsigned long manager = demo.LaunchTownReconKeepingManager();
    ASSERT_NE(0u, manager) << demo.Failure();
    ASSERT_TRUE(WaitForTheLaunch(program)) << "no flight was launched";

    program.CloseByWindowManager(manager);
    ASSERT_TRUE(program.WaitUntilNoWindow(kManager)) << "the close box did not close the flight manager";
    const JourneyRect view = demo.View();
    for (int click = 0; click < 5; ++click) {
        SCOPED_TRACE(click);
        // A step apart each time, so no two clicks make a double click.
        program.Click(view.x + view.width / 3 + 40 * click, view.CentreY() + 20 * click, 3);
        ASSERT_TRUE(testsupport::WaitForMenu(program)) << "the right click showed no menu\n" << program.Log();
        program.Key("Escape");
        ASSERT_TRUE(testsupport::WaitUntilNoMenu(program)) << "Escape left the menu open";
    }
    EXPECT_TRUE(program.IsRunning()) << "an Escape meant for the menu ended the program";
}

} // namespace commandmenuafterflight
