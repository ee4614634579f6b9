/*
 * Carries out the platform's window, icon and screen calls on Qt widgets. A class registered by
 * name supplies the procedure and icon for CreateWindow, which builds a FrameWindow and enters it
 * in a table by handle; later calls look the handle up there until DestroyWindow takes it out. One
 * mutex guards both tables and is held just for a lookup or change, not while a window procedure
 * runs. Icons and bitmaps are PNG files named by resource number.
 */
#include "platform/win/Windows.h"

#include "platform/win/FrameWindow.h"
#include "platform/win/OwnedWindows.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// An icon's picture is read at its first use: objects may load their
// icons before the program, or a test, has its Qt application.
struct HICON__ {
    QString path;
    // Null until Get() is first called.
    std::unique_ptr<QIcon> icon;

    // The reference is good until DestroyIcon deletes the handle.
    const QIcon& Get()
    {
        if (!icon)
            icon = std::make_unique<QIcon>(path);
        return *icon;
    }
};

namespace platform {
namespace {

struct WindowTables {
    std::mutex mutex;
    std::map<std::string, WNDCLASS> classes;
    // Entered by CreateWindow and erased by DestroyWindow before the widget is deleted.
    std::map<HWND, FrameWindow*> windows;
};

// Made at the first call, so code that runs before main can use the tables too.
WindowTables& Tables()
{
    static WindowTables tables;
    return tables;
}

// The handle is only compared with the table's keys, never followed, so a stale or foreign one
// gives null. The lock ends on return; the mutex is not recursive, so do not call this while
// holding it.
FrameWindow* Find(HWND hWnd)
{
    std::lock_guard lock(Tables().mutex);
    auto found = Tables().windows.find(hWnd);
    return found == Tables().windows.end() ? nullptr : found->second;
}

// RECT's right and bottom lie one past the last pixel, while QRect::right() is the last pixel
// itself: left 10 and width 100 must give 110, not 109.
RECT ToRect(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

} // namespace

WNDPROC FindWindowProc(HWND hWnd)
{
    FrameWindow* window = Find(hWnd);
    return window ? window->Proc() : nullptr;
}

// Takes the rectangle as ToRect writes it, so right minus left is the width again. The rectangle
// includes the window's frame.
BOOL PlaceWindowFrame(HWND hWnd, const RECT& outer)
{
    FrameWindow* window = Find(hWnd);
    if (!window)
        return FALSE;
    window->PlaceFrameAt(QRect(outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top));
    return TRUE;
}

// The environment variable, when set, goes before the folder built into the program.
const char* ResourceFolder()
{
    if (const char* folder = std::getenv("BRELMORA_RESOURCE_DIR"))
        return folder;
    return BRELMORA_RESOURCE_DIR;
}

// Resource 101 becomes bitmaps/101.png in the resource folder. The result is the caller's buffer,
// holding an empty string when there is no such file; it is not null.
const char* ResourceBitmapPath(int resourceId, char* buffer, int size)
{
    std::snprintf(buffer, size_t(size), "%s/bitmaps/%d.png", ResourceFolder(), resourceId);
    if (!std::filesystem::exists(buffer))
        buffer[0] = '\0';
    return buffer;
}

// An icon file goes first; failing that, the buffer is written again with the bitmap of the same
// number.
const char* ResourceIconPath(int resourceId, char* buffer, int size)
{
    std::snprintf(buffer, size_t(size), "%s/icons/%d.png", ResourceFolder(), resourceId);
    if (std::filesystem::exists(buffer))
        return buffer;
    return ResourceBitmapPath(resourceId, buffer, size);
}

} // namespace platform

using platform::Find;
using platform::FrameWindow;

// The result is the number of classes now registered, so it is nonzero on success but identifies
// no class: registering a name again replaces its entry and returns the same count.
ATOM RegisterClass(const WNDCLASS* pClass)
{
    if (!pClass || !pClass->lpszClassName)
        return 0;
    std::lock_guard lock(platform::Tables().mutex);
    platform::Tables().classes[pClass->lpszClassName] = *pClass;
    return ATOM(platform::Tables().classes.size());
}

BOOL UnregisterClass(const char* className, HINSTANCE)
{
    std::lock_guard lock(platform::Tables().mutex);
    return className && platform::Tables().classes.erase(className) ? TRUE : FALSE;
}

HWND CreateWindow(const char* className, const char* title, DWORD style, int x, int y, int width,
    int height, HWND, HMENU, HINSTANCE, void*)
{
    if (!className || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    WNDCLASS windowClass;
    {
        std::lock_guard lock(platform::Tables().mutex);
        auto found = platform::Tables().classes.find(className);
        if (found == platform::Tables().classes.end())
            return nullptr;
        // Copied, so that the lock can be dropped before the window is built and the entry may
        // change or go meanwhile.
        windowClass = found->second;
    }
    auto* window = new FrameWindow(windowClass.lpfnWndProc, style);
    HWND hWnd = window->Handle();
    {
        // Entered before the title, styles and place are set, so that a call made with this handle
        // during those steps finds the window.
        std::lock_guard lock(platform::Tables().mutex);
        platform::Tables().windows[hWnd] = window;
    }
    window->setWindowTitle(platform::ShownText(title));
    if (windowClass.hIcon)
        window->setWindowIcon(windowClass.hIcon->Get());
    window->ApplyMinimumSize();
    // A window without a caption is made without a frame: framed, a window
    // manager would move its client area down by the title bar when it
    // shows it, a move the procedure hears as a user's drag.
    window->SetStyles(style, 0);
    window->PlaceAt(QRect(x, y, width, height), true, true);
    // Without WS_VISIBLE the window stays hidden until ShowWindow or SetWindowPos shows it.
    if (style & WS_VISIBLE)
        window->show();
    return hWnd;
}

BOOL DestroyWindow(HWND hWnd)
{
    FrameWindow* window = Find(hWnd);
    if (!window)
        return FALSE;
    // Its dialogs end through their own close paths while it still stands.
    platform::CloseOwnedWindows(window);
    // Called directly, before the handle leaves the table, so the procedure can still use it in
    // calls such as GetWindowRect.
    window->Proc()(hWnd, WM_DESTROY, 0, 0);
    {
        // From here on calls with this handle fail, although the widget lives on until the event
        // loop deletes it.
        std::lock_guard lock(platform::Tables().mutex);
        platform::Tables().windows.erase(hWnd);
    }
    // Often called from inside one of the window's own event handlers.
    window->hide();
    window->deleteLater();
    return TRUE;
}

BOOL IsWindow(HWND hWnd) { return Find(hWnd) ? TRUE : FALSE; }

BOOL GetWindowRect(HWND hWnd, RECT* pRect)
{
    FrameWindow* window = Find(hWnd);
    if (!window || !pRect)
        return FALSE;
    *pRect = platform::ToRect(window->OuterGeometry());
    return TRUE;
}

// The origin is always 0, 0; ClientToScreen gives its place on the screen.
BOOL GetClientRect(HWND hWnd, RECT* pRect)
{
    FrameWindow* window = Find(hWnd);
    if (!window || !pRect)
        return FALSE;
    *pRect = RECT{0, 0, window->width(), window->height()};
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, POINT* pPoint)
{
    FrameWindow* window = Find(hWnd);
    if (!window || !pPoint)
        return FALSE;
    const QPoint screen = window->mapToGlobal(QPoint(pPoint->x, pPoint->y));
    *pPoint = POINT{screen.x(), screen.y()};
    return TRUE;
}

BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    FrameWindow* window = Find(hWnd);
    if (!window)
        return FALSE;
    // The flags say what to leave alone, so they are turned round into what to change.
    window->PlaceAt(QRect(x, y, width, height), !(flags & SWP_NOMOVE), !(flags & SWP_NOSIZE));
    // There is no placing behind a given window: the choice is between raising to the top and
    // leaving the order as it is.
    if (!(flags & SWP_NOZORDER) && insertAfter != HWND_NOTOPMOST)
        window->raise();
    if (flags & SWP_SHOWWINDOW)
        window->show();
    return TRUE;
}

// SWP_NOZORDER makes HWND_TOP count for nothing, so the stacking stays.
BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL)
{
    return SetWindowPos(hWnd, HWND_TOP, x, y, width, height, SWP_NOZORDER);
}

