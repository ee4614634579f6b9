#include "scene/animateddialogs/AnimatedMeshPropertiesDialog.h"

#include "app/windows/DialogPlacement.h"
#include "platform/win/OpeningWindows.h"
#include "platform/win/PlaceKeepingWindow.h"
#include "platform/win/Window.h"
#include "scene/animated/AnimatedMeshObject.h"
#include "scene/animateddialogs/AnimatedMeshMeshPage.h"

#include <QApplication>
#include <QTabBar>
#include <QVBoxLayout>


QWidget* CAnimatedMeshPropertiesDialog::s_pDialog = nullptr;
QTabBar* CAnimatedMeshPropertiesDialog::s_pTabs = nullptr;
CAnimatedMeshMeshPage* CAnimatedMeshPropertiesDialog::s_pMeshPage = nullptr;
QWidget* CAnimatedMeshPropertiesDialog::s_pInstancePage = nullptr;
CAnimatedMeshObject* CAnimatedMeshPropertiesDialog::s_pObject = nullptr;
POINT CAnimatedMeshPropertiesDialog::s_ptLast = platform::kNotPlaced;

// The dialog's window: however it goes, its place is remembered and the
// dialog is forgotten. It goes with its figure without being closed, so
// its place is taken as it is destroyed, not as it closes.
class CAnimatedMeshPropertiesDialog::Widget : public QWidget {
public:
    explicit Widget(QWidget* pParent) : QWidget(pParent, Qt::Tool)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle("Animated mesh properties");
        setObjectName(QString::number(kDialog));
    }
    ~Widget() override
    {
        if (s_pDialog != this)
            return;
        s_ptLast = platform::PlaceOf(this);
        s_pDialog = nullptr;
        s_pTabs = nullptr;
        s_pObject = nullptr;
        // The pages go with this window, after this destructor.
        s_pMeshPage = nullptr;
        s_pInstancePage = nullptr;
    }
};

void ShowAnimatedMeshPropertiesDialog(CAnimatedMeshObject* pObject) { CAnimatedMeshPropertiesDialog::Open(pObject); }

void CloseAnimatedMeshPropertiesDialog(const CAnimatedMeshObject* pObject)
{
    CAnimatedMeshPropertiesDialog::CloseFor(pObject);
}

CAnimatedMeshObject* GetAnimatedMeshPropertiesObject() { return CAnimatedMeshPropertiesDialog::GetObject(); }

void CAnimatedMeshPropertiesDialog::Open(CAnimatedMeshObject* pObject)
{
    if (!pObject || !pObject->GetProperties() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (s_pDialog && s_pObject == pObject)
        return;
    Close();
    HWND main = CGameObject::GetMainWindow();
    s_pDialog = new Widget(main ? platform::WidgetFromHandle(main) : nullptr);
    s_pObject = pObject;
    auto* layout = new QVBoxLayout(s_pDialog);
    s_pTabs = new QTabBar(s_pDialog);
    s_pTabs->setObjectName(QString::number(kTabs));
    s_pTabs->addTab("Mesh");
    s_pTabs->addTab("Instance");
    layout->addWidget(s_pTabs);
    s_pMeshPage = new CAnimatedMeshMeshPage(s_pDialog, pObject->GetProperties());
    layout->addWidget(s_pMeshPage);
    // A class that adds nothing to the Instance page shows it empty.
    s_pInstancePage = pObject->CreateInstancePage(s_pDialog);
    if (!s_pInstancePage)
        s_pInstancePage = new QWidget(s_pDialog);
    layout->addWidget(s_pInstancePage);
    ShowTab(kTabMesh);
    platform::KeepWholeAcrossTabs(s_pTabs);
    QObject::connect(s_pTabs, &QTabBar::currentChanged, s_pDialog, [](int tab) { ShowTab(tab); });
    Place();
    s_pDialog->show();
}

void CAnimatedMeshPropertiesDialog::Place()
{
    // Before it shows, at the size it will open at.
    platform::FitForOpening(s_pDialog);
    if (platform::IsPlaced(s_ptLast)) {
        platform::MoveToPlace(s_pDialog, s_ptLast);
        return;
    }
    if (QWidget* parent = s_pDialog->parentWidget()) {
        platform::MoveToPlace(s_pDialog, BottomRightPlacement(parent, s_pDialog));
    }
}

void CAnimatedMeshPropertiesDialog::ShowTab(int nTab)
{
    s_pMeshPage->setVisible(nTab == kTabMesh);
    s_pInstancePage->setVisible(nTab == kTabInstance);
}

void CAnimatedMeshPropertiesDialog::Close()
{
    // At once, not later: the pages must not outlive the figure they edit.
    delete s_pDialog;
}

void CAnimatedMeshPropertiesDialog::CloseFor(const CAnimatedMeshObject* pObject)
{
    if (pObject && s_pObject == pObject)
        Close();
}

void CAnimatedMeshPropertiesDialog::ForgetLastPosition() { s_ptLast = platform::kNotPlaced; }
