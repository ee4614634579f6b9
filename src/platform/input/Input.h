// Input devices.
//
// Offers: the key-state table (GetKeyboardState, GetKeyState) fed by the key
// and mouse-button events of the program's windows, with the program's
// virtual-key codes (VirtualKeys.h); the cursor position on the screen
// (GetCursorPos, SetCursorPos; a detached cursor of our own without a window
// system); one joystick at a time read by polling (six axes -1000..1000 with
// a dead zone, four POV hats, 32 buttons) that reports when it is unplugged;
// a periodic force-feedback effect on it; a virtual joystick for tests.
// Built on SDL's joystick and haptic subsystems only (no SDL window, video
// or events).
// Does not offer: exclusive or foreground ownership of a joystick (every
// reader sees it, whichever window is active); sliders; more than one
// joystick; effects other than periodic ones; keys that no window of ours
// saw (a key held while another program had the keyboard reads as up).
#pragma once

#include "platform/input/Cursor.h"
#include "platform/input/ForceFeedbackEffect.h"
#include "platform/input/Joystick.h"
#include "platform/input/JoystickState.h"
#include "platform/input/JoystickSubsystem.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
