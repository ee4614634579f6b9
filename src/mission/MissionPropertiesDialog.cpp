/*
 * Shows one waypoint and its mission in a window with two tabs, and defines the CWaypoint methods
 * that open, refresh and close it. Open builds the pages once into one stack; ShowPageOfTab picks
 * the page from the tab and the mission's type, and Retarget and MoveTo put another waypoint under
 * the same pages. The state is static, and a null s_pDialog means that no dialog is open. When the
 * window is destroyed Forget clears the pointers, so a later Open starts afresh.
 */
#include "mission/MissionPropertiesDialog.h"

#include "editors/MissionPlanner.h"
#include "mission/CasWaypointPage.h"
#include "mission/ConvoyWaypointPage.h"
#include "mission/Mission.h"
#include "mission/MissionPage.h"
#include "mission/UavWaypointPage.h"
#include "mission/Waypoint.h"
#include "platform/win/BesideParent.h"
#include "platform/win/FramePlace.h"
#include "platform/win/PlaceKeepingWindow.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWidget>


QWidget* CMissionPropertiesDialog::s_pDialog = nullptr;
QTabBar* CMissionPropertiesDialog::s_pTabs = nullptr;
QStackedWidget* CMissionPropertiesDialog::s_pPages = nullptr;
CUavWaypointPage* CMissionPropertiesDialog::s_pUavPage = nullptr;
CCasWaypointPage* CMissionPropertiesDialog::s_pCasPage = nullptr;
CConvoyWaypointPage* CMissionPropertiesDialog::s_pConvoyPage = nullptr;
CMissionPage* CMissionPropertiesDialog::s_pMissionPage = nullptr;
CWaypoint* CMissionPropertiesDialog::s_pWaypoint = nullptr;
POINT CMissionPropertiesDialog::s_ptLast = platform::kNotPlaced;

void CWaypoint::ShowPropertiesDialog(HWND hParent)
{
    // An open dialog is reused with its window and place, and hParent then goes unused.
    if (CMissionPropertiesDialog::IsOpen())
        CMissionPropertiesDialog::Retarget(this);
    else
        CMissionPropertiesDialog::Open(this, hParent);
}

bool CWaypoint::IsPropertiesDialogOpen() { return CMissionPropertiesDialog::IsOpen(); }

void CWaypoint::ClosePropertiesDialog() { CMissionPropertiesDialog::Close(); }

// Has an effect only for the waypoint shown, so a waypoint may call it without asking first
// whether it is.
void CWaypoint::RefreshPropertiesPages() { CMissionPropertiesDialog::RefreshPages(this); }

void CWaypoint::RefreshPropertiesPagesIfStale() { CMissionPropertiesDialog::RefreshStalePages(this); }

