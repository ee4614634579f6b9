/*
 * Converts identifiers between GUID fields and text. ReadBytes checks the form and yields sixteen
 * bytes in text order, from which UuidFromText builds the fields; UuidToText prints them in the
 * same order, so text read in comes back the same, in lower case.
 */
#include "platform/uuid/Uuid.h"

#include <cstdio>
#include <cstring>

namespace platform {
namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The sixteen bytes in text order; false unless text is exactly the form.
bool ReadBytes(const char* text, BYTE bytes[16])
{
    // With the length fixed first, text[i + 1] below stays inside the string.
    if (std::strlen(text) != 36)
        return false;
    int count = 0;
    for (int i = 0; i < 36;) {
        // Each group has an even number of digits, so a pair never spans a hyphen.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i++] != '-')
                return false;
            continue;
        }
        int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[count++] = BYTE(high * 16 + low);
        i += 2;
    }
    return count == 16;
}

} // namespace

bool IsNilUuid(const GUID& id)
{
    static const GUID nil{};
    return id == nil;
}

std::string UuidToText(const GUID& id)
{
    char text[40];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", unsigned(id.Data1),
                  unsigned(id.Data2), unsigned(id.Data3), id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3],
                  id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
    return text;
}

bool UuidFromText(const char* text, GUID* id)
{
    // Parsed into a local array, so id changes only once the whole text has passed.
    BYTE b[16];
    if (!text || !ReadBytes(text, b))
        return false;
    // The first byte is the most significant: 00112233 gives 0x00112233 whatever the machine's
    // byte order.
    id->Data1 = DWORD(b[0]) << 24 | DWORD(b[1]) << 16 | DWORD(b[2]) << 8 | b[3];
    id->Data2 = WORD(b[4] << 8 | b[5]);
    id->Data3 = WORD(b[6] << 8 | b[7]);
    for (int i = 0; i < 8; ++i)
        id->Data4[i] = b[8 + i];
    return true;
}

} // namespace platform
