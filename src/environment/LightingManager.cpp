#include "environment/LightingManager.h"

#include "app/controls/AxisControl.h"
#include "app/services/AppMessages.h"
#include "environment/Light.h"
#include "environment/LightingLayersPage.h"
#include "environment/LightingLightPage.h"
#include "environment/LightingUniversalPage.h"
#include "platform/win/DialogProc.h"
#include "platform/win/FramePlace.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"

#include <QCloseEvent>
#include <QDialog>
#include <QStackedLayout>
#include <QTabBar>
#include <QVBoxLayout>

CLightingManager* CLightingManager::s_pOpen = nullptr;

// The dialog's window: closing it destroys the manager.
class CLightingManager::Dialog : public QDialog {
public:
    explicit Dialog(QWidget* pParent) : QDialog(pParent, Qt::Tool) { setWindowTitle("Lighting manager"); }

protected:
    // Escape closes the manager as its close box does; a dialog's own
    // Escape would only hide it.
    void reject() override { close(); }
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        // After this event: the manager deletes this window.
        QMetaObject::invokeMethod(this, [] { CloseLightingManager(); }, Qt::QueuedConnection);
    }
};

CLightingManager::CLightingManager(HWND hParent) : m_hParent(hParent)
{
    QWidget* parent = hParent ? platform::WidgetFromHandle(hParent) : nullptr;
    m_pDialog = new Dialog(parent);
    auto* layout = new QVBoxLayout(m_pDialog);
    m_pTabs = new QTabBar(m_pDialog);
    for (const char* name : {"Universal", "Light", "Layers"})
        m_pTabs->addTab(platform::ShownText(name));
    layout->addWidget(m_pTabs);
    // One page on view at a time in a room as large as the largest, as the
    // tab control's display area: a page shown later is neither cut off nor
    // makes the window grow, and a smaller one is not stretched over it.
    auto* area = new QWidget(m_pDialog);
    m_pStack = new QStackedLayout(area);
    m_pUniversal = new CLightingUniversalPage(area);
    m_pLightPage = new CLightingLightPage(area);
    m_pLayers = new CLightingLayersPage(area);
    for (QWidget* page : {m_pUniversal->GetWidget(), m_pLightPage->GetWidget(), m_pLayers->GetWidget()}) {
        m_pStack->addWidget(page);
        platform::SetDialogProc(platform::HandleFromWidget(page), &PageProc);
    }
    layout->addWidget(area);
    QObject::connect(m_pTabs, &QTabBar::currentChanged, m_pDialog, [this](int tab) { OnTabChanged(tab); });
}

CLightingManager::~CLightingManager()
{
    for (QWidget* page : {m_pUniversal->GetWidget(), m_pLightPage->GetWidget(), m_pLayers->GetWidget()})
        platform::SetDialogProc(platform::HandleFromWidget(page), nullptr);
    // The window first: the direction controls go with their windows.
    delete m_pDialog;
    delete m_pUniversal;
    delete m_pLightPage;
    delete m_pLayers;
}

LRESULT CLightingManager::PageProc(HWND hWnd, UINT uMsg, WPARAM, LPARAM lParam)
{
    if (uMsg != WM_APP_AXIS_DRAG || !s_pOpen)
        return 0;
    const auto* info = reinterpret_cast<const AXISDRAGINFO*>(lParam);
    if (hWnd == platform::HandleFromWidget(s_pOpen->m_pUniversal->GetWidget()))
        s_pOpen->m_pUniversal->TurnSun(info->fHorizontalAngle, info->fVerticalAngle);
    else if (hWnd == platform::HandleFromWidget(s_pOpen->m_pLightPage->GetWidget()))
        s_pOpen->m_pLightPage->TurnLight(info->fHorizontalAngle, info->fVerticalAngle);
    return 0;
}

int CLightingManager::GetShownPage() const
{
    const QWidget* shown = m_pStack->currentWidget();
    if (shown == m_pLightPage->GetWidget())
        return kTabLight;
    return shown == m_pLayers->GetWidget() ? kTabLayers : kTabUniversal;
}

void CLightingManager::Show(int nPage)
{
    QWidget* pages[] = {m_pUniversal->GetWidget(), m_pLightPage->GetWidget(), m_pLayers->GetWidget()};
    m_pStack->setCurrentWidget(pages[nPage]);
    // A page shown again shows the values of now.
    if (nPage == kTabUniversal)
        m_pUniversal->Fill();
    else if (nPage == kTabLight)
        m_pLightPage->Fill();
}

void CLightingManager::SelectTab(int nTab)
{
    m_bSelecting = true;
    m_pTabs->setCurrentIndex(nTab);
    m_bSelecting = false;
}

void CLightingManager::OnTabChanged(int nTab)
{
    if (m_bSelecting)
        return;
    if (nTab == kTabLight && !m_pLightPage->GetLight()) {
        // Nothing to show: the tab goes back, the page on view stays.
        SelectTab(m_nLastOtherTab);
        return;
    }
    if (nTab != kTabLight)
        m_nLastOtherTab = nTab;
    Show(nTab);
}

int IsLightingManagerOpen() { return CLightingManager::Get() ? 1 : 0; }

void OpenLightingManager(HWND hParent, CLight* pLight)
{
    CLightingManager* manager = CLightingManager::s_pOpen;
    const bool opened = !manager;
    if (!manager) {
        manager = CLightingManager::s_pOpen = new CLightingManager(hParent);
        manager->m_pLightPage->SetLight(pLight);
    } else {
        manager->m_pLightPage->SetLight(pLight);
    }
    const int tab = pLight ? CLightingManager::kTabLight : CLightingManager::kTabUniversal;
    manager->SelectTab(tab);
    manager->Show(tab);
    // Its frame at the top-left corner of the parent's client area, placed
    // before it shows: a window manager places a window shown without a
    // place of its own itself.
    QWidget* parent = hParent ? platform::WidgetFromHandle(hParent) : nullptr;
    if (opened && parent)
        platform::PlaceFrameTopLeft(manager->m_pDialog, parent->mapToGlobal(QPoint(0, 0)));
    manager->m_pDialog->show();
}

void CloseLightingManager()
{
    delete CLightingManager::s_pOpen;
    CLightingManager::s_pOpen = nullptr;
}

void RefreshLightingUniversalPage()
{
    if (CLightingManager* manager = CLightingManager::Get())
        manager->GetUniversalPage()->RefreshCheckStates();
}

void DetachLightFromLightingManager(CLight* pLight)
{
    CLightingManager* manager = CLightingManager::Get();
    if (!manager || manager->GetLightPage()->GetLight() != pLight)
        return;
    manager->SelectTab(CLightingManager::kTabUniversal);
    manager->Show(CLightingManager::kTabUniversal);
    manager->GetLightPage()->SetLight(nullptr);
}

void RefreshLightingDirectionControl(CLight* pLight)
{
    CLightingManager* manager = CLightingManager::Get();
    if (manager && manager->GetLightPage()->GetLight() == pLight)
        manager->GetLightPage()->RepaintDirection();
}
