// Input levels of 16-kHz sound, 0..100 for every 50 ms: the block's RMS in
// decibels below full scale, -60 dB and quieter being 0 and full scale 100.
// Ordinary speech into a microphone lies between 30 and 65; a level above 0
// means more than silence and the noise of the lowest bit.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::speech {

class LevelMeter {
public:
    static constexpr int kSampleRate = 16000;
    static constexpr size_t kBlockSamples = kSampleRate / 20;

    static int LevelOf(const int16_t* pSamples, size_t count);
};

} // namespace platform::speech
