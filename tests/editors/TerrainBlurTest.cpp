// The Smooth shape's kernel: the two divisions on flat ground and on a single
// spike, where the patch's edges stop it, and the grown read rectangle.
#include "editors/TerrainBlur.h"

#include <gtest/gtest.h>

namespace {

using terrainblur::HeightPatch;

// Every sample gets the same height. The rectangle is in grid coordinates with right and bottom
// exclusive, so {10, 20, 19, 26} holds 9 x 6 samples.
HeightPatch Flat(RECT r, std::int16_t metres)
{
    HeightPatch patch;
    patch.rect = r;
    patch.heights.assign(std::size_t(patch.Width() * patch.Height()), metres);
    return patch;
}

// Takes grid coordinates, not offsets into the patch; heights run row by row, so (5, 4) in {4, 4,
// 9, 5} is index 1. The caller must stay inside the rectangle.
void Set(HeightPatch* patch, int x, int y, std::int16_t metres)
{
    patch->heights[std::size_t((y - patch->rect.top) * patch->Width() + (x - patch->rect.left))] = metres;
}

TEST(TerrainBlurTest, flatGroundStaysFlatUpToThePatchEdges)
{
    // The patch starts away from (0, 0), so mixing up grid coordinates and patch offsets would
    // show, and the negative height checks that the division keeps the sign.
    const HeightPatch patch = Flat({10, 20, 19, 26}, -1234);
    for (int y = 20; y < 26; ++y) {
        for (int x = 10; x < 19; ++x) {
            EXPECT_EQ(-1234, terrainblur::NormalisedBlurAt(patch, x, y)) << x << ", " << y;
            EXPECT_EQ(-1234, terrainblur::FixedBlurAt(patch, x, y)) << x << ", " << y;
        }
    }
}

TEST(TerrainBlurTest, aSpikeSpreadsAsTheKernelsWeights)
{
    HeightPatch patch = Flat({0, 0, 15, 15}, 0);
    // The weights sum to 273 (41 + 4 x 26 + 4 x 16 + 4 x 7 + 8 x 4 + 4 x 1), so a spike of that
    // height makes each result the weight itself, and 0 three samples away.
    Set(&patch, 7, 7, 273);
    const struct {
        int dx, dy;
        std::int16_t metres;
    } expected[] = {{0, 0, 41}, {1, 0, 26}, {0, -1, 26}, {1, 1, 16}, {-1, 1, 16}, {2, 0, 7},
                    {0, 2, 7},  {2, 1, 4},  {-1, -2, 4}, {2, 2, 1},  {-2, 2, 1},  {3, 0, 0}};
    for (const auto& e : expected) {
        EXPECT_EQ(e.metres, terrainblur::FixedBlurAt(patch, 7 + e.dx, 7 + e.dy)) << e.dx << ", " << e.dy;
        EXPECT_EQ(e.metres, terrainblur::NormalisedBlurAt(patch, 7 + e.dx, 7 + e.dy)) << e.dx << ", " << e.dy;
    }
}

TEST(TerrainBlurTest, theFixedBlurLeavesThreeRowsAtTheTopAndLeftAndTwoAtTheBottomAndRight)
{
    HeightPatch patch = Flat({0, 0, 10, 10}, 0);
    // On a checkerboard of 0 and 100 m a blurred sample lands near 50 m whichever height it had,
    // so a result equal to its own height means it was left alone.
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            Set(&patch, i, j, std::int16_t(100 * ((i + j) % 2)));
    // The kernel reaches two samples each way: at 7 it ends on the last sample, 9, and at 8 it
    // would leave the patch. At 3 it begins at 1; at 2 it would need row or column 0.
    const struct {
        int x, y;
        bool blurred;
    } cases[] = {{2, 5, false}, {3, 5, true}, {7, 5, true}, {8, 5, false},
                 {5, 2, false}, {5, 3, true}, {5, 7, true}, {5, 8, false}};
    for (const auto& c : cases) {
        const std::int16_t own = patch.At(c.x, c.y);
        EXPECT_EQ(!c.blurred, own == terrainblur::FixedBlurAt(patch, c.x, c.y)) << c.x << ", " << c.y;
    }
}

TEST(TerrainBlurTest, theNormalisedBlurNeverReadsThePatchsFirstRowAndColumn)
{
    // High ground on the first row and column, low ground on the last: only
    // the low side takes part in the blur of its neighbours.
    HeightPatch patch = Flat({0, 0, 6, 6}, 10);
    for (int i = 0; i < 6; ++i) {
        Set(&patch, i, 0, 1000);
        Set(&patch, 0, i, 1000);
    }
    for (int i = 1; i < 6; ++i) {
        Set(&patch, i, 5, 0);
        Set(&patch, 5, i, 0);
    }
    // Only rows and columns 1 to 3 count here, with weights summing to 132. Dividing by that sum
    // gives 10 again; dividing by the full 273 would give 4.
    EXPECT_EQ(10, terrainblur::NormalisedBlurAt(patch, 1, 1)) << "the 1000 m edge is no neighbour";
    EXPECT_LT(terrainblur::NormalisedBlurAt(patch, 4, 4), 10) << "the 0 m edge is one";
    EXPECT_LT(terrainblur::NormalisedBlurAt(patch, 0, 0), 1000) << "the corner itself blurs with what it may read";
}

TEST(TerrainBlurTest, aSampleWithNoUsableNeighbourKeepsItsHeight)
{
    // A single row is also the patch's first row, so no neighbour may be read and there is no
    // weight to divide by. The heights differ, 44 to 88 m, so a value taken from another sample
    // would show.
    HeightPatch patch = Flat({4, 4, 9, 5}, 0);
    for (int x = 4; x < 9; ++x)
        Set(&patch, x, 4, std::int16_t(x * 11));
    for (int x = 4; x < 9; ++x)
        EXPECT_EQ(x * 11, terrainblur::NormalisedBlurAt(patch, x, 4)) << x;
}

TEST(TerrainBlurTest, theReadRectangleGrowsByFiveButStaysOneInsideTheView)
{
    const RECT view{100, 200, 400, 500};
    // In turn: room on every side; growth that just reaches the limit (106 - 5 = 101); growth one
    // too far (105 - 5 = 100, held at 101); the view itself; and a rectangle larger than the view.
    const struct {
        RECT r, grown;
    } cases[] = {
        {{150, 250, 160, 270}, {145, 245, 165, 275}},
        {{106, 206, 394, 494}, {101, 201, 399, 499}},
        {{105, 205, 395, 495}, {101, 201, 399, 499}},
        {{100, 200, 400, 500}, {101, 201, 399, 499}},
        {{90, 190, 410, 510}, {101, 201, 399, 499}},
    };
    for (const auto& c : cases) {
        const RECT g = terrainblur::GrowRectangle(c.r, view);
        EXPECT_EQ(c.grown.left, g.left) << c.r.left;
        EXPECT_EQ(c.grown.top, g.top) << c.r.top;
        EXPECT_EQ(c.grown.right, g.right) << c.r.right;
        EXPECT_EQ(c.grown.bottom, g.bottom) << c.r.bottom;
    }
}

} // namespace
