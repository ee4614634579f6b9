/*
 * Converts between Windows-1252 bytes and UTF-8 by way of code points, with one table serving both
 * directions. DecodeUtf8 judges what is well-formed for all the readers of UTF-8 here, which
 * differ in how they treat the rest: replace it, show it escaped, read it as Windows-1252 or
 * refuse the text. The converters that go on after a malformed sequence skip one byte and try
 * again, so they always reach the end.
 */
#include "platform/xml/Windows1252.h"

#include <array>
#include <cstdio>
#include <utility>

namespace platform::xml {
namespace {

// 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes three bytes at most, enough because callers pass only characters of the code page, the
// highest being 0x2122. 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 character at text[i]; returns its length, or 0 when the
// sequence is malformed (overlong forms and surrogates included).
int DecodeUtf8(std::string_view text, size_t i, char32_t* c)
{
    unsigned char lead = static_cast<unsigned char>(text[i]);
    // 0x80 to 0xBF only continue a character, 0xC0 and 0xC1 could only begin overlong forms, and
    // 0xF5 upwards would pass 0x10FFFF.
    int length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (length == 0 || i + length > text.size())
        return 0;
    // The shift leaves the lead's payload bits: for length 3 the mask is 0x0F, so E2 82 AC starts
    // at 2 and ends at 0x20AC.
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // Indexed by length, the least value that needs that many bytes: E0 80 80 decodes to 0, below
    // 0x800, and is refused.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *c = value;
    return length;
}

} // namespace

// Every byte has a code point: the five the code page leaves undefined, such as 0x81, stand for
// themselves and so survive a round trip.
char32_t Windows1252ToCodePoint(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

int CodePointToWindows1252(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return int(codePoint);
    // Code points 0x80 to 0x9F also come here: 0x81 is in the table and is found, 0x80 is not and
    // gives -1.
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == codePoint)
            return int(0x80 + i);
    return -1;
}

std::string Windows1252ToUtf8(std::string_view text)
{
    if (IsAscii(text))
        return std::string(text);
    std::string out;
    // A guess, not a bound: a euro sign needs three bytes, and the string then grows.
    out.reserve(text.size() + text.size() / 2);
    for (char byte : text)
        AppendUtf8(out, Windows1252ToCodePoint(static_cast<unsigned char>(byte)));
    return out;
}

std::string Utf8ToWindows1252(std::string_view text, char replacement)
{
    if (IsAscii(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t c = 0;
        int length = DecodeUtf8(text, i, &c);
        int byte = length ? CodePointToWindows1252(c) : -1;
        out += byte < 0 ? replacement : char(byte);
        // A character the code page lacks costs one replacement, but a cut-off E2 82 costs two,
        // one for each byte.
        i += length ? length : 1;
    }
    return out;
}

// A character outside the code page shows as "<U+4E2D>", a stray byte as "\xFF" or, with the flag
// set, as itself. Input that already contains such a spelling is not marked, so the result cannot
// be turned back reliably.
std::string Utf8ToShownWindows1252(std::string_view text, bool bStrayBytesAsCodePage)
{
    if (IsAscii(text))
        return std::string(text);
    std::string out;
    for (size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const int length = DecodeUtf8(text, i, &c);
        const int byte = length ? CodePointToWindows1252(c) : -1;
        char escaped[16];
        if (byte >= 0)
            out += char(byte);
        else if (!length && bStrayBytesAsCodePage)
            out += text[i];
        else if (length)
            out.append(escaped, size_t(std::snprintf(escaped, sizeof escaped, "<U+%04X>", unsigned(c))));
        else
            out.append(escaped, size_t(std::snprintf(escaped, sizeof escaped, "\\x%02X",
                                                     unsigned(static_cast<unsigned char>(text[i])))));
        i += length ? length : 1;
    }
    return out;
}

// Repairs mixed text: C3 A9 E9 becomes C3 A9 C3 A9. Code-page bytes that happen to form a valid
// sequence are kept as that one character.
std::string StrayBytesToUtf8(std::string_view text)
{
    if (IsUtf8(text))
        return std::string(text);
    std::string out;
    for (size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const int length = DecodeUtf8(text, i, &c);
        if (length)
            out.append(text.substr(i, size_t(length)));
        else
            AppendUtf8(out, Windows1252ToCodePoint(static_cast<unsigned char>(text[i])));
        i += length ? size_t(length) : 1;
    }
    return out;
}

bool IsUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const int length = DecodeUtf8(text, i, &c);
        if (!length)
            return false;
        i += size_t(length);
    }
    return true;
}

// On false, pLacking tells the reasons apart: 0 for malformed input, else the first character the
// code page lacks. U+0000 converts, so 0 is unambiguous. pOut is written only on success.
bool Utf8ToWindows1252Exactly(std::string_view text, std::string* pOut, char32_t* pLacking)
{
    *pLacking = 0;
    if (!IsUtf8(text))
        return false;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t c = 0;
        // Never 0 after the IsUtf8 check, so the loop always advances.
        const int length = DecodeUtf8(text, i, &c);
        const int byte = CodePointToWindows1252(c);
        if (byte < 0) {
            *pLacking = c;
            return false;
        }
        out += char(byte);
        i += size_t(length);
    }
    *pOut = std::move(out);
    return true;
}

// ASCII bytes are the same in both encodings, which lets the converters return such text
// unchanged; empty text counts as ASCII.
bool IsAscii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace platform::xml
