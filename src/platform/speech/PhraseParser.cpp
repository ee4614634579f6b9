/*
 * Matches words by backtracking with continuations, then builds the phrase from the path that
 * succeeded. Parse tries the active rules one at a time. Matcher hands each part the work that
 * must still fit after it, so an early choice is undone when later words fail. Its methods share
 * m_trace, extending it on the way forward and cutting it back on failure, and BuildPhrase replays
 * what remains. References must not form a cycle, or matching could go round without taking a
 * word.
 */
#include "platform/speech/PhraseParser.h"

#include <algorithm>
#include <functional>

namespace platform::speech {

namespace {

// What the successful path went through, in order: rules entered and left,
// and properties once their span is known. Failed branches cut it back.
struct TraceEntry {
    enum class Kind { RuleStart, RuleEnd, Property };
    Kind kind;
    int rule = -1;
    // Where the rule starts for RuleStart, otherwise the position just after the last word taken.
    int position = 0;
    // Points into the grammar, which must outlive the trace.
    const GrammarProperty* property = nullptr;
    int first = 0;
};

using Continuation = std::function<bool(int)>;

class Matcher {
public:
    Matcher(const Grammar& grammar, const std::vector<std::string>& words) : m_grammar(grammar), m_words(words) {}

    bool MatchRule(int rule)
    {
        m_trace.clear();
        // The last continuation accepts only when no word is left over, so a rule that fits just
        // the beginning of the phrase fails.
        return MatchReference(rule, 0, [this](int end) { return end == static_cast<int>(m_words.size()); });
    }

    const std::vector<TraceEntry>& GetTrace() const { return m_trace; }

private:
    bool Match(const Expansion& expansion, int position, const Continuation& next)
    {
        if (!expansion.property)
            return MatchBare(expansion, position, next);
        // The property is recorded only once its part has matched, since its end is unknown
        // before, and ahead of the continuation, so that it precedes whatever follows it in the
        // phrase.
        return MatchBare(expansion, position, [&](int end) {
            size_t mark = m_trace.size();
            m_trace.push_back({TraceEntry::Kind::Property, -1, end, &*expansion.property, position});
            if (next(end))
                return true;
            m_trace.resize(mark);
            return false;
        });
    }

    bool MatchBare(const Expansion& expansion, int position, const Continuation& next)
    {
        switch (expansion.kind) {
        case Expansion::Kind::Word:
            return position < static_cast<int>(m_words.size())
                   && m_words[static_cast<size_t>(position)] == expansion.word && next(position + 1);
        case Expansion::Kind::Sequence:
            return MatchSequence(expansion, 0, position, next);
        case Expansion::Kind::Alternatives:
            for (const Expansion& alternative : expansion.children) {
                // An alternative counts only if the rest fits too: with "go" and "go back" as
                // alternatives, the words "go back" fail on the first and succeed on the second.
                if (Match(alternative, position, next))
                    return true;
            }
            return false;
        case Expansion::Kind::Optional:
            // The part is tried first and left out only if that fails. Leaving it out passes the
            // same position on, so a property on the optional itself gets an empty span.
            return Match(expansion.children.front(), position, next) || next(position);
        case Expansion::Kind::RuleRef:
            return MatchReference(expansion.rule, position, next);
        }
        return false;
    }

    bool MatchSequence(const Expansion& sequence, size_t index, int position, const Continuation& next)
    {
        if (index == sequence.children.size())
            return next(position);
        // The sequence advances inside the continuation, so a failure at a later child returns
        // into this one for its next choice.
        return Match(sequence.children[index], position,
                     [&](int end) { return MatchSequence(sequence, index + 1, end, next); });
    }

    bool MatchReference(int rule, int position, const Continuation& next)
    {
        size_t mark = m_trace.size();
        m_trace.push_back({TraceEntry::Kind::RuleStart, rule, position, nullptr, 0});
        bool matched = Match(m_grammar.rules[static_cast<size_t>(rule)].body, position, [&](int end) {
            size_t endMark = m_trace.size();
            m_trace.push_back({TraceEntry::Kind::RuleEnd, rule, end, nullptr, 0});
            if (next(end))
                return true;
            m_trace.resize(endMark);
            return false;
        });
        // On success the entries must stay, as BuildPhrase reads them after the whole match has
        // returned.
        if (!matched)
            m_trace.resize(mark);
        return matched;
    }

    const Grammar& m_grammar;
    const std::vector<std::string>& m_words;
    std::vector<TraceEntry> m_trace;
};

ParsedPhrase BuildPhrase(const Grammar& grammar, const std::vector<TraceEntry>& trace)
{
    ParsedPhrase phrase;
    // The rules entered but not yet left, outermost first. Growing a children vector may move
    // earlier siblings, but those have already been popped, so the pointers here stay valid.
    std::vector<PhraseRule*> open;
    // For "turn left" with a property on "left", the trace is RuleStart at 0, Property from 1 to
    // 2, RuleEnd at 2: the rule gets two elements, the property one, starting at 1.
    for (const TraceEntry& entry : trace) {
        if (entry.kind == TraceEntry::Kind::RuleStart) {
            PhraseRule* pRule = &phrase.topRule;
            if (!open.empty()) {
                open.back()->children.emplace_back();
                pRule = &open.back()->children.back();
            }
            const GrammarRule& rule = grammar.rules[static_cast<size_t>(entry.rule)];
            pRule->name = rule.name;
            pRule->id = rule.id;
            pRule->firstElement = entry.position;
            open.push_back(pRule);
        } else if (entry.kind == TraceEntry::Kind::RuleEnd) {
            open.back()->elementCount = entry.position - open.back()->firstElement;
            open.pop_back();
        } else if (entry.position > entry.first) {
            phrase.properties.push_back({entry.property->id, entry.property->value, entry.property->string,
                                         entry.first, entry.position - entry.first});
        }
    }
    // A property ends in the trace after those inside it: of two with the
    // same span, the later one is the outer one and comes first.
    std::reverse(phrase.properties.begin(), phrase.properties.end());
    // The sort must be stable, or the order the reversal gave to equal spans would be lost.
    std::stable_sort(phrase.properties.begin(), phrase.properties.end(),
                     [](const PhraseProperty& a, const PhraseProperty& b) {
                         if (a.firstElement != b.firstElement)
                             return a.firstElement < b.firstElement;
                         return a.elementCount > b.elementCount;
                     });
    return phrase;
}

} // namespace

std::optional<ParsedPhrase> PhraseParser::Parse(const Grammar& grammar, const std::vector<int>& activeRules,
                                                const std::vector<std::string>& words)
{
    // Without the first test, a rule made only of optional parts would match an empty phrase.
    if (words.empty() || words.size() > kMaxWords)
        return std::nullopt;
    std::vector<int> ordered = activeRules;
    // Makes the result independent of the order of activation: with rules 3 and 1 active, 1 is
    // tried first.
    std::sort(ordered.begin(), ordered.end());
    Matcher matcher(grammar, words);
    for (int rule : ordered) {
        // The trace has to be used before another MatchRule clears it.
        if (matcher.MatchRule(rule))
            return BuildPhrase(grammar, matcher.GetTrace());
    }
    return std::nullopt;
}

} // namespace platform::speech
