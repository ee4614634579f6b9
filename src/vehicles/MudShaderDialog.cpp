/*
 * Builds one small Qt window whose trackbar sets the mud on a vehicle and whose button reloads the
 * mud texture. Show fills the static pointers and the destroyed handler clears them, so a non-null
 * s_pDialog means a window exists. The vehicle is looked up afresh at each trackbar move, so a
 * changed selection takes effect without reopening the window.
 */
#include "vehicles/MudShaderDialog.h"

#include "app/windows/ToolWindow.h"
#include "platform/win/Trackbar.h"
#include "platform/win/Window.h"
#include "scene/meshes/Mesh.h"
#include "scene/objects/GameObject.h"
#include "vehicles/Vehicle.h"

#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The selected object when it is a ground vehicle; with nothing selected,
// the player's vehicle. Anything else selected takes no mud.
CVehicle* MuddyVehicle()
{
    CGameObject* pSelected = CGameObject::GetSelected();
    if (!pSelected)
        return CVehicle::GetPlayerVehicle(true);
    if (pSelected->GetType() != OBJTYPE_VEHICLE)
        return nullptr;
    // The type test above is what makes this downcast valid.
    return static_cast<CVehicle*>(pSelected);
}

} // namespace

QWidget* CMudShaderDialog::s_pDialog = nullptr;
platform::Trackbar* CMudShaderDialog::s_pTrackbar = nullptr;
QPushButton* CMudShaderDialog::s_pReload = nullptr;

void CMudShaderDialog::Show(HWND hParent)
{
    if (s_pDialog) {
        s_pDialog->raise();
        return;
    }
    QWidget* pParent = platform::WidgetFromHandle(hParent);
    auto* window = new CToolWindow(pParent);
    s_pDialog = window;
    s_pDialog->setObjectName(QString::number(kDialogId));
    s_pDialog->setWindowTitle("Mud Shader Dialog");
    auto* layout = new QVBoxLayout(s_pDialog);
    // Nothing sets its line or page size: the platform's own.
    s_pTrackbar = new platform::Trackbar(Qt::Horizontal, s_pDialog);
    s_pTrackbar->setObjectName(QString::number(kMudTrackbar));
    s_pTrackbar->setRange(kMinPosition, kMaxPosition);
    // Set before the notify callback is attached, so opening the dialog leaves the vehicle's mud
    // as it was.
    s_pTrackbar->setValue(kMinPosition);
    layout->addWidget(s_pTrackbar);
    s_pReload = new QPushButton("Reload Mud Texture", s_pDialog);
    s_pReload->setObjectName(QString::number(kReloadButton));
    layout->addWidget(s_pReload);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Every move of the trackbar sets the mud, Home and End included.
    s_pTrackbar->SetNotify([](int, int nPosition) { OnTrackbar(nPosition); });
    QObject::connect(s_pReload, &QPushButton::clicked, s_pDialog, &OnReload);
    // The trackbar and button are children of the dialog and die with it, so all three pointers
    // are cleared together; otherwise Show would raise a deleted window.
    QObject::connect(s_pDialog, &QObject::destroyed, [] {
        s_pDialog = nullptr;
        s_pTrackbar = nullptr;
        s_pReload = nullptr;
    });
    window->ShowInParentCorner();
}

void CMudShaderDialog::Close()
{
    if (s_pDialog)
        s_pDialog->close();
}

// Positions 50 to 100 become amounts 0.5 to 1.0, so 75 gives 0.75. Without a suitable vehicle the
// move is ignored.
void CMudShaderDialog::OnTrackbar(int nPosition)
{
    if (CVehicle* pVehicle = MuddyVehicle())
        pVehicle->SetMudAmount(float(nPosition) / 100.0f);
}

void CMudShaderDialog::OnReload() { CMesh::ReloadMudTexture(CGameObject::GetDevice()); }
