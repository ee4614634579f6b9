// The position a trackbar shows for a value, from the real position the
// value's mapping gives. Values come from files, which may hold anything
// finite (a gravity of 1e7) or worse: a value beyond the bar stands at the
// nearer end, never at the far one, and a real position is never converted
// to int while it may lie outside int's range (that is undefined).
#pragma once

#include <cmath>

namespace platform {

// Truncated towards zero, as the program's own positions are, then held to
// nMin..nMax; not a number stands at nMin.
inline int TrackbarPositionOf(double fPosition, int nMin, int nMax)
{
    if (!(fPosition > double(nMin)))
        return nMin;
    if (!(fPosition < double(nMax)))
        return nMax;
    return int(std::trunc(fPosition));
}

} // namespace platform
