// A WAV file as the microphone: each Start plays the file chosen at that
// moment from its beginning, mixed to mono and resampled to 16 kHz, all of
// it at once, as fast as the listener takes it.
#pragma once

#include "platform/speech/AudioInput.h"

namespace platform::speech {

class WaveFileInput final : public AudioInput {
public:
    // False when the file cannot be read as a WAV file.
    static bool Load(const std::string& nativePath, std::vector<int16_t>* pSamples, std::string* pError);

    void Start() override;
    void Stop() override;
    bool Read(std::vector<int16_t>* pSamples) override;

private:
    std::vector<int16_t> m_samples;
    bool m_bPending = false;
};

} // namespace platform::speech
