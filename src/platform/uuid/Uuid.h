// Object identifiers.
//
// Offers: the 128-bit identifier under the program's names GUID and UUID,
// making a new random (version 4) identifier with UuidCreate, telling the
// all-zero identifier apart, and its standard text form of 36 characters
// (8-4-4-4-12 hexadecimal digits with hyphens, written in lower case, read
// in either case).
// Does not offer: time-based or name-based identifiers, or the platform's
// allocated-string conversions (the text comes back as a std::string).
#pragma once

#include "platform/win/WinTypes.h"

#include <string>

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};

inline bool operator==(const GUID& a, const GUID& b)
{
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3;
}

using UUID = GUID;
using RPC_STATUS = LONG;
constexpr RPC_STATUS RPC_S_OK = 0;

RPC_STATUS UuidCreate(UUID* uuid);

namespace platform {

bool IsNilUuid(const GUID& id);
std::string UuidToText(const GUID& id);
// Exactly the 36-character form; false (and id untouched) for anything else.
bool UuidFromText(const char* text, GUID* id);

} // namespace platform
