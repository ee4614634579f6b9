// A missile near its top speed covers many times a small target's size in a
// slow frame. Slowed to 4 frames a second, the test missile (Insert) fired
// at the selected hut in tessivar.scn must still strike it, though no frame
// ends with the missile inside the hut.
#include "support/StrikeScene.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using testsupport::JourneyOptions;
using testsupport::StrikeScene;

TEST(MissileStrikeJourney, aTestMissileStrikesTheSelectedHutAtFourFramesASecond)
{
    JourneyOptions options;
    options.environment.push_back("BRELMORA_FRAME_MS=250");
    StrikeScene scene(options);
    ASSERT_TRUE(scene.Start()) << scene.Program().Failure();
    ASSERT_TRUE(scene.SelectTheHut()) << "a click on the hut did not select it";

    scene.FireTestMissile();
    // It reaches the hut in about a second and a half; the hut then fades.
    EXPECT_TRUE(scene.WaitUntilTheHutFalls(15s)) << "the missile passed the hut between two frames";
}

} // namespace
