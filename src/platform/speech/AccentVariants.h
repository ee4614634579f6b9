// Pronunciations of common command words that the US English dictionary
// lacks: the non-rhotic ones of British and other English ("start" without
// its r comes out nearer "stop" than "start" otherwise), and a few vowels
// those accents give the words. Added to the decoder's dictionary as
// further pronunciations of words it already knows.
#pragma once

#include <vector>

namespace platform::speech {

struct AccentVariant {
    const char* word;
    const char* phones;
};

const std::vector<AccentVariant>& AccentVariants();

} // namespace platform::speech
