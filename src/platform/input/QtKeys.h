// Qt's key numbers turned into the program's virtual-key codes (part of the
// input service; see Input.h). Inside the platform layer only.
#pragma once

#include "platform/win/WinTypes.h"

#include <QtCore/qnamespace.h>

class QKeyEvent;

namespace platform::input {

// 0 for keys the program does not know. bKeypad: the key came from the
// numeric keypad, whose digits and operators have codes of their own.
// Shifted symbols give their unshifted key's code (on a US layout), so a
// key pressed with Shift and released without it is the same key.
UINT VirtualKeyFromQt(int key, bool bKeypad);

// The code of a key event, as VirtualKeyFromQt gives it, except that a
// held key keeps the code it went down with until it comes up. Qt names a
// key by its symbol under the current lock state: keypad 8 goes down as
// VK_NUMPAD8 and comes up as the cursor-up key when Num Lock changed in
// between, which would leave VK_NUMPAD8 down for good. Events without a
// scan code (made by the program itself) are taken as they are.
UINT VirtualKeyOfEvent(const QKeyEvent& event);

// Shift, Ctrl and Alt in the key-state table as the modifiers say (those of
// an input event, or the keyboard's real state), except the key vkExcept (the
// key of the event itself, whose own press or release says). A modifier
// pressed or let go while another window had the keyboard never reached the
// table; without this it would stay down, or up, until pressed again.
void SyncModifierKeys(Qt::KeyboardModifiers modifiers, UINT vkExcept = 0);

} // namespace platform::input
