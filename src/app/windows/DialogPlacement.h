// Where the properties dialogs first open: in the bottom-right corner of the
// main window's client area, the dialog's frame inside it, moved left of the
// read-outs the view draws there where the screen has room.
#pragma once

#include "platform/win/WinTypes.h"

class QWidget;

// The top-left corner, in screen pixels, that puts pDialog's frame into
// pParent's bottom-right corner, clear of the main view's read-outs.
POINT BottomRightPlacement(const QWidget* pParent, const QWidget* pDialog);
