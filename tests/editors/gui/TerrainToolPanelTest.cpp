// The terrain editor's tool panel and tool rules: first-start values, what
// the edits read as, the remembered settings, the shape's and tool's effects
// on each other, and the pop-up sliders.
#include "app/controls/PopupSlider.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "editors/TerrainEditorFixture.h"

#include <QLineEdit>

#include <cfloat>
#include <cstring>

namespace {

using namespace terraintest;
using E = CTerrainEditor;
using P = CTerrainToolPanel;

using TerrainToolPanelTest = TerrainEditorTest;

// With nothing stored, panel and editor start from these values. The tool must agree in the
// editor, the checked command and the first status pane.
TEST_F(TerrainToolPanelTest, aFirstStartShowsTheDefaults)
{
    CTerrainEditor* e = Make();
    const P* panel = e->GetPanel();
    EXPECT_EQ(E::kShapeBox, panel->GetShape());
    EXPECT_EQ(0, panel->GetMode());
    EXPECT_EQ(5.0f, panel->GetHeight());
    EXPECT_EQ(5.0f, panel->GetRange());
    EXPECT_TRUE(panel->IsAutoSmooth());
    EXPECT_EQ(E::kToolPoint, e->GetTool());
    EXPECT_TRUE(e->GetWindow()->IsCommandChecked(E::kToolPoint));
    EXPECT_EQ("Point tool", e->GetWindow()->GetStatusText(0));
}

// Each text goes into both edits, so Height and Range are held to one way of reading. The range
// comes back with its sign, -3 included: refusing a negative one is left to the tools.
TEST_F(TerrainToolPanelTest, theEditsReadAsNumbersOrTheNoValueMarker)
{
    CTerrainEditor* e = Make();
    P* panel = e->GetPanel();
    const struct {
        const char* text;
        float height;
        float depth;
    } cases[] = {
        {"-3", -3, 3},
        {"5.000000", 5, -5},
        {" 2.5e1 ", 25, -25},
        // Only a whole decimal number is one, as in every file of the program.
        {"12abc", P::kNoValue, P::kNoValue},
        {"0x10", P::kNoValue, P::kNoValue},
        {"nan", P::kNoValue, P::kNoValue},
        {"inf", P::kNoValue, P::kNoValue},
        {"1,5", P::kNoValue, P::kNoValue},
        {"abc", P::kNoValue, P::kNoValue},
        {"", P::kNoValue, P::kNoValue},
        // The whole text is read: its first nine characters are another number.
        {"1234567891", 1234567891.0f, -1234567891.0f},
        // Past every float: the largest, which the tools refuse as too large.
        {"1e39", FLT_MAX, -FLT_MAX},
    };
    for (const auto& c : cases) {
        panel->SetHeightText(c.text);
        panel->SetRangeText(c.text);
        EXPECT_EQ(c.height, panel->GetHeight()) << c.text;
        // Depth is the height negated, except for the marker, which passes unchanged so that a
        // caller can still recognise it.
        EXPECT_EQ(c.depth, panel->GetDepth()) << c.text;
        EXPECT_EQ(c.height, panel->GetRange()) << c.text;
    }
}

TEST_F(TerrainToolPanelTest, theSettingsComeBackInTheNextEditor)
{
    CTerrainEditor* e = Make();
    P* panel = e->GetPanel();
    // Every value set here differs from the first start's, so a default cannot pass for a
    // remembered one.
    panel->SetShape(E::kShapeProfile);
    panel->SetMode(2);
    panel->SetHeightText("-7.5");
    panel->SetRangeText("12");
    panel->SetAutoSmooth(false);
    e->OnCommand(E::kToolRamp);
    delete m_editor;
    m_editor = nullptr;

    e = Make();
    // The old panel went with its editor, so the pointer has to be fetched again.
    panel = e->GetPanel();
    EXPECT_EQ(E::kShapeProfile, panel->GetShape());
    EXPECT_EQ(E::kShapeProfile, e->GetShape()) << "the editor heard of the shape";
    EXPECT_EQ(2, panel->GetMode());
    EXPECT_EQ(-7.5f, panel->GetHeight());
    EXPECT_EQ(12.0f, panel->GetRange());
    EXPECT_FALSE(panel->IsAutoSmooth());
    EXPECT_EQ(E::kToolRamp, e->GetTool());
    EXPECT_EQ("Ramp tool", e->GetWindow()->GetStatusText(0));
}

// An edit left unreadable at close keeps the last number that was stored,
// not the marker that stands for "no value".
TEST_F(TerrainToolPanelTest, anUnreadableEditAtCloseKeepsTheStoredNumber)
{
    CTerrainEditor* e = Make();
    e->GetPanel()->SetHeightText("-7.5");
    e->GetPanel()->SetRangeText("12");
    delete m_editor;
    // This editor starts from the stored -7.5 and 12. Closing it with unreadable edits must leave
    // both in the settings for the third editor to find.
    e = Make();
    e->GetPanel()->SetHeightText("abc");
    e->GetPanel()->SetRangeText("");
    delete m_editor;
    m_editor = nullptr;

    e = Make();
    EXPECT_EQ(-7.5f, e->GetPanel()->GetHeight());
    EXPECT_EQ(12.0f, e->GetPanel()->GetRange());
}

TEST_F(TerrainToolPanelTest, theRubberStampGreysLineAndEllipseAndFallsBackToPoint)
{
    CTerrainEditor* e = Make();
    // The Line is chosen first, so that the stamp meets a tool it cannot work with and has to
    // replace it.
    e->OnCommand(E::kToolLine);
    e->GetPanel()->SetShape(E::kShapeRubberStamp);
    EXPECT_EQ(E::kToolPoint, e->GetTool());
    EXPECT_FALSE(e->GetWindow()->IsCommandEnabled(E::kToolLine));
    EXPECT_FALSE(e->GetWindow()->IsCommandEnabled(E::kToolEllipse));
    // Sent although the command is greyed: the editor itself must refuse the tool, whatever the
    // window lets through.
    e->OnCommand(E::kToolEllipse);
    EXPECT_EQ(E::kToolPoint, e->GetTool());
    e->GetPanel()->SetShape(E::kShapeSphere);
    EXPECT_TRUE(e->GetWindow()->IsCommandEnabled(E::kToolLine));
}

TEST_F(TerrainToolPanelTest, theToolDecidesWhichPanelControlsWork)
{
    CTerrainEditor* e = Make();
    const struct {
        int tool;
        int shape;
        bool range;
        bool autoSmooth;
    } cases[] = {
        {E::kToolPoint, E::kShapeBox, true, true},
        {E::kToolRectangle, E::kShapeBox, false, true},
        {E::kToolRectangle, E::kShapeRubberStamp, true, true},
        {E::kToolEllipse, E::kShapeSphere, false, true},
        {E::kToolBrush, E::kShapeBox, true, false},
    };
    for (const auto& c : cases) {
        // The shape has to come before the tool. With the rubber stamp of the third case still
        // set, the Ellipse command of the fourth would be refused.
        e->GetPanel()->SetShape(c.shape);
        e->OnCommand(c.tool);
        EXPECT_EQ(c.range, e->GetPanel()->IsRangeEnabled()) << c.tool << " " << c.shape;
        EXPECT_EQ(c.autoSmooth, e->GetPanel()->IsAutoSmoothEnabled()) << c.tool << " " << c.shape;
    }
    e->GetPanel()->SetAutoSmooth(true);
    e->OnCommand(E::kToolBrush);
    EXPECT_TRUE(e->GetPanel()->IsAutoSmooth()) << "disabling keeps the check";
    e->OnCommand(E::kToolZoomIn);
    // The zoom tool puts a single blank in the pane, not an empty text.
    EXPECT_EQ(" ", e->GetWindow()->GetStatusText(0));
}

TEST_F(TerrainToolPanelTest, choosingTheEllipseClosesAnOpenRangeSlider)
{
    CTerrainEditor* e = Make();
    P* panel = e->GetPanel();
    // Both sliders are opened to show that the Ellipse closes just the one whose field it
    // disables.
    panel->ToggleSlider(P::kRangeSliderButton);
    panel->ToggleSlider(P::kHeightSliderButton);
    ASSERT_TRUE(panel->IsSliderOpen(P::kRangeSliderButton));
    e->OnCommand(E::kToolEllipse);
    EXPECT_FALSE(panel->IsSliderOpen(P::kRangeSliderButton));
    EXPECT_FALSE(panel->IsRangeEnabled());
    EXPECT_TRUE(panel->IsSliderOpen(P::kHeightSliderButton)) << "the other slider stays";
    // Toggling an open slider closes it.
    panel->ToggleSlider(P::kHeightSliderButton);
    EXPECT_FALSE(panel->IsSliderOpen(P::kHeightSliderButton));
}

TEST_F(TerrainToolPanelTest, aSliderMoveWritesTheValueAndResizesTheCursor)
{
    CTerrainEditor* e = Make();
    P* panel = e->GetPanel();
    // The order matters below: the first edit is the Height, the second the Range.
    const QList<QLineEdit*> edits = panel->GetWidget()->findChildren<QLineEdit*>();
    ASSERT_EQ(2, edits.size());
    panel->ToggleSlider(P::kRangeSliderButton);
    CPopupSlider* slider = panel->GetSlider(P::kRangeSliderButton);
    ASSERT_NE(nullptr, slider);
    // The position counts from the top: 700 of 1000 leaves 0.3 of the way up from the bottom, and
    // 0.3 x 40 = 12.
    slider->OnScroll(700); // 0 to 40 from the bottom up
    EXPECT_EQ("12", edits[1]->text().toStdString());
    EXPECT_EQ(12.0f, e->GetCursorSize().x);

    float value = 12.5f;
    // The message carries the address of a float, and its first parameter says which edit gets the
    // value. A local is enough because SendMessage returns after the message has been handled.
    SendMessage(panel->GetHwnd(), WM_APP_SLIDER_VALUE, P::kRangeEdit, reinterpret_cast<LPARAM>(&value));
    EXPECT_EQ("12.5", edits[1]->text().toStdString());
    // The range sets the cursor's x and y, the height its z, which still has the 5 of the first
    // start.
    EXPECT_EQ(12.5f, e->GetCursorSize().x);
    EXPECT_EQ(12.5f, e->GetCursorSize().y);
    EXPECT_EQ(5.0f, e->GetCursorSize().z);
    value = -2;
    SendMessage(panel->GetHwnd(), WM_APP_SLIDER_VALUE, P::kHeightEdit, reinterpret_cast<LPARAM>(&value));
    EXPECT_EQ("-2", edits[0]->text().toStdString());
    // The edit keeps the minus sign, while the cursor takes the height's amount: -2 gives a size
    // of 2.
    EXPECT_EQ(2.0f, e->GetCursorSize().z);
}

} // namespace
