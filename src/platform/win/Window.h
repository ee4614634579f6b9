// Window handles and where windows are.
//
// Offers: the handle of a Qt widget and back (a handle is the widget's
// address); the client area of a window in screen coordinates, or for a
// null handle the primary screen's available area.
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

} // namespace platform
