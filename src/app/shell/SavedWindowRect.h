// The main window's saved outer rectangle made fit to open: the settings
// file may hold one from a larger screen, one from a crash halfway through
// writing it, or words a user typed.
#pragma once

#include "platform/win/WinTypes.h"

// The rectangle on the work area: no larger than it, moved onto it. One
// narrower or lower than the least size (empty, inside out) gives no usable
// window: the fallback, the size of a first start, is taken instead.
RECT FitSavedWindowRect(const RECT& saved, const RECT& workArea, const RECT& fallback, LONG minimumSize);
