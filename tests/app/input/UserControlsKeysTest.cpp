/*
 * Checks the static helpers of CUserControls that turn key and joystick codes into text and
 * capture a key with its modifiers from the current key state. No controls object is created: the
 * codes go straight in, and only the capture depends on shared state, the global table of held
 * keys. That test therefore releases all keys before it starts and after it ends.
 */
#include "app/input/UserControls.h"
#include "platform/input/KeyState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UserControlsKeys, keyNamesPutTheModifiersFirstInAFixedOrder)
{
    const struct {
        WORD code;
        const char* text; // null: no name
    } cases[] = {
        {'7', "7"},
        {'Q', "Q"},
        {0x60 + 9, "Numpad 9"},
        {0x70, "F1"},
        {0x87, "F24"},
        {0x26, "Up arrow"},
        {0x92, "Numpad ="},
        {0xDE, "Apostrophe"},
        {0x2C, "Prnt scrn"},
        {KEYCODE_SHIFT | KEYCODE_ALT | KEYCODE_CTRL | 'A', "Ctrl + Alt + Shift + A"},
        {KEYCODE_SHIFT | 0x26, "Shift + Up arrow"},
        {KEYCODE_ALT | 0x70, "Alt + F1"},
        {0x5B, nullptr},  // the left Windows key
        {0xA0, nullptr},  // left Shift on its own
        {0x01, nullptr},  // a mouse button
        {0x88, nullptr},  // past F24
        {0, nullptr},
        {KEYCODE_CTRL | 0x5B, nullptr},
    };
    for (const auto& c : cases) {
        char text[64] = "unchanged";
        EXPECT_EQ(c.text != nullptr, CUserControls::GetKeyName(c.code, text)) << c.code;
        if (c.text) {
            EXPECT_STREQ(c.text, text) << c.code;
        }
    }
}

TEST(UserControlsKeys, thereAre114NamedKeys)
{
    int nNamed = 0;
    char text[64];
    // GetKeyName's bool adds 0 or 1 for each plain code, without modifiers. A name added to or
    // dropped from the table changes the sum.
    for (int vk = 0; vk < 256; ++vk)
        nNamed += CUserControls::GetKeyName(WORD(vk), text);
    EXPECT_EQ(114, nNamed);
}

TEST(UserControlsKeys, joystickTextsNameButtonsAxesAndHats)
{
    // Button numbers are shown from 1 and hat numbers from 0. 2 * 0x10000 + 4500 is hat 2 at 4500
    // / 100 = 45 degrees. The invert bit does not appear in an axis's name.
    const struct {
        DWORD code;
        const char* text;
    } cases[] = {
        {JOYCODE_BUTTON + 5, "Button 6"},
        {JOYCODE_BUTTON + 0, "Button 1"},
        {JOYCODE_AXIS + 0, "X axis"},
        {JOYCODE_AXIS + 3, "X rot"},
        {JOYCODE_AXIS + 5 + JOYCODE_INVERTED, "Z rot"},
        {JOYCODE_POV + 9000, "POV hat[0] 90 degrees"},
        {JOYCODE_POV + 2 * 0x10000 + 4500, "POV hat[2] 45 degrees"},
        {0, ""},
    };
    for (const auto& c : cases) {
        // The text put in beforehand shows that code 0 really writes an empty string and does not
        // just leave the buffer alone.
        char text[64] = "unchanged";
        CUserControls::GetJoystickText(LONG(c.code), text, sizeof text);
        EXPECT_STREQ(c.text, text) << c.code;
    }
}

TEST(UserControlsKeys, captureTakesTheFirstNamedKeyHeldWithItsModifiers)
{
    platform::input::ReleaseAllKeys();
    char text[64] = "";
    EXPECT_EQ(0, CUserControls::CaptureKey(text));
    // Shift alone names no key; the Windows key has no name and is passed over.
    platform::input::SetKeyDown(VK_SHIFT, true);
    platform::input::SetKeyDown(VK_CONTROL, true);
    EXPECT_EQ(0, CUserControls::CaptureKey(text));
    platform::input::SetKeyDown(0x5B, true);
    platform::input::SetKeyDown('Z', true);
    platform::input::SetKeyDown('B', true);
    // 'Z' went down first, but 'B' is returned: which key is first does not depend on the order of
    // pressing.
    EXPECT_EQ(WORD(KEYCODE_CTRL | KEYCODE_SHIFT | 'B'), CUserControls::CaptureKey(text));
    EXPECT_STREQ("Ctrl + Shift + B", text);
    platform::input::ReleaseAllKeys();
}

} // namespace
