#include "platform/fs/NativeName.h"

#include "platform/xml/Windows1252.h"

#include <cstdio>

namespace platform::fs {
namespace {

// The lower-case letter of a Windows-1252 byte; other bytes stay.
unsigned char LowerCase(unsigned char byte)
{
    if (byte >= 'A' && byte <= 'Z')
        return static_cast<unsigned char>(byte + ('a' - 'A'));
    // À..Þ but the multiplication sign: their small letters lie 0x20 above.
    if (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7)
        return static_cast<unsigned char>(byte + 0x20);
    switch (byte) {
    case 0x8A: return 0x9A; // Š
    case 0x8C: return 0x9C; // Œ
    case 0x8E: return 0x9E; // Ž
    case 0x9F: return 0xFF; // Ÿ
    default: return byte;
    }
}

std::string CodePointText(char32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "<U+%04X>", unsigned(c));
    return text;
}

} // namespace

std::string ToNativeName(std::string_view programName) { return xml::Windows1252ToUtf8(programName); }

bool ToProgramName(std::string_view nativeName, std::string* pProgramName, std::string* pReason)
{
    // Most names are ASCII, and the case-blind lookup asks for every entry
    // of a folder.
    if (xml::IsAscii(nativeName)) {
        pProgramName->assign(nativeName);
        return true;
    }
    // A byte that is no UTF-8 was written in the code page: it is its own
    // program form, beside any UTF-8 letters the rest of the path holds.
    char32_t lacking = 0;
    if (xml::Utf8ToWindows1252Exactly(xml::StrayBytesToUtf8(nativeName), pProgramName, &lacking))
        return true;
    if (pReason)
        *pReason = "its name holds " + CodePointText(lacking) +
                   ", a character the program's code page (Windows-1252) does not have";
    return false;
}

std::string ToShowableNativeName(std::string_view nativeName) { return xml::StrayBytesToUtf8(nativeName); }

std::string ShownNativeName(std::string_view nativeName) { return xml::Utf8ToShownWindows1252(nativeName, true); }

bool SameNameWithoutCase(std::string_view programNameA, std::string_view programNameB)
{
    if (programNameA.size() != programNameB.size())
        return false;
    for (size_t i = 0; i < programNameA.size(); ++i)
        if (LowerCase(static_cast<unsigned char>(programNameA[i])) != LowerCase(static_cast<unsigned char>(programNameB[i])))
            return false;
    return true;
}

} // namespace platform::fs
