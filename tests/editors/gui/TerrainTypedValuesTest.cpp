// What the height-field tools do with the Height and Range typed on the
// panel, on a 64 x 64 terrain of 30 m cells: text that is no whole number
// and values past the terrain are refused before anything is written, and
// whatever a stroke of any tool changes, one undo step gives the elevation
// file back byte for byte.
#include "app/services/RegistrySettings.h"
#include "editors/ProfileCurveDialog.h"
#include "editors/TerrainToolFixture.h"
#include "support/LogLines.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace terraintest;
using E = CTerrainEditor;

// 32767 m in 30 m cells, said in six digits, as the panel shows a Height
// held to it at start.
const char* const kHighestHeightText = "1092.229980";
const char* const kLowestHeightText = "-1092.229980";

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
    // Ctrl+A and the text, typed into the Height field as the user does.
    void TypeHeight(const char* text)
    {
        QLineEdit* edit = m_editor->GetPanel()->GetHeightEdit();
        QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        QCoreApplication::sendEvent(edit, &all);
        for (const char* c = text; *c; ++c) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(*c)));
            QCoreApplication::sendEvent(edit, &key);
        }
        ASSERT_EQ(text, edit->text().toStdString());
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
// the highest a sample holds, 32767 m, in 30 m cells.
TEST_F(TerrainTypedValuesTest, everyTypedValueIsReadWholeAndHeldToTheTerrain)
{
    const char* const kNoDepth = "Non-numeric value for depth";
    const char* const kNoRange = "Non-numeric value for range";
    const char* const kTooHigh = "Height beyond what the elevation file holds: at most 1092.23";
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
        {"-1093", "4", kTooHigh},
        {"-3", "4", nullptr},
        {"-1092", "4", nullptr},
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
        {"1092", "64", true},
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
                // A refusal comes before the Box plays any part.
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

// A Height of a billion in the settings, then a click: the Height is held
// to what a sample holds, and the click raises the ground to the top of it
// without wrapping round to the deepest height.
TEST_F(TerrainTypedValuesTest, aStoredHeightOfABillionRaisesTheGroundToTheTopOfASample)
{
    OpenCells([](int, int) { return float(kFlatMetres); });
    WriteRegistryString("Terrain Editor", "Height", "1e9");
    WriteRegistryString("Terrain Editor", "Range", "1");
    testsupport::StartEmptyLog();
    CTerrainEditor* e = Make();
    EXPECT_EQ(kHighestHeightText, e->GetPanel()->GetHeightEdit()->text().toStdString());
    EXPECT_EQ(1u, testsupport::LogLines().size()) << "said once";
    e->OnCommand(E::kToolPoint);
    e->GetPanel()->SetShape(E::kShapeBox);
    e->GetPanel()->SetMode(E::kModeArithmetic);
    e->GetPanel()->SetAutoSmooth(false);
    platform::MessageBoxService::ClearHistory();
    ClickAt(30, 30);
    EXPECT_TRUE(BoxTexts().empty());
    int highest = kFlatMetres;
    for (int y = 25; y <= 35; ++y)
        for (int x = 25; x <= 35; ++x)
            highest = std::max(highest, int(Sample(x, y)));
    EXPECT_EQ(32767, highest);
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
        {"Height", "1e9", kHighestHeightText, true},
        {"Height", "-1e9", kLowestHeightText, true},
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

// The Height as a user types it, whatever the terrain's cells: the panel's
// slider ends and the highest a sample holds (32767 m, in grid units of the
// cell) are taken by every tool and shape; one past it is refused, said with
// that limit, by the shapes that raise or dig by it, and the rubber stamp
// and the smoothing, which take nothing from it, refuse no Height.
TEST_F(TerrainTypedValuesTest, theHeightIsHeldOnlyToWhatASampleHoldsInTheTerrainsCells)
{
    const struct {
        float cellMetres;
        const char* highest;
        const char* pastHighest;
    } cells[] = {{1, "32767", "32768"}, {5, "6553.4", "6554.4"}, {30, "1092.23", "1093.23"}, {90, "364.078", "365.078"}};
    const int tools[] = {E::kToolPoint, E::kToolLine,  E::kToolRectangle, E::kToolEllipse,
                         E::kToolSpray, E::kToolBrush, E::kToolRamp};
    const int shapes[] = {E::kShapeBox, E::kShapeSphere, E::kShapeRubberStamp, E::kShapeProfile, E::kShapeSmooth};
    for (const auto& cell : cells) {
        const std::string refusal = std::string("Height beyond what the elevation file holds: at most ") + cell.highest;
        const char* const heights[] = {"-20", "20", cell.highest, cell.pastHighest};
        for (const int tool : tools) {
            OpenCells([](int x, int y) { return float(kFlatMetres + 7 * ((x * 3 + y * 5) % 11)); }, cell.cellMetres);
            CTerrainEditor* e = MakeTool(tool, E::kShapeBox, "3", "20");
            for (const int shape : shapes) {
                for (const char* height : heights) {
                    SCOPED_TRACE(std::to_string(cell.cellMetres) + " m cells, tool " + std::to_string(tool) +
                                 " shape " + std::to_string(shape) + " height " + height);
                    e->GetPanel()->SetShape(shape);
                    e->OnCommand(tool);
                    if (shape == E::kShapeRubberStamp)
                        GrabSmallStamp();
                    TypeHeight(height);
                    platform::MessageBoxService::ClearHistory();
                    const std::string before = FileBytes();
                    Stroke();
                    const std::vector<std::string> boxes = BoxTexts();
                    const bool refused = std::find(boxes.begin(), boxes.end(), refusal) != boxes.end();
                    const bool usesHeight = shape != E::kShapeRubberStamp && shape != E::kShapeSmooth;
                    EXPECT_EQ(usesHeight && height == cell.pastHighest, refused);
                    if (refused) {
                        EXPECT_EQ(1u, boxes.size()) << "said once";
                        EXPECT_TRUE(before == FileBytes()) << "a refused Height changes nothing";
                    }
                    while (e->GetUndoCount() > 0)
                        e->Undo();
                }
            }
            Drop();
        }
    }
}

} // namespace
