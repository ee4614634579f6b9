// The Smooth shape of each tool on a 30 m grid: flat ground stays flat to
// the metre, a spike spreads by the kernel's weights, the view's outer ring
// never changes, and the auto-smooth passes that follow a stroke.
#include "editors/HeightToolFixture.h"

#include "editors/ProfileCurveDialog.h"

namespace {

using namespace terraintest;
using E = CTerrainEditor;

class TerrainSmoothingTest : public HeightToolTest {
protected:
    void TearDown() override
    {
        CProfileCurveDialog::SetAutoSmoothPasses(3);
        HeightToolTest::TearDown();
    }
    void ClickAt(float x, float y)
    {
        const QPoint at = Pixel(x, y);
        m_editor->OnMouseMove(0, at.x(), at.y());
        m_editor->OnLButtonDown(0, at.x(), at.y());
        m_editor->OnLButtonUp();
    }
    int ChangedSamples() const
    {
        int changed = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                changed += Change(x, y) != 0;
        return changed;
    }
};

TEST_F(TerrainSmoothingTest, flatGroundStaysFlatToTheMetreUnderEveryTool)
{
    // 317 m is no whole number of grid units: a round trip through them
    // would lose a metre.
    OpenCells([](int, int) { return 317.0f; });
    MakeWhole();
    SetPanel("1", "6");
    const int tools[] = {E::kToolPoint, E::kToolLine, E::kToolRectangle, E::kToolEllipse};
    for (int tool : tools) {
        Choose(tool, E::kShapeSmooth);
        if (tool == E::kToolPoint)
            ClickAt(50, 50);
        else
            Drag(30, 30, 70, 60);
        EXPECT_EQ(0, ChangedSamples()) << tool;
    }
    EXPECT_EQ(4, m_editor->GetUndoCount()) << "each applied Smooth saves its undo step";
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(TerrainSmoothingTest, aSpikeSpreadsAsTheKernelAndTheRestKeepsItsMetres)
{
    OpenCells([](int x, int y) { return x == 50 && y == 50 ? 273.0f : float((x * 7 + y * 3) % 2); });
    MakeWhole();
    Choose(E::kToolRectangle, E::kShapeSmooth);
    SetPanel("1", "1");
    Drag(10, 10, 90, 90);
    const struct {
        int x, y;
        std::int16_t metres;
    } cases[] = {{50, 50, 41}, {51, 50, 26}, {50, 49, 26}, {51, 51, 16}, {49, 51, 16},
                 {52, 50, 7},  {50, 48, 7},  {52, 51, 4},  {52, 52, 1},  {48, 48, 1}};
    // The ground round the spike alternates 0 and 1 m: its own share of the
    // blur is under a metre wherever the spike's share is a whole one.
    for (const auto& c : cases)
        EXPECT_EQ(c.metres, FileSample(c.x, c.y)) << c.x << ", " << c.y;
    EXPECT_EQ(Before(5, 5), FileSample(5, 5)) << "outside the grown rectangle";
    EXPECT_EQ(Before(6, 6), FileSample(6, 6)) << "in the border the fixed blur leaves alone";
}

TEST_F(TerrainSmoothingTest, theViewsOuterRingNeverChanges)
{
    OpenCells([](int x, int y) { return float((x * 37 + y * 101) % 300); });
    MakeWhole();
    SetPanel("1", "6");
    Choose(E::kToolPoint, E::kShapeSmooth);
    // Squares touching the view's corners, and one whose grown side would
    // land exactly on the edge.
    const float points[][2] = {{1, 1}, {98, 98}, {98, 2}, {11, 50}, {89, 50}};
    for (const auto& p : points)
        ClickAt(p[0], p[1]);
    Choose(E::kToolRectangle, E::kShapeSmooth);
    Drag(0, 0, 99, 99);
    Choose(E::kToolEllipse, E::kShapeSmooth);
    Drag(0, 0, 99, 99);
    for (int i = 0; i < kSize; ++i) {
        EXPECT_EQ(0, Change(i, 0)) << i;
        EXPECT_EQ(0, Change(i, kSize - 1)) << i;
        EXPECT_EQ(0, Change(0, i)) << i;
        EXPECT_EQ(0, Change(kSize - 1, i)) << i;
    }
    EXPECT_GT(ChangedSamples(), 1000);
}

TEST_F(TerrainSmoothingTest, autoSmoothingFollowsAPointBoxWithoutUndoStepsOfItsOwn)
{
    MakeWhole();
    Choose(E::kToolPoint, E::kShapeBox);
    SetPanel("10", "5", E::kModeArithmetic, true);
    CProfileCurveDialog::SetAutoSmoothPasses(1);
    ClickAt(30, 30);
    // The square is [25, 35) both ways; the smoothing reads it grown by 5
    // and blurs all but the outer three of those.
    const int oncePlateau = Change(30, 30), onceEdge = Change(25, 30), onceOutside = Change(23, 30);
    CProfileCurveDialog::SetAutoSmoothPasses(3);
    ClickAt(70, 70);
    EXPECT_EQ(2, m_editor->GetUndoCount()) << "the passes save no undo of their own";
    EXPECT_EQ(300, oncePlateau) << "one pass leaves the square's middle flat";
    EXPECT_LT(Change(70, 70), 300) << "three reach it";
    EXPECT_GT(onceOutside, 0) << "the smoothing runs round the square";
    EXPECT_EQ(0, Change(22, 30)) << "but not into the border it only reads";
    EXPECT_LT(onceEdge, 300);
    EXPECT_LT(Change(65, 70), onceEdge) << "three passes wear the edge down further than one";
    EXPECT_GT(Change(63, 70), onceOutside);
}

TEST_F(TerrainSmoothingTest, theLineSmoothChangesOnlyItsBand)
{
    OpenCells([](int x, int y) { return float(((x * 37 + y * 101) % 7) * 30); });
    MakeWhole();
    Choose(E::kToolLine, E::kShapeSmooth);
    SetPanel("1", "3");
    Drag(20, 50, 80, 50);
    EXPECT_GT(ChangedSamples(), 100);
    for (int x = 15; x < 85; ++x) {
        EXPECT_EQ(0, Change(x, 46)) << x;
        EXPECT_EQ(0, Change(x, 54)) << x;
    }
}

} // namespace
