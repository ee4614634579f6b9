/*
 * Cuts console lines with TokenizeConsoleCommand and compares the result code and the token texts.
 * Tokenize wraps the pointer-based call and returns plain strings, Words makes lines of a chosen
 * length to reach the token limit, and one table of cases runs through both.
 */
#include "app/console/ConsoleTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Tokens {
    ConsoleTokens result;
    std::vector<std::string> tokens;
};

// Taken by value because the tokenizer wants a writable buffer; the tokens are copied into strings
// before that buffer goes.
Tokens Tokenize(std::string text)
{
    char* pointers[kMaxConsoleTokens + 1] = {};
    int count = 0;
    Tokens out{TokenizeConsoleCommand(text.data(), pointers, &count), {}};
    // Pointers are read only after kOk, so a refused line gives an empty list.
    for (int i = 0; out.result == ConsoleTokens::kOk && i < count; ++i)
        out.tokens.emplace_back(pointers[i]);
    return out;
}

// Words(2) gives "w0 w1 "; the blank at the end must not count as another token.
std::string Words(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "w" + std::to_string(i) + " ";
    return text;
}

TEST(ConsoleTokenizerTest, cutsLinesAtBlanksAndCommasOutsideQuotes)
{
    using V = std::vector<std::string>;
    struct Case {
        std::string text;
        ConsoleTokens result;
        V tokens;
    } cases[] = {
        {"", ConsoleTokens::kEmpty, {}},
        {"  , ,, ", ConsoleTokens::kEmpty, {}},
        {"HELP", ConsoleTokens::kOk, {"HELP"}},
        {"volume 0.5", ConsoleTokens::kOk, {"volume", "0.5"}},
        {"volume,0.5", ConsoleTokens::kOk, {"volume", "0.5"}},
        {"volume \"0.5\"", ConsoleTokens::kOk, {"volume", "0.5"}},
        {" kick  \"Big Al\" ", ConsoleTokens::kOk, {"kick", "Big Al"}},
        {"kick \"a, b\",c", ConsoleTokens::kOk, {"kick", "a, b", "c"}},
        // The opening quote starts a second token without ending the first,
        // and the closing one ends both texts.
        {"ab\"cd\"", ConsoleTokens::kOk, {"ab\"cd", "cd"}},
        {"say \"\"", ConsoleTokens::kOk, {"say", ""}},
        {"kick \"Big Al", ConsoleTokens::kOpenQuote, {}},
        {"\"", ConsoleTokens::kOpenQuote, {}},
        {Words(24), ConsoleTokens::kOk, {}},
        {Words(25), ConsoleTokens::kTooMany, {}},
        {Words(40), ConsoleTokens::kTooMany, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Tokens got = Tokenize(c.text);
        EXPECT_EQ(c.result, got.result);
        // An accepted row without tokens, such as Words(24), has only its result compared here;
        // its count and last word are checked after the loop.
        if (c.result == ConsoleTokens::kOk && !c.tokens.empty()) {
            EXPECT_EQ(c.tokens, got.tokens);
        }
    }
    EXPECT_EQ(24u, Tokenize(Words(24)).tokens.size());
    EXPECT_EQ("w23", Tokenize(Words(24)).tokens.back());
}

} // namespace
