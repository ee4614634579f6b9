#include "platform/speech/ComfortNoise.h"

#include <algorithm>

namespace platform::speech {

namespace {

// About 70 dB below full scale: far under any speech a command is spoken
// with, yet no frame is exact silence. Louder noise (60 dB below full
// scale) helped sound that came at 8 kHz, which has nothing above 4 kHz,
// but began to blur close vowels ("left" and "lift") in clean speech.
constexpr int kHalfWidth = 8;

} // namespace

std::vector<int16_t> WithComfortNoise(const std::vector<int16_t>& samples)
{
    std::vector<int16_t> out(samples.size());
    uint32_t state = 12345u;
    for (size_t i = 0; i < samples.size(); ++i) {
        state = state * 1103515245u + 12345u;
        int noise = static_cast<int>((state >> 16) % (2 * kHalfWidth + 1)) - kHalfWidth;
        out[i] = static_cast<int16_t>(std::clamp(samples[i] + noise, -32768, 32767));
    }
    return out;
}

} // namespace platform::speech
