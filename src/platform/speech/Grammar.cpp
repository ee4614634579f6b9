/*
 * Finds rules by exact name, searching in order and giving the index that references store.
 */
#include "platform/speech/Grammar.h"

namespace platform::speech {

int Grammar::FindRule(const std::string& name) const
{
    for (size_t i = 0; i < rules.size(); ++i) {
        if (rules[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace platform::speech
