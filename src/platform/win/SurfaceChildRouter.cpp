/*
 * Finds the frame's child that a mouse event on the container belongs to and sends it a copy in
 * the child's coordinates. Route asks ChildAt for the target, keeps the hovered and pressed
 * children up to date, and returns false when no child takes the event. Both are guarded pointers,
 * so a child destroyed meanwhile reads as null.
 */
#include "platform/win/SurfaceChildRouter.h"

#include "platform/win/CursorShape.h"
#include "platform/win/Window.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>

namespace platform {

QWidget* SurfaceChildRouter::ChildAt(const QPoint& framePoint) const
{
    // The capture counts only when its holder is a direct child of the frame; it then outranks the
    // pressed child and the pointer's place.
    QWidget* capture = WidgetFromHandle(GetCapture());
    if (capture && capture->parentWidget() == m_frame)
        return capture;
    // A drag that leaves the pressed child's rectangle still goes to it.
    if (m_pressed)
        return m_pressed;
    const QList<QWidget*> children = m_frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The last child made is the topmost.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        QWidget* w = *it;
        if (w != m_container && w->isVisible() && w->isEnabled() && !w->isWindow() &&
            w->geometry().contains(framePoint))
            return w;
    }
    return nullptr;
}

void SurfaceChildRouter::SetHover(QWidget* child)
{
    if (m_hover == child)
        return;
    if (m_hover) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(m_hover, &leave);
    }
    m_hover = child;
}

bool SurfaceChildRouter::Route(QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* m = static_cast<QMouseEvent*>(e);
        // With the container at (0,20) and a child at (100,50), the container's (110,40) is the
        // frame's (110,60) and the child's (10,10).
        const QPoint framePoint = m_container->mapTo(m_frame, m->position().toPoint());
        QWidget* child = ChildAt(framePoint);
        SetHover(child);
        if (!child)
            return false;
        // The target is already chosen, so the last button's release still reaches the pressed
        // child. With another button down, the hold stays.
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
            m_pressed = child;
        else if (e->type() == QEvent::MouseButtonRelease && m->buttons() == Qt::NoButton)
            m_pressed = nullptr;
        const QPointF local = child->mapFrom(m_frame, framePoint);
        QMouseEvent forwarded(e->type(), local, m->globalPosition(), m->button(), m->buttons(), m->modifiers());
        QCoreApplication::sendEvent(child, &forwarded);
        return true;
    }
    case QEvent::Wheel: {
        auto* w = static_cast<QWheelEvent*>(e);
        const QPoint framePoint = m_container->mapTo(m_frame, w->position().toPoint());
        QWidget* child = ChildAt(framePoint);
        if (!child)
            return false;
        QWheelEvent forwarded(child->mapFrom(m_frame, framePoint), w->globalPosition(), w->pixelDelta(),
                              w->angleDelta(), w->buttons(), w->modifiers(), w->phase(), w->inverted());
        QCoreApplication::sendEvent(child, &forwarded);
        return true;
    }
    // Not claimed, so the frame handles the leave too.
    case QEvent::Leave: SetHover(nullptr); return false;
    default: return false;
    }
}

} // namespace platform
