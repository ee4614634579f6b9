/*
 * Asks Qt for its X11 connection anew on each call; nothing is cached here.
 */
#include "platform/win/XcbConnection.h"

#include <QGuiApplication>

namespace platform {

xcb_connection_t* XcbConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace platform
