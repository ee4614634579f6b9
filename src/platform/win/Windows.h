// Windows of the program: classes, creation, places and sizes.
//
// Offers: registering a window class (its procedure, icon and name);
// creating a top-level window of a registered class, a Qt widget whose
// events become window messages for the class's procedure (size, move,
// paint, mouse, keys, close as the system close command, the start and end
// of a user's drag emulated from its resizes); window and client rectangles
// in screen coordinates; client points in screen coordinates; placing,
// showing, titling and destroying windows; the screen's size; icons and
// bitmaps of the program's resources by id, icons drawn on a painter.
// Window styles: a style without
// a caption makes a frameless window and the extended style topmost keeps it
// above the others; the rest of a style is kept and given back. Focus,
// activation and enabling of a window.
// Does not offer: child windows of classes, other styles' effects,
// non-client messages; menus are Menu.h, accelerators Accelerators.h and
// file drops DropFiles.h.
#pragma once

#include "platform/win/WindowMessages.h"

struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
struct HICON__;
class QPainter;
using HICON = HICON__*;
struct HMENU__;
using HMENU = HMENU__*;
using ATOM = WORD;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

constexpr UINT CS_DBLCLKS = 0x0008;

constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;

constexpr DWORD WS_EX_TOPMOST = 0x00000008;

constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_SHOWWINDOW = 0x0040;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    HINSTANCE hInstance;
    HICON hIcon;
    const char* lpszClassName;
};

ATOM RegisterClass(const WNDCLASS* pClass);
BOOL UnregisterClass(const char* className, HINSTANCE hInstance);
HWND CreateWindow(const char* className, const char* title, DWORD style, int x, int y, int width,
    int height, HWND parent, HMENU menu, HINSTANCE hInstance, void* param);
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
BOOL GetWindowRect(HWND hWnd, RECT* pRect);
// Left and top are 0.
BOOL GetClientRect(HWND hWnd, RECT* pRect);
// A point in the window's client area, in screen coordinates.
BOOL ClientToScreen(HWND hWnd, POINT* pPoint);
BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL repaint);
BOOL ShowWindow(HWND hWnd, int command);
BOOL UpdateWindow(HWND hWnd);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);
BOOL SetWindowText(HWND hWnd, const char* text);
DWORD GetWindowStyle(HWND hWnd);
// GWL_STYLE or GWL_EXSTYLE; the setter returns the value it replaces.
LONG GetWindowLong(HWND hWnd, int index);
LONG SetWindowLong(HWND hWnd, int index, LONG value);
// Each returns the window that had that role before (null when none).
HWND SetFocus(HWND hWnd);
HWND SetActiveWindow(HWND hWnd);
// A disabled window gets no mouse or key input; returns TRUE when it was
// disabled before.
BOOL EnableWindow(HWND hWnd, BOOL enable);
BOOL IsWindowEnabled(HWND hWnd);
int GetSystemMetrics(int index);
// The program's icons by resource id; null when there is none.
HICON LoadIcon(HINSTANCE hInstance, int resourceId);
BOOL DestroyIcon(HICON hIcon);
// Draws the icon 32 pixels square with its top left corner at (x, y).
BOOL DrawIcon(QPainter* pPainter, int x, int y, HICON hIcon);

namespace platform {

// The procedure of a window made by CreateWindow, or null.
WNDPROC FindWindowProc(HWND hWnd);
// CreateWindow and SetWindowPos size a window by its client area; this
// places a window by its outer rectangle, the one GetWindowRect gives back
// (the window manager's title bar and borders included), so that a saved
// rectangle opens the window exactly as it was. Before the window is shown
// the window manager is asked what frame it will put round it, so that the
// window is framed at its final size; one that does not tell frames the
// window with the client area taking the whole rectangle, which then gives
// the frame its room.
BOOL PlaceWindowFrame(HWND hWnd, const RECT& outer);
// Where the program's resources (bitmaps and icons named by id) are.
const char* ResourceFolder();
// "<folder>/bitmaps/<id>.png"; empty when there is no such file.
const char* ResourceBitmapPath(int resourceId, char* buffer, int size);
// "<folder>/icons/<id>.png" when there is such a file (icons and bitmaps
// number apart), else the bitmap of that id; empty when neither exists.
const char* ResourceIconPath(int resourceId, char* buffer, int size);

} // namespace platform
