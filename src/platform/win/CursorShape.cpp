/*
 * Keeps the last cursor set and the window holding the capture as process-wide state, and shows
 * the cursor through Qt. SetCursor picks one target window at the moment of the call: the
 * capture's if it still exists, else the one under the pointer. A later change of capture or
 * pointer position does not apply the shape again here.
 */
#include "platform/win/CursorShape.h"

#include "platform/input/Cursor.h"

#include "platform/win/FrameWindow.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QCursor>
#include <QWindow>

// A system cursor is its id; the handle only carries it.
struct HCURSOR__ {
    int id;
};

namespace {

// LoadCursor hands out the addresses of these static objects, so cursor handles stay valid and
// nobody frees them.
HCURSOR__ s_arrow{IDC_ARROW};
HCURSOR__ s_sizeAll{IDC_SIZEALL};
HCURSOR__ s_hand{IDC_HAND};

HCURSOR s_hCursor = &s_arrow;
HWND s_hCapture = nullptr;

Qt::CursorShape ShapeOf(HCURSOR hCursor)
{
    if (!hCursor)
        return Qt::BlankCursor;
    switch (hCursor->id) {
    case IDC_SIZEALL: return Qt::SizeAllCursor;
    case IDC_HAND: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}

// The cast also fails for a plain QCoreApplication, which has no widgets to search or give a
// cursor.
bool HasGuiApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// The window that shows the shape: the capture's, else the one under the
// cursor; null when neither is a window of ours.
platform::FrameWindow* ShapeWindow()
{
    HWND hWnd = s_hCapture && IsWindow(s_hCapture) ? s_hCapture : nullptr;
    if (!hWnd) {
        POINT point{};
        if (GetCursorPos(&point))
            hWnd = WindowFromPoint(point);
    }
    // A top-level window that is not a FrameWindow gives null here, so SetCursor remembers the
    // cursor without showing it.
    return hWnd ? dynamic_cast<platform::FrameWindow*>(platform::WidgetFromHandle(hWnd)) : nullptr;
}

} // namespace

HCURSOR LoadCursor(HINSTANCE hInstance, int cursorId)
{
    if (hInstance)
        return nullptr;
    switch (cursorId) {
    case IDC_ARROW: return &s_arrow;
    case IDC_SIZEALL: return &s_sizeAll;
    case IDC_HAND: return &s_hand;
    default: return nullptr;
    }
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    HCURSOR previous = s_hCursor;
    // Stored before the application check, so GetCursor answers correctly even when there is
    // nothing to show the shape on.
    s_hCursor = hCursor;
    if (!HasGuiApplication())
        return previous;
    if (platform::FrameWindow* window = ShapeWindow()) {
        const QCursor cursor(ShapeOf(hCursor));
        window->setCursor(cursor);
        // The 3-D surface is a window of its own inside the frame.
        if (QWindow* surface = window->Surface())
            surface->setCursor(cursor);
    }
    return previous;
}

HCURSOR GetCursor() { return s_hCursor; }

HWND SetCapture(HWND hWnd)
{
    HWND previous = s_hCapture;
    s_hCapture = hWnd;
    return previous;
}

BOOL ReleaseCapture()
{
    s_hCapture = nullptr;
    return TRUE;
}

HWND GetCapture()
{
    // A window may go while it holds the capture; the stale handle is dropped here so that callers
    // get null instead.
    if (s_hCapture && !IsWindow(s_hCapture))
        s_hCapture = nullptr;
    return s_hCapture;
}

HWND WindowFromPoint(POINT point)
{
    if (!HasGuiApplication())
        return nullptr;
    QWidget* widget = QApplication::widgetAt(point.x, point.y);
    if (!widget)
        return nullptr;
    // The widget found may be a child control, so its top-level window is the one looked up.
    HWND hWnd = platform::HandleFromWidget(widget->window());
    return IsWindow(hWnd) ? hWnd : nullptr;
}
