// Qt's key numbers turned into the program's virtual-key codes (part of the
// input service; see Input.h). Inside the platform layer only.
#pragma once

#include "platform/win/WinTypes.h"

class QKeyEvent;

namespace platform::input {

// 0 for keys the program does not know. bKeypad: the key came from the
// numeric keypad, whose digits and operators have codes of their own.
// Shifted symbols give their unshifted key's code (on a US layout), so a
// key pressed with Shift and released without it is the same key.
UINT VirtualKeyFromQt(int key, bool bKeypad);

// The code of a key event by the physical key: a release, or a held key's
// repeat, gives the code its press gave, whatever Num Lock or Shift changed
// in between. Otherwise the keypad's 2, pressed with Num Lock on and let go
// after it went off (or while Shift is held), would be let go as Down arrow
// and stay down. Events without a scan code are read by their Qt key alone.
UINT VirtualKeyOfEvent(const QKeyEvent& event);

} // namespace platform::input
