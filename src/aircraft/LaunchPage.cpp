/*
 * Lets the user pick a mission, a starting waypoint and flight options, then builds a CFlight from
 * them. The constructor makes the controls first, because reading the settings and listing the
 * missions both write into them. m_pStart is what the rest turns on: the arrows, the mission list
 * and the loss of the waypoint itself can all change it, and Launch takes the mission and the
 * start distance from it, not from the list. The options go back to the registry only when a
 * flight is launched.
 */
#include "aircraft/LaunchPage.h"

#include "aircraft/Flight.h"
#include "app/controls/NumberSpinBox.h"
#include "app/controls/SortedListItem.h"
#include "app/script/Scenario.h"
#include "app/services/RegistrySettings.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "platform/win/ShownText.h"
#include "view/Camera.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>
#include <functional>
#include <iterator>

namespace {

constexpr const char* kLaunchSection = "Launch Dialog";
constexpr int kDefaultSpeed = 10;
constexpr int kLaunchMaxSpeed = 10;

// An up-down that reports each new position its arrows give, and a value
// typed into its box once the box loses focus or Enter is pressed (by then
// the box holds a value within its range): what it shows is what is used.
class UpDownSpinBox : public CNumberSpinBox {
public:
    UpDownSpinBox(QWidget* pParent, std::function<void(int)> onStep)
        : CNumberSpinBox(pParent), m_onStep(std::move(onStep))
    {
        // textEdited comes from typing alone, not from setValue, so a value the page sets itself
        // neither marks the box as typed nor reaches m_onStep.
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_bTyped = true; });
        connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
            // editingFinished also comes when the focus merely leaves the box. Without this test,
            // tabbing through it would report a position nobody changed.
            if (!m_bTyped)
                return;
            m_bTyped = false;
            m_onStep(value());
        });
    }

    void stepBy(int steps) override
    {
        CNumberSpinBox::stepBy(steps);
        // The step has already taken in whatever was typed, so the mark is dropped. Left set, it
        // would report the same position again when the box loses focus.
        m_bTyped = false;
        m_onStep(value());
    }

private:
    std::function<void(int)> m_onStep;
    bool m_bTyped = false;
};

// Callers rely on a result between nLowest and nHighest: the bidding mode read this way is used
// directly as an array index.
int ReadSetting(const char* name, int nDefault, int nLowest, int nHighest)
{
    return static_cast<int>(ReadRegistryChoice(kLaunchSection, name, static_cast<DWORD>(nDefault),
                                               static_cast<DWORD>(nLowest), static_cast<DWORD>(nHighest)));
}

bool ReadFlag(const char* name) { return ReadRegistryFlag(kLaunchSection, name, false); }

void WriteSetting(const char* name, int nValue)
{
    WriteRegistryDword(kLaunchSection, name, static_cast<DWORD>(nValue));
}

// The item holds the mission's address as a plain number, so reading it back does not touch the
// mission, which may be closed by then.
CMission* MissionOf(const QListWidgetItem* item)
{
    return reinterpret_cast<CMission*>(item->data(Qt::UserRole).value<quintptr>());
}

} // namespace

CLaunchPage::CLaunchPage(QWidget* pParent, CWaypoint* pStart) : QWidget(pParent)
{
    m_pStart = pStart;
    BuildControls();
    // pStart and its mission are followed here without a test, so the page must be opened on a
    // waypoint that belongs to a mission.
    CMission* pMission = pStart->GetMission();
    ReadSettings(pMission->GetWaypointCount(), pStart->GetIndex());
    FillMissions(pMission);
    m_pLaunch->setFocus();
}

