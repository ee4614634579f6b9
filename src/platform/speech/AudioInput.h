// Sound for the recognizer: 16-kHz mono 16-bit samples from the default
// microphone, or from a WAV file standing in for it (SpeechInput.h).
// Used on the listener's thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::speech {

class AudioInput {
public:
    // The input chosen in SpeechInput.h; null, with the reason, when there
    // is no microphone or the WAV file cannot be read.
    static std::unique_ptr<AudioInput> Open(std::string* pError);
    virtual ~AudioInput() = default;

    // Begins delivering sound: a WAV file from its start.
    virtual void Start() = 0;
    virtual void Stop() = 0;
    // Appends the samples that arrived since the last call; false once the
    // input has ended (the end of a WAV file).
    virtual bool Read(std::vector<int16_t>* pSamples) = 0;
};

} // namespace platform::speech
