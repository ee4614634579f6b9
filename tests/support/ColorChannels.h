// The channels of a 32-bit colour as the pixel tests read them back.
#pragma once

#include "platform/math/D3DXVector.h"

namespace testsupport {

inline int Red(D3DCOLOR c) { return int((c >> 16) & 0xFF); }
inline int Green(D3DCOLOR c) { return int((c >> 8) & 0xFF); }
inline int Blue(D3DCOLOR c) { return int(c & 0xFF); }

} // namespace testsupport
