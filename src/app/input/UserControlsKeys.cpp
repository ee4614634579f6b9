// The texts the controls dialog shows for key and joystick codes, and the
// key capture that reads the key-state table.
#include "app/input/UserControls.h"

#include "platform/input/KeyState.h"

#include <cstdio>
#include <cstring>

namespace {

struct KeyName {
    BYTE vk;
    const char* pszName;
};

// Keys whose names are not made from a range (digits, letters, the keypad
// digits and the function keys are).
constexpr KeyName kKeyNames[] = {
    {0x08, "Backspace"}, {0x09, "Tab"}, {0x0C, "Clear"}, {0x0D, "Return"}, {0x13, "Pause"},
    {0x14, "Caps lock"}, {0x1B, "Esc"}, {0x20, "Space"}, {0x21, "Page up"}, {0x22, "Page down"},
    {0x23, "End"}, {0x24, "Home"}, {0x25, "Left arrow"}, {0x26, "Up arrow"}, {0x27, "Right arrow"},
    {0x28, "Down arrow"}, {0x29, "Select"}, {0x2A, "Print"}, {0x2B, "Execute"}, {0x2C, "Prnt scrn"},
    {0x2D, "Ins"}, {0x2E, "Del"}, {0x2F, "Help"}, {0x5F, "Sleep"}, {0x6A, "Numpad multiply"},
    {0x6B, "Numpad plus"}, {0x6C, "Numpad separator"}, {0x6D, "Numpad minus"}, {0x6E, "Numpad decimal"},
    {0x6F, "Numpad divide"}, {0x90, "Num lock"}, {0x91, "Scroll lock"}, {0x92, "Numpad ="},
    {0xBA, "Semicolon"}, {0xBB, "Equal"}, {0xBC, "Comma"}, {0xBD, "Minus"}, {0xBE, "Period"},
    {0xBF, "Slash"}, {0xC0, "Tilde"}, {0xDB, "Open bracket"}, {0xDC, "Backslash"},
    {0xDD, "Close bracket"}, {0xDE, "Apostrophe"},
};

// Indexed by the axis number of a joystick code, in the same order in which the poll picks the
// axis to read.
constexpr const char* kAxisNames[6] = {"X axis", "Y axis", "Z axis", "X rot", "Y rot", "Z rot"};

// The bare key's name into pszName (room for 32); false when it has none.
bool BareKeyName(BYTE vk, char* pszName)
{
    // For digits and capital letters the virtual-key code equals the character code, so 0x48
    // prints as "H".
    if ((vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A)) {
        std::snprintf(pszName, 32, "%c", vk);
        return true;
    }
    if (vk >= 0x60 && vk <= 0x69) {
        std::snprintf(pszName, 32, "Numpad %d", vk - 0x60);
        return true;
    }
    // 0x70 is F1, so the last code of the range, 0x87, gives F24.
    if (vk >= 0x70 && vk <= 0x87) {
        std::snprintf(pszName, 32, "F%d", vk - 0x70 + 1);
        return true;
    }
    for (const KeyName& key : kKeyNames) {
        if (key.vk == vk) {
            std::snprintf(pszName, 32, "%s", key.pszName);
            return true;
        }
    }
    return false;
}

} // namespace

// The name is looked up first, so on failure pszText is left untouched. The longest result, all
// three modifiers with "Numpad separator", takes 38 bytes with its terminator.
bool CUserControls::GetKeyName(WORD wCode, char* pszText)
{
    char szName[32];
    if (!BareKeyName(BYTE(wCode & 0xFF), szName))
        return false;
    // strcat appends to what is there, so the text must start out empty.
    pszText[0] = '\0';
    if (wCode & KEYCODE_CTRL)
        std::strcat(pszText, "Ctrl + ");
    if (wCode & KEYCODE_ALT)
        std::strcat(pszText, "Alt + ");
    if (wCode & KEYCODE_SHIFT)
        std::strcat(pszText, "Shift + ");
    std::strcat(pszText, szName);
    return true;
}

// Scans upwards from the lowest code, so of several keys held the lowest named one wins. With Ctrl
// and H down the result is 0x200 | 0x48 = 0x248 and "Ctrl + H".
WORD CUserControls::CaptureKey(char* pszText)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    WORD wModifiers = 0;
    if (keys[VK_CONTROL] & 0x80)
        wModifiers |= KEYCODE_CTRL;
    if (keys[VK_MENU] & 0x80)
        wModifiers |= KEYCODE_ALT;
    if (keys[VK_SHIFT] & 0x80)
        wModifiers |= KEYCODE_SHIFT;
    // The codes below 8 include the mouse buttons, which must not be captured as keys.
    for (UINT vk = 8; vk < 256; ++vk) {
        // The modifiers are already in wModifiers. Their separate left and right codes have no
        // name, so GetKeyName turns them down and a modifier held alone captures nothing.
        if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || !(keys[vk] & 0x80))
            continue;
        const WORD wCode = WORD(wModifiers | vk);
        // A held key without a name does not end the search; a later one can still be taken.
        if (GetKeyName(wCode, pszText))
            return wCode;
    }
    return 0;
}

void CUserControls::GetJoystickText(LONG nCode, char* pszText, int nSize)
{
    const DWORD dwCode = DWORD(nCode);
    switch (JoyCodeKind(dwCode)) {
    case JOYCODE_BUTTON: std::snprintf(pszText, size_t(nSize), "Button %d", int(dwCode & 0xFF) + 1); return;
    case JOYCODE_AXIS:
        // The inverted bit lies above the masked byte, so an inverted axis shows the same text as
        // a plain one.
        std::snprintf(pszText, size_t(nSize), "%s", (dwCode & 0xFF) < 6 ? kAxisNames[dwCode & 0xFF] : "");
        return;
    case JOYCODE_POV:
        // The low word is the direction in hundredths of a degree: 0x3002328 holds 9000 and reads
        // "POV hat[0] 90 degrees".
        std::snprintf(pszText, size_t(nSize), "POV hat[%d] %g degrees", int((dwCode >> 16) & 0xFF),
                      double(dwCode & 0xFFFF) / 100);
        return;
    default: pszText[0] = '\0';
    }
}
