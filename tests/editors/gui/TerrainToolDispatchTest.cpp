// The height-field tools' shared core: the four write modes and their
// limits, the panel checks and the pairs without an operation, the profile
// curve and the band test, and an edit whose commit cannot be written.
#include "editors/TerrainToolFixture.h"
#include "platform/fs/MappedFile.h"

#include <cmath>

namespace {

using namespace terraintest;
using E = CTerrainEditor;
// Masks the icon out of a message box's type, so the comparisons below ignore its button bits.
constexpr UINT kIconBits = 0xF0;

class TerrainToolDispatchTest : public TerrainToolTest {
protected:
    // The armed write failure and the two stroke flags are static and outlive the editor. A test
    // that stops half way would hand them on to the next one.
    void TearDown() override
    {
        platform::MappedFile::FailWriteAfter(-1);
        CTerrainEditor::SetSprayActive(false);
        CTerrainEditor::SetBrushActive(false);
        TerrainToolTest::TearDown();
    }
};

// Delta and base count grid units of 30 m, samples whole metres. Arithmetic adds delta x 30 to the
// sample: 300 + 1.5 x 30 = 345. Absolute writes (base + delta) x 30 whatever was there. The two
// Bool modes aim at that same level but take it in one direction: 10 - 2 gives 240, below 300, so
// minus writes it and plus leaves the sample.
TEST_F(TerrainToolDispatchTest, aSampleIsWrittenInItsModeTruncatedAndSaturated)
{
    CTerrainEditor* e = MakeTool(E::kToolPoint, E::kShapeBox, "1", "1");
    const int x = 30, y = 30;
    const struct {
        float delta;
        float base;
        int mode;
        std::int16_t from;
        std::int16_t expected;
    } cases[] = {
        {0.02f, 0, E::kModeArithmetic, 300, 300}, // 0.6 m adds nothing
        {-0.02f, 0, E::kModeArithmetic, 300, 300},
        {1.5f, 99, E::kModeArithmetic, 300, 345},   // the base plays no part
        {2.5f, 10, E::kModeAbsolute, 300, 375},     // (10 + 2.5) x 30
        {0.01f, -1, E::kModeAbsolute, 300, -29},    // -29.7 m toward zero
        {2, 10, E::kModeBoolMinus, 300, 300},       // never raises
        {-2, 10, E::kModeBoolMinus, 300, 240},
        {-2, 10, E::kModeBoolPlus, 300, 300},       // never lowers
        {2, 10, E::kModeBoolPlus, 300, 360},
        {2000, 0, E::kModeArithmetic, 300, 32767},  // overflow saturates
        {-2000, 0, E::kModeArithmetic, -300, -32768},
        {1e30f, 0, E::kModeAbsolute, 0, 32767},
        {-5000, 0, E::kModeBoolMinus, 0, -32768},
        {1, 0, 7, 300, 300},                        // no such mode
    };
    for (const auto& c : cases) {
        // One sample serves all cases, so each sets its own start instead of inheriting the last
        // result.
        e->HeightAt(x, y) = c.from;
        e->ModifyHeightSample(x, y, c.delta, c.base, c.mode);
        EXPECT_EQ(c.expected, e->HeightAt(x, y)) << c.delta << " on " << c.base << " in mode " << c.mode;
    }
    e->HeightAt(x, y) = 300;
    e->GetPanel()->SetMode(E::kModeAbsolute);
    // (1 + 1) x 30 = 60 shows that the panel's Absolute mode was used; Arithmetic would have given
    // 330.
    e->ModifyHeightSample(x, y, 1, 1, E::kModePanel);
    EXPECT_EQ(60, e->HeightAt(x, y)) << "the panel's mode";
    const RECT v = e->GetView();
    const std::vector<std::int16_t> before(e->GetHeights(), e->GetHeights() + (v.right - v.left) * (v.bottom - v.top));
    // The view's right and bottom are exclusive, so v.right is already the first column outside.
    // In a flat buffer a column too far could land in a neighbouring row, which is why the whole
    // buffer is compared.
    for (const QPoint outside : {QPoint(v.left - 1, y), QPoint(v.right, y), QPoint(x, v.top - 1), QPoint(x, v.bottom)})
        e->ModifyHeightSample(outside.x(), outside.y(), 5, 0, E::kModeArithmetic);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), e->GetHeights())) << "samples outside the view are left";
}

