/*
 * Lays out the four feature groups two by two, with the name in a row across the bottom. The
 * groups hand flag bits and member pointers of the building's description to the page's control
 * helpers, along with change flags for the dialog; the dome styles write the description
 * themselves and then call Changed. The name takes another path: the dialog is given its text
 * through OnNameEdited, once while the page is built and again at every edit.
 */
#include "buildings/BuildingFeaturesPage.h"

#include "app/controls/ControlsAtTop.h"
#include "buildings/Building.h"
#include "buildings/BuildingPropertiesDialog.h"
#include "platform/win/KeyKeepingDialog.h"
#include "platform/win/ProgramTextValidator.h"
#include "platform/win/ShownText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <vector>

using namespace buildingdialog;
using D = CBuildingPropertiesDialog;

namespace {

// kLook goes with the spinners and index controls, kSwitch with the check boxes that turn a
// feature on or off. The dome style reports kRebuild alone.
constexpr int kLook = D::kRebuild | D::kFrame;
constexpr int kSwitch = D::kRebuild | D::kEnable;
constexpr int kNameId = 1493;

QGroupBox* Group(QWidget* pParent, int nId, const char* pszTitle)
{
    auto* group = new QGroupBox(platform::ShownText(pszTitle), pParent);
    if (nId)
        group->setObjectName(QString::number(nId));
    return group;
}

} // namespace

