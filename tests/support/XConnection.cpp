#include "support/XConnection.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <mutex>

namespace testsupport {

namespace {

// A failed request (a window gone between finding and asking) shows as the
// call's own failure, which callers already check.
int NoteError(::Display*, XErrorEvent*) { return 0; }

} // namespace

XConnection::XConnection(const std::string& display)
{
    static std::once_flag handlerSet;
    std::call_once(handlerSet, [] { XSetErrorHandler(NoteError); });
    m_display = XOpenDisplay(display.c_str());
}

XConnection::~XConnection()
{
    if (m_display)
        XCloseDisplay(m_display);
}

std::vector<long> XConnection::Cardinals(::Window window, const char* property, long count) const
{
    return Items(window, property, count, XA_CARDINAL);
}

std::vector<long> XConnection::WindowIds(::Window window, const char* property, long count) const
{
    return Items(window, property, count, XA_WINDOW);
}

std::vector<long> XConnection::WindowList(::Window window, const char* property) const
{
    // More windows than a journey's program ever shows.
    constexpr long kMostWindows = 1024;
    return Items(window, property, kMostWindows, XA_WINDOW, true);
}

bool XConnection::HoldsAtom(::Window window, const char* property, const char* atom) const
{
    // More atoms than a window's property ever holds.
    constexpr long kMostAtoms = 32;
    // Xlib keeps the atoms it has looked up: asked again, this costs no trip to the server.
    const long wanted = static_cast<long>(XInternAtom(m_display, atom, False));
    const std::vector<long> atoms = Items(window, property, kMostAtoms, XA_ATOM, true);
    return std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
}

std::string XConnection::Text(::Window window, const char* property) const
{
    XTextProperty text = {};
    if (!XGetTextProperty(m_display, window, &text, XInternAtom(m_display, property, False)) || !text.value)
        return {};
    std::string value(reinterpret_cast<const char*>(text.value), text.nitems);
    XFree(text.value);
    return value;
}

std::vector<long> XConnection::Items(::Window window, const char* property, long count, Atom type,
                                     bool bAnyCount) const
{
    const Atom name = XInternAtom(m_display, property, False);
    Atom foundType = None;
    int format = 0;
    unsigned long found = 0, left = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(m_display, window, name, 0, count, False, type, &foundType, &format, &found, &left, &data);
    std::vector<long> values;
    // Xlib hands 32-bit items over as longs.
    if (status == Success && format == 32 && (found == static_cast<unsigned long>(count) || bAnyCount)) {
        const auto* items = reinterpret_cast<const long*>(data);
        values.assign(items, items + found);
    }
    if (data)
        XFree(data);
    return values;
}

} // namespace testsupport
