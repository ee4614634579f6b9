// Reads a command grammar file, an XML document of ours:
//
//   <Grammar>
//     <Rule name="Turn" id="2" top="yes">
//       <Optional>please</Optional> turn
//       <OneOf property="1">
//         <Item value="1" string="Left">left</Item>
//         <Item value="2" string="Right">right</Item>
//       </OneOf>
//     </Rule>
//     <Rule name="Page"> page <RuleRef name="Number"/> </Rule>
//   </Grammar>
//
// A rule holds a sequence: words (text, split at white space) and the
// elements Item or Phrase (a sequence), OneOf (each child element one
// alternative), Optional (a sequence that may be left out) and RuleRef
// (the rule named, defined anywhere in the file). Only rules with
// top="yes" can be activated. Any element of a sequence may carry a
// property: "property" (its id) with "value" (an integer, 0 when absent)
// and "string" (absent means the property has no string).
// Rejected, with a message naming the rule: a missing or repeated rule
// name, a reference to an unknown rule or a chain of references that
// comes back to its rule, an empty sequence, text directly inside OneOf,
// an unknown element, a word with other characters than letters, digits
// and ' . - _, a number that is not an integer, more than kMaxExpansions
// parts in all, references nested more than kMaxReferenceDepth deep.
#pragma once

#include "platform/speech/Grammar.h"

#include <string>
#include <string_view>

namespace platform::speech {

class GrammarReader {
public:
    static constexpr int kMaxExpansions = 100000;
    static constexpr int kMaxReferenceDepth = 32;

    static bool ReadFile(const std::string& nativePath, Grammar* pGrammar, std::string* pError);
    static bool ReadBytes(std::string_view bytes, Grammar* pGrammar, std::string* pError);
};

} // namespace platform::speech
