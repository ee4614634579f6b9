/*
 * Shows the settings of one photo-op at a time in a single window and writes each change straight
 * into the photo-op, with no step to apply or cancel it. Show closes the window of another
 * photo-op, builds the controls from the current values, and connects them only then, so that
 * filling them in does not reach the handlers. Sliders hold whole positions, and pairs of
 * functions convert between these and the photo-op's values. The window and its controls live in
 * statics that the handlers read when they run. Destroying the window calls Forget, which clears
 * them all.
 */
#include "mission/PhotoOpDialog.h"

#include "mission/AngleWindow.h"
#include "mission/PhotoOp.h"
#include "mission/PropertiesWindow.h"
#include "mission/TrackbarScroll.h"
#include "platform/win/ShownText.h"
#include "platform/win/Trackbar.h"
#include "platform/win/TrackbarPosition.h"
#include "platform/win/Window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kMinThreshold = 5.0f;
// The slider therefore ends at 5 + 495 = 500, the upper limit of CPhotoOp::kReadThreshold.
constexpr float kThresholdSpan = 495.0f;
// About 81 degrees. It must stay below a right angle, where the tangent that widens the frustum
// would grow without bound.
constexpr float kMaxFrustumAngle = 1.4137167f;
constexpr float kMagnificationStep = 0.1f;
constexpr int kAngleWindowSize = 200;

platform::Trackbar* Trackbar(int nMax, const char* pszId, QWidget* pParent)
{
    auto* slider = new platform::Trackbar(Qt::Horizontal, pParent);
    slider->setRange(0, nMax);
    slider->setObjectName(pszId);
    return slider;
}

using propertieswindow::CheckBox;
using trackbar::Acts;

} // namespace

// These are set together by Build and are null while no dialog exists. The controls are children
// of the window and die with it; the photo-op is only borrowed.
QWidget* CPhotoOpDialog::s_pDialog = nullptr;
CPhotoOp* CPhotoOpDialog::s_pPhotoOp = nullptr;
CAngleWindow* CPhotoOpDialog::s_pAngleWindow = nullptr;
QCheckBox* CPhotoOpDialog::s_pEnableAngle = nullptr;
QLabel* CPhotoOpDialog::s_pOwnerName = nullptr;
platform::Trackbar* CPhotoOpDialog::s_pXAngle = nullptr;
platform::Trackbar* CPhotoOpDialog::s_pYAngle = nullptr;
platform::Trackbar* CPhotoOpDialog::s_pMagnification = nullptr;
QLabel* CPhotoOpDialog::s_pMagnificationText = nullptr;
platform::Trackbar* CPhotoOpDialog::s_pThreshold = nullptr;
QLabel* CPhotoOpDialog::s_pThresholdText = nullptr;
QCheckBox* CPhotoOpDialog::s_pUnlimited = nullptr;

// The inverse of PositionToThreshold: 5 maps to position 0 and 500 to kThresholdRange.
int CPhotoOpDialog::ThresholdToPosition(float fThreshold)
{
    // Below the smallest threshold (a "PhotoOp" element without one reads
    // 0) the square root would have nothing to take.
    const float fraction = std::max(0.0f, (fThreshold - kMinThreshold) / kThresholdSpan);
    return platform::TrackbarPositionOf(std::sqrt(fraction) * float(kThresholdRange), 0, kThresholdRange);
}

// The square makes the steps small at short distances and large at long ones. The middle of the
// bar gives 0.25 * 495 + 5 = 128.75, not the 252.5 of an even scale.
float CPhotoOpDialog::PositionToThreshold(int nPosition)
{
    const float f = float(nPosition) / float(kThresholdRange);
    return f * f * kThresholdSpan + kMinThreshold;
}

// One position is a tenth: a factor of 2.5 works out at 15. A factor below 1, such as the 0 of a
// file without one, comes out negative before the conversion to a position.
int CPhotoOpDialog::MagnificationToPosition(float fFactor)
{
    return platform::TrackbarPositionOf((fFactor - 1.0f) / kMagnificationStep, 0, kMagnificationRange);
}