BOOL ShowWindow(HWND hWnd, int command)
{
    FrameWindow* window = Find(hWnd);
    if (!window)
        return FALSE;
    // Read before the switch changes it: the result tells whether the window was visible, not
    // whether the command worked.
    const BOOL wasVisible = window->isVisible() ? TRUE : FALSE;
    switch (command) {
    case SW_HIDE: window->hide(); break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED: window->showMinimized(); break;
    case SW_SHOWMAXIMIZED: window->showMaximized(); break;
    case SW_RESTORE: window->showNormal(); break;
    default: window->show(); break;
    }
    return wasVisible;
}

BOOL UpdateWindow(HWND hWnd)
{
    FrameWindow* window = Find(hWnd);
    if (!window)
        return FALSE;
    // Qt paints on return to the event loop and merges several such requests into one.
    window->update();
    return TRUE;
}

BOOL IsIconic(HWND hWnd)
{
    FrameWindow* window = Find(hWnd);
    return window && window->isMinimized() ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hWnd)
{
    FrameWindow* window = Find(hWnd);
    return window && window->isMaximized() ? TRUE : FALSE;
}

BOOL SetWindowText(HWND hWnd, const char* text)
{
    FrameWindow* window = Find(hWnd);
    if (!window)
        return FALSE;
    window->setWindowTitle(platform::ShownText(text));
    return TRUE;
}

