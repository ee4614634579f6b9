// The 26 user actions, the input flag word and the forms of key and
// joystick codes: the table that CUserControls reads the devices by and
// CControlSettings takes its defaults from. The numbers are the program's
// own: they are stored in "UserControls.xml" and read by the camera, the
// vehicles and the frame update.
#pragma once

#include "platform/win/WinTypes.h"

constexpr int kInputActionCount = 26;
constexpr int kInputAxisCount = 6;

// The flag word of one poll: one bit per non-analogue action, plus the
// idle, mouse and Tab bits.
using INPUTFLAGS = DWORD;
constexpr INPUTFLAGS INPUT_PAN_UP = 0x1;
constexpr INPUTFLAGS INPUT_PAN_DOWN = 0x2;
constexpr INPUTFLAGS INPUT_PAN_LEFT = 0x4;
constexpr INPUTFLAGS INPUT_PAN_RIGHT = 0x8;
constexpr INPUTFLAGS INPUT_ZOOM_IN = 0x10;
constexpr INPUTFLAGS INPUT_ZOOM_OUT = 0x20;
constexpr INPUTFLAGS INPUT_DOLLY_UP = 0x40;
constexpr INPUTFLAGS INPUT_DOLLY_DOWN = 0x80;
constexpr INPUTFLAGS INPUT_DOLLY_LEFT = 0x100;
constexpr INPUTFLAGS INPUT_DOLLY_RIGHT = 0x200;
constexpr INPUTFLAGS INPUT_DOLLY_FORWARD = 0x400;
constexpr INPUTFLAGS INPUT_DOLLY_BACK = 0x800;
constexpr INPUTFLAGS INPUT_NEXT_CAM = 0x1000;
constexpr INPUTFLAGS INPUT_MOTION_CAM = 0x2000;
constexpr INPUTFLAGS INPUT_FIXED_CAM = 0x4000;
constexpr INPUTFLAGS INPUT_DRIVER_CAM = 0x8000;
constexpr INPUTFLAGS INPUT_INERTIA_CAM = 0x10000;
constexpr INPUTFLAGS INPUT_REVERSE = 0x20000;
constexpr INPUTFLAGS INPUT_RESET_VEHICLE = 0x40000;
constexpr INPUTFLAGS INPUT_HELP = 0x80000;
// Set on the one poll on which nothing has changed for 180 seconds.
constexpr INPUTFLAGS INPUT_IDLE = 0x100000;
// Set on the one poll with the first change after an idle report.
constexpr INPUTFLAGS INPUT_RESUMED = 0x200000;
constexpr INPUTFLAGS INPUT_MIDDLE_BUTTON = 0x400000;
constexpr INPUTFLAGS INPUT_RIGHT_BUTTON_OR_SHIFT = 0x800000;
// Both come from Tab: the camera reads the first as "leave the target" and
// the second as "move at 1 % speed".
constexpr INPUTFLAGS INPUT_LEAVE_TARGET = 0x1000000;
constexpr INPUTFLAGS INPUT_SLOW_MOVE = 0x2000000;

// Key code: the virtual-key code in bits 0-7 with the modifiers that must be
// held with it (and no others); 0 is unbound.
constexpr WORD KEYCODE_SHIFT = 0x100;
constexpr WORD KEYCODE_CTRL = 0x200;
constexpr WORD KEYCODE_ALT = 0x400;

// Joystick code: the kind in the top byte.
constexpr DWORD JOYCODE_BUTTON = 0x1000000;   // + button index 0-31
constexpr DWORD JOYCODE_AXIS = 0x2000000;     // + axis 0-5: X, Y, Z, X rot, Y rot, Z rot
constexpr DWORD JOYCODE_POV = 0x3000000;      // + hat 0-3 * 0x10000 + direction
constexpr DWORD JOYCODE_INVERTED = 0x10000;   // on an axis code
constexpr DWORD JoyCodeKind(DWORD code) { return code & 0xFF000000u; }

enum class ActionReading {
    Analogue, // 0..1 with the envelopes
    Held,     // 1 while the binding is active
    Pressed,  // 1 on the poll on which the binding becomes active
};

struct INPUTACTION {
    const char* pszLabel;
    ActionReading reading;
    // Applied to a joystick axis's value before use: which half of the
    // axis drives the action.
    float fSign;
    // The action's flag; 0 for the analogue actions, which feed axes 0-2.
    INPUTFLAGS dwFlag;
    WORD wDefaultKey;
    DWORD dwDefaultJoyCode;
};

// By action index, the index the settings file stores.
extern const INPUTACTION g_InputActions[kInputActionCount];
