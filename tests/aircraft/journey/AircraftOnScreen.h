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
// needs; once only, for both keys switch back and forth.
void HoldTheAircraftAndTheCamera(testsupport::OperatorDemo& demo);

// Lets them go on again (the same keys) for at least this span of the
// program's clock: a busy machine may have held them before the aircraft
// flew into the view. (Counted in frames, a slow machine's few frames would
// carry them far out of it.)
void LetTheAircraftFlyOn(testsupport::OperatorDemo& demo, std::chrono::milliseconds span);

// A point on one aircraft, in screen coordinates (the largest on screen),
// with the aircraft back at their shown size; nothing when none is seen.
std::optional<QPoint> FindAnAircraft(testsupport::OperatorDemo& demo);

} // namespace aircraftjourney
