// The process and the machine around it.
//
// Offers: ending the process at once with an exit code (nothing else runs:
// no clean-up, no settings saved); asking that the system and the display
// stay awake, and switching the screen saver off and on, as flags the
// program sets and reads back.
// Does not offer: talking to a desktop's power or screen-saver service;
// the flags are kept for the program's own bookkeeping only.
#pragma once

#include "platform/win/WinTypes.h"

constexpr DWORD ES_SYSTEM_REQUIRED = 0x00000001;
constexpr DWORD ES_DISPLAY_REQUIRED = 0x00000002;
constexpr DWORD ES_CONTINUOUS = 0x80000000;

constexpr UINT SPI_GETSCREENSAVEACTIVE = 0x0010;
constexpr UINT SPI_SETSCREENSAVEACTIVE = 0x0011;

[[noreturn]] void ExitProcess(UINT exitCode);
// Returns the previous state.
DWORD SetThreadExecutionState(DWORD flags);
// SPI_SETSCREENSAVEACTIVE takes the new state in uiParam; the getter
// writes it to *pvParam (a BOOL).
BOOL SystemParametersInfo(UINT action, UINT uiParam, void* pvParam, UINT winIni);
