/*
 * Builds the dialog's widgets and carries values between its trackbars and the live settings in
 * CWheelchairPhysics. One setting index runs through it all: kControls, GetSetting and the
 * attribute names have to keep the same order. A scroll writes a setting through ValueAt;
 * SetPositions goes the other way through PositionOf, with the signals held back. s_pDialog tells
 * whether a dialog exists, and the window's own deletion clears it.
 */
#include "wheelchair/WheelchairPhysicsDialog.h"

#include "app/windows/ClearOfReadouts.h"
#include "mission/TrackbarScroll.h"
#include "platform/win/PlaceKeepingWindow.h"
#include "platform/win/ShownText.h"
#include "platform/win/Trackbar.h"
#include "platform/win/TrackbarPosition.h"
#include "platform/win/Window.h"
#include "platform/win/Windows.h"
#include "scene/objects/GameObject.h"
#include "wheelchair/Wheelchair.h"
#include "wheelchair/WheelchairPhysics.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace {

// One trackbar per setting, in the settings' file order: Acceleration,
// Braking, Gravity, Friction, TopSpeed, TurnRate, CamTurnRate.
struct Control {
    int nId;
    const char* pszLabel;
    // These two are also the limits CWheelchairPhysics::Load holds a file's values to, so a
    // narrower range changes what is read.
    float fAtStart;
    float fAtEnd;
};
constexpr Control kControls[CWheelchairPhysics::kSettingCount] = {
    {1258, "Acceleration", 0.3f, 1.6f}, {1033, "Braking", 1.0f, 3.0f},
    {1256, "Gravity", 0.2f, 1.4f},      {1035, "Friction", 0.01f, 0.4f},
    {1031, "Top speed", 0.7f, 2.5f},    {1037, "Turning rate", 0.5f, 2.5f},
    {1036, "Camera", 1.5707964f, 10.995575f}};
// Top to bottom as the dialog shows them.
constexpr int kShownOrder[CWheelchairPhysics::kSettingCount] = {4, 0, 1, 2, 3, 5, 6};

// Kept outside the window, which is deleted on closing, so that the next one can open in the same
// place.
POINT s_ptPlace = platform::kNotPlaced;

QSlider* Slider(QWidget* pDialog, int nSetting)
{
    return pDialog->findChild<QSlider*>(QString::number(kControls[nSetting].nId));
}

} // namespace

QWidget* CWheelchairPhysicsDialog::s_pDialog = nullptr;

int CWheelchairPhysicsDialog::ControlOf(int nSetting) { return kControls[nSetting].nId; }

int CWheelchairPhysicsDialog::PositionOf(int nSetting, float fValue)
{
    // Top speed 1.0 in the range 0.7 to 2.5 gives 0.3 / 1.8 * 1000, about 166.7, before it becomes
    // a whole position.
    const Control& c = kControls[nSetting];
    return platform::TrackbarPositionOf((fValue - c.fAtStart) / (c.fAtEnd - c.fAtStart) * float(kTrackbarRange), 0,
                                        kTrackbarRange);
}

float CWheelchairPhysicsDialog::ValueAt(int nSetting, int nPosition)
{
    const Control& c = kControls[nSetting];
    const float p = float(nPosition) / float(kTrackbarRange);
    // This form gives both end values exactly at 0 and 1000; friction at 500 is 0.005 + 0.2 =
    // 0.205.
    return c.fAtStart * (1 - p) + c.fAtEnd * p;
}

void CWheelchairPhysicsDialog::Show()
{
    // Widgets need a QApplication; with none, or with a plain QCoreApplication, nothing opens.
    if (s_pDialog || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QWidget* parent = platform::WidgetFromHandle(CGameObject::GetMainWindow());
    s_pDialog = new platform::PlaceKeepingWindow(parent, Qt::Tool, &s_ptPlace);
    s_pDialog->setAttribute(Qt::WA_DeleteOnClose);
    s_pDialog->setObjectName("595");
    s_pDialog->setWindowTitle("Wheelchair physics");
    Build();
    static_cast<platform::PlaceKeepingWindow*>(s_pDialog)->MoveToPlace(parent, readouts::ClearOfMainView);
    s_pDialog->show();
}

void CWheelchairPhysicsDialog::Build()
{
    auto* layout = new QGridLayout(s_pDialog);
    for (int row = 0; row < CWheelchairPhysics::kSettingCount; ++row) {
        const int n = kShownOrder[row];
        layout->addWidget(new QLabel(platform::ShownText(kControls[n].pszLabel), s_pDialog), row, 0);
        auto* slider = new platform::Trackbar(Qt::Horizontal, s_pDialog);
        slider->setObjectName(QString::number(kControls[n].nId));
        slider->setRange(0, kTrackbarRange);
        slider->setMinimumWidth(200);
        layout->addWidget(slider, row, 1);
        trackbar::ConnectScroll(slider, 1, [n](int code, int position) {
            if (trackbar::Acts(code))
                *CWheelchairPhysics::GetSetting(n) = ValueAt(n, position);
        });
    }
    auto* restore = new QPushButton("Restore defaults", s_pDialog);
    restore->setObjectName(QString::number(kRestoreDefaults));
    layout->addWidget(restore, CWheelchairPhysics::kSettingCount, 1);
    QObject::connect(restore, &QPushButton::clicked, s_pDialog, [] {
        CWheelchairPhysics::RestoreDefaults();
        SetPositions();
    });
    SetPositions();
    // The driving keys go to the main window, dialog or not.
    auto* focus = new QTimer(s_pDialog);
    QObject::connect(focus, &QTimer::timeout, s_pDialog, [] {
        if (HWND hMain = CGameObject::GetMainWindow())
            SetFocus(hMain);
    });
    focus->start(kFocusMilliseconds);
    // Without this, Show would take the deleted window for an open one and not open another.
    QObject::connect(s_pDialog, &QObject::destroyed, [] { s_pDialog = nullptr; });
}

void CWheelchairPhysicsDialog::SetPositions()
{
    for (int n = 0; n < CWheelchairPhysics::kSettingCount; ++n) {
        QSlider* slider = Slider(s_pDialog, n);
        // Otherwise setValue would write the rounded position's value back: top speed 1.0 shown at
        // 167 would become about 1.0006, count as changed and be saved to the file.
        const QSignalBlocker quiet(slider);
        slider->setValue(PositionOf(n, *CWheelchairPhysics::GetSetting(n)));
    }
}

void CWheelchairPhysicsDialog::Refresh()
{
    if (s_pDialog)
        SetPositions();
}

void CWheelchairPhysicsDialog::Close()
{
    // Closing also deletes the window; the destroyed handler, not this method, sets s_pDialog to
    // null.
    if (s_pDialog)
        s_pDialog->close();
}

void CWheelchair::ShowPhysicsDialog() { CWheelchairPhysicsDialog::Show(); }
