// Whether an utterance was voiced: the share of its loud frames whose sound
// repeats at a pitch a talker's voice has. Spoken commands are mostly
// voiced; a whisper, breath, rustle or fan noise is not, and a whispered
// command near the microphone is loud enough to be decoded as if spoken.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::speech {

// 0..1 over the frames within 30 dB of the loudest; 0 for no sound.
double VoicedShare(const std::vector<int16_t>& samples);

} // namespace platform::speech