void CLaunchPage::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildWaypointControls());
    layout->addWidget(BuildOptionControls());
    layout->addWidget(new QLabel("Available missions", this));
    m_pMissions = new QListWidget(this);
    m_pMissions->setSortingEnabled(true);
    layout->addWidget(m_pMissions);
    m_pLaunch = new QPushButton("Launch Flight", this);
    m_pLaunch->setDefault(true);
    layout->addWidget(m_pLaunch, 0, Qt::AlignRight);

    // clicked comes from the user and not from setChecked, so ReadSettings has to call the two
    // Enable methods itself after it sets the boxes.
    connect(m_pStopAfter, &QCheckBox::clicked, this, [this](bool bChecked) { EnableStopControls(bChecked); });
    connect(m_pIndependent, &QCheckBox::clicked, this,
            [this](bool bChecked) { EnableIndependentControls(bChecked); });
    // The user's choice, by the mouse or by the keys; the page's own
    // listing is no choice and blocks these signals. A click on the mission
    // already chosen starts it again at its first waypoint.
    connect(m_pMissions, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            OnMissionChosen(MissionOf(item));
    });
    connect(m_pMissions, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OnMissionChosen(MissionOf(item)); });
    // The first click of the pair has already passed through itemClicked, so a double click
    // launches from the mission's first waypoint.
    connect(m_pMissions, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { Launch(); });
    m_pMissions->installEventFilter(this);
    connect(m_pLaunch, &QPushButton::clicked, this, [this] { Launch(); });
}

bool CLaunchPage::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pMissions && pEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(pEvent)->key();
        // Without a current item the key is passed on. When it launches, returning true stops it
        // here, so neither the list nor a dialog's default button acts on it too.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_pMissions->currentItem()) {
            Launch();
            return true;
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

QWidget* CLaunchPage::BuildWaypointControls()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    m_pSpeed = new CNumberSpinBox(box);
    grid->addWidget(new QLabel("Speed factor", box), 0, 0);
    grid->addWidget(m_pSpeed, 0, 1);
    m_pStartLabel = new QLabel("Starting waypoint", box);
    // The callback runs for arrow steps and typed values only. ReadSettings and OnMissionChosen
    // can therefore set this box without moving m_pStart through it.
    m_pStartIndex = new UpDownSpinBox(box, [this](int k) { OnStartIndexStepped(k); });
    grid->addWidget(m_pStartLabel, 1, 0);
    grid->addWidget(m_pStartIndex, 1, 1);
    m_pStopAfter = new QCheckBox("Stop after", box);
    m_pStopCount = new CNumberSpinBox(box);
    m_pStopLabel = new QLabel("waypoints", box);
    grid->addWidget(m_pStopAfter, 2, 0);
    grid->addWidget(m_pStopCount, 2, 1);
    grid->addWidget(m_pStopLabel, 2, 2);
    return box;
}

QWidget* CLaunchPage::BuildOptionControls()
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    m_pPermutations = new QCheckBox("Add Random Permutations", box);
    m_pFormationLock = new QCheckBox("Lock in Formation", box);
    m_pIndependent = new QCheckBox("Independent calculations", box);
    column->addWidget(m_pPermutations);
    column->addWidget(m_pFormationLock);
    column->addWidget(m_pIndependent);
    m_pBiddingGroup = new QGroupBox("Bidding Mode", box);
    auto* radios = new QVBoxLayout(m_pBiddingGroup);
    const char* names[3] = {"No bidding", "Average of extremes", "Average of all aircraft"};
    // The order matters: ReadSettings uses the stored mode as an index into m_pBidding, so each
    // button's place must match the CFlight constant that GetBiddingMode returns for it.
    for (int i = 0; i < 3; ++i) {
        m_pBidding[i] = new QRadioButton(platform::ShownText(names[i]), m_pBiddingGroup);
        radios->addWidget(m_pBidding[i]);
    }
    column->addWidget(m_pBiddingGroup);
    return box;
}

