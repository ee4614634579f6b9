// Mouse input for child widgets laid over the 3-D device's surface.
//
// The surface is a native window, so the window system stacks it above every
// ordinary child widget of the frame: those would never see the mouse. A
// child that paints nothing (the device draws what it stands for) still
// takes the mouse within its rectangle, as a transparent child window would.
// This router hands the surface's mouse events that fall on such a child, or
// on the child holding the mouse capture or a pressed button, to that child
// in its own coordinates, and tells a child when the pointer leaves it.
// Inside the platform layer only.
#pragma once

#include <QPointer>
#include <QWidget>

class QEvent;

namespace platform {

class SurfaceChildRouter {
public:
    SurfaceChildRouter(QWidget* frame, QWidget* container) : m_frame(frame), m_container(container) {}

    // True when the event went to a child; false leaves it to the frame.
    bool Route(QEvent* e);

private:
    QWidget* ChildAt(const QPoint& framePoint) const;
    void SetHover(QWidget* child);

    QWidget* m_frame;
    QWidget* m_container;
    QPointer<QWidget> m_hover;
    QPointer<QWidget> m_pressed;
};

} // namespace platform
