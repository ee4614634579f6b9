/*
 * Builds the aircraft page from tables of numbered controls and links it to one aircraft and the
 * camera. Each read-out, lamp, button and box carries its number as object name, and later calls
 * find it again by that name. WriteTexts, ShowViolations and SetFailureBoxes bring state onto the
 * page; clicks go the other way, to the camera or into the aircraft's failure flags. The aircraft
 * may be null: WriteTexts and OnFailureBox then do nothing.
 */
#include "aircraft/AircraftPage.h"

#include "aircraft/AircraftLamp.h"
#include "aircraft/DroneAircraft.h"
#include "aircraft/Flight.h"
#include "platform/math/NumberText.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"
#include "scene/math/MathUtil.h"
#include "scene/objects/GameObject.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

constexpr float kFeetPerMeter = 3.28085f;
constexpr float kKnotsPerMeterPerSecond = 1.94382f;
constexpr float kYardsPerMeter = 1.09362f;
// Beyond ten kilometres a turn is as good as straight.
constexpr float kLongestTurnYards = 10936.199f;

struct Readout {
    int nControl;
    const char* pszCaption;
    int nLamp; // 0 when the read-out has no lamp
};
// WriteTexts pairs its texts with these rows by index, so a row added or moved here needs the same
// change there.
constexpr Readout kReadouts[] = {{1027, "X:", 0},          {1028, "Y:", 0},
                                 {1029, "Altitude:", 1090}, {1049, "Speed:", 1091},
                                 {1050, "Turn radius:", 1092}, {1051, "Lead/Lag:", 1094},
                                 {1052, "Lane:", 1095}};

struct Labelled {
    int nControl;
    const char* pszText;
};
constexpr Labelled kViewButtonTexts[] = {{1001, "Area View"},
                                         {1160, "Animated Chase View"},
                                         {1046, "Fixed Chase View"},
                                         {1047, "Belly View"},
                                         {1048, "Pilot View"}};
// One bit of the aircraft's failure flags for each box; building, showing and clicking all work
// from this table.
struct FailureBox {
    int nControl;
    const char* pszText;
    int nFlag;
};
constexpr FailureBox kFailureBoxes[] = {{1108, "GPS Failure", CDroneAircraft::kFailureGps},
                                        {1198, "INS Failure", CDroneAircraft::kFailureIns},
                                        {1109, "COM Failure", CDroneAircraft::kFailureCom}};

constexpr int kCameraAnimatedChase = 204;
constexpr int kCameraPilot = 273;

constexpr int kAreaView = 1001;

// The one place that turns a number into an object name, shared by building and lookup: 1027
// becomes "1027".
QString ControlName(int nControl) { return QString::number(nControl); }

// The pilot and belly views put the eye inside the aircraft, which they do
// not draw; the area view draws it, so the eye steps back and up by the
// chase distance and looks at it, the way the chase views show it.
void StepOutOfTarget(CCamera* pCamera, CGameObject* pTarget)
{
    // The matrix keeps its vectors in rows: forward in the first, up in the third and the position
    // in the fourth.
    const D3DXMATRIX& body = *pTarget->GetWorldMatrix();
    const D3DXVECTOR3 at(body._41, body._42, body._43);
    const D3DXVECTOR3 forward(body._11, body._12, body._13);
    const D3DXVECTOR3 up(body._31, body._32, body._33);
    const float d = pCamera->GetChaseDistance();
    // With axes of length 1 and a chase distance of 20, the eye stands 20 behind the aircraft and
    // 10 above it.
    const D3DXVECTOR3 eye = at - forward * d + up * (d / 2);
    D3DXMATRIX view;
    BuildLookMatrix(&view, &eye, &at);
    pCamera->SetMatrix(&view);
}

} // namespace

CAircraftPage::CAircraftPage(QWidget* pParent, CDroneAircraft* pAircraft) : QWidget(pParent), m_pAircraft(pAircraft)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildReadouts());
    layout->addWidget(BuildViewButtons());
    layout->addWidget(BuildFailureBoxes());
    const CCamera* camera = CCamera::GetCurrentCamera();
    const int mode = camera ? camera->GetMode() : 0;
    // The first tick follows the camera's mode. Without a camera, or in a mode other than these
    // two, it falls to the fixed chase view.
    CheckViewButton(mode == kCameraAnimatedChase ? 1160 : mode == kCameraPilot ? 1048 : 1046);
}

