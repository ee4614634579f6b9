// Object identifiers.
//
// Offers: the 16-byte UUID record under the program's name, making a new
// random identifier (UuidCreate), telling the all-zero identifier apart, and
// the standard 36-character text form (8-4-4-4-12 lower-case hexadecimal
// digits with hyphens) in both directions.
// Does not offer: time-based or name-based identifiers, braces in the text
// form, or the platform's allocated-string conversions (the text comes back
// as a std::string).
#pragma once

#include "platform/win/WinTypes.h"

#include <string>

struct UUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
static_assert(sizeof(UUID) == 16, "identifiers are written as 16 bytes");

using RPC_STATUS = LONG;
constexpr RPC_STATUS RPC_S_OK = 0;

// A new random (version 4) identifier.
RPC_STATUS UuidCreate(UUID* uuid);

bool operator==(const UUID& a, const UUID& b);

namespace platform {

bool IsNilUuid(const UUID& uuid);

std::string UuidToText(const UUID& uuid);
// Accepts the standard form in either case; any other text gives the
// all-zero identifier and false.
bool UuidFromText(const char* text, UUID* uuid);

} // namespace platform
