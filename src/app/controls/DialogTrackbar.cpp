#include "app/controls/DialogTrackbar.h"

#include <QSlider>

#include <algorithm>
#include <cmath>

int LogScalePosition(float fFactor)
{
    if (!(fFactor > 0))
        return 0;
    const float position = std::trunc(std::log(fFactor) * kLogScaleStepsPerE + float(kLogScaleMiddle));
    return int(std::clamp(position, 0.0f, float(2 * kLogScaleMiddle)));
}

float LogScaleFactor(int nPosition) { return std::exp(float(nPosition - kLogScaleMiddle) / kLogScaleStepsPerE); }

QSlider* MakeDialogTrackbar(QWidget* pParent, int nId, int nMin, int nMax, Qt::Orientation orientation,
                            std::function<void(int nCode)> onScroll)
{
    auto* slider = new QSlider(orientation, pParent);
    slider->setObjectName(QString::number(nId));
    slider->setRange(nMin, nMax);
    slider->setSingleStep(0);
    slider->setPageStep(1);
    slider->setInvertedAppearance(orientation == Qt::Vertical);
    QObject::connect(slider, &QSlider::actionTriggered, slider, [slider, onScroll](int action) {
        int code = 0;
        if (action == QAbstractSlider::SliderPageStepSub)
            code = kScrollPageUp;
        else if (action == QAbstractSlider::SliderPageStepAdd)
            code = kScrollPageDown;
        else if (action == QAbstractSlider::SliderMove)
            code = kScrollThumbTrack;
        if (code == 0)
            return;
        // The action is told before the position moves.
        slider->setValue(slider->sliderPosition());
        onScroll(code);
    });
    QObject::connect(slider, &QSlider::sliderReleased, slider, [onScroll] { onScroll(kScrollThumbPosition); });
    return slider;
}
