// What the height-field tools do with the Height and Range typed on the
// panel, on a 64 x 64 terrain of 30 m cells: text that is no whole number
// and values past the terrain are refused before anything is written, and
// whatever a stroke of any tool changes, one undo step gives the elevation
// file back byte for byte.
#include "app/services/RegistrySettings.h"
#include "editors/ProfileCurveDialog.h"
#include "editors/TerrainToolFixture.h"
#include "support/LogLines.h"
#include "view/Camera.h"

#include <QLineEdit>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace terraintest;
using E = CTerrainEditor;

class TerrainTypedValuesTest : public TerrainToolTest {
protected:
    void TearDown() override
    {
        E::SetSprayActive(false);
        E::SetBrushActive(false);
        CProfileCurveDialog::SetAutoSmoothPasses(CProfileCurveDialog::kDefaultPasses);
        TerrainToolTest::TearDown();
    }
    std::string FileBytes() const
    {
        std::ifstream in(m_strTerrain, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // One stroke of the current tool as a user makes it: a click, a drag, or
    // a press held over three spray ticks or three brush steps.
    void Stroke()
    {
        const int tool = m_editor->GetTool();
        if (tool == E::kToolPoint) {
            ClickAt(30, 30);
        } else if (tool == E::kToolSpray || tool == E::kToolBrush) {
            const QPoint from = MoveTo(30, 30);
            m_editor->OnLButtonDown(MK_LBUTTON, from.x(), from.y());
            for (int step = 1; step <= 3; ++step) {
                MoveTo(30.0f + 3.0f * float(step), 30, MK_LBUTTON);
                m_editor->OnTimer();
            }
            m_editor->OnLButtonUp();
        } else {
            DragFromTo(D3DXVECTOR2(20, 24), D3DXVECTOR2(40, 36));
        }
    }
    // A stamp of 4 x 4 samples from round (30, 30), smaller than the tools'
    // footprint of Range 4, as a user's earlier Alt+click takes it.
    void GrabSmallStamp()
    {
        const int tool = m_editor->GetTool();
        const QString range = m_editor->GetPanel()->GetRangeEdit()->text();
        m_editor->OnCommand(E::kToolPoint);
        m_editor->GetPanel()->SetRangeText("2");
        MoveTo(30, 30);
        m_editor->GrabRubberStamp();
        m_editor->GetPanel()->SetRangeText(range.toLatin1().constData());
        m_editor->OnCommand(tool);
        ASSERT_EQ(4, m_editor->GetStampWidth());
    }
    void Drop()
    {
        delete m_editor;
        m_editor = nullptr;
    }
};

// The stroke table runs long: a suite of its own keeps each within its time.
using TerrainStrokeUndoTest = TerrainTypedValuesTest;

// The largest Range is the terrain's extent, 64 samples; the largest Height
// what the view draws, the fog's end at 300 m, in 30 m cells.
TEST_F(TerrainTypedValuesTest, everyTypedValueIsReadWholeAndHeldToTheTerrain)
{
    const char* const kNoDepth = "Non-numeric value for depth";
    const char* const kNoRange = "Non-numeric value for range";
    const char* const kTooHigh = "Height taller than the view draws or the elevation file holds: at most 10";
    const char* const kTooWide = "Range larger than the terrain: at most 64";
    const struct {
        const char* height;
        const char* range;
        const char* refusal; // null: taken
    } cases[] = {
        {"12abc", "4", kNoDepth},
        {"0x10", "4", kNoDepth},
        {"nan", "4", kNoDepth},
        {"inf", "4", kNoDepth},
        {"2 2", "4", kNoDepth},
        {"1e9", "4", kTooHigh},
        {"1e39", "4", kTooHigh}, // no float holds it
        {"-11", "4", kTooHigh},
        {"-3", "4", nullptr},
        {"10", "4", nullptr},
        {"2", "12abc", kNoRange},
        {"2", "0x10", kNoRange},
        {"2", "nan", kNoRange},
        {"2", "-inf", kNoRange},
        {"2", "-3", "Negative range not allowed"},
        {"2", "1e9", kTooWide},
        {"2", "65", kTooWide},
        {"2", " 4 ", nullptr},
        {"2", "64", nullptr},
    };
    CTerrainEditor* e = MakeTool(E::kToolPoint, E::kShapeBox, "3", "4");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.height) + " / " + c.range);
        OpenCells([](int, int) { return float(kFlatMetres); });
        e->LoadHeightField();
        const std::string before = FileBytes();
        e->GetPanel()->SetHeightText(c.height);
        e->GetPanel()->SetRangeText(c.range);
        platform::MessageBoxService::ClearHistory();
        ClickAt(30, 30);
        if (c.refusal) {
            EXPECT_EQ(std::vector<std::string>{c.refusal}, BoxTexts());
            EXPECT_EQ(0, e->GetUndoCount());
            EXPECT_TRUE(before == FileBytes()) << "the file is left as it was";
        } else {
            EXPECT_TRUE(BoxTexts().empty());
            EXPECT_NE(kFlatMetres, Sample(30, 30));
            ASSERT_EQ(1, e->GetUndoCount());
            e->Undo();
            EXPECT_TRUE(before == FileBytes()) << "one undo gives the file back";
        }
    }
}

