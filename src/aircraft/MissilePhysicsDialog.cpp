/*
 * Builds a slider row for each missile constant and writes slider moves straight into the shared
 * default record, with no apply or cancel step. Opening turns each stored value into a slider
 * position; a move turns the position back into a value, stores it, and refreshes the label from
 * the record. The static dialog pointer is non-null just while the dialog is open: it blocks a
 * second opening, and the label update needs it set.
 */
#include "aircraft/MissilePhysicsDialog.h"

#include "app/windows/DialogPlacement.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/windows/SingleDialogWindow.h"
#include "platform/win/PlaceKeepingWindow.h"
#include "platform/win/ShownText.h"
#include "platform/win/Trackbar.h"
#include "platform/win/TrackbarPosition.h"
#include "platform/win/Window.h"
#include "scene/objects/GameObject.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>

#include <cstdio>

QDialog* CMissilePhysicsDialog::s_pDialog = nullptr;

namespace {

// Position 0 stands for fMinimum and position kRange for fMinimum + fSpan.
struct FieldControls {
    const char* pszName;
    int nTrackbar;
    int nText;
    float fMinimum;
    float fSpan;
};

// Rows must stay in the same order as the pointers in Field, since one index is used for both.
// Acceleration, for example, runs from 0.1 to 250.
constexpr FieldControls kFieldControls[CMissilePhysicsDialog::kFields] = {
    {"Acceleration", 1575, 1666, 0.1f, 249.9f}, {"Initial fuel", 1577, 1667, 1.0f, 9.0f},
    {"Voxel lifespan", 1578, 1668, 0.0f, 10.0f}, {"Gravity", 1579, 1669, 0.3f, 6.7f},
    {"Friction", 1580, 1670, 0.00001f, 0.00099f}, {"Voxel spacing", 1581, 1671, 1.0f, 4.0f},
};

QString Id(int n) { return QString::number(n); }

// The view behind may be paused: show it where the dialog uncovered it.
void RenderOneFrame()
{
    if (HWND hMain = CGameObject::GetMainWindow())
        SendMessage(hMain, WM_APP_RENDER_FRAME, 0, 0);
}

} // namespace

// n must lie between 0 and kFields - 1; it is not checked.
float& CMissilePhysicsDialog::Field(MissilePhysics& physics, int n)
{
    float* fields[kFields] = {&physics.Acceleration, &physics.InitialFuel, &physics.VoxelLifespan,
                              &physics.Gravity,      &physics.Friction,    &physics.VoxelSpacing};
    return *fields[n];
}

// The inverse of ValueFor, up to rounding. An acceleration of 135 gives (135 - 0.1) / 249.9 * 100,
// about 53.98, before it becomes a whole position.
int CMissilePhysicsDialog::PositionFor(int nField, float fValue)
{
    const FieldControls& c = kFieldControls[nField];
    return platform::TrackbarPositionOf((fValue - c.fMinimum) / c.fSpan * kRange, 0, kRange);
}

// A slider can set just 101 values per field. Position 54 for acceleration gives 0.1 + 249.9 *
// 0.54 = 135.046.
float CMissilePhysicsDialog::ValueFor(int nField, int nPosition)
{
    const FieldControls& c = kFieldControls[nField];
    return c.fMinimum + c.fSpan * float(nPosition) / kRange;
}

void CMissilePhysicsDialog::Open()
{
    if (s_pDialog)
        return;
    QWidget* pMain = platform::WidgetFromHandle(CGameObject::GetMainWindow());
    s_pDialog = new SingleDialogWindow(pMain, [] { Close(); }, RenderOneFrame);
    s_pDialog->setObjectName("484");
    s_pDialog->setWindowTitle("Missile Physics Dialog");
    s_pDialog->setModal(false);
    auto* grid = new QGridLayout(s_pDialog);
    MissilePhysics& physics = MissilePhysics::GetDefault();
    for (int n = 0; n < kFields; ++n) {
        const FieldControls& c = kFieldControls[n];
        auto* trackbar = new platform::Trackbar(Qt::Horizontal, s_pDialog);
        trackbar->setObjectName(Id(c.nTrackbar));
        trackbar->setRange(0, kRange);
        trackbar->SetLineSize(0);
        trackbar->SetPageSize(1);
        // Set before the notification is attached, so opening the dialog cannot replace an exact
        // 135 with the 135.046 of its nearest position.
        trackbar->setValue(PositionFor(n, Field(physics, n)));
        auto* value = new QLabel(s_pDialog);
        value->setObjectName(Id(c.nText));
        value->setMinimumWidth(90);
        grid->addWidget(new QLabel(platform::ShownText(c.pszName), s_pDialog), n, 0);
        grid->addWidget(trackbar, n, 1);
        grid->addWidget(value, n, 2);
        // Every move sets the field, Home and End included.
        trackbar->SetNotify([n](int, int position) {
            Field(MissilePhysics::GetDefault(), n) = ValueFor(n, position);
            ShowValue(n);
        });
        ShowValue(n);
    }
    s_pDialog->adjustSize();
    if (pMain) {
        // The corner position depends on the dialog's size, so this follows adjustSize, and it
        // precedes show so that the dialog does not appear elsewhere first.
        const POINT at = BottomRightPlacement(pMain, s_pDialog);
        platform::MoveToPlace(s_pDialog, at);
    }
    s_pDialog->show();
}

// Reads the record rather than the slider, so the label shows the exact stored value until the
// slider is moved. Six decimals let a friction of 0.0001 appear as 0.000100.
void CMissilePhysicsDialog::ShowValue(int nField)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", double(Field(MissilePhysics::GetDefault(), nField)));
    if (auto* label = s_pDialog->findChild<QLabel*>(Id(kFieldControls[nField].nText)))
        label->setText(platform::ShownText(text));
}

void CMissilePhysicsDialog::Close()
{
    if (!s_pDialog)
        return;
    QDialog* pDialog = s_pDialog;
    // Cleared before hiding, so a nested Close returns at once and Open may build a new dialog.
    // Deletion is deferred because this can run from the dialog's own close callback.
    s_pDialog = nullptr;
    pDialog->hide();
    pDialog->deleteLater();
}
