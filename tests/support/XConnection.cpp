#include "support/XConnection.h"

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

} // namespace testsupport
