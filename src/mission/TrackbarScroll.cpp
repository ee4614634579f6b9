#include "mission/TrackbarScroll.h"

#include <QAbstractSlider>
#include <QSlider>

namespace trackbar {

void ConnectScroll(QSlider* pSlider, int nPageSize, const std::function<void(int nCode, int nPosition)>& handler)
{
    pSlider->setSingleStep(0);
    pSlider->setPageStep(nPageSize);
    QObject::connect(pSlider, &QAbstractSlider::actionTriggered, pSlider, [pSlider, handler](int action) {
        // The position the action moves to; the value follows afterwards.
        const int position = pSlider->sliderPosition();
        switch (action) {
        case QAbstractSlider::SliderPageStepSub: handler(kPageUp, position); break;
        case QAbstractSlider::SliderPageStepAdd: handler(kPageDown, position); break;
        case QAbstractSlider::SliderMove: handler(kThumbTrack, position); break;
        default: break;
        }
    });
    QObject::connect(pSlider, &QAbstractSlider::sliderReleased, pSlider,
                     [pSlider, handler] { handler(kThumbPosition, pSlider->sliderPosition()); });
}

} // namespace trackbar