// Position 0 means a factor of 1, so the bar cannot set anything smaller.
float CPhotoOpDialog::PositionToMagnification(int nPosition) { return float(nPosition) * kMagnificationStep + 1.0f; }

// The bar covers 0 to kMaxFrustumAngle only, half of it being about 0.707. A negative angle from a
// file has no position of its own.
int CPhotoOpDialog::AngleToPosition(float fAngle)
{
    return platform::TrackbarPositionOf(fAngle / kMaxFrustumAngle * float(kAngleRange), 0, kAngleRange);
}

float CPhotoOpDialog::PositionToAngle(int nPosition)
{
    return float(nPosition) / float(kAngleRange) * kMaxFrustumAngle;
}

void CPhotoOpDialog::Show(CPhotoOp* pPhotoOp)
{
    // A photo-op already on show keeps its window untouched. When CanShow refuses, a window open
    // for another photo-op stays as well.
    if ((s_pDialog && s_pPhotoOp == pPhotoOp) || !propertieswindow::CanShow())
        return;
    // Has to finish before Build: Forget runs inside it and would otherwise clear the new
    // pointers. It also removes the former photo-op's sector.
    Close();
    Build(pPhotoOp);
    ConnectControls();
    // An unlimited distance has no radius to draw. For an owned photo-op UpdateFootprint returns
    // by itself.
    if (!(pPhotoOp->GetFlags() & CPhotoOp::kUnlimitedDistance))
        pPhotoOp->UpdateFootprint();
    propertieswindow::PlaceInCorner(s_pDialog, platform::WidgetFromHandle(CGameObject::GetMainWindow()));
    s_pDialog->show();
}

void CPhotoOpDialog::Build(CPhotoOp* pPhotoOp)
{
    // Set first, because SetMagnificationText, UpdateDistanceControls and EnableDistanceControls
    // below read the photo-op or compare with it.
    s_pPhotoOp = pPhotoOp;
    s_pDialog = propertieswindow::Create(platform::WidgetFromHandle(CGameObject::GetMainWindow()),
                                         "Photo-op properties", "404");
    auto* layout = new QVBoxLayout(s_pDialog);
    const bool bOwned = pPhotoOp->IsOwned();

    s_pAngleWindow = new CAngleWindow(pPhotoOp, s_pDialog);
    s_pAngleWindow->setFixedSize(kAngleWindowSize, kAngleWindowSize);
    s_pEnableAngle = CheckBox("Enable angle", "940", s_pDialog);
    s_pEnableAngle->setChecked(pPhotoOp->GetFlags() & CPhotoOp::kBearingWindow);
    layout->addWidget(s_pAngleWindow);
    layout->addWidget(s_pEnableAngle);

    s_pOwnerName = new QLabel(s_pDialog);
    s_pOwnerName->setObjectName("1522");
    char name[100];
    // Without an owner, or when GetName returns anything but 0, the label stays empty.
    if (CGameObject* pOwner = pPhotoOp->GetOwner(); pOwner && pOwner->GetName(name, sizeof name) == 0)
        s_pOwnerName->setText(platform::ShownText(name));
    layout->addWidget(s_pOwnerName);
    auto* frustum = new QGroupBox("Frustum angles", s_pDialog);
    frustum->setObjectName("1521");
    auto* grid = new QGridLayout(frustum);
    s_pXAngle = Trackbar(kAngleRange, "1517", frustum);
    s_pYAngle = Trackbar(kAngleRange, "1518", frustum);
    s_pXAngle->setValue(AngleToPosition(pPhotoOp->GetXAngle()));
    s_pYAngle->setValue(AngleToPosition(pPhotoOp->GetYAngle()));
    grid->addWidget(new QLabel("X:", frustum), 0, 0);
    grid->addWidget(s_pXAngle, 0, 1);
    grid->addWidget(new QLabel("Y:", frustum), 1, 0);
    grid->addWidget(s_pYAngle, 1, 1);
    layout->addWidget(frustum);
    // The bearing window belongs to free-standing photo-ops, the frustum
    // to those on a face.
    s_pAngleWindow->setVisible(!bOwned);
    // Both kinds of controls are built for every photo-op and the unsuitable ones merely hidden,
    // so no static is null while the window is open.
    s_pEnableAngle->setVisible(!bOwned);
    s_pOwnerName->setVisible(bOwned);
    frustum->setVisible(bOwned);

    auto* magnification = new QGroupBox("Magnification", s_pDialog);
    auto* row = new QHBoxLayout(magnification);
    s_pMagnification = Trackbar(kMagnificationRange, "1031", magnification);
    s_pMagnification->setValue(MagnificationToPosition(pPhotoOp->GetMagnificationFactor()));
    s_pMagnificationText = new QLabel(magnification);
    s_pMagnificationText->setObjectName("1489");
    SetMagnificationText();
    row->addWidget(s_pMagnification);
    row->addWidget(s_pMagnificationText);
    layout->addWidget(magnification);

    auto* threshold = new QGroupBox("Distance threshold", s_pDialog);
    auto* thresholdRow = new QHBoxLayout(threshold);
    s_pThreshold = Trackbar(kThresholdRange, "1490", threshold);
    s_pThresholdText = new QLabel(threshold);
    s_pThresholdText->setObjectName("1491");
    thresholdRow->addWidget(s_pThreshold);
    thresholdRow->addWidget(s_pThresholdText);
    layout->addWidget(threshold);
    s_pUnlimited = CheckBox("Unlimited distance", "1492", s_pDialog);
    s_pUnlimited->setChecked(pPhotoOp->GetFlags() & CPhotoOp::kUnlimitedDistance);
    layout->addWidget(s_pUnlimited);
    // Runs after s_pDialog, s_pPhotoOp and both threshold controls are set, as it returns early
    // without the first two and uses the others.
    UpdateDistanceControls(pPhotoOp);
    EnableDistanceControls();
}

