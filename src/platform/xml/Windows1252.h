// Conversion between the program's 8-bit text (Windows-1252) and UTF-8.
//
// Every byte has a character: the five bytes that the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the
// same number, so any 8-bit text survives a trip through UTF-8 unchanged.
#pragma once

#include <string>
#include <string_view>

namespace platform::xml {

// The Unicode code point of one Windows-1252 byte.
char32_t Windows1252ToCodePoint(unsigned char byte);
// The Windows-1252 byte of a code point, or -1 when it has none.
int CodePointToWindows1252(char32_t codePoint);

std::string Windows1252ToUtf8(std::string_view text);
// Characters without an 8-bit form become replacement; so does each byte of
// a malformed UTF-8 sequence.
std::string Utf8ToWindows1252(std::string_view text, char replacement = ' ');

// For a line that shows the text to the user: a character without an 8-bit
// form is written as its code point ("<U+2212>" for the minus sign), a
// byte of a malformed sequence as "\xNN", so nothing the text held is lost
// to a replacement that hides it. With bStrayBytesAsCodePage such a byte is
// taken as the code page's own character instead: text that a tool wrote in
// the code page.
std::string Utf8ToShownWindows1252(std::string_view text, bool bStrayBytesAsCodePage = false);

// Text of this system whose names may mix UTF-8 with bytes a tool wrote in
// the code page, as well-formed UTF-8: every UTF-8 character kept as it is,
// every other byte as the UTF-8 of its code-page character.
std::string StrayBytesToUtf8(std::string_view text);

bool IsAscii(std::string_view text);
// Whether text is well-formed UTF-8 (overlong forms and surrogates are not).
bool IsUtf8(std::string_view text);
// Well-formed UTF-8 text whose every character has an 8-bit form, into
// *pOut. False otherwise; *pLacking is then the first character without one,
// or 0 when the text is no UTF-8.
bool Utf8ToWindows1252Exactly(std::string_view text, std::string* pOut, char32_t* pLacking);

} // namespace platform::xml
