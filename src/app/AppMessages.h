// The application messages that components send to the main window, in the
// platform's application range. The numbers are the program's own.
#pragma once

#include "platform/win/WinTypes.h"

// wParam: the previous selection, lParam: the new one; either may be null.
constexpr UINT WM_APP_SELECTION_CHANGED = 0x810C;
// To a pop-up slider's notify window on each scroll step. wParam: the
// slider's identifier, lParam: the address of a float with the new value,
// valid during the call only.
constexpr UINT WM_APP_SLIDER_VALUE = 0x8128;
