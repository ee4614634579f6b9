/*
 * Shows and edits the mission that owns the waypoint of the properties dialog. The page keeps no
 * mission pointer: each handler asks for it anew and does nothing when there is none. Update
 * copies the mission into the controls when the page is shown and after a change of type, with a
 * flag raised so that the count handler does not take this for an edit. The handlers write
 * straight into the mission, mark it modified and refresh the planner, and they rebuild the spline
 * where the route or its coverage may have changed.
 */
#include "mission/MissionPage.h"

#include "app/controls/ControlsAtTop.h"
#include "app/controls/NumberSpinBox.h"
#include "editors/MissionPlanner.h"
#include "mission/Mission.h"
#include "mission/MissionPropertiesDialog.h"
#include "mission/Waypoint.h"
#include "platform/win/Window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

constexpr int kMinAircraftSpin = 1;
// Has to agree with the limit that CMission::Load clamps to; a larger count would be cut when the
// saved mission is opened again.
constexpr int kMaxAircraftSpin = 100;

} // namespace

CMissionPage::CMissionPage(QWidget* pParent) : QWidget(pParent)
{
    setObjectName("543");
    auto* grid = new QGridLayout(this);
    m_pUav = new QRadioButton("UAV Mission", this);
    m_pCas = new QRadioButton("CAS Mission", this);
    m_pConvoy = new QRadioButton("Convoy route", this);
    m_pUav->setObjectName("1652");
    m_pCas->setObjectName("1571");
    m_pConvoy->setObjectName("1656");
    // Each in a row of its own, so that they are not exclusive among
    // themselves: the update checks them, and an orbit has none checked.
    for (QRadioButton* button : {m_pUav, m_pCas, m_pConvoy})
        button->setAutoExclusive(false);
    m_pAircraftLabel = new QLabel("Number of Aircraft:", this);
    m_pAircraftLabel->setObjectName("1653");
    m_pAircraft = new CNumberSpinBox(this);
    m_pAircraft->setObjectName("1073");
    m_pAircraft->setRange(kMinAircraftSpin, kMaxAircraftSpin);
    m_pLoop = new QCheckBox("Loop mission", this);
    m_pLoop->setObjectName("945");
    m_pHideAll = new QPushButton("Hide all waypoints", this);
    m_pShowAll = new QPushButton("Show all waypoints", this);
    m_pSave = new QPushButton("Save...", this);
    m_pHideAll->setObjectName("1274");
    m_pShowAll->setObjectName("1275");
    m_pSave->setObjectName("1523");
    // Hidden waypoints are course points without a gate: the racing game's.
    const bool racing = CGameObject::GetGameMode() == 0;
    m_pHideAll->setEnabled(racing);
    m_pShowAll->setEnabled(racing);
    grid->addWidget(m_pUav, 0, 0, 1, 2);
    grid->addWidget(m_pCas, 1, 0, 1, 2);
    grid->addWidget(m_pConvoy, 2, 0, 1, 2);
    grid->addWidget(m_pAircraftLabel, 3, 0);
    // The dialog is as wide as its widest page: the number and the save
    // button keep the width they need.
    grid->addWidget(m_pAircraft, 3, 1, Qt::AlignLeft);
    grid->addWidget(m_pLoop, 4, 0, 1, 2);
    grid->addWidget(m_pHideAll, 5, 0);
    grid->addWidget(m_pShowAll, 5, 1);
    grid->addWidget(m_pSave, 6, 0, 1, 2, Qt::AlignLeft);
    // The dialog is as tall as its tallest waypoint page: the controls stay
    // together at the top.
    KeepControlsAtTop(grid);
    // The clicked signal comes from the user and not from setChecked, so Update can set the
    // buttons without calling the handlers.
    connect(m_pUav, &QRadioButton::clicked, this, [this] { OnType(CMission::kTypeUav); });
    connect(m_pCas, &QRadioButton::clicked, this, [this] { OnType(CMission::kTypeCas); });
    connect(m_pConvoy, &QRadioButton::clicked, this, [this] { OnType(CMission::kTypeConvoy); });
    // Unlike clicked, valueChanged is also sent when Update calls setValue, which is why
    // OnAircraft tests m_bUpdating.
    connect(m_pAircraft, &QSpinBox::valueChanged, this, [this](int n) { OnAircraft(n); });
    connect(m_pLoop, &QCheckBox::clicked, this, [this](bool on) { OnLoop(on); });
    connect(m_pHideAll, &QPushButton::clicked, this, [this] { SetAllHidden(true); });
    connect(m_pShowAll, &QPushButton::clicked, this, [this] { SetAllHidden(false); });
    connect(m_pSave, &QPushButton::clicked, this, [this] {
        if (CMission* m = Mission())
            m->SaveAs(platform::HandleFromWidget(window()));
    });
}

