// Keys typed into a field of a tool window stay in that window: B, the main
// window's key for the shader dialog, typed into Networking's "Max players"
// (a number stepped by its arrows, never typed) opens nothing.
#include "support/Journey.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using testsupport::JourneyProgram;
using testsupport::JourneyRect;

constexpr const char* kNetworking = "^Networking$";
constexpr const char* kShaderDialog = "^Shader Dialog$";
// The number of "Max players", left of its arrows, from the dialog's top
// right corner.
constexpr int kMaxPlayersFromRight = 45, kMaxPlayersY = 47;

TEST(FieldKeysJourney, bTypedIntoMaxPlayersOpensNoShaderDialog)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("plemwick.scn")) << program.Failure();
    program.Key("ctrl+n");
    const unsigned long dialog = program.WaitForOpenedWindow(kNetworking);
    ASSERT_NE(0u, dialog) << "Ctrl+N opened no Networking dialog\n" << program.Log();
    const std::optional<JourneyRect> box = program.SettledWindowRect(dialog);
    ASSERT_TRUE(box);

    program.Click(box->x + box->width - kMaxPlayersFromRight, box->y + kMaxPlayersY);
    program.Key("b");
    // Escape typed there closes the dialog; by the time it is gone the B
    // before it has done whatever it did.
    program.Key("Escape");
    ASSERT_TRUE(program.WaitUntilNoWindow(kNetworking)) << "Escape left the dialog open";
    EXPECT_TRUE(program.FindWindows(kShaderDialog).empty()) << "B typed into Max players opened the shader dialog";
    EXPECT_NE(0u, program.MainWindow());
    EXPECT_FALSE(program.FindWindows("^Plemwick").empty()) << "the program ended";
}

} // namespace