void CPhotoOpDialog::ConnectControls()
{
    // Qt sends clicked when the user acts and not on setChecked, so setting the box from code does
    // not change the flags.
    QObject::connect(s_pEnableAngle, &QCheckBox::clicked, s_pDialog, [](bool on) {
        const DWORD flags = s_pPhotoOp->GetFlags();
        // Changes one bit alone. The bits of kOwnedMask share the same value, and losing them
        // would turn an owned photo-op into a free-standing one.
        s_pPhotoOp->SetFlags(on ? flags | CPhotoOp::kBearingWindow : flags & ~CPhotoOp::kBearingWindow);
        s_pAngleWindow->update();
        s_pPhotoOp->UpdateFootprint();
    });
    QObject::connect(s_pUnlimited, &QCheckBox::clicked, s_pDialog, [](bool on) {
        const DWORD flags = s_pPhotoOp->GetFlags();
        s_pPhotoOp->SetFlags(on ? flags | CPhotoOp::kUnlimitedDistance : flags & ~CPhotoOp::kUnlimitedDistance);
        // The flag is already changed here. The sector calls serve free-standing photo-ops; for an
        // owned one the frustum has to be rebuilt instead, since its depth depends on the limit.
        if (on)
            s_pPhotoOp->DeleteFootprint();
        else
            s_pPhotoOp->UpdateFootprint();
        if (s_pPhotoOp->IsOwned())
            s_pPhotoOp->RebuildFrustum();
        EnableDistanceControls();
    });
    // Each bar sets its own angle only: the other may hold a value from the
    // file that its bar cannot show (off its steps, or below 0).
    trackbar::ConnectScroll(s_pXAngle, 1, [](int code, int position) {
        if (!Acts(code))
            return;
        s_pPhotoOp->SetFrustumAngles(PositionToAngle(position), s_pPhotoOp->GetYAngle());
        s_pPhotoOp->RebuildFrustum();
    });
    trackbar::ConnectScroll(s_pYAngle, 1, [](int code, int position) {
        if (!Acts(code))
            return;
        s_pPhotoOp->SetFrustumAngles(s_pPhotoOp->GetXAngle(), PositionToAngle(position));
        s_pPhotoOp->RebuildFrustum();
    });
    trackbar::ConnectScroll(s_pMagnification, 1, [](int code, int position) {
        if (!Acts(code))
            return;
        // The text is made from the stored factor, so the new factor must be set before it.
        s_pPhotoOp->SetMagnificationFactor(PositionToMagnification(position));
        SetMagnificationText();
    });
    trackbar::ConnectScroll(s_pThreshold, 1, [](int code, int position) {
        if (!Acts(code))
            return;
        s_pPhotoOp->SetDistanceThreshold(PositionToThreshold(position));
        // The label cuts off the fraction: a stored 128.75 shows as 128, while the photo-op keeps
        // the full value.
        s_pThresholdText->setText(QString::number(int(s_pPhotoOp->GetStoredDistanceThreshold())));
        if (s_pPhotoOp->IsOwned())
            s_pPhotoOp->RebuildFrustum();
        else
            s_pPhotoOp->UpdateFootprint();
    });
    // Tied to the window's destruction and not to Close, so the statics are cleared whichever way
    // the window goes.
    QObject::connect(s_pDialog, &QObject::destroyed, [] { Forget(); });
}

