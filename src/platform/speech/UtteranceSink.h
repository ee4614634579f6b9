// What a sound listener reports while it listens: a level every 50 ms, and
// each finished utterance with the decoder's words. Called from the
// listener's thread.
#pragma once

#include <string>

namespace platform::speech {

class UtteranceSink {
public:
    virtual void OnLevel(int level) = 0;
    // words empty: the decoder found none; heardSound: anything above
    // silence reached the microphone during the utterance.
    virtual void OnUtterance(const std::string& words, float confidence, bool heardSound) = 0;

protected:
    ~UtteranceSink() = default;
};

} // namespace platform::speech