void CLaunchPage::ReadSettings(int nCount, int nIndex)
{
    // Throughout this method the range is set before the value, because a spin box cuts a new
    // value to the range it has at that moment.
    m_pSpeed->setRange(1, kLaunchMaxSpeed);
    m_pSpeed->setValue(ReadSetting("Speed Multiplier", kDefaultSpeed, 1, kLaunchMaxSpeed));
    // The last waypoint is left out, since a flight needs one after its start: a mission of 5
    // waypoints offers 0 to 3. With 2 waypoints only 0 remains, and the box is disabled.
    m_pStartIndex->setRange(0, nCount - 2);
    m_pStartIndex->setValue(nIndex);
    const bool bMovable = nCount > 2;
    m_pStartIndex->setEnabled(bMovable);
    m_pStartLabel->setEnabled(bMovable);

    // The number of waypoints after the start: with 5 waypoints and a start at index 1, 5 - 1 - 1
    // = 3.
    const int nMax = nCount - nIndex - 1;
    const bool bStop = ReadFlag("Stop After");
    // A count beyond this mission's waypoints may come from a longer one:
    // the whole mission is flown then.
    const int nStored = ReadSetting("Stop After Waypoints", nMax, 1, INT_MAX);
    m_pStopCount->setRange(1, nMax);
    // With 3 waypoints left, a stored 2 is shown as 2 and a stored 8 as 3. With "Stop After" off
    // the box shows 3 whatever was stored.
    m_pStopCount->setValue(bStop && nStored < nMax ? nStored : nMax);
    m_pStopAfter->setChecked(bStop);
    EnableStopControls(bStop);

    m_pPermutations->setChecked(ReadFlag("Permutations"));
    m_pFormationLock->setChecked(ReadFlag("Formation Lock"));
    m_pIndependent->setChecked(ReadFlag("Independent Calculations"));
    EnableIndependentControls(m_pIndependent->isChecked());
    m_pBidding[ReadSetting("Bidding Mode", 0, 0, int(std::size(m_pBidding)) - 1)]->setChecked(true);
}

void CLaunchPage::FillMissions(CMission* pSelected)
{
    // Making an item current would otherwise signal a choice, and OnMissionChosen would move the
    // start back to the first waypoint of the mission the page was opened on.
    const QSignalBlocker quiet(m_pMissions);
    for (CMission* p = CMission::GetFirstMission(); p; p = p->GetNext()) {
        if (p->GetMissionType() != CMission::kTypeUav || p->GetLength() <= 1.0f)
            continue;
        auto* item = new CSortedListItem(platform::ShownText(p->GetFileName()), m_pMissions);
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(p)));
        // If pSelected is filtered out above, or is null, nothing is made current here. m_pStart
        // is left alone, so a launch can still use its mission.
        if (p == pSelected)
            m_pMissions->setCurrentItem(item);
    }
}

// Runs as m_pStart's callback as well as on request. While m_pStart is still set, only the list is
// rebuilt. Once it is null, a new start is taken from the chosen mission or, failing that, from
// the top row, which is the first in sorted order.
void CLaunchPage::RefreshMissions()
{
    const QListWidgetItem* chosen = m_pMissions->currentItem();
    // A closed mission is compared by address only, never followed.
    CMission* pChosen = chosen ? MissionOf(chosen) : nullptr;
    {
        const QSignalBlocker quiet(m_pMissions);
        m_pMissions->clear();
        FillMissions(pChosen);
        if (!m_pStart && !m_pMissions->currentItem() && m_pMissions->count() > 0)
            m_pMissions->setCurrentRow(0);
    }
    // The signals were blocked while the row was set, so the choice is passed on by hand. With an
    // empty list m_pStart stays null and Launch does nothing.
    if (!m_pStart && m_pMissions->currentItem())
        OnMissionChosen(MissionOf(m_pMissions->currentItem()));
}

void CLaunchPage::EnableStopControls(bool bEnable)
{
    m_pStopCount->setEnabled(bEnable);
    m_pStopLabel->setEnabled(bEnable);
}

// Formation lock and bidding exclude each other, so one of the two is always greyed. Greying
// leaves the checks as they are, and WriteSettings still stores them.
void CLaunchPage::EnableIndependentControls(bool bIndependent)
{
    m_pFormationLock->setEnabled(!bIndependent);
    m_pBiddingGroup->setEnabled(bIndependent);
}