TEST_F(TerrainToolDispatchTest, unreadablePanelValuesAreRefusedBeforeAnyEdit)
{
    // The second case has both texts unreadable and fixes the order of the checks: the depth is
    // read first, and its box is the one shown.
    const struct {
        const char* height;
        const char* range;
        const char* text;
    } cases[] = {
        {"abc", "3", "Non-numeric value for depth"},
        {"abc", "abc", "Non-numeric value for depth"},
        {"2", "", "Non-numeric value for range"},
        {"2", "-1", "Negative range not allowed"},
    };
    // The Spray and the Brush go on while the button is held: a refusal ends
    // their stroke, or every tick and every step along the drag would open
    // another box.
    for (const int tool : {E::kToolPoint, E::kToolSpray, E::kToolBrush}) {
        for (const auto& c : cases) {
            platform::MessageBoxService::ClearHistory();
            CTerrainEditor* e = MakeTool(tool, E::kShapeBox, c.height, c.range);
            if (tool == E::kToolPoint) {
                ClickAt(30, 30);
            } else {
                const QPoint from = MoveTo(30, 30);
                e->OnLButtonDown(MK_LBUTTON, from.x(), from.y());
                // The moves drive the Brush and the ticks the Spray. Three rounds give a stroke
                // that wrongly goes on the chance to open a second box.
                for (int step = 1; step <= 3; ++step) {
                    MoveTo(30.0f + 5.0f * float(step), 30, MK_LBUTTON);
                    e->OnTimer();
                }
                // Checked while the button is still down; after the release it would not be clear
                // what ended the stroke.
                EXPECT_FALSE(E::IsSprayActive() || E::IsBrushActive()) << c.text << " ends the stroke";
                e->OnLButtonUp();
            }
            ASSERT_EQ(1u, platform::MessageBoxService::History().size()) << c.text << " with tool " << tool;
            const platform::MessageBoxRecord& box = platform::MessageBoxService::History()[0];
            EXPECT_EQ(c.text, box.text);
            EXPECT_EQ("CTerrainEditor::ModifyHeightField()", box.caption);
            EXPECT_EQ(UINT(MB_ICONERROR), box.type & kIconBits);
            // A held stroke keeps the undo step it saved for itself even when its values are
            // refused. A Point click is refused before it saves one.
            EXPECT_EQ(tool == E::kToolPoint ? 0 : 1, e->GetUndoCount()) << c.text << ": only the stroke's own";
            EXPECT_EQ(kFlatMetres, Sample(30, 30));
            delete m_editor;
            m_editor = nullptr;
        }
    }
}

// A missing operation is a warning, not the error that an unreadable value brings, and it leaves
// the ground as it was.
TEST_F(TerrainToolDispatchTest, pairsWithoutAnOperationAnswerAndEndTheStroke)
{
    const struct {
        int tool;
        int shape;
    } cases[] = {{E::kToolRamp, E::kShapeRubberStamp}, {E::kToolRamp, E::kShapeSmooth}, {E::kToolBrush, E::kShapeSmooth}};
    for (const auto& c : cases) {
        platform::MessageBoxService::ClearHistory();
        CTerrainEditor* e = MakeTool(c.tool, c.shape, "2", "3");
        if (c.tool == E::kToolBrush) {
            const QPoint from = MoveTo(30, 30);
            e->OnLButtonDown(MK_LBUTTON, from.x(), from.y());
            MoveTo(40, 30, MK_LBUTTON);
            EXPECT_FALSE(E::IsBrushActive()) << "the stroke ended";
            // A move after the stroke's end: a Brush still active would add a second box to the
            // list compared below.
            MoveTo(50, 30, MK_LBUTTON);
            e->OnLButtonUp();
        } else {
            DragFromTo(D3DXVECTOR2(20, 30), D3DXVECTOR2(40, 30));
        }
        EXPECT_EQ(std::vector<std::string>{"Tool not implemented"}, BoxTexts()) << c.tool << " " << c.shape;
        EXPECT_EQ(UINT(MB_ICONWARNING), platform::MessageBoxService::History()[0].type & kIconBits);
        EXPECT_EQ(kFlatMetres, Sample(30, 30));
        delete m_editor;
        m_editor = nullptr;
    }
}

