/*
 * Shows and edits the values of the waypoint that Waypoint() returns, which the handlers fetch at
 * each event rather than keep. RefreshFields carries data from the waypoint to the controls; the
 * handlers wired by ConnectEdits carry a user's change back, then update the route or the search
 * band as that edit needs. Both directions share m_bRefreshing: while RefreshFields fills the
 * controls, the handlers that its changes would trigger return early. The controls show whole
 * metres, while the waypoint stores floats.
 */
#include "mission/UavWaypointPage.h"

#include "app/services/EditOptions.h"
#include "editors/MissionPlanner.h"
#include "app/controls/AcceleratedSpinBox.h"
#include "mission/Mission.h"
#include "mission/PropertiesWindow.h"
#include "mission/TrackbarScroll.h"
#include "mission/Waypoint.h"
#include "platform/win/ShownText.h"
#include "platform/win/Trackbar.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

namespace {

// The sum of the two altitude limits, so subtracting from it turns the range over: 1000 m becomes
// position 30 at the top, and 30 m becomes position 1000 at the bottom. If either limit changes,
// this must change with it.
constexpr int kAltitudeTop = 1030;
constexpr int kMinAltitude = 30;
constexpr int kMaxAltitude = 1000;
constexpr int kAltitudeSliderHeight = 160;
constexpr int kMinOrbit = 100;
constexpr int kMaxOrbit = 1000;
constexpr int kTrackbarPage = 10;
const std::vector<int> kToleranceSteps = {1, 10, 100};
const std::vector<int> kSearchAreaSteps = {500, 1000};

struct FormationEntry {
    const char* text;
    int type;
};
// The order of the list, which differs from the type constants: entry 0 is Array, type 1, and
// entry 3 is Front, type 0. The two lookups below count to a literal 4, so a new row needs both of
// them changed too.
constexpr FormationEntry kFormations[] = {{"Array", CWaypoint::kFormationArray},
                                          {"Defilade", CWaypoint::kFormationDefilade},
                                          {"Flock", CWaypoint::kFormationFlock},
                                          {"Front", CWaypoint::kFormationFront}};

CAcceleratedSpinBox* SpinBox(const std::vector<int>& steps, int nMin, int nMax, const char* pszId, QWidget* pParent)
{
    auto* box = new CAcceleratedSpinBox(steps, pParent);
    box->setRange(nMin, nMax);
    box->setObjectName(pszId);
    return box;
}

using propertieswindow::CheckBox;

// A label for a value's text, as wide as its widest text: the page keeps its
// size whatever the value.
QLabel* ReadOut(const QString& widest, QWidget* pParent)
{
    auto* label = new QLabel(pParent);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(widest));
    return label;
}

} // namespace

int CUavWaypointPage::FormationTypeOfEntry(int nEntry)
{
    return nEntry >= 0 && nEntry < 4 ? kFormations[nEntry].type : CWaypoint::kFormationArray;
}

// A type that is not in the table gives -1, and setCurrentIndex(-1) then leaves the combo box
// blank instead of showing a wrong formation.
int CUavWaypointPage::EntryOfFormationType(int nType)
{
    for (int i = 0; i < 4; ++i)
        if (kFormations[i].type == nType)
            return i;
    return -1;
}

// Drops the fraction, then mirrors: 250.7 m gives 1030 - 250 = 780, which the trackbar's handler
// turns back into 250 m.
int CUavWaypointPage::AltitudeToPosition(float fMeters)
{
    // A height from a file may lie outside what the trackbar can show.
    return platform::TrackbarPositionOf(kAltitudeTop - std::trunc(fMeters), kMinAltitude, kMaxAltitude);
}

CUavWaypointPage::CUavWaypointPage(QWidget* pParent) : CWaypointPage(true, pParent)
{
    setObjectName("184");
    // The groups side by side under the location: stacked, they made a
    // dialog taller than many screens.
    auto* columns = new QHBoxLayout;
    Body()->addLayout(columns);
    QBoxLayout* column[3] = {new QVBoxLayout, new QVBoxLayout, new QVBoxLayout};
    for (QBoxLayout* c : column)
        columns->addLayout(c);
    BuildAltitude(column[0]);
    BuildFormation(column[1]);
    BuildSearchArea(column[2]);
    BuildOrbitAndFlags(column[2]);
    for (QBoxLayout* c : column)
        c->addStretch(1);
    // Last, because the handlers use the controls built above, and because setting a range can
    // itself emit valueChanged: the spacing box moves from 0 to its minimum of 10, which must not
    // be taken for an edit.
    ConnectEdits();
}

