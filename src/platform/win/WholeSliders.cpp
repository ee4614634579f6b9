/*
 * Installs one event filter on the application that, as a slider is polished, takes the length
 * from its size hint as its minimum.
 */
#include "platform/win/WholeSliders.h"

#include <QApplication>
#include <QEvent>
#include <QSlider>

namespace platform {

namespace {

class SliderLengthKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Polish) {
            if (auto* slider = qobject_cast<QSlider*>(pObject)) {
                const QSize wish = slider->sizeHint();
                // A minimum of 0 counts as unset, so only such a slider is changed.
                if (slider->orientation() == Qt::Horizontal && slider->minimumWidth() == 0)
                    slider->setMinimumWidth(wish.width());
                else if (slider->orientation() == Qt::Vertical && slider->minimumHeight() == 0)
                    slider->setMinimumHeight(wish.height());
            }
        }
        // False passes the event on; the slider still needs its own polishing.
        return false;
    }
};

} // namespace

void KeepSlidersWhole()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(new SliderLengthKeeper(app));
}

} // namespace platform
