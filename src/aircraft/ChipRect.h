// One chip of a photo: a rectangle of the photo's full-size pixels that
// arrives over the link at full resolution, from its top edge down. Its
// area is the half-open rectangle [left, right) x [top, bottom); the chips
// of one photo never share area, neighbours share edges.
#pragma once

struct CHIPRECT {
    CHIPRECT(int nLeft, int nTop, int nRight, int nBottom)
        : left(nLeft), top(nTop), right(nRight), bottom(nBottom)
    {
    }

    // Whether the chip reaches the cell (x, y); edges count, so that a
    // split starts its next chip beside an old one rather than on it.
    bool Covers(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
    int Area() const { return (right - left) * (bottom - top); }

    int left, top, right, bottom;
    // The fraction received, 0 to 1, and the bandwidth behind it in
    // full-size images.
    float progress = 0;
    float received = 0;
    CHIPRECT* next = nullptr;
    CHIPRECT* previous = nullptr;
};
