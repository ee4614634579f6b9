// The connection to the X server that Qt's windows live on, for the few
// window-system hints and events Qt has no word for. Inside the platform
// layer only.
#pragma once

#include <xcb/xcb.h>

namespace platform {

// None before the application exists or on a platform other than X.
xcb_connection_t* XcbConnection();

} // namespace platform
