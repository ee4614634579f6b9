// A test seam that makes a run repeatable on any machine: with
// BRELMORA_STEP_MS set to a number of milliseconds, every frame moves the
// simulation on by exactly that much, however long the frame took to draw.
// A drive held for a number of frames then follows the same path on a quiet
// machine and on a busy one, where with the clock's time a slow frame's long
// step and a key read a frame later each change it a little.
#pragma once

namespace platform {

// The step in seconds, or 0 when the variable is unset or not a positive
// number (the simulation follows the clock).
float FixedFrameStep();

} // namespace platform
