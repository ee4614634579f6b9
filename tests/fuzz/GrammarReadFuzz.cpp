// Command grammar files of any bytes: the reader must refuse or read them
// without crashing, and what it reads must hold together: every active rule
// compiles, and a phrase walked out of a rule (first alternatives, optional
// parts taken) is matched again by that rule.
#include "platform/speech/GrammarReader.h"
#include "platform/speech/JsgfWriter.h"
#include "platform/speech/PhraseParser.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace platform::speech;

// False when the phrase grows longer than the parser takes.
bool Walk(const Grammar& grammar, const Expansion& expansion, std::vector<std::string>* pWords)
{
    if (pWords->size() > PhraseParser::kMaxWords)
        return false;
    switch (expansion.kind) {
    case Expansion::Kind::Word:
        pWords->push_back(expansion.word);
        return true;
    case Expansion::Kind::RuleRef:
        return Walk(grammar, grammar.rules[static_cast<size_t>(expansion.rule)].body, pWords);
    case Expansion::Kind::Alternatives:
    case Expansion::Kind::Optional:
        return Walk(grammar, expansion.children.front(), pWords);
    case Expansion::Kind::Sequence:
        for (const Expansion& child : expansion.children) {
            if (!Walk(grammar, child, pWords))
                return false;
        }
        return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Grammar grammar;
    std::string error;
    if (!GrammarReader::ReadBytes(std::string_view(reinterpret_cast<const char*>(data), size), &grammar, &error)) {
        if (error.empty() || !grammar.rules.empty())
            __builtin_trap();
        return 0;
    }
    for (size_t i = 0; i < grammar.rules.size(); ++i) {
        int rule = static_cast<int>(i);
        if (JsgfWriter::Write(grammar, {rule}).find("public <command> = <r" + std::to_string(rule) + ">;")
            == std::string::npos)
            __builtin_trap();
        std::vector<std::string> words;
        if (Walk(grammar, grammar.rules[i].body, &words) && words.size() <= PhraseParser::kMaxWords) {
            std::optional<ParsedPhrase> phrase = PhraseParser::Parse(grammar, {rule}, words);
            if (!phrase || phrase->topRule.name != grammar.rules[i].name
                || phrase->topRule.elementCount != static_cast<int>(words.size()))
                __builtin_trap();
        }
    }
    return 0;
}
