/*
 * Creates a 1x1 window, has the window manager write its frame widths on it as a property, and
 * polls until that property can be read or the deadline passes. AskFrameExtents drives the helpers
 * in a fixed order: atoms and support are checked first, then the window is created, typed and
 * named in the request, and at the end destroyed. No state is kept between calls, and the calling
 * thread blocks meanwhile.
 */
#include "platform/win/FrameExtents.h"

#include "platform/win/XcbConnection.h"
#include "platform/win/XcbReply.h"

#include <QThread>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {
namespace {

// How often the answer is looked for while the window manager works on it.
constexpr std::chrono::milliseconds kAskAgainAfter{5};

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    // The 0 lets the server create a name it doesn't know yet, so XCB_NONE comes back only when
    // the request itself fails.
    const auto reply = Owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_NONE);
}

// The root's list of what the running window manager supports.
bool ManagerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t feature)
{
    const auto reply = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    // A property that isn't set gives a reply with format 0, so this also covers a root without
    // the list.
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes hold three atoms.
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i)
        if (atoms[i] == feature)
            return true;
    return false;
}

// _NET_FRAME_EXTENTS: left, right, top, bottom.
std::optional<QMargins> ReadExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
{
    const auto reply = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    // Until the manager has answered, the property is missing and this returns nullopt, which
    // keeps the caller polling.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto* sides = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // QMargins takes left, top, right, bottom, so the middle two swap: 4, 5, 28, 6 becomes
    // QMargins(4, 28, 5, 6).
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
}

void SendRequest(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, xcb_atom_t request)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    // Sent to the root with the substructure masks, because a window manager listens there; the
    // window meant is named inside the message.
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

const xcb_screen_t* DefaultScreen(xcb_connection_t* connection)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    return setup ? xcb_setup_roots_iterator(setup).data : nullptr;
}

// An ordinary top-level window, framed as the program's main window is.
void StateNormalWindow(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t normal = Atom(connection, "_NET_WM_WINDOW_TYPE_NORMAL");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &normal);
}

} // namespace

std::optional<QMargins> AskFrameExtents(std::chrono::milliseconds deadline)
{
    xcb_connection_t* connection = XcbConnection();
    if (!connection)
        return std::nullopt;
    const xcb_screen_t* screen = DefaultScreen(connection);
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    // The screen is tested before its root is used. Without the support check, a manager that
    // ignores the request would cost the whole deadline.
    if (!screen || request == XCB_NONE || extents == XCB_NONE || !ManagerSupports(connection, screen->root, request))
        return std::nullopt;
    // Asked on a window of its own, never shown: a Qt window made before it
    // is shown takes sizes the window system reports for it over the ones
    // the program gives it.
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    // The type must be set before the request goes out, so that the manager can take it into
    // account.
    StateNormalWindow(connection, window);
    SendRequest(connection, screen->root, window, request);
    std::optional<QMargins> frame;
    const auto end = std::chrono::steady_clock::now() + deadline;
    // The property is read before the clock is checked, so even a zero deadline gets one look.
    while (!(frame = ReadExtents(connection, window, extents)) && std::chrono::steady_clock::now() < end)
        QThread::msleep(kAskAgainAfter.count());
    // Reached with or without an answer; the earlier returns leave before the window exists.
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
    return frame;
}

} // namespace platform
