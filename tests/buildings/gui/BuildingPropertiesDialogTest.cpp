// The "Building Properties" dialog: its step buttons, counters and indexes,
// the rules that grey its controls, its pages by view mode, the one dialog
// that follows the last building opened, the name it stores, the follow-ups
// of its controls, the Intelligence page and where it comes up.
#include "buildings/gui/BuildingDialogFixture.h"

#include "app/xml/XmlDocument.h"
#include "mission/PhotoOp.h"
#include "support/DialogFit.h"
#include "support/OnScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace buildingtest {
namespace {

using D = CBuildingPropertiesDialog;

// Drives the building properties dialog through its controls, found by page and numeric id, and
// checks the result in the building's description, the state of the widgets, the size of the mesh
// and the frames counted by the fixture. Most tests begin with Open and then use stepBy, setValue,
// setChecked or setText, so that the dialog's own handlers do the work. The dialog is reached
// through static calls and follows the current building, so widgets fetched earlier must be
// fetched again after it closes.
class BuildingPropertiesDialogTest : public BuildingDialogFixture {};

TEST_F(BuildingPropertiesDialogTest, StepButtonsScaleTheirFieldByThreePercentAndComeBackToRest)
{
    CBuilding* building = Open();
    // The sign of steps is the arrow and its size the number of presses. Factors stop at 1: 0.99 *
    // 1.03 is about 1.02 and becomes 1. The awning angle runs the other way: the down arrow takes
    // 1.55 to about 1.597, held at a quarter turn, 1.5707964, and the up arrow divides 1.03 down
    // to 1.
    struct Case {
        int page, id;
        float BldgDesc::*field;
        float start;
        int steps;
        float expected;
    } cases[] = {
        {D::kStructure, 1435, &BldgDesc::Xdim, 10, 1, 10.3f},
        {D::kStructure, 1435, &BldgDesc::Xdim, 10, -1, 10 / 1.03f},
        {D::kStructure, 1436, &BldgDesc::Ydim, 6, 2, 6 * 1.03f * 1.03f},
        {D::kStructure, 1432, &BldgDesc::GrndFloorHeight, 3, 1, 3.09f},
        {D::kStructure, 1500, &BldgDesc::WindowWidthFactor, 0.99f, 1, 1.0f},
        {D::kStructure, 1500, &BldgDesc::WindowWidthFactor, 0.99f, -1, 0.99f / 1.03f},
        {D::kStructure, 1501, &BldgDesc::WindowHeightFactor, 0.5f, 1, 0.515f},
        {D::kFeatures, 1439, &BldgDesc::DomeDiameterFactor, 0.99f, 1, 1.0f},
        {D::kFeatures, 1453, &BldgDesc::AwningAngle, 1.55f, -1, 1.5707964f},
        {D::kFeatures, 1453, &BldgDesc::AwningAngle, 1.03f, 1, 1.0f},
        {D::kFeatures, 1387, &BldgDesc::AwningWidth, 0.5f, 1, 0.515f},
        {D::kFeatures, 1481, &BldgDesc::GrndFloorThickness, 0.2f, -1, 0.2f / 1.03f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QSpinBox* spin = Control<QSpinBox>(c.page, c.id);
        ASSERT_NE(nullptr, spin);
        // Written behind the dialog's back, so a step has to work from the field as it stands now
        // and not from a value remembered at opening.
        building->GetDescForEdit().*c.field = c.start;
        for (int i = 0; i < std::abs(c.steps); ++i) {
            spin->stepBy(c.steps > 0 ? 1 : -1);
            // The box's number is not the field's value. It only carries the direction of a press,
            // so it has to return to 50 each time.
            EXPECT_EQ(50, spin->value()) << "back at rest for the next step";
        }
        EXPECT_FLOAT_EQ(c.expected, building->GetDesc().*c.field);
    }
    // "Scale" multiplies the footprint and the three heights together.
    BldgDesc expected = building->GetDesc();
    // The copy was taken before the step and starts from what the rows above left: Xdim is 10 /
    // 1.03 there, and one scale step brings it back to about 10.
    for (float* f : {&expected.Xdim, &expected.Ydim, &expected.GrndFloorHeight, &expected.UpperFloorHeight,
                     &expected.CorniceHeight})
        *f *= 1.03f;
    // Zdim follows from the other heights, so it is computed again instead of being multiplied.
    expected.ComputeHeights();
    Control<QSpinBox>(D::kStructure, 1437)->stepBy(1);
    const BldgDesc& d = building->GetDesc();
    EXPECT_FLOAT_EQ(expected.Xdim, d.Xdim);
    EXPECT_FLOAT_EQ(expected.Ydim, d.Ydim);
    EXPECT_FLOAT_EQ(expected.GrndFloorHeight, d.GrndFloorHeight);
    EXPECT_FLOAT_EQ(expected.UpperFloorHeight, d.UpperFloorHeight);
    EXPECT_FLOAT_EQ(expected.CorniceHeight, d.CorniceHeight);
    EXPECT_FLOAT_EQ(expected.Zdim, d.Zdim);
}

// The text a spin box shows, or nothing when its field is hidden.
QString Shown(QSpinBox* spin)
{
    // The line edit is the part of the spin box that shows the text. Visibility is asked relative
    // to the box, so a box on a page behind another tab still answers. A hidden field gives an
    // empty string, which matches none of the expected values.
    auto* text = spin->findChild<QLineEdit*>();
    return text && text->isVisibleTo(spin) ? text->text() : QString();
}

TEST_F(BuildingPropertiesDialogTest, EveryValueTheDialogEditsIsShownBesideItsArrows)
{
    // The indexes set here are not 0, so a box that merely shows its starting value would be
    // noticed.
    BldgDesc start = TwoStoreys(BldgDesc::kDome);
    start.DoorTex = 1, start.RoofColor = 2, start.WallColor = 1;
    CBuilding* building = Open(start);
    // Read again after each step below, so the test counts on this being the building's live
    // description and not a copy.
    const BldgDesc& d = building->GetDesc();
    struct Spinner {
        int page, id;
        float BldgDesc::*field;
    } spinners[] = {
        {D::kStructure, 1435, &BldgDesc::Xdim},
        {D::kStructure, 1436, &BldgDesc::Ydim},
        {D::kStructure, 1432, &BldgDesc::GrndFloorHeight},
        {D::kStructure, 1433, &BldgDesc::UpperFloorHeight},
        {D::kStructure, 1434, &BldgDesc::CorniceHeight},
        {D::kStructure, 1500, &BldgDesc::WindowWidthFactor},
        {D::kStructure, 1501, &BldgDesc::WindowHeightFactor},
        {D::kFeatures, 1439, &BldgDesc::DomeDiameterFactor},
        {D::kFeatures, 1440, &BldgDesc::DomeHeightFactor},
        {D::kFeatures, 1387, &BldgDesc::AwningWidth},
        {D::kFeatures, 1453, &BldgDesc::AwningAngle},
        {D::kFeatures, 1388, &BldgDesc::BalconyWidth},
        {D::kFeatures, 1481, &BldgDesc::GrndFloorThickness},
    };
    for (const Spinner& c : spinners) {
        SCOPED_TRACE(c.id);
        QSpinBox* spin = Control<QSpinBox>(c.page, c.id);
        ASSERT_NE(nullptr, spin);
        // Two decimals, whatever the box's own number is: an Xdim of 10 shows as 10.00, and as
        // 10.30 after one step.
        EXPECT_EQ(QString::number(double(d.*c.field), 'f', 2), Shown(spin));
        // The awning and balcony boxes are greyed here, since only the dome flag is set. stepBy
        // works on a disabled box all the same; only the user's own input is blocked.
        spin->stepBy(1);
        EXPECT_EQ(QString::number(double(d.*c.field), 'f', 2), Shown(spin)) << "the value after the step";
    }
    // Indexes are whole numbers and are shown as such, without decimals.
    struct Index {
        int page, id;
        int BldgDesc::*field;
    } indexes[] = {
        {D::kStructure, 1442, &BldgDesc::DoorTex},   {D::kStructure, 1495, &BldgDesc::DoorColor},
        {D::kStructure, 1497, &BldgDesc::RoofTex},   {D::kStructure, 1496, &BldgDesc::RoofColor},
        {D::kStructure, 1387, &BldgDesc::WallTex},   {D::kStructure, 1494, &BldgDesc::WallColor},
        {D::kFeatures, 1445, &BldgDesc::DomeTex},    {D::kFeatures, 1473, &BldgDesc::BalconyFloorTex},
    };
    for (const Index& c : indexes) {
        SCOPED_TRACE(c.id);
        QSpinBox* spin = Control<QSpinBox>(c.page, c.id);
        ASSERT_NE(nullptr, spin);
        EXPECT_EQ(QString::number(d.*c.field), Shown(spin));
    }
    EXPECT_EQ("10", Shown(Control<QSpinBox>(D::kStructure, 1502))) << "the window offset, in tenths";
    // "Scale" tells how far it has gone, and the sizes it changed show theirs.
    QSpinBox* scale = Control<QSpinBox>(D::kStructure, 1437);
    // Scale has no field in the description, so its text counts from 100% at opening, and one step
    // of 1.03 makes it 103%.
    EXPECT_EQ("100%", Shown(scale));
    scale->stepBy(1);
    EXPECT_EQ("103%", Shown(scale));
    // These boxes were not touched themselves; the scale step has to refresh them.
    EXPECT_EQ(QString::number(double(d.Xdim), 'f', 2), Shown(Control<QSpinBox>(D::kStructure, 1435)));
    EXPECT_EQ(QString::number(double(d.Ydim), 'f', 2), Shown(Control<QSpinBox>(D::kStructure, 1436)));
    EXPECT_EQ(QString::number(double(d.GrndFloorHeight), 'f', 2), Shown(Control<QSpinBox>(D::kStructure, 1432)));
}

TEST_F(BuildingPropertiesDialogTest, CountersKeepTheirRangesAndIndexesStepThroughTheirAtlasGroup)
{
    CBuilding* building = Open();
    // The page belongs to the key because ids repeat: 1076 runs from 1 to 32 on the structure page
    // and from 0 to 2 on the features page. For an index the range is its atlas group, so 0 to 1
    // means two entries and 0 to 0 a single one.
    struct Range {
        int page, id, min, max;
    } ranges[] = {
        {D::kStructure, 1423, 1, 10},  {D::kStructure, 1076, 1, 32},  {D::kStructure, 1430, 1, 400},
        {D::kStructure, 1442, 0, 1},   {D::kStructure, 1443, 0, 0},   {D::kStructure, 1495, 0, 2},
        {D::kStructure, 1497, 0, 0},   {D::kStructure, 1502, 0, 10},  {D::kFeatures, 1445, 0, 2},
        {D::kFeatures, 1076, 0, 2},    {D::kFeatures, 1454, 0, 0},
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.id);
        QSpinBox* spin = Control<QSpinBox>(r.page, r.id);
        ASSERT_NE(nullptr, spin);
        EXPECT_EQ(r.min, spin->minimum());
        EXPECT_EQ(r.max, spin->maximum());
    }
    QSpinBox* stories = Control<QSpinBox>(D::kStructure, 1423);
    // setValue clamps to the range, so 12 is stored as 10 and 0 as 1.
    stories->setValue(12);
    EXPECT_EQ(10, building->GetDesc().Stories);
    stories->setValue(0);
    EXPECT_EQ(1, building->GetDesc().Stories);
    Control<QSpinBox>(D::kStructure, 1442)->stepBy(5);
    EXPECT_EQ(1, building->GetDesc().DoorTex) << "the last door tile";
    // The window offset starts at the top on every opening, in tenths.
    QSpinBox* offset = Control<QSpinBox>(D::kStructure, 1502);
    EXPECT_EQ(10, offset->value());
    // Unlike the scaling boxes, this one holds the value itself: 10 - 3 = 7 tenths, stored as 0.7.
    offset->stepBy(-3);
    EXPECT_FLOAT_EQ(0.7f, building->GetDesc().WindowVertOffset);
}

// The flags, stories and doorTex go into the description before the dialog opens; page and id name
// the control whose state is then compared with enabled.
struct EnablingCase {
    const char* what;
    int flags, stories, doorTex, page, id;
    bool enabled;
};

TEST_F(BuildingPropertiesDialogTest, ControlsAreGreyedByTheDescription)
{
    using B = BldgDesc;
    // Where two rules meet, the one that greys wins: a cornice allows a parapet, but not on a
    // round building, and an arcade allows a thickness, but not with door tile 1, which has no
    // outline. The box for round stays enabled on a round building, or there would be no way back.
    const EnablingCase cases[] = {
        {"round: no hand-edited walls", B::kRound, 2, 0, D::kStructure, 1503, false},
        {"round can still be switched off", B::kRound, 2, 0, D::kStructure, 939, true},
        {"round: no window aspect", B::kRound, 2, 0, D::kStructure, 1500, false},
        {"round: no roof tile", B::kRound, 2, 0, D::kStructure, 1497, false},
        {"round: no roof colour", B::kRound, 2, 0, D::kStructure, 1496, false},
        {"round: no wall colour", B::kRound, 2, 0, D::kStructure, 1494, false},
        {"round: no awnings", B::kRound, 2, 0, D::kFeatures, 1455, false},
        {"round: no balconies", B::kRound, 2, 0, D::kFeatures, 1462, false},
        {"edit walls: not round", B::kEditWalls, 2, 0, D::kStructure, 939, false},
        {"edit walls: no door tile", B::kEditWalls, 2, 0, D::kStructure, 1442, false},
        {"edit walls: no window tile", B::kEditWalls, 2, 0, D::kStructure, 1443, false},
        {"edit walls: no wall tile", B::kEditWalls, 2, 0, D::kStructure, 1387, false},
        {"edit walls: no window bays", B::kEditWalls, 2, 0, D::kStructure, 1420, false},
        {"no cornice: no parapet", 0, 2, 0, D::kStructure, 1468, false},
        {"no cornice: no cornice bays", 0, 2, 0, D::kStructure, 1428, false},
        {"cornice: parapet", B::kCornice, 2, 0, D::kStructure, 1468, true},
        {"round cornice: no parapet", B::kCornice | B::kRound, 2, 0, D::kStructure, 1468, false},
        {"one storey: no window height", 0, 1, 0, D::kStructure, 1433, false},
        {"one storey: no window bays", 0, 1, 0, D::kStructure, 1422, false},
        {"one storey: no aspect", 0, 1, 0, D::kStructure, 1501, false},
        {"two storeys: window height", 0, 2, 0, D::kStructure, 1433, true},
        {"two storeys: aspect", 0, 2, 0, D::kStructure, 1502, true},
        {"no dome: no diameter", 0, 2, 0, D::kFeatures, 1439, false},
        {"no dome: no style", 0, 2, 0, D::kFeatures, 1450, false},
        {"dome: diameter", B::kDome, 2, 0, D::kFeatures, 1439, true},
        {"no awning: no width", 0, 2, 0, D::kFeatures, 1387, false},
        {"awning: angle", B::kAwningNegY, 2, 0, D::kFeatures, 1453, true},
        {"no balcony: no width", 0, 2, 0, D::kFeatures, 1388, false},
        {"balcony: width", B::kBalconyPosX, 2, 0, D::kFeatures, 1388, true},
        {"no balcony: no balcony colour", 0, 2, 0, D::kFeatures, 1076, false},
        {"balcony: balcony colour", B::kBalconyNegY, 2, 0, D::kFeatures, 1076, true},
        {"doorway outline: arcade boxes", 0, 2, 0, D::kFeatures, 1475, true},
        {"no arcade: no thickness", 0, 2, 0, D::kFeatures, 1481, false},
        {"arcade: thickness", B::kArcadePosY, 2, 0, D::kFeatures, 1481, true},
        {"door without outline: no arcade", 0, 2, 1, D::kFeatures, 1478, false},
        {"door without outline: no thickness", B::kArcadePosY, 2, 1, D::kFeatures, 1481, false},
        {"edit walls: no arcade", B::kEditWalls, 2, 0, D::kFeatures, 1475, false},
    };
    for (const EnablingCase& c : cases) {
        SCOPED_TRACE(c.what);
        BldgDesc d = TwoStoreys(c.flags);
        d.Stories = c.stories;
        d.DoorTex = c.doorTex;
        // TwoStoreys computed the heights for two storeys, so they must be computed again once the
        // number of storeys has changed.
        d.ComputeHeights();
        CBuilding* building = Open(d);
        // Asked for as a plain QWidget because the table mixes several kinds of control and only
        // the enabled state matters.
        QWidget* control = Control<QWidget>(c.page, c.id);
        ASSERT_NE(nullptr, control);
        EXPECT_EQ(c.enabled, control->isEnabled());
        // A caption naming the control is greyed with it.
        for (const QLabel* caption : Page(c.page)->findChildren<QLabel*>()) {
            // A label names its control through its Qt buddy. Labels with another buddy or none
            // are passed over, so a control without a caption passes too.
            if (caption->buddy() == control) {
                EXPECT_EQ(c.enabled, caption->isEnabled()) << caption->text().toStdString();
            }
        }
        // Deleting the building also closes its dialog, so the next row opens a new one under its
        // own description.
        delete building;
        EXPECT_EQ(nullptr, D::GetDialog());
    }
}

TEST_F(BuildingPropertiesDialogTest, SwitchesRunTheRulesAgainAndEditWallsSwapsTheLayoutEditor)
{
    CBuilding* building = Open();
    QWidget* layout = Page(D::kLayout)->findChild<QWidget*>("LayoutWindow");
    QWidget* walls = Page(D::kLayout)->findChild<QWidget*>("WallControl");
    ASSERT_NE(nullptr, layout);
    ASSERT_NE(nullptr, walls);
    // isVisibleTo tells whether the editor would show if its page did, so the answer holds while
    // another tab is in front.
    EXPECT_FALSE(walls->isVisibleTo(Page(D::kLayout)));
    EXPECT_TRUE(layout->isVisibleTo(Page(D::kLayout)));
    EXPECT_FALSE(Control<QWidget>(D::kStructure, 1468)->isEnabled());
    Control<QCheckBox>(D::kStructure, 1426)->setChecked(true);
    EXPECT_TRUE(Control<QWidget>(D::kStructure, 1468)->isEnabled()) << "parapet once there is a cornice";
    // A fresh TwoStoreys has no cornice, which makes it the measure for the height the cornice
    // adds.
    EXPECT_GT(building->GetDesc().Zdim, TwoStoreys().Zdim) << "heights computed with the cornice";
    Control<QCheckBox>(D::kStructure, 1503)->setChecked(true);
    EXPECT_TRUE(building->GetDesc().Flags & BldgDesc::kEditWalls);
    EXPECT_TRUE(walls->isVisibleTo(Page(D::kLayout)));
    EXPECT_FALSE(layout->isVisibleTo(Page(D::kLayout)));
    EXPECT_FALSE(Control<QWidget>(D::kStructure, 1442)->isEnabled());
    EXPECT_FALSE(Control<QWidget>(D::kStructure, 939)->isEnabled());
    // A door tile without a doorway outline greys the arcade at once.
    Control<QCheckBox>(D::kStructure, 1503)->setChecked(false);
    // Edited walls grey the arcade by themselves, so it has to be enabled again here before the
    // door tile's effect can be seen.
    EXPECT_TRUE(Control<QWidget>(D::kFeatures, 1475)->isEnabled());
    Control<QSpinBox>(D::kStructure, 1442)->stepBy(1);
    EXPECT_FALSE(Control<QWidget>(D::kFeatures, 1475)->isEnabled());
}

TEST_F(BuildingPropertiesDialogTest, TheNormalViewOffersFourPagesOtherViewsOnlyIntelligence)
{
    // The view mode is set before the dialog opens, because the choice of pages depends on it.
    Look({50, 20, 20}, {50, 50, 0}, 0);
    Open();
    QTabBar* tabs = D::GetTabBar();
    ASSERT_EQ(4, tabs->count());
    EXPECT_EQ("Building Properties", D::GetDialog()->windowTitle());
    EXPECT_EQ("Structure", tabs->tabText(0));
    EXPECT_EQ("Intelligence", tabs->tabText(3));
    EXPECT_TRUE(Page(D::kStructure)->isVisible());
    // The layout is the third tab. isVisible is right here, unlike isVisibleTo, since the question
    // is which page is really in front.
    tabs->setCurrentIndex(2);
    EXPECT_TRUE(Page(D::kLayout)->isVisible());
    EXPECT_FALSE(Page(D::kStructure)->isVisible());
    // Closed first, so the next Open starts a dialog in the new view instead of taking over the
    // one that is up.
    CBuilding::ClosePropertiesDialog();

    Look({50, 20, 20}, {50, 50, 0}, CCamera::kViewModeLowResolution);
    Open(TwoStoreys(), 20, 20);
    // The earlier tab bar belonged to the closed dialog.
    tabs = D::GetTabBar();
    ASSERT_EQ(1, tabs->count());
    // Tab numbers and page numbers part here: Intelligence is tab 0 in this view and tab 3 in the
    // normal one.
    EXPECT_EQ("Intelligence", tabs->tabText(0));
    EXPECT_TRUE(Page(D::kIntelligence)->isVisible());
    EXPECT_FALSE(Page(D::kStructure)->isVisible());
}

TEST_F(BuildingPropertiesDialogTest, ASecondBuildingTakesTheDialogAndTheFirstKeepsItsTypedName)
{
    CBuilding* first = Open();
    Control<QLineEdit>(D::kFeatures, 1493)->setText("Town hall");
    // Nothing has stored the typed name so far; handing the dialog over to the second building
    // must do it for the first.
    CBuilding* second = Open(TwoStoreys(), 20, 20);
    EXPECT_TRUE(D::IsOpenFor(second));
    EXPECT_EQ(second, CBuilding::GetCurrentBuilding());
    char name[64];
    EXPECT_EQ(0, first->GetName(name, sizeof name));
    EXPECT_STREQ("Town hall", name);
    // The second building has no name of its own, so the field shows the default and not the text
    // typed for the first.
    EXPECT_EQ("Building", Control<QLineEdit>(D::kFeatures, 1493)->text());
    // A building made while the dialog is open takes it over too.
    auto* third = new CBuilding(80, 80, TwoStoreys());
    // The constructor alone is enough for this; ShowPropertiesDialog was not called.
    EXPECT_TRUE(D::IsOpenFor(third));
    // Opening it again for the building it shows keeps what was typed.
    Control<QLineEdit>(D::kFeatures, 1493)->setText("Mill");
    third->ShowPropertiesDialog();
    // Filling the field again from the building's name would have brought back the default text.
    EXPECT_EQ("Mill", Control<QLineEdit>(D::kFeatures, 1493)->text());
}

TEST_F(BuildingPropertiesDialogTest, AnEmptyNameLeavesTheBuildingWithoutOne)
{
    auto* building = new CBuilding(50, 50, TwoStoreys());
    building->SetName("Bakery");
    building->ShowPropertiesDialog();
    EXPECT_EQ("Bakery", Control<QLineEdit>(D::kFeatures, 1493)->text());
    Control<QLineEdit>(D::kFeatures, 1493)->clear();
    CBuilding::ClosePropertiesDialog();
    building->ShowPropertiesDialog();
    // The default text stands in for the erased name, so the field is never a sign that a name is
    // stored.
    EXPECT_EQ("Building", Control<QLineEdit>(D::kFeatures, 1493)->text());
    Control<QLineEdit>(D::kFeatures, 1493)->clear();
    // Closed by its close box this time: the building is let go at once.
    D::GetDialog()->close();
    // GetDialog gives null as soon as the dialog closes, even though the widget itself is deleted
    // later.
    EXPECT_EQ(nullptr, D::GetDialog());
    char name[32];
    // GetName succeeds for an unnamed building and gives the default text, so it cannot tell such
    // a building from one really called Building. That is why the saved scene is searched as well.
    EXPECT_EQ(0, building->GetName(name, sizeof name));
    EXPECT_STREQ("Building", name);
    CXmlDocument doc;
    XMLNODE root = doc.AddElement(nullptr, "Scene", nullptr);
    building->SaveToFile(&doc, root);
    doc.ReleaseNode(root);
    const std::string path = m_folder.File("named.scn");
    ASSERT_EQ(S_OK, doc.Save(path.c_str()));
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    // An unnamed building writes no Name attribute; the default text must not reach the file.
    EXPECT_EQ(std::string::npos, text.str().find("Name=")) << text.str();
    // The closed dialog, not yet deleted, does not stand in the way.
    building->ShowPropertiesDialog();
    ASSERT_NE(nullptr, D::GetDialog());
    EXPECT_TRUE(D::GetDialog()->isVisible());
}

TEST_F(BuildingPropertiesDialogTest, ControlsRebuildCountTrianglesAndAskForAFrame)
{
    CBuilding* building = Open();
    QLabel* triangles = Control<QLabel>(D::kStructure, 1465);
    const QString before = triangles->text();
    // The mesh is a list of triangles with three indices each, so the label shows a third of the
    // index count.
    EXPECT_EQ(QString("Triangles: %1").arg(building->GetIndexCount() / 3), before);
    const int nIndices = building->GetIndexCount();
    // Two more door bays at the front rebuild without a frame.
    Control<QSpinBox>(D::kStructure, 1076)->setValue(5);
    // TwoStoreys has 3 door bays along X, and 5 makes the two more.
    EXPECT_GT(building->GetIndexCount(), nIndices);
    EXPECT_EQ(QString("Triangles: %1").arg(building->GetIndexCount() / 3), triangles->text());
    // The count runs from the end of SetUp, so opening the dialog asked for no frame either.
    EXPECT_EQ(0, s_nFrames);
    // A size step rebuilds and shows the frame.
    Control<QSpinBox>(D::kStructure, 1435)->stepBy(1);
    EXPECT_EQ(1, s_nFrames);
    // This index runs from 0 to 0, so the step is clamped to the same value, and a spin box
    // reports only real changes.
    Control<QSpinBox>(D::kStructure, 1497)->stepBy(1);
    EXPECT_EQ(1, s_nFrames) << "an index at its only entry does not change";
    Control<QSpinBox>(D::kStructure, 1496)->stepBy(1);
    EXPECT_EQ(2, s_nFrames);
    EXPECT_EQ(1, building->GetDesc().RoofColor);
    // The cornice's bays rebuild only while there is a cornice.
    const int nPlain = building->GetIndexCount();
    Control<QSpinBox>(D::kStructure, 1428)->setValue(7);
    EXPECT_EQ(7, building->GetDesc().XcorniceRepeat);
    // The number of bays is kept in the description for when a cornice is switched on, but the
    // mesh stays as it was.
    EXPECT_EQ(nPlain, building->GetIndexCount());
    // A dome grows the mesh at once.
    Control<QCheckBox>(D::kFeatures, 1438)->setChecked(true);
    EXPECT_GT(building->GetIndexCount(), nPlain);
    Control<QRadioButton>(D::kFeatures, 1451)->setChecked(true);
    // The radio buttons stand for numbers in the description; this one stores 2.
    EXPECT_EQ(2, building->GetDesc().DomeStyle);
}

TEST_F(BuildingPropertiesDialogTest, TheIntelligencePageMakesFacePhotoOpsAndFollowsTheThreatStatus)
{
    CBuilding* building = Open();
    QCheckBox* roof = Control<QCheckBox>(D::kIntelligence, 941);
    QCheckBox* right = Control<QCheckBox>(D::kIntelligence, 1516);
    // The three status buttons are 1509 for no threat, 1510 for a potential one and 1511 for a
    // known one.
    EXPECT_TRUE(Control<QRadioButton>(D::kIntelligence, 1509)->isChecked());
    roof->setChecked(true);
    right->setChecked(true);
    // Photo-ops are found by face number: the roof is 4 and the +X side, called right on the page,
    // is 0.
    ASSERT_NE(nullptr, building->GetFacePhotoOp(4));
    ASSERT_NE(nullptr, building->GetFacePhotoOp(0));
    EXPECT_TRUE(building->GetDesc().Flags & BldgDesc::kPhotoOpPosX);
    Control<QRadioButton>(D::kIntelligence, 1510)->setChecked(true);
    EXPECT_TRUE(building->GetDesc().Flags & BldgDesc::kPotentialThreat);
    // A red flag gives the building a known threat, and the page says so.
    building->GetFacePhotoOp(0)->ChangeRedFlagCount(true);
    // The change came from the photo-op and not from a control, so both the description and the
    // open page have to be brought up to date from there.
    EXPECT_TRUE(building->GetDesc().Flags & BldgDesc::kKnownThreat);
    EXPECT_TRUE(Control<QRadioButton>(D::kIntelligence, 1511)->isChecked());
    // Clearing the red-flagged face removes its photo-op and the threat.
    right->setChecked(false);
    EXPECT_EQ(nullptr, building->GetFacePhotoOp(0));
    // Both flags must be gone: the potential threat chosen earlier does not come back when the
    // known one is cleared.
    EXPECT_FALSE(building->GetDesc().Flags & (BldgDesc::kKnownThreat | BldgDesc::kPotentialThreat));
    EXPECT_TRUE(Control<QRadioButton>(D::kIntelligence, 1509)->isChecked());
    // A click on a face in the data-fusion view ticks its box.
    Look({50, 20, 20}, {50, 50, 0}, CCamera::kViewModeLowResolution);
    // An eye over the building's centre at height 30, looking straight down, so the ray meets the
    // roof first.
    D3DXMATRIX above;
    D3DXMatrixTranslation(&above, 50, 50, 30);
    const D3DXVECTOR3 down(0, 0, -1);
    building->Pick(&above, &down);
    EXPECT_EQ("Roof", D::GetDialog()->findChild<QLabel*>("973")->text()) << "the face label follows the pick";
    building->OnFaceClicked(1);
    // The click acts on the face that Pick found just before. The roof was ticked near the start
    // of the test, so this click takes its tick and its photo-op away.
    EXPECT_FALSE(roof->isChecked());
    EXPECT_EQ(nullptr, building->GetFacePhotoOp(4));
}

TEST_F(BuildingPropertiesDialogTest, ADestroyedBuildingClosesItsDialogWithoutStoringTheName)
{
    CBuilding* building = Open();
    Control<QLineEdit>(D::kFeatures, 1493)->setText("Going");
    // The typed name is still waiting in the field. Storing it now would write to a building that
    // is being destroyed.
    delete building;
    // Both pointers must be cleared, or the next use of the dialog would reach the deleted
    // building.
    EXPECT_EQ(nullptr, D::GetDialog());
    EXPECT_EQ(nullptr, CBuilding::GetCurrentBuilding());
}

TEST_F(BuildingPropertiesDialogTest, TheDialogFirstSitsInTheMainWindowsCornerLaterWhereItWasClosed)
{
    // The remembered place outlives a dialog, so one left by an earlier test would otherwise
    // decide where this one opens.
    D::ForgetPlace();
    Open();
    QWidget* dialog = D::GetDialog();
    // The frame's size and place are settled only once the window is on the screen.
    testsupport::WaitUntilOnScreen(dialog);
    const QRect client(m_main.mapToGlobal(QPoint(0, 0)), m_main.size());
    // The dialog's frame, border included, is lined up with the main window's inside, not with
    // that window's own frame.
    EXPECT_EQ(client.bottomRight(), dialog->frameGeometry().bottomRight());
    dialog->move(60, 70);
    // Read back instead of assuming (60, 70), since a window manager may place the window a little
    // differently.
    const QPoint moved = dialog->pos();
    CBuilding::ClosePropertiesDialog();
    // Another building on purpose: the place belongs to the dialog and not to the building it
    // shows.
    Open(TwoStoreys(), 20, 20);
    testsupport::WaitUntilOnScreen(D::GetDialog());
    EXPECT_EQ(moved, D::GetDialog()->pos());
}

// Opened as the program opens it, the dialog stands whole under a window
// manager's title bar: its title, every control at its size, every spinner
// showing its value; on every page each value beside its label and no
// group spread over room it does not need.
TEST_F(BuildingPropertiesDialogTest, OpensWithItsWholeTitleAndEveryControlAtItsSizeBesideItsLabel)
{
    Open();
    // Lets the pending show and layout events run, so that the sizes measured below are the final
    // ones.
    QApplication::processEvents();
    QWidget* dialog = D::GetDialog();
    ASSERT_NE(nullptr, dialog);
    // The helper returns a list of faults, and comparing it with IsEmpty prints them when the test
    // fails.
    EXPECT_THAT(testsupport::WholeWindowFaults(dialog), testing::IsEmpty())
        << dialog->width() << "x" << dialog->height();
}

} // namespace
} // namespace buildingtest
