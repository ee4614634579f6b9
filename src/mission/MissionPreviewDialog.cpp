/*
 * Lets the user set a mission's preview speed and view angle on two trackbars while the preview
 * runs. Open builds the window, fills the trackbars from the mission and connects both to
 * OnScroll, which turns a position back into a value and stores it in the mission. The state is
 * static and serves one window at a time; the window's destroyed signal clears the pointers,
 * whoever closed it, and only the last place survives for the next Open.
 */
#include "mission/MissionPreviewDialog.h"

#include "app/windows/ClearOfReadouts.h"
#include "editors/MissionPlanner.h"
#include "mission/Mission.h"
#include "mission/TrackbarScroll.h"
#include "platform/win/PlaceKeepingWindow.h"
#include "platform/win/Trackbar.h"
#include "platform/win/TrackbarPosition.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace {

constexpr float kMinSpeed = 0.1f;
// Added to the minimum: position 0 gives 0.1 and position 1000 gives 0.1 + 29.9 = 30, so the
// lowest position still moves the preview.
constexpr float kSpeedSpan = 29.9f;
constexpr float kMaxAngle = 1.5f;

int Clamped(float fPosition)
{
    // A value from a file may lie outside what the trackbar can show.
    return platform::TrackbarPositionOf(fPosition, 0, CMissionPreviewDialog::kTrackbarRange);
}

} // namespace

QWidget* CMissionPreviewDialog::s_pDialog = nullptr;
platform::Trackbar* CMissionPreviewDialog::s_pSpeed = nullptr;
platform::Trackbar* CMissionPreviewDialog::s_pAngle = nullptr;
CMission* CMissionPreviewDialog::s_pMission = nullptr;
POINT CMissionPreviewDialog::s_ptLast = platform::kNotPlaced;

int CMissionPreviewDialog::SpeedToPosition(float fSpeed)
{
    // A speed of 15.05 lands near position 500; a speed of 45 would land near 1502 and is held at
    // 1000.
    return Clamped((fSpeed - kMinSpeed) / kSpeedSpan * float(kTrackbarRange));
}

float CMissionPreviewDialog::PositionToSpeed(int nPosition)
{
    // Both operands are floats because an integer division would give 0 for every position below
    // 1000.
    return float(nPosition) / float(kTrackbarRange) * kSpeedSpan + kMinSpeed;
}

int CMissionPreviewDialog::AngleToPosition(float fAngle) { return Clamped(fAngle / kMaxAngle * float(kTrackbarRange)); }

float CMissionPreviewDialog::PositionToAngle(int nPosition)
{
    return float(nPosition) / float(kTrackbarRange) * kMaxAngle;
}

void CMissionPreviewDialog::Open(CMission* pMission, HWND hParent)
{
    // Comes before s_pMission is set, since deleting an old window runs the destroyed handler,
    // which nulls that pointer too.
    Close();
    // Without a widget application the preview runs without its dialog.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    s_pMission = pMission;
    QWidget* parent = platform::WidgetFromHandle(hParent);
    s_pDialog = new platform::PlaceKeepingWindow(parent, Qt::Tool, &s_ptLast);
    s_pDialog->setAttribute(Qt::WA_DeleteOnClose);
    s_pDialog->setWindowTitle("Mission Preview");
    auto* layout = new QGridLayout(s_pDialog);
    s_pSpeed = new platform::Trackbar(Qt::Horizontal, s_pDialog);
    s_pAngle = new platform::Trackbar(Qt::Horizontal, s_pDialog);
    s_pSpeed->setObjectName("958");
    s_pAngle->setObjectName("959");
    layout->addWidget(new QLabel("Speed", s_pDialog), 0, 0);
    layout->addWidget(s_pSpeed, 0, 1);
    layout->addWidget(new QLabel("Angle", s_pDialog), 1, 0);
    layout->addWidget(s_pAngle, 1, 1);
    for (platform::Trackbar* slider : {s_pSpeed, s_pAngle}) {
        slider->setRange(0, kTrackbarRange);
        slider->setMinimumWidth(160);
    }
    // Set before OnScroll is connected, so filling the trackbars writes nothing back: a speed of
    // 45 stays in the mission until the user scrolls.
    s_pSpeed->setValue(SpeedToPosition(pMission->GetPreviewSpeed()));
    s_pAngle->setValue(AngleToPosition(pMission->GetPreviewAngle()));
    // No page size is set: the platform's own.
    trackbar::ConnectScroll(s_pSpeed, trackbar::kPlatformPageSize,
                            [](int code, int position) { OnScroll(true, code, position); });
    trackbar::ConnectScroll(s_pAngle, trackbar::kPlatformPageSize,
                            [](int code, int position) { OnScroll(false, code, position); });
    QObject::connect(s_pDialog, &QObject::destroyed, [] {
        s_pDialog = nullptr;
        s_pSpeed = nullptr;
        s_pAngle = nullptr;
        s_pMission = nullptr;
    });
    Place(parent);
    s_pDialog->show();
}

void CMissionPreviewDialog::OnScroll(bool bSpeed, int nCode, int nPosition)
{
    if (!s_pMission || !trackbar::Acts(nCode))
        return;
    if (bSpeed)
        s_pMission->SetPreviewSpeed(PositionToSpeed(nPosition));
    else
        s_pMission->SetPreviewAngle(PositionToAngle(nPosition));
    // While the thumb is dragged the value follows it; the change counts
    // once it is let go.
    if (nCode == trackbar::kThumbTrack)
        return;
    s_pMission->SetModified(true);
    CMissionPlanner::Refresh();
}

void CMissionPreviewDialog::Place(QWidget* pParent)
{
    // The cast holds because Open gives s_pDialog no other type of window.
    static_cast<platform::PlaceKeepingWindow*>(s_pDialog)->MoveToPlace(pParent, readouts::ClearOfMainView);
}

void CMissionPreviewDialog::Close()
{
    if (!s_pDialog)
        return;
    // Deleted at once: a preview started right after must find no dialog.
    const POINT place = platform::PlaceOf(s_pDialog);
    Remember(place.x, place.y);
    // The destroyed handler nulls s_pDialog during the delete, so a second Close returns early.
    delete s_pDialog;
}

void CMissionPreviewDialog::Remember(int x, int y) { s_ptLast = {x, y}; }
