// The view footprint: where the view meets the ground, which slots it sees
// and which tiles move to serve them.
#include "TerrainFixture.h"

#include <cmath>
#include <map>

namespace {

constexpr float kPi = 3.14159265f;

class TerrainFootprintTest : public terraintest::TerrainFixture {
protected:
    // A terrain too large for the cache, so that the footprint alone decides.
    void OpenLarge() { OpenFlat(2001, 2001, 0.0f); }

    static std::map<CTerrain*, std::pair<int, int>> BlocksByTile()
    {
        std::map<CTerrain*, std::pair<int, int>> blocks;
        for (CTerrain* p = CTerrain::GetFirstTile(); p; p = p->GetNextTile())
            blocks[p] = {p->GetBlock()->left, p->GetBlock()->top};
        return blocks;
    }
};

struct ViewCase {
    const char* name;
    float pitch;      // radians below level
    int points;       // footprint points
    int farPoints;    // of them on the far edge
    bool tilesDrawn;
};

class FootprintShapeTest : public TerrainFootprintTest, public testing::WithParamInterface<ViewCase> {};

TEST_P(FootprintShapeTest, theFootprintFollowsWhereTheCornerRaysMeetTheGround)
{
    const ViewCase& c = GetParam();
    OpenLarge();
    Camera(1050, 1050, 60, c.pitch);
    EXPECT_EQ(c.points, CTerrain::GetFootprintPointCount());
    int farPoints = 0;
    for (int i = 0; i < CTerrain::GetFootprintPointCount(); ++i)
        farPoints += CTerrain::GetFootprint()[i].nCorner == -1 ? 1 : 0;
    EXPECT_EQ(c.farPoints, farPoints);
    EXPECT_EQ(c.tilesDrawn, !DrawnBlocks().empty());
}

INSTANTIATE_TEST_SUITE_P(Views, FootprintShapeTest,
                         testing::Values(ViewCase{"LookingDown", kPi / 2, 4, 0, true},
                                         ViewCase{"TowardTheHorizon", 0.2f, 4, 2, true},
                                         ViewCase{"LookingUp", -0.5f, 0, 0, false}),
                         [](const testing::TestParamInfo<ViewCase>& info) { return info.param.name; });

TEST_F(TerrainFootprintTest, lookingDownTheFootprintIsTheViewsRectangleGrownByItsMargin)
{
    OpenLarge();
    Camera(1050, 1050, 60, kPi / 2);
    ASSERT_EQ(4, CTerrain::GetFootprintPointCount());
    // 800 x 600: half the view is 60 x tan(0.3925) x 4 / 3 wide and
    // 60 x tan(0.3925) high; each corner then moves 50 further out.
    const float t = std::tan(0.785f / 2);
    const float hx = 60 * t * 4 / 3, hy = 60 * t;
    const float grow = 50 / std::hypot(hx, hy);
    const float corners[4][2] = {{-hx, hy}, {hx, hy}, {hx, -hy}, {-hx, -hy}};
    for (int i = 0; i < 4; ++i) {
        const FOOTPRINTCORNER& p = CTerrain::GetFootprint()[i];
        EXPECT_EQ(i, p.nCorner);
        EXPECT_NEAR(1050 + corners[i][0] * (1 + grow), p.x, 1e-2f) << i;
        EXPECT_NEAR(1050 + corners[i][1] * (1 + grow), p.y, 1e-2f) << i;
    }
    // 977 to 1123 across and 995 to 1105 down: three blocks each way.
    std::set<std::pair<int, int>> expected;
    for (int left : {901, 1001, 1101})
        for (int top : {901, 1001, 1101})
            expected.insert({left, top});
    EXPECT_EQ(expected, DrawnBlocks());
}

TEST_F(TerrainFootprintTest, aCameraNearTheGroundSeesItFromTenUnitsUp)
{
    OpenLarge();
    Camera(1050, 1050, 3, kPi / 2);
    EXPECT_FLOAT_EQ(10.0f, CTerrain::GetFootprintCenter()->z);
}

TEST_F(TerrainFootprintTest, aStationaryCameraMovesNoTile)
{
    OpenLarge();
    CCamera* camera = Camera(1050, 1050, 80, 0.5f);
    const auto before = BlocksByTile();
    ASSERT_FALSE(DrawnBlocks().empty());
    EXPECT_EQ(0, CTerrain::UpdateViewFootprint(camera));
    EXPECT_EQ(before, BlocksByTile());
}

// A move of one block forward: the tiles whose block is still seen keep it,
// only those whose block left the view move, onto the blocks that came in.
TEST_F(TerrainFootprintTest, aOneBlockMoveMovesOnlyTheTilesThatLeft)
{
    OpenLarge();
    CCamera* camera = Camera(1050, 1050, 80, 0.6f);
    const auto before = BlocksByTile();
    const auto seenBefore = DrawnBlocks();
    Place(camera, 1050, 1150, 80, 0.6f);
    const auto seenAfter = DrawnBlocks();
    int moved = 0;
    for (const auto& [tile, block] : BlocksByTile()) {
        const std::pair<int, int> old = before.at(tile);
        if (block == old)
            continue;
        ++moved;
        EXPECT_EQ(0u, seenAfter.count(old)) << "a tile left a block that is still seen";
        EXPECT_EQ(0u, seenBefore.count(block)) << "a tile moved onto a block seen before";
    }
    int entered = 0;
    for (const auto& block : seenAfter)
        entered += seenBefore.count(block) ? 0 : 1;
    EXPECT_GT(moved, 0);
    EXPECT_EQ(entered, moved);
}

TEST_F(TerrainFootprintTest, slotsStartOnWholeBlocksAroundTheCameraAndOutsideOnesStayEmpty)
{
    OpenLarge();
    Camera(-150, -150, 60, kPi / 2);
    // trunc(-150) / 100 x 100 - 3 x 100, truncating towards zero.
    const TERRAINSLOT* slots = CTerrain::GetSlots();
    EXPECT_EQ(-399, slots[0].rcBlock.left);
    EXPECT_EQ(-399, slots[0].rcBlock.top);
    EXPECT_TRUE(slots[0].dwFlags & CTerrain::kSlotOutside);
    EXPECT_TRUE(DrawnBlocks().empty()) << "off the grid nothing is drawn";

    Camera(1950, 1050, 60, kPi / 2);
    const int across = CTerrain::GetSlotsAcross();
    for (int i = 0; i < across * CTerrain::GetSlotsDown(); ++i) {
        const TERRAINSLOT& slot = slots[i];
        const bool outside = slot.rcBlock.left > 2001 - 2;
        EXPECT_EQ(outside, (slot.dwFlags & CTerrain::kSlotOutside) != 0) << slot.rcBlock.left;
        if (outside) {
            EXPECT_FALSE(slot.dwFlags & CTerrain::kSlotVisible);
        }
    }
}

TEST_F(TerrainFootprintTest, withTheCacheTheBlocksInTheFrustumAreShown)
{
    OpenFlat(1001, 1001, 20.0f);
    ASSERT_EQ(1, CTerrain::IsMeshCacheBuilt());
    Camera(550, 550, 100, -0.5f);
    EXPECT_EQ(0, CTerrain::GetFootprintPointCount());
    EXPECT_TRUE(DrawnBlocks().empty()) << "looking up sees no ground";
    Camera(550, 550, 100, 0.3f);
    const auto seen = DrawnBlocks();
    // The view's bottom edge meets the ground about 97 units ahead.
    EXPECT_TRUE(seen.count({501, 601}));
    for (const auto& block : seen)
        EXPECT_GE(block.second, 501) << "nothing behind the camera";
}

// A camera off the grid, or on it by the edge, sees the grid's blocks in
// front of it, with the block meshes cached (the demo's terrain) and
// without: the ground in view is drawn wherever the camera stands.
TEST_F(TerrainFootprintTest, aCameraOffTheGridOrByItsEdgeSeesTheGroundInFrontOfIt)
{
    struct EdgeCase {
        const char* what;
        int size; // 1001 is cached, 2001 is not
        float y, z, pitch;
    };
    const EdgeCase cases[] = {
        {"cached, 60 south of the grid, looking into it", 1001, -60, 40, 0.3f},
        {"cached, 200 south of the grid, looking into it", 1001, -200, 60, 0.2f},
        {"cached, on the grid 20 from its edge, looking out and down", 1001, 980, 30, 0.9f},
        {"cached, 30 south of the grid, looking down at its edge", 1001, -30, 40, 1.2f},
        {"not cached, 60 south of the grid, looking into it", 2001, -60, 40, 0.3f},
        {"not cached, 30 south of the grid, looking down at its edge", 2001, -30, 40, 1.2f},
    };
    for (const EdgeCase& c : cases) {
        OpenFlat(c.size, c.size, 20.0f);
        Camera(500, c.y, 20.0f + c.z, c.pitch);
        EXPECT_FALSE(DrawnBlocks().empty()) << c.what;
        CTerrain::CloseDEMfile();
    }
}

} // namespace