void CUavWaypointPage::BuildAltitude(QBoxLayout* pColumn)
{
    auto* group = new QGroupBox("Altitude", this);
    auto* row = new QHBoxLayout(group);
    m_pAltitude = new platform::Trackbar(Qt::Vertical, group); // the top is the smallest position
    m_pAltitude->setObjectName("1031");
    m_pAltitude->setRange(kMinAltitude, kMaxAltitude);
    // Tall enough to set the height to within a few metres.
    m_pAltitude->setMinimumHeight(kAltitudeSliderHeight);
    m_pAltitudeText = ReadOut(QString("%1 meters AGL").arg(kMaxAltitude), group);
    m_pAltitudeText->setObjectName("1068");
    m_pHug = CheckBox("Hug terrain", "1067", group);
    auto* column = new QVBoxLayout;
    column->addWidget(m_pAltitudeText);
    column->addWidget(m_pHug);
    row->addWidget(m_pAltitude);
    row->addLayout(column);
    pColumn->addWidget(group);
}

void CUavWaypointPage::BuildFormation(QBoxLayout* pColumn)
{
    auto* group = new QGroupBox("Formation", this);
    auto* grid = new QGridLayout(group);
    m_pFormation = new QComboBox(group);
    m_pFormation->setObjectName("1107");
    for (const FormationEntry& entry : kFormations)
        m_pFormation->addItem(platform::ShownText(entry.text));
    m_pSpacing = SpinBox(kToleranceSteps, 10, 35000, "1086", group);
    m_pDistanceTolerance = SpinBox(kToleranceSteps, 0, 1000, "1098", group);
    // This range and the next stay at 0 to 0 until RefreshFields sets them, since their upper
    // limits are the waypoint's own height and spacing.
    m_pHeightTolerance = SpinBox(kToleranceSteps, 0, 0, "1076", group);
    m_pLaneTolerance = SpinBox(kToleranceSteps, 0, 0, "1099", group);
    m_pApplyToAll = new QPushButton("Apply to ALL waypoints", group);
    m_pApplyToAll->setObjectName("1072");
    grid->addWidget(new QLabel("Type:", group), 0, 0);
    grid->addWidget(m_pFormation, 0, 1);
    grid->addWidget(new QLabel("Meters separation:", group), 1, 0);
    grid->addWidget(m_pSpacing, 1, 1);
    grid->addWidget(new QLabel("Distance tolerance:\n(meters)", group), 2, 0);
    grid->addWidget(m_pDistanceTolerance, 2, 1);
    grid->addWidget(new QLabel("Height tolerance", group), 3, 0);
    grid->addWidget(m_pHeightTolerance, 3, 1);
    grid->addWidget(new QLabel("Lane tolerance:", group), 4, 0);
    grid->addWidget(m_pLaneTolerance, 4, 1);
    grid->addWidget(m_pApplyToAll, 5, 0, 1, 2);
    pColumn->addWidget(group);
}

void CUavWaypointPage::BuildSearchArea(QBoxLayout* pColumn)
{
    auto* group = new QGroupBox("Search area", this);
    auto* grid = new QGridLayout(group);
    m_pSearchArea = CheckBox("Enable search area", "1186", group);
    m_pSearchX = SpinBox(kSearchAreaSteps, 1000, 100000, "1189", group);
    m_pSearchY = SpinBox(kSearchAreaSteps, 1000, 100000, "1190", group);
    grid->addWidget(m_pSearchArea, 0, 0, 1, 3);
    grid->addWidget(new QLabel("X dimension:", group), 1, 0);
    grid->addWidget(m_pSearchX, 1, 1);
    grid->addWidget(new QLabel("meters", group), 1, 2);
    grid->addWidget(new QLabel("Y dimension:", group), 2, 0);
    grid->addWidget(m_pSearchY, 2, 1);
    grid->addWidget(new QLabel("meters", group), 2, 2);
    pColumn->addWidget(group);
}

void CUavWaypointPage::BuildOrbitAndFlags(QBoxLayout* pColumn)
{
    auto* group = new QGroupBox("COM orbit", this);
    auto* column = new QVBoxLayout(group);
    m_pOrbit = new platform::Trackbar(Qt::Horizontal, group);
    m_pOrbit->setObjectName("1191");
    m_pOrbit->setRange(kMinOrbit, kMaxOrbit);
    m_pOrbitText = ReadOut(QString("Radius %1 m").arg(kMaxOrbit), group);
    m_pOrbitText->setObjectName("1192");
    m_pLeave = CheckBox("Leave aircraft", "1242", group);
    column->addWidget(m_pOrbit);
    column->addWidget(m_pOrbitText);
    column->addWidget(m_pLeave);
    pColumn->addWidget(group);
    m_pHide = CheckBox("Hide waypoint", "1273", this);
    // Only the racing game has course points without a gate.
    m_pHide->setEnabled(CGameObject::GetGameMode() == 0);
    pColumn->addWidget(m_pHide);
}

