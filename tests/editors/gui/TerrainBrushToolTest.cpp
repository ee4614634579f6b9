// The Brush tool on a 30 m grid: a stroke measured against its start, so a
// second pass in the same stroke adds nothing; the dome's envelope; the
// sphere refusal that ends the stroke; the clone brush and its messages.
#include "editors/HeightToolFixture.h"

#include <algorithm>

namespace {

using namespace terraintest;
using E = CTerrainEditor;

// Drives the terrain editor's brush with plain mouse calls and checks what it leaves in the
// terrain, the undo list and the message history. Stroke turns grid positions into one press, a
// run of drag moves and a release, and Row reads back the height changes along one line of
// samples. Each test calls MakeWhole, Choose and SetPanel, in that order, before it touches the
// mouse. Heights are typed in grid units, so on the 30 m grid a Height of 3 is read back as 90.
class TerrainBrushToolTest : public HeightToolTest {
protected:
    // A stroke: press at the first grid position, move through the others,
    // release.
    void Stroke(std::initializer_list<QPointF> path, WPARAM flags = 0)
    {
        // The path needs at least one position. The first one serves both as the press and as the
        // first drag move, so even a one-point path sends a move with the button down.
        const QPointF first = *path.begin();
        const QPoint a = Pixel(float(first.x()), float(first.y()));
        m_editor->OnMouseMove(flags, a.x(), a.y());
        m_editor->OnLButtonDown(flags, a.x(), a.y());
        for (const QPointF& p : path) {
            const QPoint b = Pixel(float(p.x()), float(p.y()));
            // The extra flags go with every move as well as the press, so a stroke with kAlt keeps
            // the key held until the release.
            m_editor->OnMouseMove(MK_LBUTTON | flags, b.x(), b.y());
        }
        m_editor->OnLButtonUp();
    }
    std::vector<int> Row(int y, int x0, int x1) const
    {
        // The range is half open: Row(50, 35, 55) gives the 20 samples from x = 35 to 54.
        std::vector<int> changes;
        for (int x = x0; x < x1; ++x)
            changes.push_back(Change(x, y));
        return changes;
    }
};

TEST_F(TerrainBrushToolTest, aPressAloneSavesUndoAndChangesNothing)
{
    MakeWhole();
    Choose(E::kToolBrush, E::kShapeBox);
    SetPanel("3", "3");
    // The mouse calls are written out here because Stroke would add a drag move at the press
    // point, and it is the drag that changes the ground.
    const QPoint at = Pixel(40, 40);
    m_editor->OnMouseMove(0, at.x(), at.y());
    m_editor->OnLButtonDown(0, at.x(), at.y());
    m_editor->OnLButtonUp();
    EXPECT_EQ(1, m_editor->GetUndoCount());
    EXPECT_EQ(0, Change(40, 40));
}

TEST_F(TerrainBrushToolTest, theBoxRaisesOncePerStrokeHoweverOftenItPasses)
{
    MakeWhole();
    Choose(E::kToolBrush, E::kShapeBox);
    SetPanel("3", "3");
    // Three legs run over the same samples. Raising on each leg would give 270 instead of 90.
    Stroke({{30, 50}, {60, 50}, {30, 50}, {60, 50}});
    // The row stops five samples short of each end of the path, so the shape of the ends plays no
    // part.
    EXPECT_EQ(std::vector<int>(20, 90), Row(50, 35, 55)) << "3 grid units, once";
    EXPECT_EQ(0, Change(45, 55));
    // The new press takes the raised ground as its start, hence 90 + 90 = 180.
    Stroke({{30, 50}, {60, 50}});
    EXPECT_EQ(std::vector<int>(20, 180), Row(50, 35, 55)) << "a second stroke raises again";
    EXPECT_EQ(2, m_editor->GetUndoCount());
}

// The drag steps a third of the range at a time: a range far below one
// sample must not turn one mouse move into countless steps.
TEST_F(TerrainBrushToolTest, aRangeBelowOneSampleEndsItsDrag)
{
    MakeWhole();
    Choose(E::kToolBrush, E::kShapeBox);
    SetPanel("3", "1e-30");
    Stroke({{30, 50}, {60, 50}});
    // Getting this far already shows that the drag came to an end; the press has still saved its
    // undo record.
    EXPECT_EQ(1, m_editor->GetUndoCount());
    EXPECT_EQ(std::vector<int>(31, 0), Row(50, 30, 61)) << "a box narrower than a sample holds none";
}

TEST_F(TerrainBrushToolTest, theBoxInAbsoluteModeLevelsAtTheHeight)
{
    MakeWhole();
    Choose(E::kToolBrush, E::kShapeBox);
    SetPanel("3", "3", E::kModeAbsolute);
    Stroke({{30, 50}, {60, 50}});
    // Reads the height itself rather than the change, because absolute mode sets a level: 3 grid
    // units of 30 m give 90 whatever the ground was.
    EXPECT_EQ(90, FileSample(45, 50)) << "the Height, not twice it nor the ground plus it";
}

TEST_F(TerrainBrushToolTest, theSphereLeavesTheEnvelopeOfItsCapsAndDigsWithANegativeHeight)
{
    MakeWhole();
    Choose(E::kToolBrush, E::kShapeSphere);
    SetPanel("2", "4");
    Stroke({{30, 30}, {60, 30}});
    // Taken one sample beside the path at y = 30, where the cap has begun to fall off; row 71 lies
    // the same way beside the path at y = 70.
    const std::vector<int> once = Row(31, 35, 55);
    Stroke({{30, 70}, {60, 70}, {30, 70}, {60, 70}});
    EXPECT_EQ(once, Row(71, 35, 55)) << "going over it again in the stroke keeps the envelope";
    const std::vector<int> path = Row(70, 35, 55);
    EXPECT_EQ(60, *std::max_element(path.begin(), path.end())) << "the Height on the path, never more";
    // The caps are laid down step by step, so the crest between two of them may dip a little under
    // 60.
    EXPECT_GE(*std::min_element(path.begin(), path.end()), 55);
    EXPECT_EQ(0, Change(45, 75)) << "beyond the Range";
    EXPECT_GT(Change(45, 72), 0);
    EXPECT_LT(Change(45, 72), 60);

    SetPanel("-2", "4");
    Stroke({{30, 90}, {60, 90}});
    const std::vector<int> trench = Row(90, 35, 55);
    EXPECT_EQ(-60, *std::min_element(trench.begin(), trench.end()));
}

TEST_F(TerrainBrushToolTest, aSphereHigherThanTheRangeAnswersOnceAndEndsTheStroke)
{
    MakeWhole();
    Choose(E::kToolBrush, E::kShapeSphere);
    SetPanel("5", "4");
    // Four drag moves but a single message: the first refusal ends the stroke and the later moves
    // do nothing.
    Stroke({{30, 30}, {40, 30}, {50, 30}, {60, 30}});
    EXPECT_EQ(std::vector<std::string>{"Range must be greater than depth\n when sphere shape is used."}, BoxTexts());
    EXPECT_FALSE(E::IsBrushActive());
    EXPECT_EQ(0, Change(45, 30));
}

TEST_F(TerrainBrushToolTest, theCloneBrushNeedsAStampAndAnAltPressOnlyTakesIt)
{
    // The ground slopes both ways, 630 at (30, 30) against 850 at (50, 50), so a copy laid
    // elsewhere shows up as a change.
    OpenCells([](int x, int y) { return float(300 + 10 * x + y); });
    MakeWhole();
    Choose(E::kToolBrush, E::kShapeRubberStamp);
    SetPanel("1", "3");
    Stroke({{30, 30}, {40, 30}});
    EXPECT_EQ(std::vector<std::string>{"No rubber stamp data...hold alt and left click to set rubber stamp."},
              BoxTexts());
    EXPECT_FALSE(E::IsBrushActive()) << "the stroke ends: every step would ask again";

    // The refusal above must be dropped from the history, or the check for no messages after the
    // last stroke would find it.
    platform::MessageBoxService::ClearHistory();
    Stroke({{30, 30}, {31, 30}}, kAlt);
    // The stamp reaches the Range to both sides, so a Range of 3 makes it 6 samples wide and high.
    EXPECT_EQ(6, m_editor->GetStampWidth());
    EXPECT_EQ(6, m_editor->GetStampHeight());
    EXPECT_EQ(0, Change(30, 30)) << "the Alt press only takes the stamp";
    EXPECT_EQ(0, Change(31, 30));

    Stroke({{50, 50}, {52, 50}});
    EXPECT_TRUE(BoxTexts().empty());
    int changed = 0;
    // Counts the changed samples in a block of 13 by 11 around the short path from x = 50 to 52.
    for (int y = 45; y < 56; ++y)
        for (int x = 45; x < 58; ++x)
            changed += Change(x, y) != 0;
    EXPECT_GT(changed, 10) << "the next stroke lays the copy down";
}

TEST_F(TerrainBrushToolTest, aCloneSourceAtTheViewsEdgeAnswersAndWritesNothing)
{
    OpenCells([](int x, int y) { return float(300 + 10 * x + y); });
    MakeWhole();
    Choose(E::kToolBrush, E::kShapeRubberStamp);
    SetPanel("1", "3");
    Stroke({{6, 50}, {7, 50}}, kAlt);
    // Without a stamp the next stroke would be refused for that reason and never reach the edge
    // check.
    ASSERT_GT(m_editor->GetStampWidth(), 0);
    // Moving left by 4 samples (16 pixels) moves the source by 8 pixels,
    // taken as samples: onto the view's left edge.
    Stroke({{50, 50}, {46, 50}});
    EXPECT_EQ(std::vector<std::string>{"Rubber stamp grab point must be within terrain editor view."}, BoxTexts());
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    EXPECT_EQ("Rubber stamp error", platform::MessageBoxService::History()[0].caption);
    EXPECT_FALSE(E::IsBrushActive());
    EXPECT_EQ(0, Change(50, 50));
}

} // namespace
