#include "app/shell/SavedWindowRect.h"

#include <algorithm>

namespace {

// In 64 bits: the stored words may be anything, and their differences must
// not overflow.
using Wide = long long;

Wide Width(const RECT& r) { return Wide(r.right) - r.left; }
Wide Height(const RECT& r) { return Wide(r.bottom) - r.top; }

// One edge pair: the length no larger than the area's (nor smaller than
// the least), then the start moved until the whole length lies on it.
void FitSpan(Wide start, Wide length, Wide areaStart, Wide areaEnd, Wide least, LONG* pStart, LONG* pEnd)
{
    length = std::max(std::min(length, areaEnd - areaStart), least);
    start = std::max(areaStart, std::min(start, areaEnd - length));
    *pStart = LONG(start);
    *pEnd = LONG(start + length);
}

} // namespace

RECT FitSavedWindowRect(const RECT& saved, const RECT& workArea, const RECT& fallback, LONG minimumSize)
{
    const bool usable = Width(saved) >= minimumSize && Height(saved) >= minimumSize;
    const RECT& r = usable ? saved : fallback;
    RECT fitted{};
    FitSpan(r.left, Width(r), workArea.left, workArea.right, minimumSize, &fitted.left, &fitted.right);
    FitSpan(r.top, Height(r), workArea.top, workArea.bottom, minimumSize, &fitted.top, &fitted.bottom);
    return fitted;
}
