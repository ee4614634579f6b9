// A missile covers many times a small target's size in a slow frame. Slowed
// to 4 frames a second, and to one frame in two seconds, with the fastest
// missile the Missile Physics dialog makes (full thrust, least drag), the
// test missile (Insert) fired at the selected hut in tessivar.scn must
// still strike it, though no frame ends with the missile inside the hut.
#include "support/StrikeScene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::chrono_literals;
using testsupport::JourneyOptions;
using testsupport::JourneyProgram;
using testsupport::StrikeScene;

// Acceleration is the dialog's first slider, friction its fifth; the
// keyboard puts each at an end of its range.
void MakeMissilesFast(JourneyProgram& program)
{
    program.Focus(program.MainWindow());
    program.Key("h");
    const unsigned long dialog = program.WaitForWindow("^Missile Physics Dialog$");
    ASSERT_NE(0u, dialog) << "H opened no Missile Physics Dialog";
    program.Focus(dialog);
    program.Key("End");
    for (int i = 0; i < 4; ++i)
        program.Key("Tab");
    program.Key("Home");
}

// Milliseconds a frame takes at least.
class MissileStrikeJourney : public testing::TestWithParam<int> {};

TEST_P(MissileStrikeJourney, aFastTestMissileStrikesTheSelectedHutHoweverSlowTheFrames)
{
    JourneyOptions options;
    options.environment.push_back("BRELMORA_FRAME_MS=" + std::to_string(GetParam()));
    StrikeScene scene(options);
    ASSERT_TRUE(scene.Start()) << scene.Program().Failure();
    ASSERT_TRUE(scene.SelectTheHut()) << "a click on the hut did not select it";
    ASSERT_NO_FATAL_FAILURE(MakeMissilesFast(scene.Program()));

    scene.FireTestMissile();
    // It reaches the hut within a second; the hut then fades.
    EXPECT_TRUE(scene.WaitUntilTheHutFalls()) << "the missile passed the hut between two frames";
}

INSTANTIATE_TEST_SUITE_P(FrameMs, MissileStrikeJourney, testing::Values(250, 2000),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

} // namespace
