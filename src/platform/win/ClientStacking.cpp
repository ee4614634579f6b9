/*
 * Asks the X server for the window manager's stacking list on the root window of the first screen
 * and returns it as window ids. Each request waits for its reply, and a missing connection, atom
 * or usable property gives an empty list.
 */
#include "platform/win/ClientStacking.h"

#include "platform/win/XcbConnection.h"
#include "platform/win/XcbReply.h"

#include <xcb/xcb.h>

#include <cstring>

namespace platform {

namespace {

constexpr const char* kStackingProperty = "_NET_CLIENT_LIST_STACKING";
// More windows than the program ever shows.
constexpr std::uint32_t kMostWindows = 4096;

} // namespace

std::vector<std::uint32_t> ClientStackingBottomUp()
{
    xcb_connection_t* connection = XcbConnection();
    if (!connection)
        return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const auto atom = Owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(kStackingProperty)), kStackingProperty),
        nullptr));
    if (!screen || !atom)
        return {};
    const auto reply = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, screen->root, atom->atom, XCB_ATOM_WINDOW, 0, kMostWindows),
        nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto* windows = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length comes in bytes and each id takes four, so a 12-byte value yields three windows.
    return std::vector<std::uint32_t>(windows, windows + xcb_get_property_value_length(reply.get()) / 4);
}

} // namespace platform
