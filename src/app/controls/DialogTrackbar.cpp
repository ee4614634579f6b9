/*
 * Converts factors to and from logarithmic bar positions, and builds trackbars that report their
 * scroll codes.
 */
#include "app/controls/DialogTrackbar.h"

#include <algorithm>
#include <cmath>

int LogScalePosition(float fFactor)
{
    // The negated test also catches NaN.
    if (!(fFactor > 0))
        return 0;
    // Factor 2 gives 25 * ln 2 + 250 = 267.3, so position 267.
    const float position = std::trunc(std::log(fFactor) * kLogScaleStepsPerE + float(kLogScaleMiddle));
    // Clamping before the cast keeps an infinite factor from overflowing the int.
    return int(std::clamp(position, 0.0f, float(2 * kLogScaleMiddle)));
}

float LogScaleFactor(int nPosition) { return std::exp(float(nPosition - kLogScaleMiddle) / kLogScaleStepsPerE); }

platform::Trackbar* MakeDialogTrackbar(QWidget* pParent, int nId, int nMin, int nMax, Qt::Orientation orientation,
                                       std::function<void(int nCode)> onScroll)
{
    auto* trackbar = new platform::Trackbar(orientation, pParent);
    trackbar->setObjectName(QString::number(nId));
    trackbar->setRange(nMin, nMax);
    trackbar->SetLineSize(0);
    trackbar->SetPageSize(1);
    trackbar->SetNotify([onScroll = std::move(onScroll)](int nCode, int) { onScroll(nCode); }, kTrackbarPageAndThumb);
    return trackbar;
}
