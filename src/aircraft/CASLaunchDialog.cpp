#include "aircraft/CASLaunchDialog.h"

#include "aircraft/CASAircraft.h"
#include "app/windows/DialogPlacement.h"
#include "app/services/RegistrySettings.h"
#include "app/services/Timer.h"
#include "app/windows/SingleDialogWindow.h"
#include "mission/Mission.h"
#include "platform/win/KeyKeepingDialog.h"
#include "platform/win/PlaceKeepingWindow.h"
#include "platform/win/ShownText.h"
#include "platform/win/Trackbar.h"
#include "platform/win/TrackbarPosition.h"
#include "platform/win/Window.h"
#include "scene/meshes/MeshProperties.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <vector>

QDialog* CCASLaunchDialog::s_pDialog = nullptr;

namespace {

constexpr const char* kCasSection = "CAS Mission";
constexpr const char* kAircraftType = "Aircraft type";
constexpr const char* kSpeed = "Speed";
constexpr float kMiddleSpeed = 20.0f;
constexpr int kRecordRole = Qt::UserRole;

// The speed the dialog opened on, and where its bar showed it.
float s_fStoredSpeed = -1.0f;
int s_nShownPosition = -1;

QListWidget* List() { return CCASLaunchDialog::GetDialog()->findChild<QListWidget*>("1549"); }
QSlider* Trackbar() { return CCASLaunchDialog::GetDialog()->findChild<QSlider*>("1049"); }

// A sorted list box orders its entries without regard to case.
void FillAircraftTypes(QListWidget* pList)
{
    std::vector<CMeshProperties*> types;
    for (CMeshProperties* p = CMeshProperties::GetFirst(); p; p = p->GetNext())
        if (p->GetClass() == CCASLaunchDialog::kAircraftClass)
            types.push_back(p);
    std::stable_sort(types.begin(), types.end(), [](CMeshProperties* a, CMeshProperties* b) {
        return platform::ShownText(a->GetMeshName()).compare(platform::ShownText(b->GetMeshName()),
                                                             Qt::CaseInsensitive) < 0;
    });
    for (CMeshProperties* p : types) {
        auto* item = new QListWidgetItem(platform::ShownText(p->GetMeshName()), pList);
        item->setData(kRecordRole, QVariant::fromValue(static_cast<void*>(p)));
    }
}

// The stored type when it is listed, else the first entry.
bool SelectStoredType(QListWidget* pList)
{
    char stored[256] = "";
    ReadRegistryFileName(kCasSection, kAircraftType, "", stored, sizeof stored);
    const QList<QListWidgetItem*> found = pList->findItems(platform::ShownText(stored), Qt::MatchExactly);
    if (!found.isEmpty()) {
        pList->setCurrentItem(found.first());
        return true;
    }
    if (pList->count() == 0)
        return false;
    pList->setCurrentRow(0);
    return true;
}

} // namespace

float CCASLaunchDialog::SpeedFor(int nPosition)
{
    return kMiddleSpeed * std::exp(2.0f * float(kRange - nPosition - kRange / 2) / (kRange / 2));
}

int CCASLaunchDialog::PositionFor(float fSpeed)
{
    return platform::TrackbarPositionOf(kRange - std::trunc(250.0f * std::log(fSpeed / kMiddleSpeed) + 500.0f), 0, kRange);
}

void CCASLaunchDialog::Open(HWND hParent)
{
    if (s_pDialog)
        return;
    QWidget* pParent = platform::WidgetFromHandle(hParent);
    s_pDialog = new SingleDialogWindow(pParent, [] { Close(); });
    platform::KeepEveryKey(s_pDialog);
    s_pDialog->setObjectName("545");
    s_pDialog->setWindowTitle("Launch CAS mission");
    s_pDialog->setModal(false);
    auto* grid = new QGridLayout(s_pDialog);
    auto* list = new QListWidget(s_pDialog);
    list->setObjectName("1549");
    // Position 0 is the top of the bar, the fastest. Nothing sets its line
    // or page size: the platform's own. The speed is read at the launch.
    auto* trackbar = new platform::Trackbar(Qt::Vertical, s_pDialog);
    trackbar->setObjectName("1049");
    trackbar->setRange(0, kRange);
    trackbar->setTickInterval(100);
    trackbar->setTickPosition(QSlider::TicksBothSides);
    trackbar->setValue(kRange / 2);
    auto* launch = new QPushButton("Launch mission", s_pDialog);
    launch->setObjectName("1");
    launch->setDefault(true);
    auto* cancel = new QPushButton("Cancel", s_pDialog);
    cancel->setObjectName("2");
    grid->addWidget(new QLabel("Aicraft type", s_pDialog), 0, 0);
    grid->addWidget(new QLabel("Speed", s_pDialog), 0, 1);
    grid->addWidget(list, 1, 0);
    grid->addWidget(trackbar, 1, 1);
    grid->addWidget(launch, 2, 0);
    grid->addWidget(cancel, 2, 1);
    FillAircraftTypes(list);
    launch->setEnabled(SelectStoredType(list));
    const float fStored = ReadRegistryFloat(kCasSection, kSpeed, -1.0f);
    if (fStored > 0)
        trackbar->setValue(PositionFor(fStored));
    s_fStoredSpeed = fStored;
    s_nShownPosition = trackbar->value();
    QObject::connect(launch, &QPushButton::clicked, s_pDialog, [] { Launch(); });
    QObject::connect(cancel, &QPushButton::clicked, s_pDialog, [] { Close(); });
    s_pDialog->adjustSize();
    if (pParent) {
        const POINT at = BottomRightPlacement(pParent, s_pDialog);
        platform::MoveToPlace(s_pDialog, at);
    }
    s_pDialog->show();
}

void CCASLaunchDialog::Launch()
{
    // A click on the list's empty part takes the selection away but leaves
    // the last line current: only a selected line is launched.
    QListWidgetItem* item = s_pDialog ? List()->currentItem() : nullptr;
    if (!item || !item->isSelected())
        return;
    const int nPosition = Trackbar()->value();
    float fSpeed = SpeedFor(nPosition);
    // The bar left where it showed the stored speed flies that speed: read
    // back from the bar's step it would move at every launch. A stored speed
    // past the bar's ends flies the end the bar shows.
    if (nPosition == s_nShownPosition && s_fStoredSpeed >= SpeedFor(kRange) && s_fStoredSpeed <= SpeedFor(0))
        fSpeed = s_fStoredSpeed;
    if (CMission* pMission = CMission::GetCurrentMission()) {
        CTimer::StopMaster();
        WriteRegistryString(kCasSection, kAircraftType, platform::ProgramText(item->text()).c_str());
        WriteRegistryFloat(kCasSection, kSpeed, fSpeed);
        new CCASAircraft(pMission, static_cast<CMeshProperties*>(item->data(kRecordRole).value<void*>()), fSpeed);
        CTimer::StartMaster();
    }
    Close();
}

void CCASLaunchDialog::Close()
{
    if (!s_pDialog)
        return;
    QDialog* pDialog = s_pDialog;
    s_pDialog = nullptr;
    pDialog->hide();
    pDialog->deleteLater();
}
