// A window the user opens to work in takes the keyboard: the window the
// desktop shows active is the one the keys reach, and Escape typed next
// closes that window, not the whole program, which runs on and opens it
// again.
#include "support/Journey.h"

#include <gtest/gtest.h>

#include <ostream>

namespace dialogkeyboard {

using testsupport::JourneyProgram;

struct OpenedByKey {
    const char* name;
    const char* keys;
    const char* title;
};

void PrintTo(const OpenedByKey& dialog, std::ostream* out) { *out << dialog.name; }

const OpenedByKey kDialogs[] = {
    {"LightingManager", "ctrl+d", "^Lighting manager$"},
    {"EditOptions", "ctrl+e", "^Edit options$"},
    {"SoundControl", "alt+s", "^Sound control$"},
    {"FlightManager", "f", "^Flight manager$"},
};

class DialogKeyboardJourney : public testing::TestWithParam<OpenedByKey> {};

TEST_P(DialogKeyboardJourney, theOpenedWindowHasTheKeyboardAndEscapeClosesItWhileTheProgramRunsOn)
{
    const OpenedByKey& dialog = GetParam();
    JourneyProgram program;
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();
    program.Key(dialog.keys);
    const unsigned long window = program.WaitForWindow(dialog.title);
    ASSERT_NE(0u, window) << dialog.keys << " opened no window";
    EXPECT_TRUE(program.WaitUntilActive(window)) << "the window opened without the keyboard";

    program.Key("Escape");
    EXPECT_TRUE(program.WaitUntilNoWindow(dialog.title)) << "Escape left the window open";
    ASSERT_TRUE(program.IsRunning()) << "Escape ended the program\n" << program.Log();
    // Running on: the main window takes the keys again and opens the window
    // anew.
    ASSERT_TRUE(program.Focus(program.MainWindow())) << "the main window is gone\n" << program.Log();
    program.Key(dialog.keys);
    EXPECT_NE(0u, program.WaitForWindow(dialog.title)) << "the program did not run on\n" << program.Log();
}

INSTANTIATE_TEST_SUITE_P(OpenedByKeys, DialogKeyboardJourney, testing::ValuesIn(kDialogs),
                         [](const testing::TestParamInfo<OpenedByKey>& info) { return info.param.name; });

} // namespace dialogkeyboard
