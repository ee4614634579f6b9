// Xlib on a journey's display, for the few things xdotool does not do:
// reading the screen, a window's geometry, properties of the root window.
//
// Windows come and go under a journey (a dialog closes, the window manager
// reframes a window), so a request about a window that has just gone must
// fail that request, not the test program: Xlib's default error handler
// exits the process. Every connection made here reports errors to a handler
// that only notes them.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace testsupport {

class XConnection {
public:
    explicit XConnection(const std::string& display);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    ::Display* operator*() const { return m_display; }
    explicit operator bool() const { return m_display != nullptr; }

    // The window's property of that name when it holds exactly `count`
    // 32-bit numbers; none when it is missing or of another make.
    std::vector<long> Cardinals(::Window window, const char* property, long count) const;
    // The same for a property that holds windows (e.g. the root's
    // _NET_ACTIVE_WINDOW); none when it is missing or of another make.
    std::vector<long> WindowIds(::Window window, const char* property, long count) const;
    // A property that holds a list of windows of any length (e.g. the root's
    // _NET_CLIENT_LIST_STACKING, bottom to top); empty when it is missing.
    std::vector<long> WindowList(::Window window, const char* property) const;
    // Whether a property that holds atoms (e.g. a window's
    // _NET_WM_WINDOW_TYPE) holds the named one.
    bool HoldsAtom(::Window window, const char* property, const char* atom) const;
    // A property that holds text (e.g. WM_WINDOW_ROLE); empty when missing.
    std::string Text(::Window window, const char* property) const;

private:
    // Exactly `count` items, or with bAnyCount up to that many.
    std::vector<long> Items(::Window window, const char* property, long count, Atom type,
                            bool bAnyCount = false) const;

    ::Display* m_display;
};

} // namespace testsupport
