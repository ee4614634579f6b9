// Where the flight's aircraft are on the screen. With the aircraft paused
// (P) and the camera still (Space), only the aircraft change when Z switches
// them between their shown size and their actual size: the pixels that
// change and change back are theirs.
#pragma once

#include "support/OperatorDemo.h"

#include <QPoint>

#include <chrono>
#include <optional>

namespace aircraftjourney {

// Pauses the aircraft (P) and detaches the camera (Space), as FindAnAircraft
// needs: the camera stands still where it was.
void HoldTheAircraftAndTheCamera(testsupport::OperatorDemo& demo);

// Lets them go on again (P) with the camera chasing their flight again
// (Alt+1: Space only ever detaches it) for at least this span of the
// program's clock. The chasing camera swings about the flight, so after the
// span it looks at the aircraft from elsewhere. (Counted in frames, a slow
// machine's few frames would carry them far out of the view.)
void LetTheAircraftFlyOn(testsupport::OperatorDemo& demo, std::chrono::milliseconds span);

// A point on one aircraft, in screen coordinates (the largest on screen),
// with the aircraft back at their shown size; nothing when none is seen.
std::optional<QPoint> FindAnAircraft(testsupport::OperatorDemo& demo);

} // namespace aircraftjourney
