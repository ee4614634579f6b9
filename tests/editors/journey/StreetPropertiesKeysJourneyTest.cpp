// A user opens the properties of a street of the demo town, gives "Choose
// color..." the keyboard and presses Delete: the key is the dialog's, the
// main window's "Delete object" never hears it, and the street is still
// there once the dialog is closed.
#include "support/Journey.h"
#include "support/JourneyPlanner.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;

constexpr const char* kStreetProperties = "^Street properties$";
// "Choose color...", right of the colour swatch on the dialog's first row,
// from the dialog's top right corner.
constexpr int kChooseFromRight = 70, kChooseY = 51;

TEST(StreetPropertiesKeysJourney, deleteWithTheKeyboardOnChooseColorLeavesTheStreet)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();
    const unsigned long dialog = testsupport::OpenStationRoadProperties(program);
    ASSERT_NE(0u, dialog) << program.Log();
    const std::optional<JourneyRect> rect = program.SettledWindowRect(dialog);
    ASSERT_TRUE(rect);

    // A press on the button that slides off it before the release gives it
    // the keyboard without pressing it.
    const int x = rect->x + rect->width - kChooseFromRight, y = rect->y + kChooseY;
    program.MoveTo(x, y);
    program.ButtonDown();
    program.MoveTo(x, y + 60);
    program.ButtonUp();
    program.Key("Delete");
    // Escape closes the dialog; by the time it is gone the Delete before it
    // has done whatever it did.
    program.Key("Escape");
    ASSERT_TRUE(program.WaitUntilNoWindow(kStreetProperties)) << "Escape left the dialog open";
    ASSERT_TRUE(program.IsRunning()) << "the program ended";

    // The street's own menu comes again where it lies.
    EXPECT_NE(0u, testsupport::OpenStationRoadProperties(program))
        << "the street is gone\n" << program.Log();

    program.Close(program.MainWindow());
    EXPECT_TRUE(program.WaitForExit()) << program.Log();
}

} // namespace
