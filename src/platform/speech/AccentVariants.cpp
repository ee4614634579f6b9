/*
 * Holds a fixed table of words and phone strings, built on the first call and returned by
 * reference.
 */
#include "platform/speech/AccentVariants.h"

namespace platform::speech {

const std::vector<AccentVariant>& AccentVariants()
{
    // A word takes one row per pronunciation, as "faster" does.
    static const std::vector<AccentVariant> variants = {
        {"start", "S T AA T"},       {"faster", "F AA S T AH"},   {"faster", "F AE S T AH"},
        {"slower", "S L OW AH"},     {"forward", "F AO W AH D"},  {"forward", "F AO W ER D"},
        {"stop", "S T AO P"},        {"halt", "HH AA L T"},       {"north", "N AO TH"},
        {"four", "F AO"},
    };
    return variants;
}

} // namespace platform::speech
