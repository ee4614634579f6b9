// Trackbars of the animated-mesh pages as the pages expect them: line size
// 0 (the arrow keys do not move them), page size 1, the lowest position of
// a vertical one at the top, and each move told with its scroll code.
#pragma once

#include <functional>

#include <Qt>

class QSlider;
class QWidget;

// The scroll codes a trackbar reports.
constexpr int kScrollPageUp = 2;
constexpr int kScrollPageDown = 3;
constexpr int kScrollThumbPosition = 4; // the thumb let go
constexpr int kScrollThumbTrack = 5;    // the thumb dragged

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

// A trackbar named nId; onScroll gets the code after the position moved.
QSlider* MakeDialogTrackbar(QWidget* pParent, int nId, int nMin, int nMax, Qt::Orientation orientation,
                            std::function<void(int nCode)> onScroll);
