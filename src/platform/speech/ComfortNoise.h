// A faint, fixed noise floor under the sound handed to the decoder. Exact
// digital silence (a file's padding, a gated or muted input) has no energy
// to take a logarithm of: its frames pull the utterance's cepstral mean and
// the decoder's noise estimate far from anything the acoustic model was
// trained on, and short commands then come out as other commands. A real
// microphone never gives exact zeros; this gives the decoder what it would.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::speech {

// The same sound always gets the same noise, so that an utterance decodes
// alike however often it is heard.
std::vector<int16_t> WithComfortNoise(const std::vector<int16_t>& samples);

} // namespace platform::speech
