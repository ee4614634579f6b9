// Matches decoded words against the active rules of a grammar, the first
// active rule (in grammar order) that takes every word winning, and gives
// the phrase's rule tree with element spans and its properties.
#pragma once

#include "platform/speech/Grammar.h"
#include "platform/speech/RecognizerEvent.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::speech {

struct ParsedPhrase {
    PhraseRule topRule;
    // Sorted by first element, the wider of two starting together first;
    // a property whose part was left out (an optional part) is absent.
    std::vector<PhraseProperty> properties;
};

class PhraseParser {
public:
    // Phrases longer than this never match: matching backtracks, and no
    // spoken command is this long.
    static constexpr size_t kMaxWords = 64;

    static std::optional<ParsedPhrase> Parse(const Grammar& grammar, const std::vector<int>& activeRules,
                                             const std::vector<std::string>& words);
};

} // namespace platform::speech
