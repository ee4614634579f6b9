#include "vehicles/MudShaderDialog.h"

#include "app/AppMessages.h"
#include "app/MessageService.h"
#include "platform/win/Window.h"
#include "scene/GameObject.h"
#include "scene/Mesh.h"
#include "vehicles/Vehicle.h"

#include <QMoveEvent>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The dialog's window: the main view is drawn again whenever the user
// moves it, so that it leaves no trail while the simulation is paused.
class MudDialogWidget : public QWidget {
public:
    explicit MudDialogWidget(QWidget* pParent) : QWidget(pParent, Qt::Dialog) {}

protected:
    void moveEvent(QMoveEvent* event) override
    {
        QWidget::moveEvent(event);
        if (!isVisible() || event->oldPos() == event->pos())
            return;
        if (HWND hMain = CGameObject::GetMainWindow())
            SendMessage(hMain, WM_APP_RENDER_FRAME, 0, 0);
    }
};

// The selected object when it is a ground vehicle; with nothing selected,
// the player's vehicle. Anything else selected takes no mud.
CVehicle* MuddyVehicle()
{
    CGameObject* pSelected = CGameObject::GetSelected();
    if (!pSelected)
        return CVehicle::GetPlayerVehicle(true);
    if (pSelected->GetType() != OBJTYPE_VEHICLE)
        return nullptr;
    return static_cast<CVehicle*>(pSelected);
}

} // namespace

QWidget* CMudShaderDialog::s_pDialog = nullptr;
QSlider* CMudShaderDialog::s_pTrackbar = nullptr;
QPushButton* CMudShaderDialog::s_pReload = nullptr;

void CMudShaderDialog::Show(HWND hParent)
{
    if (s_pDialog) {
        s_pDialog->raise();
        return;
    }
    QWidget* pParent = platform::WidgetFromHandle(hParent);
    s_pDialog = new MudDialogWidget(pParent);
    s_pDialog->setAttribute(Qt::WA_DeleteOnClose);
    s_pDialog->setObjectName(QString::number(kDialogId));
    s_pDialog->setWindowTitle("Mud Shader Dialog");
    auto* layout = new QVBoxLayout(s_pDialog);
    s_pTrackbar = new QSlider(Qt::Horizontal, s_pDialog);
    s_pTrackbar->setObjectName(QString::number(kMudTrackbar));
    s_pTrackbar->setRange(kMinPosition, kMaxPosition);
    s_pTrackbar->setValue(kMinPosition);
    layout->addWidget(s_pTrackbar);
    s_pReload = new QPushButton("Reload Mud Texture", s_pDialog);
    s_pReload->setObjectName(QString::number(kReloadButton));
    layout->addWidget(s_pReload);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    QObject::connect(s_pTrackbar, &QSlider::valueChanged, s_pDialog, &OnTrackbar);
    QObject::connect(s_pReload, &QPushButton::clicked, s_pDialog, &OnReload);
    QObject::connect(s_pDialog, &QObject::destroyed, [] {
        s_pDialog = nullptr;
        s_pTrackbar = nullptr;
        s_pReload = nullptr;
    });
    // Shown first: the frame to place by is known only once the window exists.
    s_pDialog->show();
    if (pParent) {
        const QRect parent = pParent->frameGeometry();
        const QRect frame = s_pDialog->frameGeometry();
        s_pDialog->move(parent.right() + 1 - frame.width(), parent.bottom() + 1 - frame.height());
    }
}

void CMudShaderDialog::Close()
{
    if (s_pDialog)
        s_pDialog->close();
}

void CMudShaderDialog::OnTrackbar(int nPosition)
{
    if (CVehicle* pVehicle = MuddyVehicle())
        pVehicle->SetMudAmount(float(nPosition) / 100.0f);
}

void CMudShaderDialog::OnReload() { CMesh::ReloadMudTexture(CGameObject::GetDevice()); }
