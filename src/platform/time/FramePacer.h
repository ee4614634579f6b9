// A test seam that plays a slow machine: with BRELMORA_FRAME_MS set to a
// number of milliseconds, every frame lasts at least that long. Window
// events wait in the queue meanwhile, as they do behind a slow frame, so
// tests can tell whether a press shorter than a frame still counts.
#pragma once

namespace platform {

// Called once a frame, after drawing: waits out the rest of the period.
// Does nothing when the variable is unset or not a positive number.
void PaceFrame();

} // namespace platform
