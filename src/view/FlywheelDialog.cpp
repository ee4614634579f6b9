/*
 * Builds a tool window of sliders that edit the camera's shared flywheel settings in place, with
 * no apply or cancel step. A table ties each slider to a settings field and its range; PositionOf
 * and ValueOf convert between the two scales, Init carries the settings to the sliders and
 * OnTrackbar carries a moved slider back. The dialog pointer is both the guard against a second
 * window and the root under which sliders are looked up by name.
 */
#include "view/FlywheelDialog.h"

#include "app/windows/ToolWindow.h"
#include "platform/win/ShownText.h"
#include "platform/win/Trackbar.h"
#include "platform/win/TrackbarPosition.h"
#include "platform/win/Window.h"
#include "view/Camera.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QWidget>

namespace {

// Each trackbar spans its setting from offset to offset + span.
struct Trackbar {
    const char* label;
    float CCamera::FLYWHEELSETTINGS::*field;
    float offset;
    float span;
};
// A row's index here is also its index in kTrackbarIds and its row in the layout, so the two
// arrays must be reordered together.
const Trackbar kTrackbars[CFlywheelDialog::kTrackbarCount] = {
    {"Free Look", &CCamera::FLYWHEELSETTINGS::fFreeLook, 0.01f, 0.49f},
    {"Swing About", &CCamera::FLYWHEELSETTINGS::fSwingAbout, 0.1f, 3.4f},
    {"Come To Rest", &CCamera::FLYWHEELSETTINGS::fComeToRest, 0.9f, 0.10000002f},
    {"Zoom Intensity", &CCamera::FLYWHEELSETTINGS::fZoomIntensity, 0.05f, 0.35f},
    {"Initial Velocity", &CCamera::FLYWHEELSETTINGS::fInitialVelocity, 5.0f, 75.0f},
    {"Strafe", &CCamera::FLYWHEELSETTINGS::fStrafe, 1.0f, 74.0f},
};
constexpr int kMaxPosition = 100;

} // namespace

QWidget* CFlywheelDialog::s_pDialog = nullptr;

// Scales the value's share of the span to the slider's range: Strafe (index 5) at 38 gives (38 -
// 1) / 74 * 100 = 50.
int CFlywheelDialog::PositionOf(int nIndex, float fValue)
{
    const Trackbar& bar = kTrackbars[nIndex];
    return platform::TrackbarPositionOf((fValue - bar.offset) / bar.span * kMaxPosition, 0, kMaxPosition);
}

// The inverse, in steps of a hundredth of the span: Strafe at position 50 gives 1 + 74 * 50 / 100
// = 38.
float CFlywheelDialog::ValueOf(int nIndex, int nPosition)
{
    const Trackbar& bar = kTrackbars[nIndex];
    return bar.offset + bar.span * float(nPosition) / kMaxPosition;
}

// Null while there is no dialog, or for an index outside 0..5.
QSlider* CFlywheelDialog::GetTrackbar(int nIndex)
{
    if (!s_pDialog || nIndex < 0 || nIndex >= kTrackbarCount)
        return nullptr;
    return s_pDialog->findChild<QSlider*>(QString::number(kTrackbarIds[nIndex]));
}

void CFlywheelDialog::Show(HWND hParent)
{
    if (s_pDialog)
        return;
    QWidget* pParent = platform::WidgetFromHandle(hParent);
    auto* window = new CToolWindow(pParent);
    s_pDialog = window;
    s_pDialog->setObjectName(QString::number(kDialogId));
    s_pDialog->setWindowTitle("Flywheel Settings");
    auto* layout = new QGridLayout(s_pDialog);
    for (int i = 0; i < kTrackbarCount; ++i) {
        layout->addWidget(new QLabel(platform::ShownText(kTrackbars[i].label), s_pDialog), i, 0);
        auto* slider = new platform::Trackbar(Qt::Horizontal, s_pDialog);
        slider->setObjectName(QString::number(kTrackbarIds[i]));
        slider->setRange(0, kMaxPosition);
        slider->SetLineSize(0);
        slider->SetPageSize(1);
        layout->addWidget(slider, i, 1);
        // Every scroll message sets the value, Home and End included.
        slider->SetNotify([i](int, int p) { OnTrackbar(i, p); });
    }
    auto* restore = new QPushButton("Restore Defaults", s_pDialog);
    restore->setObjectName(QString::number(kRestoreDefaultsButton));
    layout->addWidget(restore, kTrackbarCount, 1, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    QObject::connect(restore, &QPushButton::clicked, s_pDialog, &OnRestoreDefaults);
    // Clears the pointer however the window comes to be destroyed, so that a later Show builds a
    // new one.
    QObject::connect(s_pDialog, &QObject::destroyed, [] { s_pDialog = nullptr; });
    // Needs s_pDialog and the sliders' object names already set, since it finds the sliders
    // through GetTrackbar.
    Init();
    window->ShowInParentCorner();
}

void CFlywheelDialog::Close()
{
    if (s_pDialog)
        s_pDialog->close();
}

void CFlywheelDialog::Init()
{
    for (int i = 0; i < kTrackbarCount; ++i) {
        QSlider* slider = GetTrackbar(i);
        // Placing a thumb is not the user's choice of a value.
        const QSignalBlocker quiet(slider);
        slider->setValue(PositionOf(i, CCamera::s_FlywheelSettings.*kTrackbars[i].field));
    }
}

void CFlywheelDialog::OnTrackbar(int nIndex, int nPosition)
{
    CCamera::s_FlywheelSettings.*kTrackbars[nIndex].field = ValueOf(nIndex, nPosition);
}

void CFlywheelDialog::OnRestoreDefaults()
{
    // The settings are replaced first, because Init reads them to place the thumbs.
    CCamera::s_FlywheelSettings = CCamera::kDefaultFlywheelSettings;
    Init();
}
