/*
 * Checks the scene-wide settings that CGameObject keeps in static state: their starting values,
 * how the two fog distances push each other, and what the setters return. That state outlives a
 * single test, so the starting values are captured in kAtStart during static initialisation, while
 * the fog cases set both distances themselves before the step they check. The switch tests finish
 * with distance fog and level of detail back at 1.
 */
#include "scene/objects/GameObject.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

namespace {

// The settings as the program starts with them, read while the test program
// initialises, before any test can change them: run in one process, the
// tests before this one would otherwise have moved them on.
struct StartSettings {
    float time = CGameObject::GetTime();
    float elapsed = CGameObject::GetElapsedTime();
    int frames = CGameObject::GetFrameCount();
    int gameMode = CGameObject::GetGameMode();
    int mipFilter = CGameObject::GetMipFilter();
    float fogStart = CGameObject::GetFogStart();
    float fogEnd = CGameObject::GetFogEnd();
};
const StartSettings kAtStart;

TEST(GlobalSettingsTest, startsWithTheDocumentedValues)
{
    EXPECT_FLOAT_EQ(0.0f, kAtStart.time);
    EXPECT_FLOAT_EQ(0.0f, kAtStart.elapsed);
    EXPECT_EQ(0, kAtStart.frames);
    EXPECT_EQ(1, kAtStart.gameMode);
    EXPECT_EQ(2, kAtStart.mipFilter);
    EXPECT_FLOAT_EQ(144.1f, kAtStart.fogStart);
    EXPECT_FLOAT_EQ(300.0f, kAtStart.fogEnd);
}

// One setter call made from a given start and end. A distance that crosses the other pushes it 1
// beyond: from 144.1 and 300, an end of 100 moves the start to 99, and a start of 400 moves the
// end to 401. Distances that merely meet push nothing.
struct FogCase {
    const char* name;
    float start;
    float end;
    bool setStart; // else the end is set
    float value;
    float expectedStart;
    float expectedEnd;
};

class FogDistanceTest : public testing::TestWithParam<FogCase> {};

TEST_P(FogDistanceTest, startAndEndPushEachOther)
{
    const FogCase& c = GetParam();
    // These calls can push as well, but start lies below end in each case, so setting the end last
    // leaves the start alone, whatever the case before left behind.
    CGameObject::SetFogStart(c.start);
    CGameObject::SetFogEnd(c.end);
    if (c.setStart)
        CGameObject::SetFogStart(c.value);
    else
        CGameObject::SetFogEnd(c.value);
    EXPECT_FLOAT_EQ(c.expectedStart, CGameObject::GetFogStart());
    EXPECT_FLOAT_EQ(c.expectedEnd, CGameObject::GetFogEnd());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FogDistanceTest,
    testing::Values(FogCase{"EndBelowStart", 144.1f, 300, false, 100, 99, 100},
                    FogCase{"StartBeyondEnd", 144.1f, 300, true, 400, 400, 401},
                    FogCase{"EqualStaysEqualFromEnd", 100, 300, false, 100, 100, 100},
                    FogCase{"EqualStaysEqualFromStart", 100, 300, true, 300, 300, 300},
                    FogCase{"InsideLeavesTheOther", 144.1f, 300, true, 200, 200, 300}),
    [](const auto& info) { return info.param.name; });

TEST(GlobalSettingsTest, distanceFogIsOffInLowResolutionMode)
{
    CCamera camera;
    camera.MakeCurrent();
    EXPECT_EQ(1, CGameObject::SetDistanceFog(1));
    // View mode 1 only masks the fog: the stored switch stays 1 and shows again in mode 0.
    camera.SetViewMode(1);
    EXPECT_EQ(0, CGameObject::IsDistanceFogOn());
    camera.SetViewMode(0);
    EXPECT_EQ(1, CGameObject::IsDistanceFogOn());
    EXPECT_EQ(1, CGameObject::SetDistanceFog(0));
    EXPECT_EQ(0, CGameObject::IsDistanceFogOn());
    EXPECT_EQ(0, CGameObject::SetDistanceFog(1));
}

TEST(GlobalSettingsTest, temporarySwitchesReturnWhatTheyReplace)
{
    EXPECT_EQ(1, CGameObject::SetLevelOfDetail(0));
    EXPECT_EQ(0, CGameObject::SetLevelOfDetail(1));
}

} // namespace
