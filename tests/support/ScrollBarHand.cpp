/*
 * Plays a user's hand by building Qt mouse, wheel and key events and sending them straight to the
 * widget, so each is handled before the call returns. The points to press come from the widget's
 * own style, asked with an option that mirrors the bar's present state. A drag is split over two
 * calls that share the hand's position, so a grab must come before its release and only one drag
 * can run at a time.
 */
#include "support/ScrollBarHand.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <QWidget>

namespace testsupport {

namespace {

// Qt counts wheel turns in eighths of a degree, and a usual notch is 15 degrees: 15 * 8 = 120.
constexpr int kNotch = 120;

// The style places the parts from this option, not from the widget: range, position and page step
// decide where the thumb lies, so the option is built afresh for each question.
QStyleOptionSlider OptionOf(QAbstractSlider* pBar)
{
    QStyleOptionSlider option;
    option.initFrom(pBar);
    option.subControls = QStyle::SC_All;
    option.orientation = pBar->orientation();
    option.minimum = pBar->minimum();
    option.maximum = pBar->maximum();
    option.sliderPosition = pBar->sliderPosition();
    option.sliderValue = pBar->value();
    option.singleStep = pBar->singleStep();
    option.pageStep = pBar->pageStep();
    option.upsideDown = pBar->invertedAppearance();
    if (pBar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return option;
}

void Mouse(QWidget* pTarget, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    // A move is caused by no button; one kept down shows only in the held buttons. A release names
    // the left button but no longer holds it.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(pTarget->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(pTarget, &event);
}

// Where the hand is between a grab of the thumb and its release.
QPoint g_thumbAt;

} // namespace

QPoint PartOfBar(QAbstractSlider* pBar, QStyle::SubControl part)
{
    const QStyleOptionSlider option = OptionOf(pBar);
    const QStyle::ComplexControl control =
        qobject_cast<QScrollBar*>(pBar) ? QStyle::CC_ScrollBar : QStyle::CC_Slider;
    return pBar->style()->subControlRect(control, &option, part, pBar).center();
}

void WheelNotch(QWidget* pTarget, bool bTowardsUser)
{
    const QPoint at = pTarget->rect().center();
    QWheelEvent event(QPointF(at), QPointF(pTarget->mapToGlobal(at)), QPoint(),
                      QPoint(0, bTowardsUser ? -kNotch : kNotch), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(pTarget, &event);
}

void ClickPart(QAbstractSlider* pBar, QStyle::SubControl part)
{
    // Found once, before the press: the press may move the thumb, and the release must still land
    // on the same point.
    const QPoint at = PartOfBar(pBar, part);
    Mouse(pBar, QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(pBar, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

void GrabAndDragThumb(QAbstractSlider* pBar, int nPixels)
{
    const QStyle::SubControl thumb =
        qobject_cast<QScrollBar*>(pBar) ? QStyle::SC_ScrollBarSlider : QStyle::SC_SliderHandle;
    g_thumbAt = PartOfBar(pBar, thumb);
    Mouse(pBar, QEvent::MouseButtonPress, g_thumbAt, Qt::LeftButton);
    const QPoint along = pBar->orientation() == Qt::Vertical ? QPoint(0, 1) : QPoint(1, 0);
    // In steps, as a hand moves.
    for (int step = 1; step <= 2; ++step) {
        // A drag of 40 pixels comes as two moves of 20; negative values go up or left.
        g_thumbAt += along * (nPixels / 2);
        Mouse(pBar, QEvent::MouseMove, g_thumbAt, Qt::LeftButton);
    }
}

void ReleaseThumb(QAbstractSlider* pBar) { Mouse(pBar, QEvent::MouseButtonRelease, g_thumbAt, Qt::NoButton); }

void TapKey(QWidget* pTarget, int nKey, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, nKey, modifiers);
    QApplication::sendEvent(pTarget, &press);
    QKeyEvent release(QEvent::KeyRelease, nKey, modifiers);
    QApplication::sendEvent(pTarget, &release);
}

} // namespace testsupport
