// Window handles and where windows are.
//
// Offers: the handle of a Qt widget and back (a handle is the widget's
// address); the client area of a window in screen coordinates, or for a
// null handle the primary screen's available area; a top-level window moved
// back within the screen it stands on.
// Does not offer: window classes, creation and messages (Windows.h and
// MessageQueue.h).
#pragma once

#include "platform/win/WinTypes.h"

class QWidget;

namespace platform {

HWND HandleFromWidget(QWidget* widget);
QWidget* WidgetFromHandle(HWND hWnd);

// FALSE when there is no screen (no Qt application).
BOOL GetClientScreenRect(HWND hWnd, RECT* rect);

// Moves a top-level window, frame included, inside the available area of
// the screen that holds its centre (or the nearest one); a window larger
// than that area keeps its top-left corner on it.
void KeepOnScreen(QWidget* window);

} // namespace platform
