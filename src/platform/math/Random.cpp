#include "platform/math/Random.h"

#include <cstdint>

namespace platform {

namespace {
std::uint32_t state = 1;
}

// A linear congruential generator; its low bits are poor, so the 15 bits
// returned are taken from the top half of the state.
int Rand()
{
    state = state * 1103515245u + 12345u;
    return int((state >> 16) & 0x7fffu);
}

void SRand(unsigned seed) { state = seed; }

} // namespace platform
