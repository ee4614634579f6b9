// Turns sound from an input into levels and decoded utterances for an
// UtteranceSink, on a thread of its own.
#pragma once

#include <memory>
#include <string>

namespace platform::speech {

class UtteranceSink;

class SoundListener {
public:
    // Opens the input chosen in SpeechInput.h (not the scripted one) and the
    // decoder; null with the reason when either fails.
    static std::unique_ptr<SoundListener> Open(UtteranceSink* pSink, std::string* pError);
    virtual ~SoundListener() = default;

    // Whether the decoder's dictionary holds the word.
    virtual bool KnowsWord(const std::string& word) = 0;
    // The JSGF the next utterance is decoded with; empty: nothing can be
    // recognized. False, with the reason, when the decoder refuses it (a
    // word it does not know, for instance).
    virtual bool SetGrammar(const std::string& jsgf, std::string* pError) = 0;
    virtual void SetListening(bool bOn) = 0;
};

} // namespace platform::speech
