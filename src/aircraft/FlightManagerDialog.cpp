/*
 * Runs one modeless tabbed dialog from static members, and holds the CFlight functions through
 * which other code opens, closes and refreshes it. Open builds the window and both pages, Place
 * positions it, and the window's destroyed signal sets the widget pointers back to null. A null
 * pointer therefore stands for a closed dialog, and the refresh functions test for it before they
 * touch a page. The last place is kept apart from the widgets, so it survives from one opening to
 * the next.
 */
#include "aircraft/FlightManagerDialog.h"

#include "app/windows/DialogPlacement.h"
#include "aircraft/Flight.h"
#include "aircraft/FlightsPage.h"
#include "aircraft/LaunchPage.h"
#include "mission/Mission.h"
#include "platform/win/KeyKeepingDialog.h"
#include "platform/win/OpeningWindows.h"
#include "platform/win/PlaceKeepingWindow.h"
#include "platform/win/Window.h"
#include "scene/objects/GameObject.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>


QWidget* CFlightManagerDialog::s_pDialog = nullptr;
QTabWidget* CFlightManagerDialog::s_pTabs = nullptr;
CLaunchPage* CFlightManagerDialog::s_pLaunchPage = nullptr;
CFlightsPage* CFlightManagerDialog::s_pFlightsPage = nullptr;
POINT CFlightManagerDialog::s_ptLast = platform::kNotPlaced;

void CFlightManagerDialog::Open(CWaypoint* pStart)
{
    if (s_pDialog || !pStart)
        return;
    QWidget* parent = platform::WidgetFromHandle(CGameObject::GetMainWindow());
    // The window gets the address of s_ptLast, which must stay valid as long as the window does; a
    // static member does.
    s_pDialog = new platform::PlaceKeepingWindow(parent, Qt::Dialog, &s_ptLast);
    platform::KeepEveryKey(s_pDialog);
    s_pDialog->setAttribute(Qt::WA_DeleteOnClose);
    s_pDialog->setWindowTitle("Flight manager");
    auto* layout = new QVBoxLayout(s_pDialog);
    s_pTabs = new QTabWidget(s_pDialog);
    s_pLaunchPage = new CLaunchPage(s_pTabs, pStart);
    s_pFlightsPage = new CFlightsPage(s_pTabs);
    s_pTabs->addTab(s_pLaunchPage, "Launch");
    s_pTabs->addTab(s_pFlightsPage, "Flights");
    s_pTabs->setCurrentIndex(0);
    layout->addWidget(s_pTabs);
    // Connected only after the tabs are added and the first is selected, so building the dialog
    // does not run OnTabChanged.
    QObject::connect(s_pTabs, &QTabWidget::currentChanged, s_pDialog, &OnTabChanged);
    QObject::connect(s_pDialog, &QObject::destroyed, [] {
        s_pDialog = nullptr;
        s_pTabs = nullptr;
        s_pLaunchPage = nullptr;
        s_pFlightsPage = nullptr;
    });
    // Placed before it shows, by the frame it will stand in: a window
    // manager places a window shown without a place of its own itself.
    Place(parent);
    s_pDialog->show();
    s_pLaunchPage->GetLaunchButton()->setFocus();
}

// The numbers follow the order of the addTab calls in Open: 1 is "Flights", whose list is rebuilt
// each time the user turns to it.
void CFlightManagerDialog::OnTabChanged(int nTab)
{
    if (nTab == 1)
        s_pFlightsPage->Refresh();
    else
        s_pLaunchPage->GetLaunchButton()->setFocus();
}

void CFlightManagerDialog::Place(QWidget* pParent)
{
    // The size must be settled first, since the corner placement depends on how large the dialog
    // is. The computed corner is stored in s_ptLast, so later openings skip that step. With
    // neither a stored place nor a parent, the dialog is not moved at all.
    s_pDialog->adjustSize();
    platform::FitForOpening(s_pDialog);
    if (!platform::IsPlaced(s_ptLast) && pParent) {
        s_ptLast = BottomRightPlacement(pParent, s_pDialog);
    }
    if (platform::IsPlaced(s_ptLast))
        platform::MoveToPlace(s_pDialog, s_ptLast);
}

// With WA_DeleteOnClose Qt deletes the window later, from the event loop, so IsOpen stays true
// until that has happened.
void CFlightManagerDialog::Close()
{
    if (s_pDialog)
        s_pDialog->close();
}

QWidget* CFlightManagerDialog::GetSelectedPage() { return s_pTabs ? s_pTabs->currentWidget() : nullptr; }

void CFlightManagerDialog::Remember(int x, int y) { s_ptLast = {x, y}; }

void CFlightManagerDialog::Forget() { s_ptLast = platform::kNotPlaced; }

// The flight manager as the rest of the program sees it.

void CFlight::OpenFlightManager(CWaypoint* pStart)
{
    // The analysis flies its own flight of the current mission: the two
    // never stand open together.
    if (CFlightManagerDialog::IsOpen() || GetAnalyzeMissionDialog())
        return;
    // Without a given start the flight begins at the current mission's first waypoint. With no
    // mission the pointer stays null and Open does nothing.
    if (!pStart) {
        CMission* pMission = CMission::GetCurrentMission();
        pStart = pMission ? pMission->GetWaypoint(0) : nullptr;
    }
    CFlightManagerDialog::Open(pStart);
}

HWND CFlight::GetFlightManagerPage()
{
    QWidget* page = CFlightManagerDialog::GetSelectedPage();
    return page ? platform::HandleFromWidget(page) : nullptr;
}

void CFlight::CloseFlightManager() { CFlightManagerDialog::Close(); }

void CFlight::RefreshMissionList()
{
    if (CLaunchPage* page = CFlightManagerDialog::GetLaunchPage())
        page->RefreshMissions();
}

void CFlight::RefreshFlightsList()
{
    if (CFlightsPage* page = CFlightManagerDialog::GetFlightsPage())
        page->Refresh();
}