CBuildingFeaturesPage::CBuildingFeaturesPage(QWidget* pParent, CBuilding* pBuilding)
    : CBuildingPage(pParent, pBuilding)
{
    platform::KeepEveryKey(this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(BuildDomeGroup(), 0, 0);
    grid->addWidget(BuildAwningGroup(), 0, 1);
    grid->addWidget(BuildBalconyGroup(), 1, 0);
    grid->addWidget(BuildArcadeGroup(), 1, 1);
    grid->addLayout(BuildName(), 2, 0, 1, 2);
}

// Needs the four bits of a feature to be consecutive, with +X lowest, and the ids in the same
// order: i = 2 shifts kAwningPosX by two places to the +Y awning. The boxes carry no text, as
// their place in the compass tells the side.
QLayout* CBuildingFeaturesPage::SideBoxes(const int ids[4], int nFirstBit)
{
    // The bits of one feature come in the side order +X, -X, +Y, -Y.
    QCheckBox* boxes[4];
    for (int i = 0; i < 4; ++i)
        boxes[i] = FlagCheck(ids[i], "", nFirstBit << i, kSwitch);
    return PlaceLikeCompass(boxes[0], boxes[1], boxes[2], boxes[3]);
}

QWidget* CBuildingFeaturesPage::BuildDomeGroup()
{
    auto* group = Group(this, 0, "");
    auto* grid = new QGridLayout(group);
    grid->addWidget(FlagCheck(1438, "Dome", BldgDesc::kDome, kSwitch), 0, 0, 1, 2);
    grid->addWidget(MakeLabel(group, 1446, "Diameter"), 1, 0);
    // Steps hold the diameter factor to 1.0 at most, while the height factor below can grow
    // without limit.
    grid->addWidget(Spinner(1439, &BldgDesc::DomeDiameterFactor, StepRule::CapAtOne, kLook), 1, 1);
    grid->addWidget(MakeLabel(group, 1447, "Height"), 2, 0);
    grid->addWidget(Spinner(1440, &BldgDesc::DomeHeightFactor, StepRule::Plain, kLook), 2, 1);
    grid->addWidget(MakeLabel(group, 1448, "Color"), 3, 0);
    grid->addWidget(Index(1445, &BldgDesc::DomeTex, CBuilding::kColorTextures, kLook), 3, 1);
    grid->addWidget(MakeLabel(group, 1452, "Style"), 4, 0);
    auto* styles = new QVBoxLayout;
    // The button group makes the three styles exclusive by itself, whatever widget they have as
    // parent.
    auto* exclusive = new QButtonGroup(group);
    const char* const names[] = {"Sphere", "Onion", "Pointed"};
    // The loop index is at once the stored DomeStyle, the place in names and the offset of the
    // control id, so Onion is style 1 with id 1450. Reordering the names would change what stored
    // styles mean. A style outside 0 to 2 leaves all three buttons off.
    for (int style = 0; style < 3; ++style) {
        QRadioButton* radio = MakeRadio(this, 1449 + style, names[style], Desc().DomeStyle == style, [this, style] {
            Desc().DomeStyle = style;
            D::Changed(D::kRebuild);
        });
        exclusive->addButton(radio);
        styles->addWidget(radio);
    }
    grid->addLayout(styles, 4, 1);
    KeepControlsAtTop(grid);
    return group;
}

QWidget* CBuildingFeaturesPage::BuildAwningGroup()
{
    auto* group = Group(this, 1470, "Awnings");
    auto* grid = new QGridLayout(group);
    const int sides[4] = {1455, 1456, 1457, 1458};
    grid->addLayout(SideBoxes(sides, BldgDesc::kAwningPosX), 0, 0, 3, 1);
    grid->addWidget(MakeLabel(group, 1459, "Width"), 0, 1);
    grid->addWidget(Spinner(1387, &BldgDesc::AwningWidth, StepRule::Plain, kLook), 0, 2);
    grid->addWidget(MakeLabel(group, 1460, "Angle"), 1, 1);
    // With AngleDown the up arrow lowers the stored angle, from 1.0 to about 0.971, and the down
    // arrow raises it to a quarter turn at most.
    grid->addWidget(Spinner(1453, &BldgDesc::AwningAngle, StepRule::AngleDown, kLook), 1, 2);
    grid->addWidget(MakeLabel(group, 1461, "Texture"), 2, 1);
    grid->addWidget(Index(1454, &BldgDesc::AwningTex, CBuilding::kAwningTextures, kLook), 2, 2);
    KeepControlsAtTop(grid);
    return group;
}

QWidget* CBuildingFeaturesPage::BuildBalconyGroup()
{
    auto* group = Group(this, 1471, "Balconies");
    auto* grid = new QGridLayout(group);
    const int sides[4] = {1462, 1463, 1466, 1467};
    grid->addLayout(SideBoxes(sides, BldgDesc::kBalconyPosX), 0, 0, 2, 1);
    grid->addWidget(MakeLabel(group, 1469, "Width"), 0, 1);
    grid->addWidget(Spinner(1388, &BldgDesc::BalconyWidth, StepRule::Plain, kLook), 0, 2);
    grid->addWidget(MakeLabel(group, 1472, "Tex"), 1, 1);
    auto* tiles = new QHBoxLayout;
    tiles->addWidget(Index(1473, &BldgDesc::BalconyFloorTex, CBuilding::kBalconyTextures, kLook));
    // Created before its caption, although it stands to the right of it, because the caption needs
    // the control as its buddy. The labels made with MakeLabel have an id instead and no such tie.
    QSpinBox* color = Index(1076, &BldgDesc::BalconyColor, CBuilding::kColorTextures, kLook);
    tiles->addWidget(MakeCaption(this, "Color", color));
    tiles->addWidget(color);
    grid->addLayout(tiles, 1, 2);
    KeepControlsAtTop(grid);
    return group;
}

QWidget* CBuildingFeaturesPage::BuildArcadeGroup()
{
    auto* group = Group(this, 1480, "Arcade");
    auto* grid = new QGridLayout(group);
    const int sides[4] = {1475, 1476, 1477, 1478};
    // The compass spans two rows, so the thickness beside it in row 0 serves all four sides.
    grid->addLayout(SideBoxes(sides, BldgDesc::kArcadePosX), 0, 0, 2, 1);
    grid->addWidget(MakeLabel(group, 1482, "Thick"), 0, 1);
    grid->addWidget(Spinner(1481, &BldgDesc::GrndFloorThickness, StepRule::Plain, kLook), 0, 2);
    KeepControlsAtTop(grid);
    return group;
}

QLayout* CBuildingFeaturesPage::BuildName()
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Name:", this));
    auto* name = new QLineEdit(this);
    name->setObjectName(QString::number(kNameId));
    name->setMaxLength(D::kMaxNameLength);
    platform::ProgramTextValidator::Guard(name);
    // Connected before the first setText, so the starting name reaches the dialog the same way as
    // a typed one.
    QObject::connect(name, &QLineEdit::textChanged, name,
                     [](const QString& text) { D::OnNameEdited(platform::ProgramText(text)); });
    // The field keeps as much of a longer name as it holds.
    std::vector<char> shown(D::kMaxNameLength + 1);
    // A positive result means the buffer was too small and gives the size to use, so the second
    // call fetches the whole name. Otherwise the first call has already filled the buffer, which
    // has one char more than the field's limit for the terminator.
    if (const int nNeeded = m_pBuilding->GetName(shown.data(), int(shown.size())); nNeeded > 0) {
        shown.resize(size_t(nNeeded));
        m_pBuilding->GetName(shown.data(), nNeeded);
    }
    name->setText(platform::ShownText(shown.data()));
    // An empty name leaves the empty field unchanged and textChanged silent, so the dialog is told
    // here as well. It gets the text as the field holds it, which for a long name is the part that
    // fits.
    D::OnNameEdited(platform::ProgramText(name->text()));
    row->addWidget(name);
    return row;
}
