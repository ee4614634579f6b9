// Qt's key numbers turned into the program's virtual-key codes (part of the
// input service; see Input.h). Inside the platform layer only.
#pragma once

#include "platform/win/WinTypes.h"

namespace platform::input {

// 0 for keys the program does not know. bKeypad: the key came from the
// numeric keypad, whose digits and operators have codes of their own.
// Shifted symbols give their unshifted key's code (on a US layout), so a
// key pressed with Shift and released without it is the same key.
UINT VirtualKeyFromQt(int key, bool bKeypad);

} // namespace platform::input
