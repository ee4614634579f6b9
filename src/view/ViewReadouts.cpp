/*
 * Turns a view's size into pixel rectangles, each given as left, top, right, bottom. Every layout
 * depends on its arguments alone, so whoever draws a read-out and whoever keeps its place clear
 * get the same numbers. The standings hang from the rectangle that the map's layout returns, so
 * the map has to be laid out first.
 */
#include "view/ViewReadouts.h"

#include <algorithm>
#include <cstdint>

namespace {

// A square of a twentieth of the view's height.
constexpr float kLampShare = 1.0f / 20;
// The compass's side and its distance from the edges, as shares of the
// view's shorter side.
constexpr float kCompassSizeShare = 0.125f;
constexpr float kCompassMarginShare = 0.01f;
constexpr float kSpeedometerSizeShare = 0.15f;
constexpr float kSpeedometerMargin = 10.0f;
constexpr long kMapMarginPixels = 10;
constexpr float kMapWidthShare = 0.25f;

} // namespace

QUADLAYOUT NodLampLayout(float fWidth, float fHeight)
{
    const float side = fHeight * kLampShare;
    return {fWidth - side, 0, fWidth, side};
}

QUADLAYOUT CompassLayout(float fWidth, float fHeight)
{
    const float shorter = std::min(fWidth, fHeight);
    const float left = shorter * kCompassMarginShare, bottom = fHeight - shorter * kCompassMarginShare;
    const float side = shorter * kCompassSizeShare;
    return {left, bottom - side, left + side, bottom};
}

QUADLAYOUT SpeedometerLayout(float fWidth, float fHeight)
{
    const float side = fHeight * kSpeedometerSizeShare;
    const float right = fWidth - kSpeedometerMargin, bottom = fHeight - kSpeedometerMargin;
    return {right - side, bottom - side, right, bottom};
}

QUADLAYOUT CountdownFrameLayout(float fWidth, float fHeight, float fDigitShare)
{
    // The frame holds the three digits with a digit's room on either side.
    const float digit = std::max(fWidth, fHeight) * fDigitShare;
    const float left = fWidth / 2 - 3 * digit;
    // In a view of 800 by 600 a digit is 32 wide, so the frame runs from x = 304 to 496 and is 100
    // high.
    return {left, 0, left + 6 * digit, 2.5f * digit * kCountdownDigitAspect};
}

std::vector<QUADLAYOUT> ViewReadoutLayouts(float fWidth, float fHeight)
{
    return {NodLampLayout(fWidth, fHeight), CompassLayout(fWidth, fHeight), SpeedometerLayout(fWidth, fHeight),
            CountdownFrameLayout(fWidth, fHeight)};
}

QUADLAYOUT MapOverlayLayout(int nWidth, int nHeight, long nImageWidth, long nImageHeight)
{
    // An image size of zero or less counts as 1, which keeps both divisions below defined.
    const long bmWidth = std::max(nImageWidth, 1L), bmHeight = std::max(nImageHeight, 1L);
    long top = kMapMarginPixels, right = nWidth - kMapMarginPixels;
    long left = right - long(float(nWidth) * kMapWidthShare);
    // The product is taken in 64 bits because long has 32 on Windows. An image of 512 by 256 in an
    // 800 by 600 view spans x 590 to 790 and y 10 to 110.
    long bottom = top + long(std::int64_t(right - left) * bmHeight / bmWidth);
    if (bottom > nHeight - kMapMarginPixels) {
        // Height now rules: an image of 100 by 400 in that view would end at y = 810, so it is cut
        // to 580 high and 145 wide.
        bottom = nHeight - kMapMarginPixels;
        left = right - long(std::int64_t(bottom - top) * bmWidth / bmHeight);
    }
    // A view too small for the margins still gets a rectangle at least one pixel wide and high.
    right = std::max(right, left + 1);
    bottom = std::max(bottom, top + 1);
    return {float(left), float(top), float(right), float(bottom)};
}

QUADLAYOUT StandingsLayout(const QUADLAYOUT& map, int nRows)
{
    // A negative row count is taken as none and gives a column of no height.
    return {map.left, map.bottom, map.right, map.bottom + kStandingsRowHeight * float(std::max(nRows, 0))};
}