// Zero passes the range checks, so the click runs as an ordinary edit and saves its undo step,
// although its square covers no sample.
TEST_F(TerrainToolDispatchTest, aRangeOfZeroSavesUndoAndChangesNothing)
{
    CTerrainEditor* e = MakeTool(E::kToolPoint, E::kShapeBox, "5", "0");
    ClickAt(30, 30);
    EXPECT_EQ(1, e->GetUndoCount());
    EXPECT_TRUE(BoxTexts().empty());
    for (int y = 25; y <= 35; ++y)
        for (int x = 25; x <= 35; ++x)
            ASSERT_EQ(kFlatMetres, Sample(x, y)) << x << ", " << y;
}

TEST_F(TerrainToolDispatchTest, aSphereNoHigherThanItsRangeIsAccepted)
{
    // The limit is inclusive and ignores the sign: 4 and -4 fit a range of 4, while 4.01 and -4.5
    // do not.
    const struct {
        const char* height;
        bool accepted;
    } cases[] = {{"4", true}, {"-4", true}, {"4.01", false}, {"-4.5", false}};
    for (const auto& c : cases) {
        platform::MessageBoxService::ClearHistory();
        // An accepted sphere changes the ground, so each case lays it flat again before its editor
        // is made.
        OpenCells([](int, int) { return float(kFlatMetres); });
        CTerrainEditor* e = MakeTool(E::kToolPoint, E::kShapeSphere, c.height, "4");
        ClickAt(30, 30);
        EXPECT_EQ(c.accepted ? 1 : 0, e->GetUndoCount()) << c.height;
        if (c.accepted) {
            EXPECT_TRUE(BoxTexts().empty());
            // The cursor lies a little off the sample: the top is a metre short.
            EXPECT_NEAR(kFlatMetres + std::atoi(c.height) * 30, Sample(30, 30), 1) << c.height;
        } else {
            EXPECT_EQ(std::vector<std::string>{"Range must be greater than depth\n when sphere shape is used."}, BoxTexts());
            // The caption names the sphere's own operation, unlike the panel checks, whose boxes
            // carry ModifyHeightField().
            EXPECT_EQ("CTerrainEditor::PointToolSphereShape()", platform::MessageBoxService::History()[0].caption);
        }
        delete m_editor;
        m_editor = nullptr;
    }
}

TEST_F(TerrainToolDispatchTest, aSphereOfHeightZeroChangesNothingInAnyMode)
{
    CTerrainEditor* e = MakeTool(E::kToolPoint, E::kShapeSphere, "0", "4", E::kModeAbsolute);
    // Ground rising 10 m a column makes any levelling visible: the sample at x = 31 must keep its
    // 310 m, although Absolute mode writes a level rather than adding to one.
    OpenCells([](int x, int) { return float(x * 10); });
    // The editor was made before the ground was replaced, so its buffer has to be read again.
    e->LoadHeightField();
    ClickAt(30, 30);
    EXPECT_EQ(0, e->GetUndoCount());
    EXPECT_EQ(310, Sample(31, 30));
}

