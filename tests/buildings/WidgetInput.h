// Mouse and wheel input delivered straight to a widget, as a user's hand
// would give it, for the building editors' tests.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace buildingtest {

// Builds Qt mouse and wheel events by hand and passes them to a widget with sendEvent, so its
// handlers have run by the time a helper returns. Press, MoveHeld and Release go through Mouse,
// and Drag and Click are put together from them. Points are in the widget's own coordinates.
inline void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

inline void Press(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton)
{
    Mouse(w, QEvent::MouseButtonPress, at, b, b);
}

inline void Release(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton)
{
    // The held set is what remains down after the event, so the released button is not in it.
    Mouse(w, QEvent::MouseButtonRelease, at, b, Qt::NoButton);
}

inline void MoveHeld(QWidget* w, QPoint at) { Mouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }

inline void Drag(QWidget* w, QPoint from, QPoint to)
{
    Press(w, from);
    MoveHeld(w, to);
    Release(w, to);
}

inline void Click(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton)
{
    Press(w, at, b);
    Release(w, at, b);
}

inline void Wheel(QWidget* w, QPoint at, int nDelta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // nDelta is the vertical angle delta, 120 for a usual wheel notch.
    QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, nDelta), Qt::NoButton, modifiers,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace buildingtest
