// The key-state table of the input service (see Input.h): which keys and
// mouse buttons are down, as the program's windows were told by their key
// and button events. Main thread only, like those events.
#pragma once

#include "platform/input/VirtualKeys.h"

using SHORT = std::int16_t;

class QWidget;

// 256 bytes, one per virtual-key code: 0x80 while down; 0x01 toggles with
// every press (the lock keys' state).
BOOL GetKeyboardState(BYTE* pbKeyState);
// 0x8000 set while down, 0x0001 the toggle.
SHORT GetKeyState(int nVirtKey);

namespace platform::input {

// The window layer reports every press and release here; tests press keys
// through it too. Codes outside 1..255 are ignored.
void SetKeyDown(UINT vk, bool bDown);
// Copies into pbPresses (256 bytes) 0x80 for every key and button that
// went down since the last call, and forgets them: a once-a-frame reader
// sees a press that was released again before its frame came.
void TakeKeyPresses(BYTE* pbPresses);
// Every key and button up. Called when the program's window loses the
// keyboard: the releases that follow go to another window, so without this
// a key held while switching away would stay down for good.
void ReleaseAllKeys();
// Key presses and releases in pWindow and its children reach the table too,
// for dialogs that read keys from the table (the controls dialog's capture).
// The keys still go on to the window.
void FeedKeyStateFrom(QWidget* pWindow);

} // namespace platform::input
