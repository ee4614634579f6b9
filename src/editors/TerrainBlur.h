// The 5 x 5 weighted blur of the terrain editor's Smooth shape, over a patch
// of heights copied out of the editor's buffer. Two forms: one that divides
// by the weights of the neighbours it actually has (so a flat patch stays
// flat up to its edges), and one that divides by the full kernel sum and
// leaves a border of the patch alone.
#pragma once

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <vector>

namespace terrainblur {

// The kernel's weights add up to this.
constexpr int kKernelSum = 273;

// A rectangle of grid samples (right and bottom exclusive) with its heights
// in metres, row by row.
struct HeightPatch {
    RECT rect{0, 0, 0, 0};
    std::vector<std::int16_t> heights;

    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
    std::int16_t At(int x, int y) const { return heights[std::size_t((y - rect.top) * Width() + (x - rect.left))]; }
};

// The rectangle a smoothing reads: r grown by the kernel's reach and a
// margin, but never closer than one sample to the view's edge, so that the
// view's outermost samples are never changed.
RECT GrowRectangle(const RECT& r, const RECT& view);

// The blurred height of (x, y) divided by the weights of the neighbours
// inside the patch; the patch's first row and column are not used as
// neighbours. A sample without any usable neighbour keeps its height.
std::int16_t NormalisedBlurAt(const HeightPatch& patch, int x, int y);

// The blurred height of (x, y) divided by the full kernel sum; samples within
// three rows or columns of the patch's top and left and two of its bottom
// and right keep their height.
std::int16_t FixedBlurAt(const HeightPatch& patch, int x, int y);

} // namespace terrainblur
