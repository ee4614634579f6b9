// Elevation quadtrees: how blocks split, the ceiling and the tolerance, the
// lookup's quadrants, and the tiles in quadtree mode.
#include "TerrainFixture.h"

#include "terrain/Quadtree.h"
#include "terrain/QuadtreeDialog.h"

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace {

// Heights of a width x height block, row by row: sample (i, j) is at j * width + i.
struct Block {
    int width, height;
    std::vector<float> samples;
};

Block MakeBlock(int w, int h, const std::function<float(int, int)>& metres)
{
    Block b{w, h, std::vector<float>(std::size_t(w) * h)};
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            b.samples[std::size_t(j) * w + i] = metres(i, j);
    return b;
}

// Holds a pointer into the block's samples, not a copy, so the block must outlive the result; a
// temporary block would leave it dangling.
QUADTREEPARAMS Params(const Block& b, float tolerance, float ceiling)
{
    return QUADTREEPARAMS{0, 0, float(b.width), float(b.height), b.width, b.height, b.samples.data(),
                          b.width, tolerance, ceiling};
}

// Calls visit(node, k) for every leaf quadrant of the tree.
void ForEachLeaf(const QUADNODE* node, const std::function<void(const QUADNODE*, int)>& visit)
{
    // A quadrant holds either a height or a node. IsLeaf must be asked first, since pNode is meant
    // only for quadrants that are no leaf.
    for (int k = 0; k < 4; ++k) {
        if (node->IsLeaf(k))
            visit(node, k);
        else
            ForEachLeaf(node->child[k].pNode, visit);
    }
}

TEST(QuadtreeTest, aFlatBlockIsOneNodeWithFourLeaves)
{
    const Block b = MakeBlock(101, 101, [](int, int) { return 12.0f; });
    const QUADTREEPARAMS p = Params(b, 30.0f, 10000.0f);
    const QUADTREE tree(&p);
    EXPECT_EQ(1, tree.GetNodeCount());
    EXPECT_EQ(9, tree.GetSizeCount());
    // The low four bits mark the four quadrants as leaves.
    EXPECT_EQ(0x0Fu, tree.GetRoot()->dwFlags);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(12.0f, tree.GetRoot()->child[k].fHeight);
    EXPECT_EQ(12.0f, tree.GetElevation(50, 50));
}

struct SplitCase {
    const char* name;
    float tolerance;
};

class SplitTest : public testing::TestWithParam<SplitCase> {};

// Every sample differs from every other: no tolerance lets a leaf hold more
// than one sample, so looking the block over finds every sample's height
// and nothing else.
TEST_P(SplitTest, noToleranceSplitsDownToSingleSamples)
{
    // With j below 10, i * 10 + j is different for all 81 samples, and such whole numbers are
    // exact as floats, so the sets below can be compared for equality.
    const Block b = MakeBlock(9, 9, [](int i, int j) { return float(i * 10 + j); });
    const QUADTREEPARAMS p = Params(b, GetParam().tolerance, 10000.0f);
    const QUADTREE tree(&p);
    int leaves = 0;
    ForEachLeaf(tree.GetRoot(), [&](const QUADNODE*, int) { ++leaves; });
    // Every quadrant is a leaf or one of the other nodes.
    EXPECT_EQ(4 * tree.GetNodeCount(), leaves + tree.GetNodeCount() - 1);
    std::set<float> heights;
    // Steps of 0.125 are exact in binary, so the loops land on 9 itself and cover the far edge as
    // well as points inside every sample's cell.
    for (float y = 0; y <= 9; y += 0.125f)
        for (float x = 0; x <= 9; x += 0.125f)
            heights.insert(tree.GetElevation(x, y));
    // Equal sets show two things: no sample was merged away, and the lookup returns stored heights
    // without blending neighbours.
    EXPECT_EQ(std::set<float>(b.samples.begin(), b.samples.end()), heights);
}

INSTANTIATE_TEST_SUITE_P(Tolerances, SplitTest, testing::Values(SplitCase{"Zero", 0.0f}, SplitCase{"Negative", -5.0f}),
                         [](const testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST(QuadtreeTest, aNegativeToleranceBuildsTheTreeOfNoTolerance)
{
    // Heights repeat within 0 to 4, yet neighbours along a row or column always differ, by 2 or 3
    // modulo 5.
    const Block b = MakeBlock(17, 17, [](int i, int j) { return float((i * 7 + j * 3) % 5); });
    const QUADTREEPARAMS zero = Params(b, 0.0f, 10000.0f);
    // Even a single sample has a range of 0, which is more than -1. A split rule using the
    // negative value as it stands would never be satisfied.
    const QUADTREEPARAMS negative = Params(b, -1.0f, 10000.0f);
    const QUADTREE a(&zero), c(&negative);
    EXPECT_EQ(a.GetNodeCount(), c.GetNodeCount());
    EXPECT_EQ(a.GetSizeCount(), c.GetSizeCount());
}

TEST(QuadtreeTest, aCeilingBelowTheGroundCapsEveryLeaf)
{
    const Block b = MakeBlock(33, 33, [](int i, int j) { return 100.0f + i * 3 + j; });
    const QUADTREEPARAMS p = Params(b, 0.0f, 50.0f);
    const QUADTREE tree(&p);
    // Everything above the ceiling is the same height: nothing splits.
    EXPECT_EQ(1, tree.GetNodeCount());
    // Capped leaves set the upper four bits too. The flat block below its ceiling has 0x0F and a
    // size of 9; here it is 0xFF and a size of 1.
    EXPECT_EQ(0xFFu, tree.GetRoot()->dwFlags);
    EXPECT_EQ(1, tree.GetSizeCount());
    // The block is 33 wide, so the last two points lie on its edge and beyond it, and still get
    // the ceiling.
    for (float x : {0.0f, 7.5f, 16.0f, 33.0f, 40.0f})
        EXPECT_EQ(50.0f, tree.GetElevation(x, x));
}

struct LookupCase {
    float x, y;
    float expected;
};

// Leaves 0..3 hold their own number; the boundary belongs to the lower side.
TEST(QuadtreeTest, theLookupPicksTheQuadrantPastTheHalfSize)
{
    QUADNODE node(D3DXVECTOR2(0, 0), D3DXVECTOR2(4, 4));
    // Marks all four quadrants as leaves, so the lookup returns their heights and does not descend
    // into a child node.
    node.dwFlags = 0x0F;
    for (int k = 0; k < 4; ++k)
        node.child[k].fHeight = float(k);
    // Quadrant 0 is high x and high y, 1 low x and high y, 2 low in both, 3 high x and low y. Only
    // a coordinate strictly above 2 counts as high: (2, 2) falls in 2, and (2.01, 2) in 3.
    const LookupCase cases[] = {{3, 3, 0}, {1, 3, 1}, {1, 1, 2}, {3, 1, 3}, {2, 2, 2}, {2.01f, 2, 3}, {2, 2.01f, 1}};
    for (const LookupCase& c : cases)
        EXPECT_EQ(c.expected, node.GetElevation(D3DXVECTOR2(c.x, c.y))) << c.x << ", " << c.y;
}

class QuadtreeTilesTest : public terraintest::TerrainFixture {
protected:
    void TearDown() override
    {
        // The mode can only be toggled, so it is asked first; toggling blindly would switch it on
        // after a test that had ended with it off. A test that stops at a failed ASSERT may leave
        // it on.
        if (CTerrain::IsQuadtreeEnabled())
            CTerrain::ToggleQuadtree();
        CTerrain::SetQuadtreeParameters(30.0f, 10000.0f);
        TerrainFixture::TearDown();
    }

    // The distinct heights of the drawn tile's vertices.
    static std::set<float> VertexHeights()
    {
        std::set<float> heights;
        for (CTerrain* p = CTerrain::GetFirstTile(); p; p = p->GetNextTile()) {
            // Tiles not drawn, or without a vertex buffer, add nothing to the set.
            if (!(p->GetFlags() & CTerrain::kFlagDrawn) || !p->GetVertexBuffer())
                continue;
            void* data = nullptr;
            EXPECT_EQ(S_OK, p->GetVertexBuffer()->Lock(0, 0, &data, D3DLOCK_READONLY));
            const TERRAINVERTEX* v = static_cast<const TERRAINVERTEX*>(data);
            for (int i = 0; i < 101 * 101; ++i)
                heights.insert(v[i].p.z);
            p->GetVertexBuffer()->Unlock();
        }
        return heights;
    }
};

// A slope 100 m high: with a 1000 m tolerance every tile is four steps.
TEST_F(QuadtreeTilesTest, quadtreeModeDrawsTheTilesAsStepsAndBack)
{
    // Set before the terrain opens, because opening is when meshes are cached.
    CTerrain::SetMeshCacheOption(0);
    Open(semgen::MakeGrid(102, 102, 1.0f, [](int c, int) { return float(c); }));
    Camera(50, 50, 300, 1.5f);
    CTerrain::UpdateViewFootprint(nullptr);
    const std::size_t smooth = VertexHeights().size();
    EXPECT_GT(smooth, 50u);
    CTerrain::SetQuadtreeParameters(1000.0f, 10000.0f);
    // The toggle returns the new state: 1 for on, 0 for off.
    EXPECT_EQ(1, CTerrain::ToggleQuadtree());
    // The slope's range of about 100 metres is far below the tolerance of 1000, so the root is not
    // split and its four leaves give at most four heights.
    EXPECT_LE(VertexHeights().size(), 4u);
    CTerrain* tile = CTerrain::GetFirstTile();
    while (tile && !(tile->GetFlags() & CTerrain::kFlagDrawn))
        tile = tile->GetNextTile();
    ASSERT_NE(nullptr, tile);
    // In quadtree mode the drawn tile's level of detail is 0.
    EXPECT_EQ(0, tile->ChooseLevelOfDetail());
    EXPECT_EQ(0, CTerrain::ToggleQuadtree());
    EXPECT_EQ(smooth, VertexHeights().size());
}

TEST_F(QuadtreeTilesTest, theStatisticsSumTheDrawnTiles)
{
    // Whole blocks only: a block over the grid's edge reads 0 there.
    OpenFlat(302, 302);
    Camera(150, 150, 200, 1.5f);
    CTerrain::UpdateViewFootprint(nullptr);
    int drawn = 0;
    for (CTerrain* p = CTerrain::GetFirstTile(); p; p = p->GetNextTile())
        drawn += (p->GetFlags() & CTerrain::kFlagDrawn) ? 1 : 0;
    // With no tile drawn, sums of zero would match the expectations below and prove nothing.
    ASSERT_GT(drawn, 0);
    const QUADTREESTATS stats = CQuadtreeDialog::ComputeStatistics();
    // A flat tile is one node of size 9, so the totals are plain multiples of the drawn tiles.
    // Each has 101 * 101 = 10201 samples, at 4 bytes each 40804 bytes as an array.
    EXPECT_EQ(drawn, stats.nNodes);
    EXPECT_EQ(9 * drawn, stats.nTreeBytes);
    EXPECT_EQ(101 * 101 * drawn, stats.nSamples);
    EXPECT_EQ(4 * 101 * 101 * drawn, stats.nArrayBytes);
}

} // namespace
