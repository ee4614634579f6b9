// What the recognizer tells its owner after it posts its window message: one
// record per event, taken in order with SpeechRecognizer::GetEvent.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::speech {

enum class RecognizerEventKind {
    // The words matched an active rule with enough confidence.
    Recognition,
    // Something was heard but matched no active rule, or matched one with a
    // confidence below the "LowConfidenceThreshold" property.
    FalseRecognition,
    // The input level of the last 50 ms while listening, 0..100 (below 30 is
    // soft, above 65 loud speech).
    AudioLevel,
};

// A rule of the recognized phrase: the top rule, or a rule it references.
// Elements are the recognized words, counted from 0 over the whole phrase.
struct PhraseRule {
    std::string name;
    int id = 0;
    int firstElement = 0;
    int elementCount = 0;
    // Rules this one references, in the order their words were spoken.
    std::vector<PhraseRule> children;
};

// A property the grammar attaches to a part of a rule. The string is absent
// when the grammar gives none.
struct PhraseProperty {
    int id = 0;
    int value = 0;
    std::optional<std::string> string;
    int firstElement = 0;
    int elementCount = 0;
};

struct RecognizerEvent {
    RecognizerEventKind kind = RecognizerEventKind::AudioLevel;
    // AudioLevel only.
    int level = 0;
    // Recognition: the words as recognized, one space between them; a false
    // recognition carries the decoder's best guess, possibly empty.
    std::string text;
    std::vector<std::string> elements;
    // 0..1; for a false recognition the guess's confidence.
    float confidence = 0.0f;
    // Recognition only: the matched top rule, and every property of the
    // phrase (also those inside referenced rules), by first element.
    PhraseRule topRule;
    std::vector<PhraseProperty> properties;
};

} // namespace platform::speech
