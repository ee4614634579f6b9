#include "support/FrameCounter.h"

#include "support/XConnection.h"

#include <X11/extensions/Xdamage.h>

#include <algorithm>

namespace testsupport {

FrameCounter::FrameCounter(const std::string& display, unsigned long window)
    : m_x(std::make_unique<XConnection>(display))
{
    int errorBase = 0, major = 0, minor = 0;
    if (!*m_x || !XDamageQueryExtension(**m_x, &m_eventBase, &errorBase)
        || !XDamageQueryVersion(**m_x, &major, &minor))
        return;
    Watch(window);
    XSync(**m_x, False);
}

FrameCounter::~FrameCounter()
{
    for (const auto& [damage, drawings] : m_drawings)
        XDamageDestroy(**m_x, damage);
}

void FrameCounter::Watch(unsigned long window)
{
    // One event for each rectangle of each drawing, the last of a drawing
    // marked as such: a frame put on the window is one drawing, however
    // little of the picture changed.
    m_drawings[XDamageCreate(**m_x, ::Window(window), XDamageReportRawRectangles)] = 0;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(**m_x, ::Window(window), &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i)
        Watch(children[i]);
    if (children)
        XFree(children);
}

long FrameCounter::Frames()
{
    if (m_drawings.empty())
        return 0;
    // The server queues the events on this connection until they are read.
    XSync(**m_x, False);
    while (XPending(**m_x) > 0) {
        XEvent event;
        XNextEvent(**m_x, &event);
        if (event.type != m_eventBase + XDamageNotify)
            continue;
        const auto& drawn = reinterpret_cast<const XDamageNotifyEvent&>(event);
        const auto watched = m_drawings.find(drawn.damage);
        if (!drawn.more && watched != m_drawings.end())
            ++watched->second;
    }
    long most = 0;
    for (const auto& [damage, drawings] : m_drawings)
        most = std::max(most, drawings);
    return most;
}

} // namespace testsupport
