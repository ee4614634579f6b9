/*
 * Averages the squared samples and maps the decibels of their root linearly onto 0..100.
 */
#include "platform/speech/LevelMeter.h"

#include <algorithm>
#include <cmath>

namespace platform::speech {

int LevelMeter::LevelOf(const int16_t* pSamples, size_t count)
{
    if (count == 0)
        return 0;
    double energy = 0.0;
    for (size_t i = 0; i < count; ++i)
        energy += static_cast<double>(pSamples[i]) * pSamples[i];
    double rms = std::sqrt(energy / static_cast<double>(count)) / 32768.0;
    // The logarithm of zero is minus infinity, which cannot be rounded.
    if (rms <= 0.0)
        return 0;
    constexpr double kFloorDb = -60.0;
    // An rms of 0.1 is -20 dB: 40 * 100 / 60 rounds to 67.
    double level = (20.0 * std::log10(rms) - kFloorDb) * 100.0 / -kFloorDb;
    return std::clamp(static_cast<int>(std::lround(level)), 0, 100);
}

} // namespace platform::speech
