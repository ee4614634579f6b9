// The codes the editor window hands the editors: Win32 scroll requests, as
// both editors' scrolling reads them, and the mouse flag for Alt, as the
// terrain editor's stamp arming reads it.
#pragma once

#include "platform/win/ScrollBarCodes.h"
#include "platform/win/WinTypes.h"

enum ScrollRequest {
    kLineUp = SB_LINEUP,
    kLineDown = SB_LINEDOWN,
    kPageUp = SB_PAGEUP,
    kPageDown = SB_PAGEDOWN,
    kThumbPosition = SB_THUMBPOSITION,
    kThumbTrack = SB_THUMBTRACK,
    kTop = SB_TOP,
    kBottom = SB_BOTTOM,
    kEndScroll = SB_ENDSCROLL
};

// Mouse flags: Alt held.
constexpr WPARAM kAltFlag = 0x20;