// The check boxes and the formation list use clicked and activated, which setChecked and
// setCurrentIndex do not emit. The spin boxes use valueChanged, which setValue does emit, so their
// handlers must test m_bRefreshing.
void CUavWaypointPage::ConnectEdits()
{
    // Runs at each step of a drag too, so the route follows the thumb. Position 780 gives 1030 -
    // 780 = 250 m. The setter only stores the height, hence the coverage and spline calls after
    // it.
    trackbar::ConnectScroll(m_pAltitude, kTrackbarPage, [this](int code, int position) {
        CWaypoint* w = Waypoint();
        if (!w || m_bRefreshing || !trackbar::Acts(code))
            return;
        w->SetMetersAboveTerrain(float(kAltitudeTop - position));
        m_pAltitudeText->setText(QString("%1 meters AGL").arg(kAltitudeTop - position));
        w->GetMission()->ClearCoverage();
        w->GetMission()->RebuildSpline();
        Modified(w);
    });
    // The radius is static in CMission, one value for all missions rather than the waypoint's own;
    // the waypoint serves only to mark the change.
    trackbar::ConnectScroll(m_pOrbit, kTrackbarPage, [this](int code, int position) {
        CWaypoint* w = Waypoint();
        if (!w || m_bRefreshing || !trackbar::Acts(code))
            return;
        CMission::SetComOrbitRadius(float(position));
        m_pOrbitText->setText(QString("Radius %1 m").arg(position));
        Modified(w);
    });
    connect(m_pHug, &QCheckBox::clicked, this, [this](bool on) {
        OnFlag(CWaypoint::kFlagHugTerrain, on);
        if (CWaypoint* w = Waypoint())
            RouteStep(w);
        m_pHeightTolerance->setEnabled(on);
    });
    connect(m_pFormation, &QComboBox::activated, this, [this](int entry) {
        CWaypoint* w = Waypoint();
        if (!w || m_bRefreshing)
            return;
        w->SetFormationType(FormationTypeOfEntry(entry));
        RouteStep(w);
        Modified(w);
    });
    connect(m_pSpacing, &QSpinBox::valueChanged, this,
            [this](int v) { OnToleranceEdit(&CWaypoint::SetFormationSpacing, v); });
    connect(m_pDistanceTolerance, &QSpinBox::valueChanged, this,
            [this](int v) { OnToleranceEdit(&CWaypoint::SetDistanceTolerance, v); });
    connect(m_pHeightTolerance, &QSpinBox::valueChanged, this,
            [this](int v) { OnToleranceEdit(&CWaypoint::SetAltitudeTolerance, v); });
    connect(m_pLaneTolerance, &QSpinBox::valueChanged, this,
            [this](int v) { OnToleranceEdit(&CWaypoint::SetSpacingTolerance, v); });
    // ApplyToAllWaypoints only copies values, so the coverage and the route are renewed here,
    // once, after all the waypoints have changed.
    connect(m_pApplyToAll, &QPushButton::clicked, this, [] {
        CWaypoint* w = Waypoint();
        if (!w)
            return;
        w->ApplyToAllWaypoints();
        w->GetMission()->ClearCoverage();
        w->GetMission()->RebuildSpline();
        Modified(w);
    });
    // The flag is set before the rebuild, because the band is made only for a waypoint that has
    // it; switching the flag off therefore removes the band.
    connect(m_pSearchArea, &QCheckBox::clicked, this, [this](bool on) {
        CWaypoint* w = Waypoint();
        if (!w)
            return;
        w->SetFlags(on ? w->GetFlags() | CWaypoint::kFlagSearchArea : w->GetFlags() & ~CWaypoint::kFlagSearchArea);
        m_pSearchX->setEnabled(on);
        m_pSearchY->setEnabled(on);
        w->RebuildSearchAreaVertexBuffer(CGameObject::GetDevice());
        Modified(w);
    });
    connect(m_pSearchX, &QSpinBox::valueChanged, this, [this](int) { OnSearchAreaSize(); });
    connect(m_pSearchY, &QSpinBox::valueChanged, this, [this](int) { OnSearchAreaSize(); });
    connect(m_pLeave, &QCheckBox::clicked, this, [this](bool on) { OnFlag(CWaypoint::kFlagLeaveAircraft, on); });
    connect(m_pHide, &QCheckBox::clicked, this, [this](bool on) { OnFlag(CWaypoint::kFlagHidden, on); });
}

