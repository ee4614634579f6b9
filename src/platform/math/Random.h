// The program's random numbers: a seedable generator with the range
// 0..32767 that the program's random helpers are written for. Deterministic
// for a seed on every machine (the C library's rand() is neither of these).
// One generator for the process, not guarded: use it from the main thread.
#pragma once

namespace platform {

constexpr int kRandMax = 32767;

// 0..kRandMax.
int Rand();
// Restarts the sequence; before the first call the seed is 1.
void SRand(unsigned seed);

} // namespace platform
