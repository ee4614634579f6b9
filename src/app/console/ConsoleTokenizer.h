// Cutting a console command line into tokens, in place.
//
// Blanks and commas separate tokens outside double quotes and belong to
// the token inside them. A quote opens a token at the next character
// without ending one already running, so ab"cd" gives two tokens: ab"cd
// and cd. At most kMaxConsoleTokens tokens; the 25th is an error. Stands
// alone, without the rest of the program.
#pragma once

constexpr int kMaxConsoleTokens = 24;

enum class ConsoleTokens {
    kOk,        // at least one token
    kEmpty,     // nothing but blanks and commas
    kTooMany,   // a 25th token was started
    kOpenQuote, // the text ended inside quotes
};

// ppTokens holds kMaxConsoleTokens + 1 pointers into pszText, which is
// changed: each token's end becomes a 0.
ConsoleTokens TokenizeConsoleCommand(char* pszText, char** ppTokens, int* pnCount);
