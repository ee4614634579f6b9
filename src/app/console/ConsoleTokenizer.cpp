/*
 * Walks the text once, storing a pointer at each token's start and writing a 0 at its end, so the
 * tokens live only as long as the caller's buffer.
 */
#include "app/console/ConsoleTokenizer.h"

ConsoleTokens TokenizeConsoleCommand(char* pszText, char** ppTokens, int* pnCount)
{
    int count = 0;
    bool inQuotes = false, inToken = false;
    for (char* p = pszText; *p; ++p) {
        if (*p == ' ' || *p == ',') {
            if (!inQuotes && inToken) {
                *p = '\0';
                inToken = false;
            }
        } else if (*p == '"') {
            // Two quotes in a row give an empty token, which counts like the others.
            if (inQuotes) {
                *p = '\0';
                inQuotes = inToken = false;
            } else {
                inQuotes = inToken = true;
                ppTokens[count++] = p + 1;
            }
        } else if (!inToken) {
            inToken = true;
            ppTokens[count++] = p;
        }
        // Checked after each character, so the 25th pointer still fits the array and a 26th is not
        // written.
        if (count > kMaxConsoleTokens) {
            *pnCount = count;
            return ConsoleTokens::kTooMany;
        }
    }
    *pnCount = count;
    if (count == 0)
        return ConsoleTokens::kEmpty;
    return inQuotes ? ConsoleTokens::kOpenQuote : ConsoleTokens::kOk;
}
