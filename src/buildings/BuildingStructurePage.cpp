/*
 * Lays out the controls for a building's size, bays, heights, window proportions, tiles and
 * colours. The constructor stacks three blocks, each made by its own method, and most controls are
 * tied to one field or flag of the description through a member pointer or a bit. Each control
 * also carries the follow-up bits that its change needs, and these bits are what a new control
 * must get right: too few leave the building or its surroundings out of date. Scale, the cornice
 * counters and the window offset need more than a plain field and bring their own callbacks.
 */
#include "buildings/BuildingStructurePage.h"

#include "buildings/Building.h"
#include "buildings/BuildingPropertiesDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

using namespace buildingdialog;
using D = CBuildingPropertiesDialog;

namespace {

constexpr int kMaxStories = 10;
// Limits doors and windows; the cornice counters have their own limit in BldgDesc. The counters
// start at 1 because cornice tile widths are found by dividing by the repeats, and TopOfWalls
// counts Stories - 1 upper floors.
constexpr int kMaxBays = 32;
// The vertical window offset is chosen in tenths, from the top at 10.
constexpr int kVertOffsetSteps = 10;

// The fields that "Scale" multiplies together.
constexpr float BldgDesc::*kScaled[] = {&BldgDesc::GrndFloorHeight, &BldgDesc::UpperFloorHeight,
                                        &BldgDesc::CorniceHeight, &BldgDesc::Ydim, &BldgDesc::Xdim};

} // namespace

CBuildingStructurePage::CBuildingStructurePage(QWidget* pParent, CBuilding* pBuilding)
    : CBuildingPage(pParent, pBuilding)
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(BuildSizeGroup());
    auto* switches = new QVBoxLayout;
    switches->addWidget(FlagCheck(939, "Round", BldgDesc::kRound, D::kCompute | D::kRebuild | D::kEnable));
    // Unlike Round, this switch does not ask for the heights to be computed again.
    switches->addWidget(FlagCheck(1503, "Edit walls", BldgDesc::kEditWalls, D::kRebuild | D::kEnable));
    top->addLayout(switches);
    layout->addLayout(top);
    layout->addWidget(BuildBaysGroup());
    layout->addLayout(BuildRoofAndWalls());
}

QWidget* CBuildingStructurePage::BuildSizeGroup()
{
    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel("Stories", group), 0, 0);
    grid->addWidget(Counter(1423, &BldgDesc::Stories, 1, kMaxStories, D::kCompute | D::kRebuild | D::kEnable), 0, 1);
    // X and Y size leave the heights alone, so kCompute is absent, but they change the ground the
    // building covers, which is why the planner's map is included.
    const int resize = D::kRebuild | D::kFrame | D::kPlanner;
    grid->addWidget(new QLabel("X size", group), 0, 2);
    grid->addWidget(Spinner(1435, &BldgDesc::Xdim, StepRule::Plain, resize), 0, 3);
    grid->addWidget(new QLabel("Y size", group), 0, 4);
    grid->addWidget(Spinner(1436, &BldgDesc::Ydim, StepRule::Plain, resize), 0, 5);
    grid->addWidget(new QLabel("Scale", group), 0, 6);
    // "Scale" changes five values at once, each shown where it is edited
    // alone: it shows how far the building was scaled since the dialog opened.
    grid->addWidget(MakeSpinner(
                        this, 1437, [this] { return QString("%1%").arg(std::lround(m_fScale * 100.0f)); },
                        [this](int nDirection) {
                            // The percentage is a running factor of the page's own, stepped by the
                            // same rule as the five fields; 1.25 shows as 125%. It is not worked
                            // out from the fields, so editing one of them alone does not move it.
                            m_fScale = Step(m_fScale, nDirection, StepRule::Plain);
                            for (float BldgDesc::*field : kScaled)
                                Desc().*field = Step(Desc().*field, nDirection, StepRule::Plain);
                            // Heights and ground dimensions change together here, so this needs
                            // the follow-ups of both kinds of control.
                            D::Changed(D::kCompute | D::kRebuild | D::kFrame | D::kPlanner);
                        }),
                    0, 7);
    return group;
}

// Both lambda captures must be by value or by this, since the callback runs long after this method
// has returned.
QSpinBox* CBuildingStructurePage::CorniceCounter(int nId, int BldgDesc::*pField)
{
    // The cornice's bays only matter while there is a cornice.
    return MakeCounter(this, nId, 1, BldgDesc::kMaxCorniceRepeat, Desc().*pField, [this, pField](int nValue) {
        // The count is stored even without a cornice, and the flag is read at the moment of the
        // change. Nothing is rebuilt then, but ticking Cornice later carries kRebuild and so picks
        // up the stored count.
        Desc().*pField = nValue;
        D::Changed(Desc().Flags & BldgDesc::kCornice ? D::kRebuild : 0);
    });
}

