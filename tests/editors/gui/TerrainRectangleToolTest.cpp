// The Rectangle and Ellipse tools on a 30 m grid: the box, the dome through
// the corners, the profiled plateau with rounded corners and its refusal of
// long rectangles, the tiled stamp, and the inscribed ellipse.
#include "editors/HeightToolFixture.h"

namespace {

using namespace terraintest;
using E = CTerrainEditor;

class TerrainRectangleToolTest : public HeightToolTest {};

TEST_F(TerrainRectangleToolTest, theBoxRaisesTheDraggedRectangleAndNothingElse)
{
    MakeWhole();
    Choose(E::kToolRectangle, E::kShapeBox);
    SetPanel("2", "1");
    Drag(20, 20, 30, 26);
    const struct {
        int x, y, change;
    } cases[] = {{20, 20, 60}, {29, 25, 60}, {25, 23, 60}, {19, 20, 0}, {30, 20, 0}, {20, 26, 0}, {20, 19, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.change, Change(c.x, c.y)) << c.x << ", " << c.y;
    EXPECT_EQ(1, m_editor->GetUndoCount());
}

TEST_F(TerrainRectangleToolTest, theBoxInBoolPlusFillsUpToTheCentresGroundPlusHeightButNeverLowers)
{
    OpenCells([](int x, int) { return x < 28 ? 300.0f : 900.0f; });
    MakeWhole();
    Choose(E::kToolRectangle, E::kShapeBox);
    SetPanel("5", "1", E::kModeBoolPlus);
    Drag(20, 20, 30, 26);
    EXPECT_EQ(450, FileSample(21, 22)) << "300 m filled up to (10 + 5) x 30";
    EXPECT_EQ(900, FileSample(28, 22)) << "900 m is above the target and stays";
}

TEST_F(TerrainRectangleToolTest, theSphereIsADomeWhoseRimRunsThroughTheCorners)
{
    MakeWhole();
    Choose(E::kToolRectangle, E::kShapeSphere);
    SetPanel("4", "1");
    Drag(20, 20, 40, 40);
    EXPECT_EQ(120, Change(30, 30)) << "the Height at the centre";
    EXPECT_EQ(0, Change(20, 20)) << "a corner lies on the rim";
    EXPECT_GT(Change(20, 30), 0) << "the middle of an edge is inside the rim";
    EXPECT_LT(Change(20, 30), Change(25, 30));
}

TEST_F(TerrainRectangleToolTest, theProfiledPlateauHasProfiledBordersAndRoundedCorners)
{
    MakeWhole();
    Choose(E::kToolRectangle, E::kShapeProfile);
    SetPanel("10", "1");
    Drag(20, 20, 40, 40);
    // A 20 x 20 square: the border is 4 samples wide and each corner a
    // quarter circle of radius 4 samples.
    const struct {
        int x, y, change;
    } cases[] = {
        {30, 30, 292}, {25, 25, 292}, {24, 30, 292}, // the plateau: the curve at t = 0.5, 0.973684 x 300 m
        {23, 30, 213}, {22, 30, 78},  {21, 30, 20},  // the left border falling towards the edge
        {20, 30, 0},   {30, 20, 0},                  // the first column and row take the curve's start
        {39, 30, 20},  {30, 39, 20},  {30, 21, 20},  // right, bottom and top borders
        {20, 20, 0},   {21, 21, 0},   {21, 22, 0},   {22, 21, 0}, // outside a rounded corner: untouched
        {22, 22, 26},  {23, 21, 14},  {37, 37, 145}, {38, 37, 63}, // inside it
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.change, Change(c.x, c.y)) << c.x << ", " << c.y;
}

TEST_F(TerrainRectangleToolTest, theProfiledPlateauTakesTwiceAsLongAndRefusesLongerBeforeSavingUndo)
{
    MakeWhole();
    Choose(E::kToolRectangle, E::kShapeProfile);
    SetPanel("10", "1");
    Drag(10, 10, 50, 30); // 40 x 20
    Drag(60, 10, 80, 50); // 20 x 40
    EXPECT_GT(Change(30, 20), 0);
    EXPECT_GT(Change(70, 30), 0);
    ASSERT_EQ(2, m_editor->GetUndoCount());
    EXPECT_TRUE(BoxTexts().empty());

    m_editor->Undo();
    ASSERT_EQ(1, m_editor->GetRedoCount());
    Drag(10, 60, 91, 80); // 81 x 20: four times as long
    Drag(10, 60, 51, 80); // 41 x 20: just over twice as long
    const std::string refusal = "Rectangle is more than twice as long in one direction\n than the other, rounded "
                                "corners cannot be applied.\n Try using the line tool.";
    EXPECT_EQ(std::vector<std::string>(2, refusal), BoxTexts());
    EXPECT_EQ("CTerrainEditor::RectangleToolProfileShape()", platform::MessageBoxService::History()[0].caption);
    EXPECT_EQ(1, m_editor->GetUndoCount()) << "a refused edit saves no undo step";
    EXPECT_EQ(1, m_editor->GetRedoCount()) << "and keeps what can be redone";
    EXPECT_EQ(0, Change(30, 70));
}

TEST_F(TerrainRectangleToolTest, aStampTilesTheRectangleMirroredFromItsCentre)
{
    // Columns 40..49 rise 30 m a column above 900 m (30 grid units, the
    // stamp's own height), so the stamp adds 0, 30, ... 270 m by its column.
    OpenCells([](int x, int) { return x >= 40 && x < 50 ? 900.0f + 30.0f * float(x - 40) : 300.0f; });
    MakeWhole();
    Choose(E::kToolRectangle, E::kShapeRubberStamp);
    SetPanel("1", "1");
    Drag(40, 10, 50, 12, kAlt);
    ASSERT_EQ(10, m_editor->GetStampWidth());
    ASSERT_EQ(2, m_editor->GetStampHeight());
    EXPECT_EQ(0, m_editor->GetUndoCount()) << "taking a stamp changes nothing";
    EXPECT_EQ(0, Change(45, 11));

    // 25 wide, centred on column 72: the stamp's column 5 lands there, and
    // moving right reads it leftwards. The drag's two moves downwards lower
    // the stamp's height by half a unit each, so all of it comes out 30 m
    // higher.
    Drag(60, 60, 85, 62);
    EXPECT_FLOAT_EQ(29, m_editor->GetStampMarkerHeight());
    std::vector<int> row;
    for (int x = 60; x < 85; ++x)
        row.push_back(Change(x, 61) / 30);
    const std::vector<int> expected = {8, 7, 6, 5, 4, 3, 2, 1, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 10, 9, 8, 7, 6, 5, 4};
    EXPECT_EQ(expected, row);
    EXPECT_EQ(0, Change(85, 61));
}

TEST_F(TerrainRectangleToolTest, stampingWithoutAStampAnswersAndChangesNothing)
{
    MakeWhole();
    Choose(E::kToolRectangle, E::kShapeRubberStamp);
    SetPanel("1", "1");
    Drag(20, 20, 30, 30);
    EXPECT_EQ(std::vector<std::string>{"No rubber stamp data...hold alt and left click to set rubber stamp."},
              BoxTexts());
    EXPECT_EQ(0, m_editor->GetUndoCount());
}

TEST_F(TerrainRectangleToolTest, theEllipseOfASquareDragIsTheInscribedCircleRimIncluded)
{
    MakeWhole();
    Choose(E::kToolEllipse, E::kShapeBox);
    SetPanel("1", "1");
    Drag(20, 20, 30, 30);
    std::vector<int> perRow;
    for (int y = 19; y <= 30; ++y) {
        int count = 0;
        for (int x = 15; x < 35; ++x)
            count += Change(x, y) == 30 ? 1 : Change(x, y) == 0 ? 0 : 1000;
        perRow.push_back(count);
    }
    EXPECT_EQ((std::vector<int>{0, 1, 7, 9, 9, 9, 10, 9, 9, 9, 7, 0}), perRow);
    EXPECT_EQ(30, Change(25, 20)) << "the top of the rim";
    EXPECT_EQ(30, Change(20, 25)) << "the left of the rim";
}

TEST_F(TerrainRectangleToolTest, theEllipseSphereAndProfilePeakAtTheCentreAndStopAtTheRim)
{
    MakeWhole();
    SetPanel("4", "1");
    const struct {
        int shape, top, peak;
    } cases[] = {{E::kShapeSphere, 10, 120}, {E::kShapeProfile, 50, 116}};
    for (const auto& c : cases) {
        Choose(E::kToolEllipse, c.shape);
        Drag(20, float(c.top), 60, float(c.top + 20)); // 40 x 20
        const int middle = c.top + 10;
        EXPECT_EQ(c.peak, Change(40, middle)) << c.shape;
        EXPECT_EQ(0, Change(21, c.top + 1)) << "outside the ellipse, in the rectangle's corner";
        EXPECT_GT(Change(25, middle), 0) << "inside, near the end of the long axis";
        EXPECT_LT(Change(25, middle), c.peak);
    }
}

} // namespace
