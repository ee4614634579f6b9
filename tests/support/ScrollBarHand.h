// A hand on a scroll bar or a slider: the mouse events a user's wheel
// notch, click on an arrow, click in the trough and drag of the thumb give
// it, each at the part of the bar the widget's style draws there, and the
// keys a focused bar or its window is given. Sent straight to the widget,
// so they work on the offscreen platform.
#pragma once

#include <QPoint>
#include <QStyle>

class QAbstractSlider;
class QWidget;

namespace testsupport {

// The centre of a part of the bar (SC_ScrollBarAddLine, SC_ScrollBarAddPage,
// SC_ScrollBarSlider... for a scroll bar; SC_SliderHandle, SC_SliderGroove
// for a slider).
QPoint PartOfBar(QAbstractSlider* pBar, QStyle::SubControl part);

// One notch of the wheel over the bar, towards the user (down) or away.
void WheelNotch(QWidget* pTarget, bool bTowardsUser);
// A press and release of the left button on a part of the bar.
void ClickPart(QAbstractSlider* pBar, QStyle::SubControl part);
// The thumb taken hold of and moved by the given pixels along the bar; the
// button stays down until ReleaseThumb.
void GrabAndDragThumb(QAbstractSlider* pBar, int nPixels);
void ReleaseThumb(QAbstractSlider* pBar);
// A key pressed and released in the widget.
void TapKey(QWidget* pTarget, int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace testsupport
