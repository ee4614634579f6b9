// The Line and Ramp tools on a terrain of 30 m cells: a band of half width
// Range along a drag from (20, 30) to (40, 30), its cross-sections and ends,
// the Ramp's rise, and the drags that do nothing.
#include "editors/TerrainToolFixture.h"

namespace {

using namespace terraintest;
using E = CTerrainEditor;

using TerrainLineToolsTest = TerrainToolTest;

struct Golden {
    int x, y;
    std::int16_t metres;
};

const D3DXVECTOR2 kStart(20, 30);
const D3DXVECTOR2 kEnd(40, 30);

TEST_F(TerrainLineToolsTest, eachShapeGivesItsCrossSectionAndEnds)
{
    const struct {
        int tool;
        int shape;
        int mode;
        const char* height;
        std::vector<Golden> golden;
    } cases[] = {
        // The drag reads (20.01, 30.03) to (40.0, 30.03): column 20 lies just
        // before the band's start, row 33 just inside its edge.
        {E::kToolLine, E::kShapeBox, 0, "4", {{30, 26, 300}, {30, 27, 420}, {30, 30, 420}, {30, 33, 420}, {30, 34, 300}, {20, 30, 300}, {21, 30, 420}, {40, 30, 420}}},
        // A half cylinder, the same at both ends.
        {E::kToolLine, E::kShapeSphere, 0, "3", {{30, 27, 300}, {30, 28, 367}, {30, 30, 390}, {30, 31, 384}, {30, 32, 367}, {40, 30, 390}, {21, 30, 390}}},
        // The profile across the middle, and rounded ends that run out to 0.
        {E::kToolLine, E::kShapeProfile, 0, "4", {{30, 28, 313}, {30, 30, 416}, {30, 32, 313}, {21, 30, 313}, {23, 30, 416}, {39, 30, 316}, {40, 30, 300}}},
        // The rise to twice the Height at the end, the same across the band.
        {E::kToolRamp, E::kShapeBox, 0, "3", {{20, 30, 300}, {21, 30, 308}, {25, 30, 344}, {30, 30, 389}, {39, 30, 470}, {30, 32, 389}}},
        // In Absolute mode the ramp starts from 0 m whatever the ground.
        {E::kToolRamp, E::kShapeBox, E::kModeAbsolute, "3", {{20, 30, 300}, {21, 30, 8}, {25, 30, 44}, {30, 30, 89}, {39, 30, 170}}},
        // The first half of the curve, from its start to its peak.
        {E::kToolRamp, E::kShapeProfile, 0, "3", {{21, 30, 304}, {25, 30, 324}, {30, 30, 373}, {35, 30, 453}, {39, 30, 479}}},
        // A channel: 0 on the line, rising towards twice the Height at the
        // band's edges. Row 33 lies in the band but past the truncated
        // bounds the Ramp visits; the Line's Box above reaches it.
        {E::kToolRamp, E::kShapeSphere, 0, "3", {{30, 30, 300}, {30, 29, 324}, {30, 28, 390}, {30, 32, 390}, {30, 33, 300}}},
    };
    for (const auto& c : cases) {
        OpenCells([](int, int) { return float(kFlatMetres); });
        CTerrainEditor* e = MakeTool(c.tool, c.shape, c.height, "3", c.mode);
        DragFromTo(kStart, kEnd);
        EXPECT_EQ(1, e->GetUndoCount());
        for (const Golden& g : c.golden)
            EXPECT_EQ(g.metres, Sample(g.x, g.y)) << c.tool << " " << c.shape << " " << c.mode << " at " << g.x << ", " << g.y;
        delete m_editor;
        m_editor = nullptr;
    }
}

TEST_F(TerrainLineToolsTest, aProfileLineShorterThanTwiceItsRangeHasSquareEnds)
{
    // A corner of the band next to the start: the long line's rounded end
    // leaves it, the short one writes its cross profile there.
    const struct {
        D3DXVECTOR2 end;
        std::int16_t corner;
    } cases[] = {{{40, 30}, 300}, {{24, 30}, 313}};
    for (const auto& c : cases) {
        OpenCells([](int, int) { return float(kFlatMetres); });
        MakeTool(E::kToolLine, E::kShapeProfile, "4", "3");
        DragFromTo(kStart, c.end);
        EXPECT_EQ(c.corner, Sample(21, 32)) << c.end.x;
        delete m_editor;
        m_editor = nullptr;
    }
}

TEST_F(TerrainLineToolsTest, dragsWithoutABandChangeNothing)
{
    const struct {
        int shape;
        const char* height;
        const char* range;
        D3DXVECTOR2 end;
        std::vector<std::string> boxes;
    } cases[] = {
        {E::kShapeBox, "4", "3", kStart, {}},  // no length
        {E::kShapeBox, "4", "0", kEnd, {}},    // no width
        {E::kShapeSphere, "4", "0", kEnd, {"Range must be greater than depth\n when sphere shape is used."}},
    };
    for (const auto& c : cases) {
        platform::MessageBoxService::ClearHistory();
        CTerrainEditor* e = MakeTool(E::kToolLine, c.shape, c.height, c.range);
        DragFromTo(kStart, c.end);
        EXPECT_EQ(0, e->GetUndoCount()) << c.shape << " " << c.range;
        EXPECT_EQ(c.boxes, BoxTexts());
        EXPECT_EQ(kFlatMetres, Sample(20, 30));
        EXPECT_EQ(kFlatMetres, Sample(30, 30));
        delete m_editor;
        m_editor = nullptr;
    }
}

} // namespace
