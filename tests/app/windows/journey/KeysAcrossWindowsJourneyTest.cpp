// Keys typed into one of the program's windows and the main window's keys
// afterwards: a modifier held for a shortcut in a dialog's field must not
// stay held in the main window once the dialog is gone.
#include "support/Journey.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;
using testsupport::JourneyProgram;
using testsupport::JourneyRect;

constexpr const char* kFlightManager = "^Flight manager$";
// The speed factor's field, from the flight manager's top left corner.
constexpr int kSpeedFieldX = 160, kSpeedFieldY = 66;

TEST(KeysAcrossWindowsJourney, ctrlUsedInTheFlightManagersFieldIsNotHeldInTheMainWindowAfterwards)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();
    const unsigned long main = program.MainWindow();
    program.Key("f");
    // Its field's keys must reach it, not the main window it opened from.
    const unsigned long manager = program.WaitForOpenedWindow(kFlightManager);
    ASSERT_NE(0u, manager) << "F opened no flight manager, or it did not take the keyboard";
    const std::optional<JourneyRect> box = program.SettledWindowRect(manager);
    ASSERT_TRUE(box);

    // Select all in the speed field and type over it, as a user sets a speed.
    program.Click(box->x + kSpeedFieldX, box->y + kSpeedFieldY);
    program.Key("ctrl+a");
    program.Type("12");
    program.CloseByWindowManager(manager);
    ASSERT_TRUE(program.WaitUntilNoWindow(kFlightManager));

    // F alone opens the flight manager again; with Ctrl still held it
    // would be Ctrl+F, the frame-rate read-out.
    ASSERT_TRUE(program.Focus(main));
    program.Key("f");
    EXPECT_NE(0u, program.WaitForWindow(kFlightManager)) << "F in the main window acted as Ctrl+F\n" << program.Log();
}

} // namespace
