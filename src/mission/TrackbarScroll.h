// The mission dialogs' trackbars act only on paging and on the thumb: a
// page step, the thumb being dragged, and the thumb let go. Arrow keys and
// the ends (Home, End) leave the value alone, as the trackbars have no line
// size. Each action reaches the handler with its scroll code and the
// trackbar's new position.
#pragma once

#include <functional>

class QSlider;

namespace trackbar {

constexpr int kPageUp = 2;
constexpr int kPageDown = 3;
constexpr int kThumbPosition = 4;
constexpr int kThumbTrack = 5;

// Whether the code is one the dialogs act on (paging or the thumb).
inline bool Acts(int nCode) { return nCode >= kPageUp && nCode <= kThumbTrack; }

// Also sets the line size to 0 and the page size given.
void ConnectScroll(QSlider* pSlider, int nPageSize, const std::function<void(int nCode, int nPosition)>& handler);

} // namespace trackbar