void CLaunchPage::OnStartIndexStepped(int k)
{
    if (!m_pStart)
        return;
    CMission* pMission = m_pStart->GetMission();
    // With 5 waypoints, moving the start from 1 to 3 leaves 5 - 3 - 1 = 1, so a stop count of 3
    // drops to 1. Moving back to 0 allows 4 again, but the count stays at 1.
    const int nMax = pMission->GetWaypointCount() - k - 1;
    // Clamped before the range changes, so the old position never leaks in.
    const int nStop = m_pStopCount->value();
    m_pStopCount->setRange(1, nMax);
    m_pStopCount->setValue(nStop < 1 ? 1 : (nStop > nMax ? nMax : nStop));
    // If the mission has no waypoint k, the former start is kept rather than replaced by null.
    if (CWaypoint* w = pMission->GetWaypoint(k))
        m_pStart = w;
}

// A null mission, or one without waypoints, changes nothing. Otherwise the whole mission is set
// up: with 5 waypoints, start 0 and stop count 4, which reaches the last one.
void CLaunchPage::OnMissionChosen(CMission* pMission)
{
    CWaypoint* pFirst = pMission ? pMission->GetFirstWaypoint() : nullptr;
    if (!pFirst)
        return;
    const int nCount = pMission->GetWaypointCount();
    m_pStartIndex->setRange(0, nCount - 2);
    m_pStartIndex->setValue(0);
    m_pStopCount->setRange(0, nCount - 1);
    m_pStopCount->setValue(nCount - 1);
    m_pStart = pFirst;
}

int CLaunchPage::GetBiddingMode() const
{
    if (m_pBidding[0]->isChecked())
        return CFlight::kBiddingNone;
    return m_pBidding[1]->isChecked() ? CFlight::kBiddingExtremes : CFlight::kBiddingAll;
}

// Stores what the controls show even where it has no effect now, such as the bidding mode of a
// flight without independent calculations. The starting waypoint is not stored, as it comes from
// whoever opens the page.
void CLaunchPage::WriteSettings() const
{
    WriteSetting("Speed Multiplier", m_pSpeed->value());
    WriteSetting("Stop After", m_pStopAfter->isChecked() ? 1 : 0);
    WriteSetting("Stop After Waypoints", m_pStopCount->value());
    WriteSetting("Permutations", m_pPermutations->isChecked() ? 1 : 0);
    WriteSetting("Formation Lock", m_pFormationLock->isChecked() ? 1 : 0);
    WriteSetting("Independent Calculations", m_pIndependent->isChecked() ? 1 : 0);
    WriteSetting("Bidding Mode", GetBiddingMode());
}

void CLaunchPage::Launch()
{
    // Every mission there was to fly has been closed.
    if (!m_pStart)
        return;
    // While the script is being edited, a launch becomes a script event.
    if (CScenario::GetScriptState() == 2) {
        // The event is given the mission alone. No flight is made and no setting is written on
        // this path.
        CScenario::AddLaunchMissionEvent(m_pStart->GetMission());
        return;
    }
    WriteSettings();
    CMission* pMission = m_pStart->GetMission();
    const float fStart = m_pStart->GetDistance();
    // Start and stop are distances along the mission, not indices. Starting at index 1 with a
    // count of 2 stops at waypoint 3's distance. fStop stays 0 when the box is unchecked or there
    // is no such waypoint.
    float fStop = 0;
    if (m_pStopAfter->isChecked())
        if (CWaypoint* w = pMission->GetWaypoint(m_pStart->GetIndex() + m_pStopCount->value()))
            fStop = w->GetDistance();
    const int bIndependent = m_pIndependent->isChecked() ? 1 : 0;
    auto* pFlight = new CFlight(pMission, m_pPermutations->isChecked() ? 1 : 0, m_pFormationLock->isChecked() ? 1 : 0,
                                bIndependent, bIndependent ? GetBiddingMode() : CFlight::kBiddingNone, fStart, fStop,
                                static_cast<float>(m_pSpeed->value()));
    CGameObject::SetSelected(pFlight);
    if (CCamera* pCamera = CCamera::GetMainCamera()) {
        pCamera->SetMode(CCamera::kModeAnimatedChase, pFlight);
        pCamera->SetAnimationStartTime(CGameObject::GetTime());
    }
}
