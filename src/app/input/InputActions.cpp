/*
 * Builds the table of default bindings, one row per user action. The position of a row is the
 * action's index, so CUserControls reads rows 0 to 5 in pairs to make the first three axes, and
 * rows 6 to 25 each contribute their flag to the poll's flag word. The small helpers compose the
 * key and joystick codes the rows hold.
 */
#include "app/input/InputActions.h"

#include "platform/input/VirtualKeys.h"

namespace {

// Takes a UINT so that the two modifiers nest: Ctrl(Shift(VK_UP)) is 0x200 | 0x100 | 0x26 = 0x326.
constexpr WORD Shift(UINT vk) { return WORD(KEYCODE_SHIFT | vk); }
constexpr WORD Ctrl(UINT vk) { return WORD(KEYCODE_CTRL | vk); }
// Takes the number as shown to the user, counted from 1: Button(6) stores index 5, 0x1000005.
constexpr DWORD Button(int number) { return JOYCODE_BUTTON + DWORD(number - 1); }
constexpr DWORD kAxisX = JOYCODE_AXIS + 0;
constexpr DWORD kAxisY = JOYCODE_AXIS + 1;

using R = ActionReading;

} // namespace

// Two rows may share an axis with opposite signs: X at -500 gives Steer left 0.5, while Steer
// right's -0.5 is clamped to 0.
const INPUTACTION g_InputActions[kInputActionCount] = {
    {"Accelerator", R::Analogue, -1, 0, VK_NUMPAD0 + 8, Button(6)},
    {"Brake", R::Analogue, +1, 0, VK_NUMPAD0 + 5, Button(5)},
    {"Steer right", R::Analogue, +1, 0, VK_NUMPAD0 + 6, kAxisX},
    {"Steer left", R::Analogue, -1, 0, VK_NUMPAD0 + 4, kAxisX},
    {"Lean forward", R::Analogue, -1, 0, 0, kAxisY},
    {"Lean back", R::Analogue, +1, 0, 0, kAxisY},
    {"Reverse", R::Held, -1, INPUT_REVERSE, VK_NUMPAD0 + 2, Button(3)},
    {"Dolly forward", R::Held, +1, INPUT_DOLLY_FORWARD, VK_UP, Button(8)},
    {"Dolly back", R::Held, -1, INPUT_DOLLY_BACK, VK_DOWN, Button(7)},
    {"Pan up", R::Held, -1, INPUT_PAN_UP, Ctrl(VK_UP), 0},
    {"Pan down", R::Held, +1, INPUT_PAN_DOWN, Ctrl(VK_DOWN), 0},
    {"Pan left", R::Held, -1, INPUT_PAN_LEFT, VK_LEFT, 0},
    {"Pan right", R::Held, +1, INPUT_PAN_RIGHT, VK_RIGHT, 0},
    {"Dolly left", R::Held, -1, INPUT_DOLLY_LEFT, Shift(VK_LEFT), 0},
    {"Dolly right", R::Held, +1, INPUT_DOLLY_RIGHT, Shift(VK_RIGHT), 0},
    {"Dolly up", R::Held, -1, INPUT_DOLLY_UP, Shift(VK_UP), 0},
    {"Dolly down", R::Held, +1, INPUT_DOLLY_DOWN, Shift(VK_DOWN), 0},
    {"Zoom in", R::Held, -1, INPUT_ZOOM_IN, Ctrl(Shift(VK_UP)), 0},
    {"Zoom out", R::Held, +1, INPUT_ZOOM_OUT, Ctrl(Shift(VK_DOWN)), 0},
    {"Reset vehicle", R::Pressed, -1, INPUT_RESET_VEHICLE, 'H', 0},
    {"Help", R::Pressed, -1, INPUT_HELP, Ctrl('H'), 0},
    {"Motion cam", R::Pressed, -1, INPUT_MOTION_CAM, 0, 0},
    {"Fixed cam", R::Pressed, -1, INPUT_FIXED_CAM, 0, 0},
    {"Driver cam", R::Pressed, -1, INPUT_DRIVER_CAM, 0, 0},
    {"Inertia cam", R::Pressed, -1, INPUT_INERTIA_CAM, 0, 0},
    {"Next cam", R::Pressed, -1, INPUT_NEXT_CAM, Ctrl('V'), Button(4)},
};
