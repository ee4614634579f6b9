// The codes the editor window hands the editors: Win32 scroll requests, as
// both editors' scrolling reads them, and the mouse flag for Alt, as the
// terrain editor's stamp arming reads it.
#pragma once

#include "platform/win/WinTypes.h"

enum ScrollRequest { kLineUp, kLineDown, kPageUp, kPageDown, kThumbPosition, kThumbTrack, kTop, kBottom, kEndScroll };

// Mouse flags: Alt held.
constexpr WPARAM kAltFlag = 0x20;
