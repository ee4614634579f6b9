// Trackbars of the animated-mesh pages and the driving-dynamics editor as
// they set them up: line size 0 (the arrow keys leave the thumb where it
// is), page size 1, and every move told with its scroll code
// (platform/win/Trackbar.h), which the page reads. The pages act on paging
// and the thumb only: Home and End leave the thumb with the value.
#pragma once

#include "platform/win/Trackbar.h"

#include <functional>

#include <Qt>

class QWidget;

// The scroll codes the pages act on.
constexpr int kScrollPageUp = TB_PAGEUP;
constexpr int kScrollPageDown = TB_PAGEDOWN;
constexpr int kScrollThumbPosition = TB_THUMBPOSITION; // the thumb let go
constexpr int kScrollThumbTrack = TB_THUMBTRACK;       // the thumb dragged

// Bars that show a factor on a logarithmic scale from 0 to 2 x
// kLogScaleMiddle: the middle is 1, and each kLogScaleStepsPerE steps
// multiply the factor by e.
constexpr int kLogScaleMiddle = 250;
constexpr float kLogScaleStepsPerE = 25.0f;
// The position of a factor, truncated. A factor the bar cannot show stands
// at the nearer end: 0 or less (what a file without the value reads as) or
// not a number at the low end, anything beyond the top at the top.
int LogScalePosition(float fFactor);
float LogScaleFactor(int nPosition);

// A trackbar named nId; onScroll gets every code, after the position moved.
platform::Trackbar* MakeDialogTrackbar(QWidget* pParent, int nId, int nMin, int nMax, Qt::Orientation orientation,
                            std::function<void(int nCode)> onScroll);
