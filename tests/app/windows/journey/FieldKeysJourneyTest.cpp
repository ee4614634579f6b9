// Keys typed into the Networking dialog stay in that window: B, the main
// window's key for the shader dialog, typed into "Max players" (a number
// stepped by its arrows, never typed) or with the keyboard on the "Start
// server:" radio button opens nothing.
#include "support/Journey.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using namespace std::chrono_literals;
using testsupport::JourneyProgram;
using testsupport::JourneyRect;

constexpr const char* kNetworking = "^Networking$";
constexpr const char* kShaderDialog = "^Shader Dialog$";

struct NetworkingControl {
    const char* name;
    // Where a click gives it the keyboard, from the dialog's top left
    // corner; a negative x counts from its right edge.
    int x, y;
};

// The number of "Max players", left of its arrows, and the first radio
// button's round box.
const NetworkingControl kControls[] = {{"MaxPlayers", -45, 47}, {"StartServer", 20, 20}};

void PrintTo(const NetworkingControl& control, std::ostream* out) { *out << control.name; }

class FieldKeysJourney : public testing::TestWithParam<NetworkingControl> {};

TEST_P(FieldKeysJourney, bTypedOnAControlOfNetworkingOpensNoShaderDialog)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("plemwick.scn")) << program.Failure();
    program.Key("ctrl+n");
    const unsigned long dialog = program.WaitForOpenedWindow(kNetworking);
    ASSERT_NE(0u, dialog) << "Ctrl+N opened no Networking dialog\n" << program.Log();
    const std::optional<JourneyRect> box = program.SettledWindowRect(dialog);
    ASSERT_TRUE(box);

    const NetworkingControl& control = GetParam();
    program.Click(control.x < 0 ? box->x + box->width + control.x : box->x + control.x, box->y + control.y);
    program.Key("b");
    // Escape typed there closes the dialog; by the time it is gone the B
    // before it has done whatever it did.
    program.Key("Escape");
    ASSERT_TRUE(program.WaitUntilNoWindow(kNetworking)) << "Escape left the dialog open";
    EXPECT_TRUE(program.FindWindows(kShaderDialog).empty())
        << "B typed on " << control.name << " opened the shader dialog";
    EXPECT_NE(0u, program.MainWindow());
    EXPECT_FALSE(program.FindWindows("^Plemwick").empty()) << "the program ended";
}

INSTANTIATE_TEST_SUITE_P(NetworkingControls, FieldKeysJourney, testing::ValuesIn(kControls),
                         [](const testing::TestParamInfo<NetworkingControl>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
