/*
 * Loads the demo's mission files over the demo terrain and checks that they save back unchanged,
 * keep clear of the ground and the grid's edge, and have the intended routes. The parameterised
 * fixture opens the terrain after the base set-up, and its parameter is a bare file name, used
 * both to find the source and to name the copy. The last test uses the plain fixture, so it opens
 * the terrain itself.
 */
#include "MissionFixture.h"

#include <cmath>
#include "BuildPaths.h"

namespace {

using namespace missiontest;

// The demo's missions over the demo's terrain: a town of radius 260 in the
// middle of a 1001 x 1001 grid.
class DemoMissionTest : public MissionTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        MissionTest::SetUp();
        OpenTerrain("demo");
    }

    std::string DemoFile() const { return std::string(BRELMORA_SOURCE_DIR "/data/demo/Missions/") + GetParam(); }
};

TEST_P(DemoMissionTest, loadsAndSavesBackByteForByte)
{
    CMission* mission = new CMission(DemoFile().c_str());
    ASSERT_STREQ("", mission->GetErrorText());
    std::string copy = m_folder.File(GetParam());
    ASSERT_TRUE(mission->Save(copy.c_str()));
    EXPECT_EQ(ReadBytes(DemoFile()), ReadBytes(copy));
}

TEST_P(DemoMissionTest, fliesAboveTheGroundInsideTheTerrain)
{
    CMission* mission = new CMission(DemoFile().c_str());
    // Without this check the loop below would pass on a route with no samples.
    ASSERT_LT(1, mission->GetSampleCount());
    for (int j = 0; j < mission->GetSampleCount(); ++j) {
        // The fourth row of a D3DX matrix is its translation, so _41, _42 and _43 are the sample's
        // x, y and height.
        const D3DXMATRIX& m = mission->GetSamples()[j].matrix;
        ASSERT_GT(m._41, 0.0f);
        ASSERT_LT(m._41, 1000.0f);
        ASSERT_GT(m._42, 0.0f);
        ASSERT_LT(m._42, 1000.0f);
        ASSERT_GT(m._43, CTerrain::GetElevation(m._41, m._42) + 5.0f) << j;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DemoMissionTest, testing::Values("TownRecon.mis", "Circuit.mis"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // A test name may not contain a dot, so the extension is cut:
                             // "TownRecon.mis" becomes "TownRecon".
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

TEST_F(MissionTest, theReconnaissanceRouteCrossesTheTownAndTheCircuitCloses)
{
    OpenTerrain("demo");
    CMission* recon = new CMission(BRELMORA_SOURCE_DIR "/data/demo/Missions/TownRecon.mis");
    EXPECT_EQ(CMission::kTypeUav, recon->GetMissionType());
    EXPECT_FALSE(recon->IsLoop());
    float along, cross;
    recon->ProjectOntoRoute(500, 500, &along, &cross);
    EXPECT_LT(cross, 100.0f); // the town centre is seen from the route

    CMission* circuit = new CMission(BRELMORA_SOURCE_DIR "/data/demo/Missions/Circuit.mis");
    EXPECT_TRUE(circuit->IsLoop());
    D3DXVECTOR3 start, again;
    ASSERT_TRUE(circuit->GetPositionAtDistance(0, &start));
    // Five whole laps must wrap round to the start. The tolerance leaves room for float rounding
    // over that distance.
    ASSERT_TRUE(circuit->GetPositionAtDistance(5 * circuit->GetLength(), &again));
    EXPECT_NEAR(0.0f, std::hypot(start.x - again.x, start.y - again.y), 1e-2f);
}

} // namespace