// Below the start and at the very end the lookup answers 0 instead of reading outside its table.
// The tolerance leaves room for float rounding.
TEST_F(TerrainToolDispatchTest, theProfileIsReadBetweenItsNodes)
{
    const struct {
        float t;
        float expected;
    } cases[] = {
        {0.5f, 0.973684f},   // between the peak and the next node
        {0.0f, 0.0f},
        {-0.05f, 0.0f},      // the Line's caps read just below the start
        {1.0f, 0.0f},        // the second node would be past the table
        {0.25f, 0.409775f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.expected, E::ProfileLookup(c.t), 1e-4f) << c.t;
}

TEST_F(TerrainToolDispatchTest, aPointIsInsideAConvexPolygonOrOnItsBoundary)
{
    // A band from (10, 10) to (20, 20) of half width 2.
    const float w = 2 / std::sqrt(2.0f);
    // Each corner is an end point shifted by (w, -w) or (-w, w), at right angles to the diagonal.
    // With w about 1.414 the shift is 2 long, so the band is 4 wide.
    const D3DXVECTOR2 band[4] = {{10 - w, 10 + w}, {20 - w, 20 + w}, {20 + w, 20 - w}, {10 + w, 10 - w}};
    // The distance from the diagonal is |x - y| / sqrt(2): 0.71 for (11, 12), inside, and 2.83 for
    // (14, 18), outside. (9, 9) and (21, 21) lie on the diagonal but past the ends, which are cut
    // square; (10, 10) lies on the end edge itself.
    const struct {
        float x, y;
        bool inside;
    } cases[] = {{15, 15, true}, {11, 12, true},  {14, 18, false}, {9, 9, false},
                 {21, 21, false}, {10, 10, true}, {22, 18, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.inside, E::IsInsidePolygon(c.x, c.y, band, 4)) << c.x << ", " << c.y;
    // These corners run round in the opposite direction to the band's, so the test has to accept
    // either winding.
    const D3DXVECTOR2 square[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    EXPECT_TRUE(E::IsInsidePolygon(4, 2, square, 4)) << "an edge counts as inside";
    EXPECT_TRUE(E::IsInsidePolygon(0, 0, square, 4)) << "so does a corner";
    EXPECT_FALSE(E::IsInsidePolygon(4.01f, 2, square, 4));
}

TEST_F(TerrainToolDispatchTest, anEditThatCannotBeWrittenIsShownAsNotDone)
{
    CTerrainEditor* e = MakeTool(E::kToolPoint, E::kShapeBox, "5", "3");
    // Armed once the editor exists, so that the click's commit is what fails. It holds for one
    // write: the second click below succeeds without a reset.
    platform::MappedFile::FailWriteAfter(0);
    ClickAt(30, 30);
    EXPECT_EQ(std::vector<std::string>{"Failed to write the height field"}, BoxTexts());
    EXPECT_EQ(UINT(MB_ICONERROR), platform::MessageBoxService::History()[0].type & kIconBits);
    EXPECT_EQ(kFlatMetres, Sample(30, 30)) << "buffer and file keep the old height";
    const RECT v = e->GetView();
    const QImage& image = e->GetHeightImage();
    // On flat ground a pixel of the failed square must match one far outside it. Pixels count from
    // the view's corner, hence the subtraction.
    EXPECT_EQ(image.pixel(30 - v.left, 30 - v.top), image.pixel(55 - v.left, 55 - v.top)) << "the image shows the file";
    platform::MessageBoxService::ClearHistory();
    ClickAt(30, 30);
    EXPECT_TRUE(BoxTexts().empty()) << "the next write succeeds";
    // One edit adds 5 x 30 = 150 m. Had the failed one stayed in the buffer, this click would have
    // brought the rise to 300.
    EXPECT_EQ(kFlatMetres + 150, Sample(30, 30));
}

TEST_F(TerrainToolDispatchTest, aSprayWhoseWriteFailsStopsAtOnce)
{
    CTerrainEditor* e = MakeTool(E::kToolSpray, E::kShapeBox, "5", "3");
    const QPoint at = MoveTo(30, 30);
    e->OnLButtonDown(MK_LBUTTON, at.x(), at.y());
    // Armed after the press, so the failure meets the tick's write.
    platform::MappedFile::FailWriteAfter(0);
    e->OnTimer();
    EXPECT_FALSE(E::IsSprayActive());
    // The failure is used up by now: a Spray still running would write on this tick and raise the
    // ground that the last check expects flat.
    e->OnTimer();
    EXPECT_EQ(std::vector<std::string>{"Failed to write the height field"}, BoxTexts());
    e->OnLButtonUp();
    EXPECT_EQ(kFlatMetres, Sample(30, 30));
}

} // namespace
