// The Networking command while its dialog is open: Ctrl+N must leave the
// open dialog and what is typed into it alone, and work again once the
// dialog is closed.
#include "support/Journey.h"

#include <gtest/gtest.h>


namespace {

using namespace std::chrono_literals;
using testsupport::JourneyProgram;

TEST(NetworkingCommandJourney, ctrlNLeavesTheOpenDialogAloneAndOpensItAgainOnceClosed)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("plemwick.scn")) << program.Failure();
    const unsigned long main = program.MainWindow();
    ASSERT_NE(0u, main);
    program.Focus(main);
    program.Key("ctrl+n");
    const unsigned long dialog = program.WaitForWindow("^Networking$");
    ASSERT_NE(0u, dialog) << "Ctrl+N opened no Networking dialog\n" << program.Log();

    program.Focus(main);
    program.Key("ctrl+n");
    // Long enough for a replacement to have shown.
    program.WaitForFrames(4, 1500ms);
    EXPECT_EQ(std::vector<unsigned long>{dialog}, program.FindWindows("^Networking$"))
        << "a second Ctrl+N replaced the open dialog";

    program.Close(dialog);
    ASSERT_TRUE(program.WaitUntilNoWindow("^Networking$"));
    program.Focus(main);
    program.Key("ctrl+n");
    EXPECT_NE(0u, program.WaitForWindow("^Networking$")) << "Ctrl+N stayed disabled after the dialog closed";
}

} // namespace
