// Console command lines of any bytes: the tokenizer must stay inside the
// text and inside its token list.
#include "app/console/ConsoleTokenizer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str(); // a command line ends at its first 0
    char* tokens[kMaxConsoleTokens + 1] = {};
    int count = 0;
    const ConsoleTokens result = TokenizeConsoleCommand(text.data(), tokens, &count);
    if (result != ConsoleTokens::kOk)
        return 0;
    for (int i = 0; i < count; ++i)
        if (std::strlen(tokens[i]) > size)
            __builtin_trap();
    return 0;
}
