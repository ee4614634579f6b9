#include "StreetFixture.h"

#include "app/shell/SceneFile.h"

#include <cmath>
#include "BuildPaths.h"

namespace {

using namespace routingtest;

// The demo town's street grid: four streets each way, three bombs.
TEST_F(StreetTest, theDemoTownIsOneNetworkThatRoutesAroundItsBombs)
{
    ASSERT_TRUE(CSceneFile::Load(BRELMORA_SOURCE_DIR "/data/demo/Scenes/town.mob", nullptr));
    ASSERT_EQ(8, CStreet::GetStreetCount());
    EXPECT_EQ(3, CRoadsideBomb::GetBombCount());
    for (CStreet* p = CStreet::GetFirst(); p; p = p->GetNextStreet())
        EXPECT_EQ(4, p->GetIntersectionCount());
    CStreet* south = CStreet::GetFirst();
    CDijkstraNetwork network(south);
    ASSERT_TRUE(network.IsValid());
    ASSERT_EQ(16, network.GetNodeCount());
    // From the south-west corner to the north-east one: a way of plain
    // length 150 misses every bomb.
    CStreet* north = south->GetNextStreet()->GetNextStreet()->GetNextStreet();
    ASSERT_EQ(1, network.FindPath(south, 0, north, 3));
    const DIJKSTRANODE* target = network.FindNode(north, 3);
    EXPECT_NEAR(150, target->fBestCost, 1e-3);
    std::vector<PATHSEGMENT> route;
    ASSERT_LT(0, network.GetPath(&route));
    EXPECT_NEAR(150, route.back().fDistanceFromStart + route.back().fLength, 1e-3);
}

} // namespace