CMission* CMissionPage::Mission()
{
    CWaypoint* w = CMissionPropertiesDialog::GetWaypoint();
    return w ? w->GetMission() : nullptr;
}

// Null for a type without a button, such as an orbit; Update asks only for the three that have
// one.
QRadioButton* CMissionPage::GetTypeButton(int nType) const
{
    switch (nType) {
    case CMission::kTypeUav: return m_pUav;
    case CMission::kTypeCas: return m_pCas;
    case CMission::kTypeConvoy: return m_pConvoy;
    default: return nullptr;
    }
}

void CMissionPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Update();
}

void CMissionPage::Update()
{
    CMission* m = Mission();
    if (!m)
        return;
    m_bUpdating = true;
    const int type = m->GetMissionType();
    // The buttons do not exclude each other, so each one has to be set or cleared here.
    for (int t : {CMission::kTypeUav, CMission::kTypeCas, CMission::kTypeConvoy})
        GetTypeButton(t)->setChecked(t == type);
    // A loaded mission may have 0 aircraft. The box then shows its minimum of 1, while the mission
    // keeps 0 until the user changes the number.
    m_pAircraft->setValue(m->GetAircraftCount());
    const bool uav = type == CMission::kTypeUav;
    m_pAircraftLabel->setEnabled(uav);
    m_pAircraft->setEnabled(uav);
    m_pLoop->setChecked(m->IsLoop());
    m_bUpdating = false;
}

void CMissionPage::OnType(int nType)
{
    CMission* m = Mission();
    if (!m)
        return;
    m->SetMissionType(nType);
    CMissionPlanner::Refresh();
    m->RebuildSpline();
    // Clicking the button that is already checked unchecks it, as the buttons are not exclusive;
    // this checks it again.
    Update();
    m->SetModified(true);
}

void CMissionPage::OnAircraft(int nCount)
{
    CMission* m = Mission();
    if (!m || m_bUpdating)
        return;
    m->SetAircraftCount(nCount);
    // Coverage marks belong to the old aircraft count. ClearCoverage returns true only if there
    // were any, so a mission without marks is spared the rebuild.
    if (m->ClearCoverage())
        m->RebuildSpline();
    m->SetModified(true);
    CMissionPlanner::Refresh();
}

void CMissionPage::OnLoop(bool bOn)
{
    CMission* m = Mission();
    if (!m)
        return;
    m->SetFlags(bOn ? m->GetFlags() | CMission::kFlagLoop : m->GetFlags() & ~CMission::kFlagLoop);
    // The loop flag adds or removes the closing leg, so the route has to be built again.
    m->RebuildSpline();
    m->SetModified(true);
    CMissionPlanner::Refresh();
}

// Changes one flag on each waypoint and leaves the positions alone, so the spline needs no
// rebuild.
void CMissionPage::SetAllHidden(bool bHidden)
{
    CMission* m = Mission();
    if (!m)
        return;
    for (CWaypoint* p = m->GetFirstWaypoint(); p; p = p->GetNext())
        p->SetFlags(bHidden ? p->GetFlags() | CWaypoint::kFlagHidden : p->GetFlags() & ~CWaypoint::kFlagHidden);
    m->SetModified(true);
    CMissionPlanner::Refresh();
}
