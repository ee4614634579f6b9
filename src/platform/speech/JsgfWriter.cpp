/*
 * Builds the JSGF text in two passes. Write first lists the active rules as alternatives of the
 * public rule, while MarkReached follows their references and notes each rule it meets in a shared
 * vector. The second pass then has WriteExpansion put out a definition for every noted rule.
 * Active and referenced rules must be valid indices into grammar.rules.
 */
#include "platform/speech/JsgfWriter.h"

namespace platform::speech {

namespace {

std::string RuleToken(int rule)
{
    return "<r" + std::to_string(rule) + ">";
}

void WriteExpansion(const Expansion& expansion, std::string* pOut)
{
    switch (expansion.kind) {
    case Expansion::Kind::Word:
        *pOut += expansion.word;
        return;
    case Expansion::Kind::RuleRef:
        *pOut += RuleToken(expansion.rule);
        return;
    case Expansion::Kind::Optional:
        *pOut += "[ ";
        WriteExpansion(expansion.children.front(), pOut);
        *pOut += " ]";
        return;
    case Expansion::Kind::Sequence:
    case Expansion::Kind::Alternatives:
        break;
    }
    // The parentheses keep a nested choice together, because in JSGF a sequence binds tighter than
    // "|": turn ( left | right ) would otherwise split into "turn left" or "right".
    const char* separator = expansion.kind == Expansion::Kind::Sequence ? " " : " | ";
    *pOut += "( ";
    for (size_t i = 0; i < expansion.children.size(); ++i) {
        if (i > 0)
            *pOut += separator;
        WriteExpansion(expansion.children[i], pOut);
    }
    *pOut += " )";
}

void MarkReached(const Grammar& grammar, const Expansion& expansion, std::vector<bool>* pReached)
{
    if (expansion.kind == Expansion::Kind::RuleRef && !(*pReached)[static_cast<size_t>(expansion.rule)]) {
        (*pReached)[static_cast<size_t>(expansion.rule)] = true;
        MarkReached(grammar, grammar.rules[static_cast<size_t>(expansion.rule)].body, pReached);
    }
    for (const Expansion& child : expansion.children)
        MarkReached(grammar, child, pReached);
}

} // namespace

std::string JsgfWriter::Write(const Grammar& grammar, const std::vector<int>& activeRules)
{
    // The public rule would have no alternatives; PocketSphinxDecoder::SetGrammar takes the empty
    // text as no grammar.
    if (activeRules.empty())
        return std::string();
    std::vector<bool> reached(grammar.rules.size(), false);
    std::string out = "#JSGF V1.0;\ngrammar commands;\npublic <command> = ";
    for (size_t i = 0; i < activeRules.size(); ++i) {
        int rule = activeRules[i];
        out += (i > 0 ? " | " : "") + RuleToken(rule);
        if (!reached[static_cast<size_t>(rule)]) {
            reached[static_cast<size_t>(rule)] = true;
            MarkReached(grammar, grammar.rules[static_cast<size_t>(rule)].body, &reached);
        }
    }
    out += ";\n";
    for (size_t rule = 0; rule < grammar.rules.size(); ++rule) {
        if (!reached[rule])
            continue;
        out += RuleToken(static_cast<int>(rule)) + " = ";
        WriteExpansion(grammar.rules[rule].body, &out);
        out += ";\n";
    }
    return out;
}

} // namespace platform::speech
