/*
 * Translates Qt keys into the virtual-key codes of the key-state table. VirtualKeyFromQt is a
 * fixed mapping, while VirtualKeyOfEvent adds a memory per physical key, so that a release names
 * the same code as its press. SyncModifierKeys sets Shift, Control and Alt in the table from a
 * modifier mask. A code of 0 means that the key has no translation, and SetKeyDown ignores it.
 */
#include "platform/input/QtKeys.h"

#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"

#include <QKeyEvent>
#include <Qt>

#include <array>
#include <iterator>

namespace platform::input {
namespace {

// SyncModifierKeys also uses this pair, with a modifier flag in qt instead of a key.
struct KeyPair {
    int qt;
    UINT vk;
};

// With Num lock off the keypad sends the cursor keys, which keep their codes.
constexpr KeyPair kKeypadKeys[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},     {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL}, {Qt::Key_Slash, VK_DIVIDE},
};

// Qt reports the symbol typed, so both symbols of a key lead to one code, paired as on a US
// keyboard: '=' and '+' both give VK_OEM_PLUS.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Select, VK_SELECT},
    {Qt::Key_Printer, VK_PRINT},
    {Qt::Key_Execute, VK_EXECUTE},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},
    {Qt::Key_Sleep, VK_SLEEP},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
    // The digits' shifted symbols.
    {Qt::Key_ParenRight, '0'},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
};

UINT Find(const KeyPair* begin, const KeyPair* end, int key)
{
    for (const KeyPair* pair = begin; pair != end; ++pair)
        if (pair->qt == key)
            return pair->vk;
    return 0;
}

} // namespace

UINT VirtualKeyFromQt(int key, bool bKeypad)
{
    // The keypad goes first because its symbols are in kKeys too, with other codes: '+' is VK_ADD
    // here but VK_OEM_PLUS there. Keypad keys without an entry, such as Enter, fall through to the
    // general mapping.
    if (bKeypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return VK_NUMPAD0 + UINT(key - Qt::Key_0);
        if (UINT vk = Find(std::begin(kKeypadKeys), std::end(kKeypadKeys), key))
            return vk;
    }
    // Letters and digits have their ASCII values as codes, with letters in upper case whether or
    // not Shift is down.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return UINT('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return UINT('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + UINT(key - Qt::Key_F1);
    return Find(std::begin(kKeys), std::end(kKeys), key);
}

UINT VirtualKeyOfEvent(const QKeyEvent& event)
{
    const UINT vk = VirtualKeyFromQt(event.key(), event.modifiers().testFlag(Qt::KeypadModifier));
    // The code each physical key (by its X key code) went down with. Main
    // thread only, as key events are. A release leaves its entry: the main
    // window and a dialog's key feed may both see the same release.
    static std::array<UINT, 256> downWith{};
    const quint32 scanCode = event.nativeScanCode();
    // Without a usable scan code the press cannot be remembered, so the event's own translation
    // has to do.
    if (scanCode == 0 || scanCode >= downWith.size())
        return vk;
    // The symbol can change while a key is held. On a layout with '/' on Shift+7, the press gives
    // VK_OEM_2, but if Shift is let go first the release arrives as '7'. Without the stored code,
    // VK_OEM_2 would stay down in the table.
    UINT& held = downWith[scanCode];
    // Repeats are left out because they may already carry the changed symbol.
    if (event.type() == QEvent::KeyPress && !event.isAutoRepeat())
        held = vk;
    // An entry of 0 means that no press with a code was seen for this key.
    return held ? held : vk;
}

void SyncModifierKeys(Qt::KeyboardModifiers modifiers, UINT vkExcept)
{
    constexpr KeyPair kModifiers[] = {{Qt::ShiftModifier, VK_SHIFT}, {Qt::ControlModifier, VK_CONTROL},
                                      {Qt::AltModifier, VK_MENU}};
    // The caller can leave out one modifier, while a vkExcept of 0 matches none and sets all
    // three. Setting a modifier that is already in that state changes nothing, so its toggle bit
    // is not disturbed.
    for (const KeyPair& modifier : kModifiers)
        if (modifier.vk != vkExcept)
            SetKeyDown(modifier.vk, modifiers.testFlag(Qt::KeyboardModifier(modifier.qt)));
}

} // namespace platform::input