// Columns 1 to 3 hold doors, windows and cornice, and column 0 names the rows. The Front row edits
// the X repeats and the Side row the Y repeats, so a field put in the wrong row would change the
// wrong pair of walls.
QWidget* CBuildingStructurePage::BuildBaysGroup()
{
    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    const int look = D::kRebuild | D::kFrame;
    // Differs from look by kCompute alone: floor and cornice heights feed the computed heights,
    // while tiles and colours do not.
    const int height = D::kCompute | D::kRebuild | D::kFrame;
    grid->addWidget(new QLabel("Doors", group), 0, 1);
    grid->addWidget(MakeLabel(group, 1424, "Windows"), 0, 2);
    auto* cornice = new QVBoxLayout;
    cornice->addWidget(FlagCheck(1426, "Cornice", BldgDesc::kCornice, D::kCompute | D::kRebuild | D::kEnable));
    // Parapet leaves out kEnable, which Cornice has: switching it does not run the enabling rules.
    cornice->addWidget(FlagCheck(1468, "Parapet", BldgDesc::kParapet, D::kCompute | D::kRebuild));
    grid->addLayout(cornice, 0, 3);

    grid->addWidget(new QLabel("Front", group), 1, 0);
    grid->addWidget(Counter(1076, &BldgDesc::XdoorRepeat, 1, kMaxBays, D::kRebuild), 1, 1);
    grid->addWidget(Counter(1420, &BldgDesc::XwindowRepeat, 1, kMaxBays, D::kRebuild), 1, 2);
    grid->addWidget(CorniceCounter(1428, &BldgDesc::XcorniceRepeat), 1, 3);
    grid->addWidget(new QLabel("Side", group), 2, 0);
    grid->addWidget(Counter(1418, &BldgDesc::YdoorRepeat, 1, kMaxBays, D::kRebuild), 2, 1);
    grid->addWidget(Counter(1422, &BldgDesc::YwindowRepeat, 1, kMaxBays, D::kRebuild), 2, 2);
    grid->addWidget(CorniceCounter(1430, &BldgDesc::YcorniceRepeat), 2, 3);
    grid->addWidget(new QLabel("Height", group), 3, 0);
    grid->addWidget(Spinner(1432, &BldgDesc::GrndFloorHeight, StepRule::Plain, height), 3, 1);
    grid->addWidget(Spinner(1433, &BldgDesc::UpperFloorHeight, StepRule::Plain, height), 3, 2);
    grid->addWidget(Spinner(1434, &BldgDesc::CorniceHeight, StepRule::Plain, height), 3, 3);

    // Each column's tile above its colour, the rows named on the left.
    grid->addWidget(new QLabel("Texture", group), 4, 0);
    // The door tile is the one tile choice here that also runs the enabling rules.
    grid->addWidget(Index(1442, &BldgDesc::DoorTex, CBuilding::kDoorTextures, look | D::kEnable), 4, 1);
    grid->addWidget(Index(1443, &BldgDesc::WindowTex, CBuilding::kWindowTextures, look), 4, 2);
    grid->addWidget(Index(1444, &BldgDesc::CorniceTex, CBuilding::kCorniceTextures, look), 4, 3);
    grid->addWidget(new QLabel("Color", group), 5, 0);
    grid->addWidget(Index(1495, &BldgDesc::DoorColor, CBuilding::kColorTextures, look), 5, 1);
    grid->addWidget(Index(1499, &BldgDesc::WindowColor, CBuilding::kColorTextures, look), 5, 2);
    grid->addWidget(Index(1498, &BldgDesc::CorniceColor, CBuilding::kColorTextures, look), 5, 3);

    grid->addWidget(MakeLabel(group, 1508, "Aspect"), 6, 0);
    grid->addLayout(BuildAspectRow(), 6, 1, 1, 3);
    return group;
}

QLayout* CBuildingStructurePage::BuildAspectRow()
{
    const int look = D::kRebuild | D::kFrame;
    auto* row = new QHBoxLayout;
    // Creates the caption from its control but adds it to the row first, so the caption stands on
    // the left. The lambda is used only within this method.
    auto captioned = [this, row](const char* pszCaption, QWidget* pValue) {
        row->addWidget(MakeCaption(this, pszCaption, pValue));
        row->addWidget(pValue);
    };
    captioned("Width", Spinner(1500, &BldgDesc::WindowWidthFactor, StepRule::CapAtOne, look));
    captioned("Height", Spinner(1501, &BldgDesc::WindowHeightFactor, StepRule::CapAtOne, look));
    // Starts at the top on every opening, whatever the building holds.
    captioned("Offset", MakeIndex(this, 1502, kVertOffsetSteps + 1, kVertOffsetSteps, [this](int nPosition) {
                  // The 11 positions, 0 to 10, become 0.0 to 1.0: position 7 gives 0.7. The casts
                  // matter, as an integer division would give 0 for every position below 10. The
                  // description keeps its old offset until the control is moved.
                  Desc().WindowVertOffset = float(nPosition) / float(kVertOffsetSteps);
                  D::Changed(D::kRebuild | D::kFrame);
              }));
    row->addStretch();
    return row;
}

QLayout* CBuildingStructurePage::BuildRoofAndWalls()
{
    const int look = D::kRebuild | D::kFrame;
    auto* row = new QHBoxLayout;
    // The zeros are a starting text, to be replaced when the building reports its count through
    // the dialog's ShowTriangleCount.
    row->addWidget(MakeLabel(this, 1465, "Triangles: 000"));
    row->addStretch();
    row->addWidget(MakeLabel(this, 1507, "Roof"));
    row->addWidget(Index(1497, &BldgDesc::RoofTex, CBuilding::kRoofTextures, look));
    // Held in a variable because MakeCaption needs the control to exist, while the row needs the
    // caption added before it. The wall colour below follows the same order.
    QSpinBox* roofColor = Index(1496, &BldgDesc::RoofColor, CBuilding::kColorTextures, look);
    row->addWidget(MakeCaption(this, "Color", roofColor));
    row->addWidget(roofColor);
    row->addWidget(MakeLabel(this, 1506, "Walls"));
    row->addWidget(Index(1387, &BldgDesc::WallTex, CBuilding::kWallTextures, look));
    QSpinBox* wallColor = Index(1494, &BldgDesc::WallColor, CBuilding::kColorTextures, look);
    row->addWidget(MakeCaption(this, "Color", wallColor));
    row->addWidget(wallColor);
    return row;
}
