// The trackbars of the mission, routing, aircraft and scene dialogs that
// act on paging and on the thumb only: a page step, the thumb being
// dragged, and the thumb let go (codes 2 to 5). They have no line size, so
// the arrow keys leave the thumb where it is; Home and End leave it too,
// with the value the handler keeps. Each move reaches the handler with its
// scroll code (platform/win/Trackbar.h) and the trackbar's new position;
// the handler reads the code.
#pragma once

#include "platform/win/TrackbarCodes.h"

#include <functional>

namespace platform {
class Trackbar;
}

namespace trackbar {

constexpr int kPageUp = TB_PAGEUP;
constexpr int kPageDown = TB_PAGEDOWN;
constexpr int kThumbPosition = TB_THUMBPOSITION;
constexpr int kThumbTrack = TB_THUMBTRACK;

// Whether the code is one the dialogs act on (paging or the thumb).
inline bool Acts(int nCode) { return (kTrackbarPageAndThumb & TrackbarCodeBit(nCode)) != 0; }

// A page size a dialog does not set: the platform's own.
constexpr int kPlatformPageSize = -1;

// Also sets the line size to 0 and the page size given. The handler gets
// every code and acts on those Acts takes.
void ConnectScroll(platform::Trackbar* pTrackbar, int nPageSize,
                   const std::function<void(int nCode, int nPosition)>& handler);

} // namespace trackbar