// Every tool with every shape it has, Auto smooth on, with usable values
// and with values that must be refused: whatever reached the file, the
// last undo step gives it back exactly, and a refusal changes nothing.
TEST_F(TerrainStrokeUndoTest, everyStrokeOfEveryToolIsUndoneToTheByte)
{
    const struct {
        const char* height;
        const char* range;
        bool usable;
    } values[] = {
        {"3", "4", true},
        // Both at what the tools take: every footprint, and the smoothing
        // after it, reaches the whole view.
        {"10", "64", true},
        {"3", "nan", false},
        {"nan", "4", false},
        {"1e9", "4", false},
        {"3", "1e9", false},
    };
    const int tools[] = {E::kToolPoint, E::kToolLine,  E::kToolRectangle, E::kToolEllipse,
                         E::kToolSpray, E::kToolBrush, E::kToolRamp};
    const int shapes[] = {E::kShapeBox, E::kShapeSphere, E::kShapeRubberStamp, E::kShapeProfile, E::kShapeSmooth};
    // One smoothing pass reaches as far as three.
    CProfileCurveDialog::SetAutoSmoothPasses(1);
    for (const int tool : tools) {
        // Every stroke is undone, so one ground serves the tool's strokes.
        OpenCells([](int x, int y) { return float(kFlatMetres + 7 * ((x * 3 + y * 5) % 11)); });
        CTerrainEditor* e = MakeTool(tool, E::kShapeBox, "3", "4", E::kModeArithmetic, true);
        for (const int shape : shapes) {
            for (const auto& v : values) {
                // A refusal comes before the shape plays any part.
                if (!v.usable && shape != E::kShapeBox)
                    continue;
                SCOPED_TRACE("tool " + std::to_string(tool) + " shape " + std::to_string(shape) + " height " +
                             v.height + " range " + v.range);
                e->GetPanel()->SetShape(shape);
                e->OnCommand(tool);
                e->GetPanel()->SetHeightText(v.height);
                e->GetPanel()->SetRangeText(v.range);
                if (shape == E::kShapeRubberStamp)
                    GrabSmallStamp();
                const std::string before = FileBytes();
                Stroke();
                const bool held = tool == E::kToolSpray || tool == E::kToolBrush;
                if (!v.usable) {
                    EXPECT_EQ(held ? 1 : 0, e->GetUndoCount()) << "only a held stroke's own";
                    EXPECT_TRUE(before == FileBytes()) << "a refused value changes nothing";
                } else if (before != FileBytes()) {
                    EXPECT_EQ(1, e->GetUndoCount()) << "one stroke, one step";
                } else {
                    EXPECT_EQ(held ? 1 : 0, e->GetUndoCount());
                }
                // Undone, the stack is empty for the next stroke.
                while (e->GetUndoCount() > 0)
                    e->Undo();
                EXPECT_TRUE(before == FileBytes()) << "the step gives the file back";
            }
        }
        Drop();
    }
}

