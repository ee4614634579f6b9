// A command grammar in memory: named rules whose expansions are words,
// sequences, alternatives, optional parts and references to other rules,
// any of them carrying a property.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::speech {

struct GrammarProperty {
    int id = 0;
    int value = 0;
    std::optional<std::string> string;
};

struct Expansion {
    enum class Kind { Word, Sequence, Alternatives, Optional, RuleRef };
    Kind kind = Kind::Sequence;
    // Word: the word in lower case.
    std::string word;
    // RuleRef: the index of the referenced rule in Grammar::rules.
    int rule = -1;
    std::vector<Expansion> children;
    std::optional<GrammarProperty> property;
};

struct GrammarRule {
    std::string name;
    int id = 0;
    // Only top-level rules can be active; the others are reached through
    // references.
    bool topLevel = false;
    Expansion body;
};

struct Grammar {
    std::vector<GrammarRule> rules;

    // -1 when there is no such rule.
    int FindRule(const std::string& name) const;
};

} // namespace platform::speech