void CMissionPropertiesDialog::Open(CWaypoint* pWaypoint, HWND hParent)
{
    // Without a widget application there is nothing to show it in.
    if (s_pDialog || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    s_pWaypoint = pWaypoint;
    QWidget* parent = platform::WidgetFromHandle(hParent);
    s_pDialog = new platform::PlaceKeepingWindow(parent, Qt::Tool, &s_ptLast);
    s_pDialog->setAttribute(Qt::WA_DeleteOnClose);
    s_pDialog->setWindowTitle("Mission properties");
    s_pDialog->setObjectName("541");
    auto* layout = new QVBoxLayout(s_pDialog);
    s_pTabs = new QTabBar(s_pDialog);
    s_pTabs->setObjectName("1651");
    s_pTabs->addTab("Waypoint");
    s_pTabs->addTab("Mission");
    layout->addWidget(s_pTabs);
    s_pUavPage = new CUavWaypointPage(s_pDialog);
    s_pCasPage = new CCasWaypointPage(s_pDialog);
    s_pConvoyPage = new CConvoyWaypointPage(s_pDialog);
    s_pMissionPage = new CMissionPage(s_pDialog);
    // One stack of every page (and a blank one for a mission without
    // waypoint page): the dialog keeps the size of the largest whatever the
    // tab, as a property sheet does.
    s_pPages = new QStackedWidget(s_pDialog);
    // Index 0, the page ShowPageOfTab falls back to when the mission's type matches none of the
    // three waypoint pages.
    s_pPages->addWidget(new QWidget(s_pPages));
    for (QWidget* page : {static_cast<QWidget*>(s_pUavPage), static_cast<QWidget*>(s_pCasPage),
                          static_cast<QWidget*>(s_pConvoyPage), static_cast<QWidget*>(s_pMissionPage)})
        s_pPages->addWidget(page);
    layout->addWidget(s_pPages);
    // Connected only now: QTabBar emits currentChanged when its first tab is added, and
    // ShowPageOfTab needs the pages and the stack. The first page is therefore chosen by the
    // explicit call below.
    QObject::connect(s_pTabs, &QTabBar::currentChanged, s_pDialog, [](int tab) { ShowPageOfTab(tab); });
    QObject::connect(s_pDialog, &QObject::destroyed, [] { Forget(); });
    ShowPageOfTab(kTabWaypoint);
    Place(parent);
    s_pDialog->show();
}

void CMissionPropertiesDialog::ShowPageOfTab(int nTab)
{
    if (!s_pDialog || !s_pWaypoint)
        return;
    // The type is read here, so a type changed on the mission page shows
    // its own waypoint page at the next change of tab.
    const int type = s_pWaypoint->GetMission()->GetMissionType();
    QWidget* page = s_pPages->widget(0);
    if (nTab == kTabMission)
        page = s_pMissionPage;
    else if (type == CMission::kTypeUav)
        page = s_pUavPage;
    else if (type == CMission::kTypeCas)
        page = s_pCasPage;
    else if (type == CMission::kTypeConvoy)
        page = s_pConvoyPage;
    s_pPages->setCurrentWidget(page);
}

void CMissionPropertiesDialog::Retarget(CWaypoint* pWaypoint)
{
    if (!s_pDialog || pWaypoint == s_pWaypoint)
        return;
    // Set before the refresh, because RefreshShownPages ignores a waypoint other than s_pWaypoint.
    s_pWaypoint = pWaypoint;
    RefreshPages(pWaypoint);
    // RefreshPages covers the waypoint pages alone, so the mission page is filled separately.
    s_pMissionPage->Update();
    s_pCasPage->ShowMatrixOf(pWaypoint);
}

void CMissionPropertiesDialog::MoveTo(CWaypoint* pWaypoint)
{
    if (!s_pDialog || !pWaypoint)
        return;
    s_pWaypoint = pWaypoint;
    // Unlike Retarget, a move also changes the selected object, and the planner is refreshed as
    // well.
    CGameObject::SetSelected(pWaypoint);
    RefreshPages(pWaypoint);
    CMissionPlanner::Refresh();
    s_pCasPage->ShowMatrixOf(pWaypoint);
}

void CMissionPropertiesDialog::RefreshPages(CWaypoint* pWaypoint) { RefreshShownPages(pWaypoint, false); }

void CMissionPropertiesDialog::RefreshStalePages(CWaypoint* pWaypoint) { RefreshShownPages(pWaypoint, true); }

void CMissionPropertiesDialog::RefreshShownPages(CWaypoint* pWaypoint, bool bOnlyStale)
{
    if (!s_pDialog || pWaypoint != s_pWaypoint)
        return;
    for (CWaypointPage* page : {static_cast<CWaypointPage*>(s_pUavPage), static_cast<CWaypointPage*>(s_pCasPage),
                                static_cast<CWaypointPage*>(s_pConvoyPage)}) {
        // The stack shows one page at a time, so at most one is refreshed, and none while the
        // Mission tab is in front. IsStale is asked only when bOnlyStale is set.
        if (page && page->isVisible() && (!bOnlyStale || page->IsStale(pWaypoint)))
            page->Refresh();
    }
}

// Beside its parent where the screen has room: opened from the planner, it
// would otherwise cover the planner's map, where the user clicks the next
// waypoint to edit.
void CMissionPropertiesDialog::Place(QWidget* pParent) { platform::MoveToPlaceOrBesideOf(s_pDialog, s_ptLast, pParent); }

void CMissionPropertiesDialog::Close()
{
    if (!s_pDialog)
        return;
    // Read while the window still exists; the next Open starts from it.
    const POINT place = platform::PlaceOf(s_pDialog);
    Remember(place.x, place.y);
    // At once: the waypoint that closes it is going away.
    delete s_pDialog;
}

void CMissionPropertiesDialog::Forget()
{
    // The window owns its tabs and pages, which go with it, so the pointers are only dropped here.
    // IsOpen is false from now on, and s_ptLast is left alone.
    s_pDialog = nullptr;
    s_pTabs = nullptr;
    s_pPages = nullptr;
    s_pUavPage = nullptr;
    s_pCasPage = nullptr;
    s_pConvoyPage = nullptr;
    s_pMissionPage = nullptr;
    s_pWaypoint = nullptr;
}

void CMissionPropertiesDialog::Remember(int x, int y) { s_ptLast = {x, y}; }
