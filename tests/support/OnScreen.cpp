#include "support/OnScreen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>

// Xlib's macros (Status, Bool, None) break Qt's headers included after it.
#include "support/XConnection.h"

#include <chrono>
#include <cstdlib>

namespace testsupport {
namespace {

using namespace std::chrono_literals;

// A loaded machine may keep the window manager a while.
constexpr auto kOnScreenDeadline = 5s;

// Where the X server has the window's client area, to tell when the window
// manager has done what it was asked: Qt takes its places and sizes as they
// come, the first place the manager chose for a new window included.
bool ServerAgrees(const QWidget* pWindow)
{
    if (QGuiApplication::platformName() != "xcb")
        return true;
    static XConnection x(std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
    if (!x)
        return true;
    const ::Window window = ::Window(pWindow->winId());
    ::Window root = 0;
    ::Window child = 0;
    int x0 = 0;
    int y0 = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (!XGetGeometry(*x, window, &root, &x0, &y0, &width, &height, &border, &depth))
        return true;
    int left = 0;
    int top = 0;
    if (!XTranslateCoordinates(*x, window, root, 0, 0, &left, &top, &child))
        return true;
    return QRect(left, top, int(width), int(height)) == pWindow->geometry();
}

bool OnScreen(const QWidget* pWidget)
{
    const QWidget* window = pWidget ? pWidget->window() : nullptr;
    if (!window || !window->isVisible())
        return true;
    const QWindow* handle = window->windowHandle();
    if (!handle || !handle->isExposed())
        return false;
    const bool framed =
        (window->windowFlags() & Qt::FramelessWindowHint) || window->frameGeometry() != window->geometry();
    return framed && ServerAgrees(window);
}

} // namespace

void WaitUntilOnScreen(QWidget* pWidget, QWidget* pOther)
{
    const auto end = std::chrono::steady_clock::now() + kOnScreenDeadline;
    // Twice in a row: what the server says the window manager did reaches
    // Qt as events that the second look has handled.
    int agreed = 0;
    while (agreed < 2 && std::chrono::steady_clock::now() < end) {
        QApplication::processEvents();
        agreed = OnScreen(pWidget) && OnScreen(pOther) ? agreed + 1 : 0;
        if (agreed < 2)
            QThread::msleep(agreed ? 1 : 5);
    }
}

bool HandleEventsUntil(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + kOnScreenDeadline;
    for (;;) {
        QApplication::processEvents();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        QThread::msleep(5);
    }
}

} // namespace testsupport