// The Ramp's channel does not depend on the Height: with Height 0 in
// Absolute mode it levels its band at 0 m, as the Box and Profile ramps do.
TEST_F(TerrainTypedValuesTest, aRampOfHeightZeroLevelsItsBandAlikeInEveryShape)
{
    std::string levelled;
    for (const int shape : {E::kShapeBox, E::kShapeProfile, E::kShapeSphere}) {
        SCOPED_TRACE(shape);
        OpenCells([](int, int) { return float(kFlatMetres); });
        const std::string before = FileBytes();
        CTerrainEditor* e = MakeTool(E::kToolRamp, shape, "0", "3", E::kModeAbsolute);
        DragFromTo(D3DXVECTOR2(20, 30), D3DXVECTOR2(40, 30));
        EXPECT_EQ(0, Sample(30, 30));
        EXPECT_EQ(kFlatMetres, Sample(30, 36));
        if (levelled.empty())
            levelled = FileBytes();
        EXPECT_TRUE(levelled == FileBytes()) << "the same band at the same level";
        ASSERT_EQ(1, e->GetUndoCount());
        e->Undo();
        EXPECT_TRUE(before == FileBytes());
        Drop();
    }
}

// A Height of a billion in the settings, then a click: the click raises the
// ground no higher than the view draws (the fog's end, 300 m, ten cells),
// rather than to the top of what a sample holds.
TEST_F(TerrainTypedValuesTest, aStoredHeightOfABillionRaisesTheGroundNoHigherThanTheViewDraws)
{
    OpenCells([](int, int) { return float(kFlatMetres); });
    WriteRegistryString("Terrain Editor", "Height", "1e9");
    WriteRegistryString("Terrain Editor", "Range", "1");
    testsupport::StartEmptyLog();
    CTerrainEditor* e = Make();
    ASSERT_EQ(300.0f, CCamera::GetFarthestDrawn());
    EXPECT_EQ("10.000000", e->GetPanel()->GetHeightEdit()->text().toStdString());
    EXPECT_EQ(1u, testsupport::LogLines().size()) << "said once";
    e->OnCommand(E::kToolPoint);
    e->GetPanel()->SetShape(E::kShapeBox);
    e->GetPanel()->SetMode(E::kModeArithmetic);
    platform::MessageBoxService::ClearHistory();
    ClickAt(30, 30);
    EXPECT_TRUE(BoxTexts().empty());
    int highest = kFlatMetres;
    for (int y = 25; y <= 35; ++y)
        for (int x = 25; x <= 35; ++x)
            highest = std::max(highest, int(Sample(x, y)));
    EXPECT_GT(highest, kFlatMetres) << "the click raised nothing";
    EXPECT_LE(highest, kFlatMetres + 300);
}

// A Height or Range in the settings that the tools would refuse is held at
// start and said in the log; the value in force is what is written back,
// and one typed that the tools refuse is never written.
TEST_F(TerrainTypedValuesTest, storedValuesAreHeldToWhatTheToolsTake)
{
    const struct {
        const char* name;
        const char* stored;
        const char* shown;
        bool said;
    } cases[] = {
        {"Height", "1e9", "10.000000", true},
        {"Height", "-1e9", "-10.000000", true},
        {"Height", "nan", "5.000000", true},
        {"Range", "-3", "5.000000", true},
        {"Range", "1e9", "64.000000", true},
        {"Range", "inf", "5.000000", true},
        {"Range", "12", "12.000000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.stored);
        WriteRegistryString("Terrain Editor", "Height", "5");
        WriteRegistryString("Terrain Editor", "Range", "5");
        WriteRegistryString("Terrain Editor", c.name, c.stored);
        testsupport::StartEmptyLog();
        CTerrainEditor* e = Make();
        const bool height = std::string(c.name) == "Height";
        const QLineEdit* edit = height ? e->GetPanel()->GetHeightEdit() : e->GetPanel()->GetRangeEdit();
        EXPECT_EQ(c.shown, edit->text().toStdString());
        EXPECT_EQ(c.said, !testsupport::LogLines().empty());
        Drop();
        EXPECT_EQ(std::stof(c.shown), ReadRegistryFloat("Terrain Editor", c.name, -1));
    }
    Make()->GetPanel()->SetHeightText("1e9");
    m_editor->GetPanel()->SetRangeText("nan");
    Drop();
    EXPECT_EQ(5.0f, ReadRegistryFloat("Terrain Editor", "Height", -1));
    EXPECT_EQ(12.0f, ReadRegistryFloat("Terrain Editor", "Range", -1));
}

} // namespace
