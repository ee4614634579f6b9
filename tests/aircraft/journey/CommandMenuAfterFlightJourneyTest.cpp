// The view's command menu holds back while the flight manager is open; once
// the window manager's close box has closed the manager, with a flight in the
// air, every right click on the view opens the menu again.
#include "support/JourneyMenu.h"
#include "support/OperatorDemo.h"

#include <gtest/gtest.h>

namespace commandmenuafterflight {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using testsupport::OperatorDemo;

TEST(CommandMenuAfterFlightJourney, everyRightClickOpensTheMenuOnceTheCloseBoxClosedTheFlightManager)
{
    OperatorDemo demo;
    ASSERT_TRUE(demo.Start()) << demo.Failure();
    ASSERT_TRUE(demo.LaunchTownReconAndCloseTheManagerByItsCloseBox()) << demo.Failure();
    JourneyProgram& program = demo.Program();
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