QWidget* CAircraftPage::BuildReadouts()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    int row = 0;
    for (const Readout& r : kReadouts) {
        grid->addWidget(new QLabel(platform::ShownText(r.pszCaption), box), row, 0);
        auto* text = new QLabel(box);
        text->setObjectName(ControlName(r.nControl));
        text->setMinimumWidth(90);
        grid->addWidget(text, row, 1);
        if (r.nLamp) {
            auto* lamp = new CAircraftLamp(box);
            lamp->setObjectName(ControlName(r.nLamp));
            grid->addWidget(lamp, row, 2);
        }
        ++row;
    }
    // The collision lamp has a caption but no value, so it is built apart from the table and its
    // caption takes both text columns.
    grid->addWidget(new QLabel("Collision probability", box), row, 0, 1, 2);
    auto* lamp = new CAircraftLamp(box);
    lamp->setObjectName(ControlName(1122));
    grid->addWidget(lamp, row, 2);
    return box;
}

QWidget* CAircraftPage::BuildViewButtons()
{
    auto* box = new QGroupBox("View", this);
    auto* layout = new QVBoxLayout(box);
    m_pViewGroup = new QButtonGroup(box);
    for (const Labelled& b : kViewButtonTexts) {
        auto* button = new QRadioButton(platform::ShownText(b.pszText), box);
        button->setObjectName(ControlName(b.nControl));
        // The control number doubles as the button's id in the group, so a click delivers it
        // straight to OnViewButton.
        m_pViewGroup->addButton(button, b.nControl);
        layout->addWidget(button);
    }
    // idClicked comes from clicks and not from setChecked, so CheckViewButton can move the tick
    // without changing the camera.
    QObject::connect(m_pViewGroup, &QButtonGroup::idClicked, this, [this](int id) { OnViewButton(id); });
    return box;
}

QWidget* CAircraftPage::BuildFailureBoxes()
{
    auto* box = new QGroupBox("Failures", this);
    auto* layout = new QVBoxLayout(box);
    for (const FailureBox& f : kFailureBoxes) {
        auto* check = new QCheckBox(platform::ShownText(f.pszText), box);
        check->setObjectName(ControlName(f.nControl));
        const int flag = f.nFlag;
        // Here too clicked is used and not toggled: SetFailureBoxes ticks boxes to show flags, and
        // that must not write them back into the aircraft.
        QObject::connect(check, &QCheckBox::clicked, this, [this, flag](bool on) { OnFailureBox(flag, on); });
        layout->addWidget(check);
    }
    return box;
}

// A number that belongs to no button leaves them all unticked.
void CAircraftPage::CheckViewButton(int nControl)
{
    // Exclusive groups refuse to untick their last button: let go first.
    m_pViewGroup->setExclusive(false);
    for (QAbstractButton* button : m_pViewGroup->buttons())
        button->setChecked(m_pViewGroup->id(button) == nControl);
    m_pViewGroup->setExclusive(true);
}

void CAircraftPage::OnViewButton(int nControl)
{
    CCamera* camera = CCamera::GetMainCamera();
    if (!camera)
        return;
    // The selected aircraft comes first, then the first flight. The target can still be null,
    // which is why the step back below tests it.
    CGameObject* target = CDroneAircraft::GetSelectedAircraft();
    if (!target)
        target = CFlight::GetFirstFlight();
    // Read before SetMode replaces it: whether the eye was inside the aircraft depends on the view
    // being left.
    const int nOldMode = camera->GetMode();
    const bool bEyeInside = nOldMode == CCamera::kModeDriverFirstPerson || nOldMode == CCamera::kModeBellyView;
    // The button's control number is itself passed as the mode.
    camera->SetMode(nControl, target);
    if (nControl == kAreaView && bEyeInside && target)
        StepOutOfTarget(camera, target);
}

void CAircraftPage::OnFailureBox(int nFlag, bool bChecked)
{
    if (!m_pAircraft)
        return;
    const int flags = m_pAircraft->GetFailureFlags();
    // Changes this box's bit and keeps the others: with flags 5, ticking bit 2 gives 7 and
    // unticking bit 4 gives 1.
    m_pAircraft->SetFailureFlags(bChecked ? flags | nFlag : flags & ~nFlag);
}

