// Compiles the active rules of a grammar into the JSGF text the decoder
// takes: one public rule whose alternatives are the active rules, followed
// by every rule they reach. Rules get generated names, so any name of ours
// is safe in it. Properties stay out: the words are matched again against
// the grammar after decoding.
#pragma once

#include "platform/speech/Grammar.h"

#include <string>
#include <vector>

namespace platform::speech {

class JsgfWriter {
public:
    // Empty when no rule is active.
    static std::string Write(const Grammar& grammar, const std::vector<int>& activeRules);
};

} // namespace platform::speech
