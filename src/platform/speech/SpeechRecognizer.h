// Speech recognition of spoken commands over a command grammar.
//
// Offers: a command grammar read from a file of ours (GrammarReader.h for
// its elements: rules, alternatives, optional parts, rule references and
// properties with id, value and string); rules switched active and inactive
// by name, the active set taking effect at Commit; listening switched on
// and off (push-to-talk); decoding by PocketSphinx with the US English
// model, on 16-kHz mono sound from the chosen input (SpeechInput.h); the
// decoded words matched again against the active rules for the rule tree,
// element spans and properties; a confidence 0..1 from comparing the
// grammar's best path with a free phone loop, and a false recognition,
// whatever the threshold, for unvoiced sound (a whisper, breath, noise)
// and for speech the loop explains far better than the grammar; input levels 0..100 every
// 50 ms while listening; every event queued and announced by posting the
// owner's message number to its window (wParam 0, lParam 0); numeric
// properties kept process-wide like those of a shared recognizer, so a
// later recognizer finds the values an earlier one left.
// Does not offer: dictation, more than one grammar per recognizer, other
// languages, voice training, recognition while not listening.
#pragma once

#include "platform/speech/RecognizerEvent.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <string>

namespace platform::speech {

class SpeechRecognizer {
public:
    // Reads the grammar and opens the input chosen in SpeechInput.h. Null,
    // with the reason in *pError, when the grammar cannot be read, the
    // decoder or its model cannot start, or there is no microphone. All
    // rules start inactive and listening starts off.
    static std::unique_ptr<SpeechRecognizer> Open(const std::string& grammarPath, HWND hWnd,
                                                  UINT notifyMessage, std::string* pError);
    virtual ~SpeechRecognizer() = default;

    // A null name means every rule of the grammar. False for a name the
    // grammar does not hold.
    virtual bool SetRuleState(const char* pszRuleName, bool bActive) = 0;
    // Makes the rules set since the last Commit the ones listened for.
    // False, with nothing changed, when the decoder refuses the set.
    virtual bool Commit() = 0;

    // On: sound is measured and decoded. Off: an utterance in progress ends
    // and is decoded; nothing more is heard until it is on again.
    virtual void SetListening(bool bOn) = 0;
    virtual bool IsListening() const = 0;

    // The oldest queued event; false when none is left.
    virtual bool GetEvent(RecognizerEvent* pEvent) = 0;

    // "LowConfidenceThreshold" (per cent: a phrase below it is a false
    // recognition), "NormalConfidenceThreshold", "HighConfidenceThreshold",
    // "ResponseSpeed", "ComplexResponseSpeed" (ms), "ResourceUsage". False
    // for another name.
    static bool GetProperty(const std::string& name, long* pValue);
    static bool SetProperty(const std::string& name, long value);
};

} // namespace platform::speech