void CAircraftPage::SetFailureBoxes(int nFlags)
{
    // The lookup goes unchecked because BuildFailureBoxes made a QCheckBox for every row of this
    // same table.
    for (const FailureBox& f : kFailureBoxes)
        static_cast<QCheckBox*>(GetButton(f.nControl))->setChecked((nFlags & f.nFlag) != 0);
}

void CAircraftPage::WriteTexts()
{
    if (!m_pAircraft)
        return;
    const D3DXMATRIX& world = *m_pAircraft->GetWorldMatrix();
    // A copy, because the conversion works in place and the aircraft's matrix must keep its grid
    // units.
    D3DXVECTOR3 position(world._41, world._42, world._43);
    CTerrain::GridToKilometers(&position);
    const std::string texts[] = {FormatKilometres(position.x),
                                 FormatKilometres(position.y),
                                 FormatFeet(position.z),
                                 FormatSpeed(m_pAircraft->GetSpeed()),
                                 FormatTurnRadius(m_pAircraft->GetTurnRadius()),
                                 FormatMeters(CTerrain::GridToMeters(m_pAircraft->GetLeadLag())),
                                 FormatMeters(CTerrain::GridToMeters(m_pAircraft->GetLateralOffset()))};
    // The loop is bounded by the table, so texts needs an entry for each of its rows.
    for (size_t i = 0; i < std::size(kReadouts); ++i)
        GetText(kReadouts[i].nControl)->setText(platform::ShownText(texts[i]));
}

void CAircraftPage::ShowViolations(int nOldBits, int nNewBits, bool bForced)
{
    for (const LampGroup& g : kLampGroups) {
        // Only bits of the lamp's own group count. For a group of 6, going from 2 to 3 changes
        // nothing, since both leave 2 under the mask. A forced call sets the lamps whatever the
        // old bits were.
        if (!bForced && (nOldBits & g.nBits) == (nNewBits & g.nBits))
            continue;
        // A group whose lamp is not on the page is passed over.
        if (auto* lamp = findChild<CAircraftLamp*>(ControlName(g.nControl)))
            lamp->SetRed((nNewBits & g.nBits) != 0);
    }
}

std::string CAircraftPage::FormatKilometres(float fKilometres) { return platform::FormatG(fKilometres) + " km"; }

std::string CAircraftPage::FormatFeet(float fMeters) { return platform::FormatG(fMeters * kFeetPerMeter) + " ft"; }

std::string CAircraftPage::FormatSpeed(float fMetersPerSecond)
{
    // 100 metres per second come to 194.382 knots.
    return platform::FormatG(fMetersPerSecond * kKnotsPerMeterPerSecond) + " kts";
}

std::string CAircraftPage::FormatTurnRadius(float fMeters)
{
    const float yards = fMeters * kYardsPerMeter;
    // The limit is in yards, so the comparison follows the conversion: 9000 m become 9842.58 yards
    // and are shown, while 10500 m become about 11483 and read "> 10 km".
    return yards > kLongestTurnYards ? "> 10 km" : platform::FormatG(yards) + " yds";
}

std::string CAircraftPage::FormatMeters(float fMeters) { return platform::FormatG(fMeters) + " m"; }

QLabel* CAircraftPage::GetText(int nControl) const { return findChild<QLabel*>(ControlName(nControl)); }

QAbstractButton* CAircraftPage::GetButton(int nControl) const
{
    // Finds radio buttons and check boxes alike, as both derive from QAbstractButton; null when no
    // button has the number.
    return findChild<QAbstractButton*>(ControlName(nControl));
}

// False also when no lamp has this number, so it does not prove that a green one exists.
bool CAircraftPage::IsLampRed(int nControl) const
{
    const auto* lamp = findChild<CAircraftLamp*>(ControlName(nControl));
    return lamp && lamp->IsRed();
}

int CAircraftPage::GetLampPaintRequests(int nControl) const
{
    const auto* lamp = findChild<CAircraftLamp*>(ControlName(nControl));
    return lamp ? lamp->GetPaintRequests() : 0;
}

// The event is sent on at once and not posted: it belongs to the caller and is good only during
// this call.
void CAircraftPage::wheelEvent(QWheelEvent* pEvent)
{
    // The wheel zooms the main view even over the dialog.
    if (QWidget* main = platform::WidgetFromHandle(CGameObject::GetMainWindow()))
        QApplication::sendEvent(main, pEvent);
}