void CPhotoOpDialog::SetMagnificationText()
{
    char text[32];
    // %g drops trailing zeros and rounds to six digits, so 1 shows as 1X and a float just off 1.1
    // as 1.1X.
    std::snprintf(text, sizeof text, "%gX", double(s_pPhotoOp->GetMagnificationFactor()));
    s_pMagnificationText->setText(platform::ShownText(text));
}

// Only greys the controls out. The stored threshold is kept and applies again once the distance is
// limited.
void CPhotoOpDialog::EnableDistanceControls()
{
    const bool bLimited = !(s_pPhotoOp->GetFlags() & CPhotoOp::kUnlimitedDistance);
    s_pThreshold->setEnabled(bLimited);
    s_pThresholdText->setEnabled(bLimited);
}

// May be called for any photo-op: unless the open dialog shows this one, nothing happens.
void CPhotoOpDialog::UpdateDistanceControls(CPhotoOp* pPhotoOp)
{
    if (!s_pDialog || pPhotoOp != s_pPhotoOp)
        return;
    // The stored value and not GetDistanceThreshold, which gives FLT_MAX for an unlimited
    // distance, far too large for the int below.
    const float threshold = pPhotoOp->GetStoredDistanceThreshold();
    s_pThreshold->setValue(ThresholdToPosition(threshold));
    s_pThresholdText->setText(QString::number(int(threshold)));
}

// With no dialog open this deletes null, which does nothing. Otherwise Forget has run by the time
// it returns, so the caller may go on to build a new window or destroy the photo-op.
void CPhotoOpDialog::Close()
{
    // At once: the photo-op that closes it is going away.
    delete s_pDialog;
}

// The photo-op must still be alive here, as its footprint is deleted through s_pPhotoOp before
// that pointer is cleared. The controls are not deleted, only forgotten, because the window takes
// its children with it.
void CPhotoOpDialog::Forget()
{
    // The sector shows only while the dialog does.
    if (s_pPhotoOp)
        s_pPhotoOp->DeleteFootprint();
    s_pDialog = nullptr;
    s_pPhotoOp = nullptr;
    s_pAngleWindow = nullptr;
    s_pEnableAngle = nullptr;
    s_pOwnerName = nullptr;
    s_pXAngle = nullptr;
    s_pYAngle = nullptr;
    s_pMagnification = nullptr;
    s_pMagnificationText = nullptr;
    s_pThreshold = nullptr;
    s_pThresholdText = nullptr;
    s_pUnlimited = nullptr;
}
