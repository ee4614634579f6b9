// Where the racing game's read-outs stand on the screen for a view there:
// the speedometer in the view's bottom-right corner and the column the most
// drivers' standings take under the square course map at its top right.
// Windows opened over the view keep clear of both where the screen has room.
#pragma once

#include "app/windows/ClearOfReadouts.h"
#include "view/MapOverlay.h"
#include "view/ViewReadouts.h"

#include <QRect>

#include <utility>

namespace testsupport {

inline std::pair<QRect, QRect> RacingReadouts(const QRect& view, long mapSide = 512)
{
    const float w = float(view.width()), h = float(view.height());
    const QUADLAYOUT map = MapOverlayLayout(view.width(), view.height(), mapSide, mapSide);
    return {readouts::OnScreen(view, SpeedometerLayout(w, h)),
            readouts::OnScreen(view, StandingsLayout(map, CMapOverlay::kMarkerColors))};
}

} // namespace testsupport