// SetFlags replaces the whole word, so one bit is merged into the current flags: clearing 0x4 from
// 0x5 leaves 0x1. No test of m_bRefreshing is needed, as setChecked does not emit clicked.
void CUavWaypointPage::OnFlag(unsigned nFlag, bool bOn)
{
    CWaypoint* w = Waypoint();
    if (!w)
        return;
    w->SetFlags(bOn ? w->GetFlags() | nFlag : w->GetFlags() & ~nFlag);
    Modified(w);
}

// The refresh after the edit keeps dependent fields in step: a spacing cut from 50 to 20 lowers a
// lane tolerance of 30 to 20 and shrinks that box's range. The refresh sets the spin boxes again,
// and m_bRefreshing stops those changes from coming back here as edits.
void CUavWaypointPage::OnToleranceEdit(void (CWaypoint::*pSet)(float), int nValue)
{
    CWaypoint* w = Waypoint();
    if (!w || m_bRefreshing)
        return;
    (w->*pSet)(float(nValue));
    RouteStep(w);
    w->RefreshPropertiesPages();
    Modified(w);
}

// Takes both boxes, whichever one changed. RefreshFields sets X before Y, so without the guard the
// new X would be stored together with the Y of the waypoint shown before.
void CUavWaypointPage::OnSearchAreaSize()
{
    CWaypoint* w = Waypoint();
    if (!w || m_bRefreshing)
        return;
    // The sizes are not saved, so they do not make the mission modified.
    w->SetSearchAreaSize(D3DXVECTOR2(CTerrain::MetersToGrid(float(m_pSearchX->value())),
                                     CTerrain::MetersToGrid(float(m_pSearchY->value()))));
    w->RebuildSearchAreaVertexBuffer(CGameObject::GetDevice());
}

void CUavWaypointPage::RefreshFields(CWaypoint* pWaypoint)
{
    // Done before the tolerances are read, so that they fit the ranges set below: at a height of
    // 40 m, a height tolerance of 55 becomes 40. This changes the waypoint itself, so the mission
    // is marked.
    if (pWaypoint->LowerTolerances())
        Modified(pWaypoint);
    if (GetFollowDraggedObjects()) {
        D3DXVECTOR3 position;
        pWaypoint->GetPosition(&position);
        CCamera::GoHome(&position);
    }
    // Until this is cleared, the calls below change controls without writing back. A spacing of
    // 12.8 shows as 12, and the guard keeps the waypoint at 12.8 instead of storing the 12.
    m_bRefreshing = true;
    const float height = pWaypoint->GetMetersAboveTerrain();
    m_pAltitude->setValue(AltitudeToPosition(height));
    m_pAltitudeText->setText(QString("%1 meters AGL").arg(int(height)));
    const DWORD flags = pWaypoint->GetFlags();
    m_pHug->setChecked(flags & CWaypoint::kFlagHugTerrain);
    m_pFormation->setCurrentIndex(EntryOfFormationType(pWaypoint->GetFormationType()));
    m_pSpacing->setValue(int(pWaypoint->GetFormationSpacing()));
    m_pDistanceTolerance->setValue(int(pWaypoint->GetDistanceToleranceMeters()));
    // The range comes before the value, since setValue clamps to the range in force: with an old
    // limit of 10, a tolerance of 30 would show as 10. The limit is cut to whole metres, so a
    // height of 42.7 allows 42.
    m_pHeightTolerance->setRange(0, int(height));
    m_pHeightTolerance->setValue(int(pWaypoint->GetAltitudeToleranceMeters()));
    m_pHeightTolerance->setEnabled(flags & CWaypoint::kFlagHugTerrain);
    m_pLaneTolerance->setRange(0, int(pWaypoint->GetFormationSpacing()));
    m_pLaneTolerance->setValue(int(pWaypoint->GetSpacingToleranceMeters()));
    const bool searchArea = flags & CWaypoint::kFlagSearchArea;
    m_pSearchArea->setChecked(searchArea);
    m_pSearchX->setValue(int(CTerrain::GridToMeters(pWaypoint->GetSearchAreaSize().x)));
    m_pSearchY->setValue(int(CTerrain::GridToMeters(pWaypoint->GetSearchAreaSize().y)));
    m_pSearchX->setEnabled(searchArea);
    m_pSearchY->setEnabled(searchArea);
    const double radius = std::trunc(double(CMission::GetComOrbitRadius()));
    m_pOrbit->setValue(platform::TrackbarPositionOf(radius, kMinOrbit, kMaxOrbit));
    m_pOrbitText->setText(QString("Radius %1 m").arg(radius, 0, 'f', 0));
    m_pLeave->setChecked(flags & CWaypoint::kFlagLeaveAircraft);
    m_pHide->setChecked(flags & CWaypoint::kFlagHidden);
    // Must be reached on every path: a return between here and the line that sets it would leave
    // the trackbars, spin boxes and formation list ignoring the user.
    m_bRefreshing = false;
}
