/*
 * Shows a list of convoy manifests beside a list of convoy missions and starts the selected
 * mission with the current manifest. List items hold raw object pointers, so the lists have to
 * follow the objects: StaticWindowProc refills the manifests on a message, and DropMission takes
 * out a deleted mission. Selecting a manifest makes it the current one for the whole program at
 * once, and editing and launching then read that current manifest, not the list.
 */
#include "routing/LaunchConvoyDialog.h"

#include "app/controls/ListEnterKey.h"
#include "app/controls/SortedListItem.h"
#include "app/script/Scenario.h"
#include "app/services/AppMessages.h"
#include "mission/Mission.h"
#include "platform/win/DialogProc.h"
#include "platform/win/ShownText.h"
#include "routing/ConvoyDialogs.h"
#include "routing/ConvoyManifest.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

CConvoyDialogWindow* CLaunchConvoyDialog::s_pInstance = nullptr;

namespace {

// Routes of fewer than two waypoints have nowhere to drive.
constexpr float kShortestRoute = 1.0f;

// Both lists sort themselves, so the new item may land on any row; it is therefore made current by
// pointer and not by row number.
void AddItem(QListWidget* pList, const char* pszText, void* pData, bool bSelect)
{
    auto* item = new CSortedListItem(platform::ShownText(pszText));
    item->setData(Qt::UserRole, QVariant::fromValue(pData));
    pList->addItem(item);
    if (bSelect)
        pList->setCurrentItem(item);
}

// A list can have a current item that is not selected, for example after a Ctrl+click takes the
// selection away; that counts as no choice. T has to be the type whose pointer AddItem stored,
// since nothing checks the cast.
template <class T> T* SelectedData(QListWidget* pList)
{
    QListWidgetItem* item = pList->currentItem();
    return item && item->isSelected() ? static_cast<T*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

} // namespace

void CLaunchConvoyDialog::Open(HWND hOwner)
{
    if (s_pInstance)
        return;
    auto* dialog = new CLaunchConvoyDialog(hOwner);
    dialog->ShowOpened();
}

CLaunchConvoyDialog::CLaunchConvoyDialog(HWND hOwner)
    : CConvoyDialogWindow(hOwner, "Launch convoy on mission", Placement::kRemembered, &s_pInstance)
{
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Convoy manifests", this), 0, 0);
    layout->addWidget(new QLabel("Available missions", this), 0, 1);
    m_pManifests = new QListWidget(this);
    m_pMissions = new QListWidget(this);
    for (QListWidget* list : {m_pManifests, m_pMissions}) {
        list->setSortingEnabled(true);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    layout->addWidget(m_pManifests, 1, 0);
    layout->addWidget(m_pMissions, 1, 1);
    m_pEdit = new QPushButton("Edit convoy manifest...", this);
    m_pLaunch = new QPushButton("Launch mission", this);
    layout->addWidget(m_pEdit, 2, 0);
    layout->addWidget(m_pLaunch, 2, 1);
    FillManifests();
    FillMissions();
    QObject::connect(m_pManifests, &QListWidget::itemSelectionChanged, this, [this] { OnManifestSelected(); });
    QObject::connect(m_pManifests, &QListWidget::itemDoubleClicked, this, [this] { OnEditManifest(); });
    QObject::connect(m_pEdit, &QPushButton::clicked, this, [this] { OnEditManifest(); });
    QObject::connect(m_pMissions, &QListWidget::itemDoubleClicked, this, [this] { OnLaunch(); });
    ChooseOnEnter(m_pManifests);
    ChooseOnEnter(m_pMissions);
    QObject::connect(m_pLaunch, &QPushButton::clicked, this, [this] { OnLaunch(); });
    platform::SetDialogProc(GetHwnd(), StaticWindowProc);
}

LRESULT CLaunchConvoyDialog::StaticWindowProc(HWND, UINT uMsg, WPARAM, LPARAM)
{
    if (uMsg == WM_APP_CONVOYS_CHANGED && Get())
        Get()->FillManifests();
    return 0;
}

void CLaunchConvoyDialog::FillManifests()
{
    // Without the blocker, clearing and reselecting would raise itemSelectionChanged and run
    // OnManifestSelected in the middle of the refill.
    const QSignalBlocker blocker(m_pManifests);
    m_pManifests->clear();
    for (CConvoyManifest* p = CConvoyManifest::GetFirst(); p; p = p->GetNext())
        AddItem(m_pManifests, p->GetName(), p, p == CConvoyManifest::GetCurrent());
}

void CLaunchConvoyDialog::FillMissions()
{
    m_pMissions->clear();
    // The length test is strict: a route of exactly 1.0 is left out.
    for (CMission* p = CMission::GetFirstMission(); p; p = p->GetNext())
        if (p->GetMissionType() == CMission::kTypeConvoy && p->GetLength() > kShortestRoute)
            AddItem(m_pMissions, p->GetFileName(), p, p == CMission::GetCurrentMission());
}

void CLaunchConvoyDialog::DropMission(const CGameObject* pDeleted)
{
    // Runs from the end because taking out row i moves the later rows, which have been checked by
    // then. takeItem hands the item to the caller, hence the delete.
    for (int i = m_pMissions->count() - 1; i >= 0; --i) {
        const auto* mission = static_cast<const CMission*>(m_pMissions->item(i)->data(Qt::UserRole).value<void*>());
        if (mission == pDeleted)
            delete m_pMissions->takeItem(i);
    }
}

void CLaunchConvoyDialog::OnManifestSelected()
{
    // An emptied selection leaves the current manifest as it was.
    if (CConvoyManifest* manifest = SelectedData<CConvoyManifest>(m_pManifests))
        CConvoyManifest::SetCurrent(manifest);
}

void CLaunchConvoyDialog::OnEditManifest()
{
    // This window is passed as the owner, so the message the editor sends on closing arrives in
    // StaticWindowProc and refreshes the list.
    if (CConvoyManifest* manifest = CConvoyManifest::GetCurrent())
        OpenManifestEditor(manifest, GetHwnd());
}

void CLaunchConvoyDialog::OnLaunch()
{
    CMission* mission = SelectedData<CMission>(m_pMissions);
    CConvoyManifest* manifest = CConvoyManifest::GetCurrent();
    // With either one missing, nothing is launched and the dialog stays open.
    if (!mission || !manifest)
        return;
    if (CScenario::GetScriptState() == 2)
        CScenario::AddLaunchConvoyMissionEvent(manifest, mission);
    else
        manifest->Launch(mission);
    Close();
}
