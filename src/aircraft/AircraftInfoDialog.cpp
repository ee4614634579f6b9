#include "aircraft/AircraftInfoDialog.h"

#include "aircraft/AircraftPage.h"
#include "app/windows/DialogPlacement.h"
#include "aircraft/DroneAircraft.h"
#include "aircraft/TurbulencePage.h"
#include "app/windows/UserMovePause.h"
#include "platform/win/OpeningWindows.h"
#include "platform/win/PlaceKeepingWindow.h"
#include "platform/win/Window.h"
#include "scene/objects/GameObject.h"

#include <QCloseEvent>
#include <QMoveEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <climits>

namespace {

// The frame's window: its close button closes the dialog the program's
// way, and the simulation holds while the user drags it.
class AircraftInfoFrame : public QWidget {
public:
    explicit AircraftInfoFrame(QWidget* pParent) : QWidget(pParent, Qt::Dialog), m_pause(this) {}

protected:
    void closeEvent(QCloseEvent* pEvent) override
    {
        pEvent->accept();
        CDroneAircraft::CloseAircraftDialog();
    }
    void moveEvent(QMoveEvent* pEvent) override
    {
        if (pEvent->spontaneous())
            m_pause.OnUserMove();
        QWidget::moveEvent(pEvent);
    }

private:
    CUserMovePause m_pause;
};

} // namespace

QWidget* CAircraftInfoDialog::s_pFrame = nullptr;
QTabWidget* CAircraftInfoDialog::s_pTabs = nullptr;
CAircraftPage* CAircraftInfoDialog::s_pPage = nullptr;
CTurbulencePage* CAircraftInfoDialog::s_pTurbulencePage = nullptr;
// Not placed yet in this run.
POINT CAircraftInfoDialog::s_ptLast = {INT_MAX, INT_MAX};

CAircraftPage* CAircraftInfoDialog::Create(CDroneAircraft* pAircraft)
{
    QWidget* parent = platform::WidgetFromHandle(CGameObject::GetMainWindow());
    s_pFrame = new AircraftInfoFrame(parent);
    s_pFrame->setWindowTitle("Aircraft information");
    auto* layout = new QVBoxLayout(s_pFrame);
    s_pTabs = new QTabWidget(s_pFrame);
    s_pPage = new CAircraftPage(s_pTabs, pAircraft);
    s_pTurbulencePage = new CTurbulencePage(s_pTabs);
    s_pTabs->addTab(s_pPage, "Aircraft");
    s_pTabs->addTab(s_pTurbulencePage, "Turbulence");
    s_pTabs->setCurrentIndex(0);
    layout->addWidget(s_pTabs);
    // Placed before it shows, by the frame it will stand in: a window
    // manager places a window shown without a place of its own itself.
    Place(parent);
    s_pFrame->show();
    return s_pPage;
}

void CAircraftInfoDialog::Place(QWidget* pParent)
{
    s_pFrame->adjustSize();
    platform::FitForOpening(s_pFrame);
    if (s_ptLast.x == INT_MAX && pParent)
        s_ptLast = BottomRightPlacement(pParent, s_pFrame);
    if (s_ptLast.x != INT_MAX)
        platform::MoveToPlace(s_pFrame, s_ptLast);
}

void CAircraftInfoDialog::Destroy()
{
    if (!s_pFrame)
        return;
    QWidget* frame = s_pFrame;
    s_ptLast = platform::PlaceOf(frame);
    s_pPage->SetAircraft(nullptr);
    s_pFrame = nullptr;
    s_pTabs = nullptr;
    s_pPage = nullptr;
    s_pTurbulencePage = nullptr;
    // Closing may come from the frame's own close event: the window goes
    // once that event has returned.
    frame->hide();
    frame->deleteLater();
}

void CAircraftInfoDialog::Forget() { s_ptLast = {INT_MAX, INT_MAX}; }
