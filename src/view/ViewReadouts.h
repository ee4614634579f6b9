// Where the read-outs of fixed place drawn over a view stand, in pixels of
// that view (y downwards), for a view of the given size: the night-sight
// lamp in the top-right corner, the compass at the bottom left, the
// speedometer at the bottom right and the countdown's frame at the top
// centre; in the racing game the course map at the top right and the race
// standings under it. Their drawing code lays them out from here, so that a
// window opened over the view can leave the same places clear.
#pragma once

#include "view/ScreenQuad.h"

#include <vector>

// The countdown's digit width as a share of the view's longer side.
constexpr float kCountdownDigitShare = 0.04f;
// A countdown digit's height over its width.
constexpr float kCountdownDigitAspect = 1.25f;

QUADLAYOUT NodLampLayout(float fWidth, float fHeight);
QUADLAYOUT CompassLayout(float fWidth, float fHeight);
QUADLAYOUT SpeedometerLayout(float fWidth, float fHeight);
QUADLAYOUT CountdownFrameLayout(float fWidth, float fHeight, float fDigitShare = kCountdownDigitShare);

// All of the above, each where it stands in the main view of that size.
std::vector<QUADLAYOUT> ViewReadoutLayouts(float fWidth, float fHeight);

// One row of the race standings, in pixels.
constexpr float kStandingsRowHeight = 20.0f;

// The map image of that size in the view's top-right corner, in whole
// pixels, its aspect kept; a tall image is narrowed to stay on the view.
QUADLAYOUT MapOverlayLayout(int nWidth, int nHeight, long nImageWidth, long nImageHeight);

// The column under the map that the standings of that many drivers take: a
// row each, centred under the map, the leader on the map's bottom edge.
QUADLAYOUT StandingsLayout(const QUADLAYOUT& map, int nRows);