DWORD GetWindowStyle(HWND hWnd)
{
    FrameWindow* window = Find(hWnd);
    return window ? window->Style() : 0;
}

LONG GetWindowLong(HWND hWnd, int index)
{
    FrameWindow* window = Find(hWnd);
    if (!window)
        return 0;
    return LONG(index == GWL_EXSTYLE ? window->ExStyle() : index == GWL_STYLE ? window->Style() : 0);
}

LONG SetWindowLong(HWND hWnd, int index, LONG value)
{
    FrameWindow* window = Find(hWnd);
    if (!window || (index != GWL_STYLE && index != GWL_EXSTYLE))
        return 0;
    // Fetched before the change, since the caller gets the old value. SetStyles takes both words,
    // so the one not named by the index is passed back unchanged.
    const LONG previous = GetWindowLong(hWnd, index);
    if (index == GWL_STYLE)
        window->SetStyles(DWORD(value), window->ExStyle());
    else
        window->SetStyles(window->Style(), DWORD(value));
    return previous;
}

HWND SetFocus(HWND hWnd)
{
    // The widget that had the focus need not be one of the table's windows; its handle then finds
    // nothing in the calls here.
    QWidget* previous = QApplication::focusWidget();
    if (FrameWindow* window = Find(hWnd))
        window->setFocus();
    return previous ? platform::HandleFromWidget(previous) : nullptr;
}

HWND SetActiveWindow(HWND hWnd)
{
    QWidget* previous = QApplication::activeWindow();
    if (FrameWindow* window = Find(hWnd))
        window->activateWindow();
    return previous ? platform::HandleFromWidget(previous) : nullptr;
}

BOOL EnableWindow(HWND hWnd, BOOL enable)
{
    FrameWindow* window = Find(hWnd);
    if (!window)
        return FALSE;
    // The result is the former state: disabling an enabled window returns FALSE, enabling it again
    // returns TRUE.
    const BOOL wasDisabled = window->isEnabled() ? FALSE : TRUE;
    window->setEnabled(enable != FALSE);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd)
{
    FrameWindow* window = Find(hWnd);
    return window && window->isEnabled() ? TRUE : FALSE;
}

int GetSystemMetrics(int index)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || !QGuiApplication::primaryScreen())
        return 0;
    // The whole screen, including parts that panels and taskbars cover.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    switch (index) {
    case SM_CXSCREEN: return screen.width();
    case SM_CYSCREEN: return screen.height();
    default: return 0;
    }
}

HICON LoadIcon(HINSTANCE, int resourceId)
{
    char path[MAX_PATH];
    // An empty path means that neither an icon nor a bitmap has this number. The picture itself is
    // not read yet.
    if (!*platform::ResourceIconPath(resourceId, path, MAX_PATH))
        return nullptr;
    // Until DestroyIcon; most icons live as long as the program.
    return new HICON__{QString::fromLocal8Bit(path), nullptr};
}

BOOL DestroyIcon(HICON hIcon)
{
    delete hIcon;
    return hIcon ? TRUE : FALSE;
}

BOOL DrawIcon(QPainter* pPainter, int x, int y, HICON hIcon)
{
    // Pixmaps need the GUI application; a program without one (a batch
    // tool, a test) draws no icon rather than stopping.
    if (!pPainter || !hIcon || !QGuiApplication::instance())
        return FALSE;
    constexpr int kIconSize = 32;
    // Qt scales a larger picture down to this square and centres a smaller one in it.
    hIcon->Get().paint(pPainter, x, y, kIconSize, kIconSize);
    return TRUE;
}
