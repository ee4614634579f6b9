// Window handles and where windows are.
//
// Offers: the handle of a Qt widget and back (a handle is the widget's
// address); the client area of a window in screen coordinates, or for a
// null handle the primary screen's available area; a top-level window moved
// back within the screen it stands on; a window with tabs kept whole on the
// screen as they show another page.
// Does not offer: window classes, creation and messages (Windows.h and
// MessageQueue.h).
#pragma once

#include "platform/win/WinTypes.h"

class QTabBar;
class QWidget;

namespace platform {

HWND HandleFromWidget(QWidget* widget);
QWidget* WidgetFromHandle(HWND hWnd);

// FALSE when there is no screen (no Qt application).
BOOL GetClientScreenRect(HWND hWnd, RECT* rect);

// Moves a top-level window, frame included, inside the available area of
// the screen that holds its centre (or the nearest one); a window larger
// than that area keeps its top-left corner on it. Shown or not yet: before
// it shows, by the frame the window manager will put round it.
void KeepOnScreen(QWidget* window);

// Once the tabs have shown another page, their window grows no further than
// that page needs at the least (however small the user made it on another
// page) and is moved back whole onto the screen. Called before the tabs' own
// page switching is connected.
void KeepWholeAcrossTabs(QTabBar* tabs);

} // namespace platform
