/*
 * Sends made-up Qt key, mouse and focus events to a window created through the Win32-style calls,
 * and checks what a program sees of them: GetKeyState, GetKeyboardState and the key messages. The
 * fixture makes a window for each test, whose procedure records WM_KEYDOWN and WM_KEYUP in a
 * global list. Events are sent rather than queued, so a test can look at the state and the list
 * straight after each one. The key state and the list outlive a test, so SetUp empties both before
 * it creates the window.
 */
#include "platform/input/KeyState.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"
#include "platform/win/Windows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Seen> g_keys;

LRESULT KeyRecordingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN || message == WM_KEYUP)
        g_keys.push_back({message, wParam, lParam});
    return DefWindowProc(hWnd, message, wParam, lParam);
}

// The high bit of the 16-bit result says the key is down. The low bit is the toggle, which
// eachPressTogglesTheLowBit reads.
bool IsDown(UINT vk) { return (GetKeyState(int(vk)) & 0x8000) != 0; }

class KeyStateTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::input::ReleaseAllKeys();
        g_keys.clear();
        WNDCLASS windowClass{0, KeyRecordingProc, nullptr, nullptr, "Key Window"};
        RegisterClass(&windowClass);
        m_hWnd = CreateWindow("Key Window", "Keys", WS_POPUP | WS_VISIBLE, 40, 50, 200, 100, nullptr, nullptr,
            nullptr, nullptr);
        ASSERT_NE(nullptr, m_hWnd);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first and its pending events are worked off. The keys are released last,
        // so none is left down for the next test.
        DestroyWindow(m_hWnd);
        QApplication::processEvents();
        platform::input::ReleaseAllKeys();
    }

    // Builds an event without a physical key code, so the key is known by its Qt symbol and
    // modifiers alone. Tests that need the code use PhysicalKey.
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false)
    {
        QKeyEvent event(type, key, modifiers, QString(), repeat);
        QApplication::sendEvent(Widget(), &event);
    }
    // A key event as the X server reports it: with the physical key's code.
    void PhysicalKey(QEvent::Type type, quint32 nScanCode, int key, bool bKeypad, bool bRepeat = false)
    {
        const Qt::KeyboardModifiers modifiers = bKeypad ? Qt::KeypadModifier : Qt::NoModifier;
        QKeyEvent event(type, key, modifiers, nScanCode, 0, 0, QString(), bRepeat);
        QApplication::sendEvent(Widget(), &event);
    }
    void Button(QEvent::Type type, Qt::MouseButton button)
    {
        const QPointF local(10, 10), global(Widget()->mapToGlobal(QPoint(10, 10)));
        // Qt lists the buttons held after the event: a press includes its own button, a release no
        // longer does.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
        QApplication::sendEvent(Widget(), &event);
    }
    QWidget* Widget() { return platform::WidgetFromHandle(m_hWnd); }

    HWND m_hWnd = nullptr;
};

TEST_F(KeyStateTest, keysOfTheWindowReachTheKeyStateWithTheProgramsCodes)
{
    struct Case {
        int key;
        bool keypad;
        UINT vk;
    };
    // Codes written as sums follow the runs of virtual keys: VK_NUMPAD0 + 8 is 0x60 + 8 = 0x68,
    // keypad 8, and VK_F1 + 11 is 0x70 + 11 = 0x7B, F12. The same Qt key gives different codes by
    // the keypad flag, as Key_8 and Key_Plus show.
    const Case cases[] = {
        {Qt::Key_8, true, VK_NUMPAD0 + 8},
        {Qt::Key_0, true, VK_NUMPAD0},
        {Qt::Key_8, false, '8'},
        {Qt::Key_Up, true, VK_UP}, // the keypad with Num lock off
        {Qt::Key_Asterisk, true, VK_MULTIPLY},
        {Qt::Key_Plus, true, VK_ADD},
        {Qt::Key_Minus, true, VK_SUBTRACT},
        {Qt::Key_Plus, false, VK_OEM_PLUS},
        {Qt::Key_Exclam, false, '1'}, // Shift + 1
        {Qt::Key_Shift, false, VK_SHIFT},
        {Qt::Key_Control, false, VK_CONTROL},
        {Qt::Key_Alt, false, VK_MENU},
        {Qt::Key_Tab, false, VK_TAB},
        {Qt::Key_H, false, 'H'},
        {Qt::Key_F12, false, VK_F1 + 11},
        {Qt::Key_BracketLeft, false, VK_OEM_4},
    };
    for (const Case& c : cases) {
        const Qt::KeyboardModifiers modifiers = c.keypad ? Qt::KeypadModifier : Qt::NoModifier;
        Key(QEvent::KeyPress, c.key, modifiers);
        EXPECT_TRUE(IsDown(c.vk)) << "case " << (&c - cases);
        BYTE state[256] = {};
        ASSERT_TRUE(GetKeyboardState(state));
        EXPECT_EQ(0x80, state[c.vk] & 0x80) << "case " << (&c - cases);
        Key(QEvent::KeyRelease, c.key, modifiers);
        EXPECT_FALSE(IsDown(c.vk)) << "case " << (&c - cases);
        // The last message recorded is the one for the release just sent.
        ASSERT_FALSE(g_keys.empty());
        EXPECT_EQ(c.vk, g_keys.back().wParam) << "the message carries the same code";
    }
}

// Qt may report a held key as pairs of release and press, both flagged as repeats. The repeated
// releases must be swallowed and the repeated presses passed on: one press and three repeats give
// four WM_KEYDOWN, and the real release the single WM_KEYUP.
TEST_F(KeyStateTest, aHeldKeysRepeatsKeepItDownAndSendNoKeyUp)
{
    Key(QEvent::KeyPress, Qt::Key_Up);
    for (int i = 0; i < 3; ++i) {
        Key(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, true);
        EXPECT_TRUE(IsDown(VK_UP));
        Key(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, true);
    }
    Key(QEvent::KeyRelease, Qt::Key_Up);
    EXPECT_FALSE(IsDown(VK_UP));
    std::vector<UINT> messages;
    for (const Seen& seen : g_keys)
        messages.push_back(seen.message);
    EXPECT_EQ((std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP}), messages);
    // Bit 30 of lParam is the key's state before the message: clear on the first press, set on a
    // repeat.
    EXPECT_EQ(0, g_keys[0].lParam & (1 << 30));
    EXPECT_NE(0, g_keys[1].lParam & (1 << 30)) << "a repeat says the key was down already";
}

TEST_F(KeyStateTest, aKeyComesUpAsTheKeyItWentDownAsWhenNumLockChangedWhileItWasHeld)
{
    // X key code 80 is keypad 8: its symbol is 8 with Num Lock on, cursor up
    // with it off, and the lock may change between the press and the release.
    constexpr quint32 kKeypad8 = 80;
    // vk is the code the press gave, which has to last until the release. never is the code the
    // later symbol would give if it were looked up afresh.
    struct Case {
        int pressed;
        int released;
        UINT vk;
        UINT never;
    };
    const Case cases[] = {
        {Qt::Key_8, Qt::Key_Up, VK_NUMPAD0 + 8, VK_UP},
        {Qt::Key_Up, Qt::Key_8, VK_UP, VK_NUMPAD0 + 8},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the loop at the end sees only this case's messages.
        g_keys.clear();
        PhysicalKey(QEvent::KeyPress, kKeypad8, c.pressed, true);
        // Held: the repeats come under the new symbol.
        PhysicalKey(QEvent::KeyRelease, kKeypad8, c.released, true, true);
        PhysicalKey(QEvent::KeyPress, kKeypad8, c.released, true, true);
        EXPECT_TRUE(IsDown(c.vk)) << "case " << (&c - cases);
        EXPECT_FALSE(IsDown(c.never)) << "case " << (&c - cases);
        // The release carries the new symbol, and only the physical code ties it to the press.
        // Looked up by symbol, the first case would release VK_UP and leave keypad 8 down.
        PhysicalKey(QEvent::KeyRelease, kKeypad8, c.released, true);
        EXPECT_FALSE(IsDown(c.vk)) << "case " << (&c - cases) << ": the key stayed down";
        EXPECT_FALSE(IsDown(c.never)) << "case " << (&c - cases);
        for (const Seen& seen : g_keys)
            EXPECT_EQ(c.vk, seen.wParam) << "case " << (&c - cases) << ": every message names the pressed key";
    }
}

// The keys and the button get no release of their own: once the window is inactive, it may go to
// another window. Losing activation has to bring them all up, or Shift would seem held when the
// user returns.
TEST_F(KeyStateTest, theWindowLosingTheKeyboardReleasesEveryKey)
{
    Key(QEvent::KeyPress, Qt::Key_Shift);
    Key(QEvent::KeyPress, Qt::Key_A);
    Button(QEvent::MouseButtonPress, Qt::RightButton);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(Widget(), &deactivate);
    for (UINT vk : {VK_SHIFT, UINT('A'), VK_RBUTTON})
        EXPECT_FALSE(IsDown(vk)) << vk;
}

TEST_F(KeyStateTest, mouseButtonsAreKeysToo)
{
    const std::pair<Qt::MouseButton, UINT> cases[] = {
        {Qt::LeftButton, VK_LBUTTON}, {Qt::RightButton, VK_RBUTTON}, {Qt::MiddleButton, VK_MBUTTON}};
    for (const auto& [button, vk] : cases) {
        Button(QEvent::MouseButtonPress, button);
        EXPECT_TRUE(IsDown(vk)) << vk;
        Button(QEvent::MouseButtonRelease, button);
        EXPECT_FALSE(IsDown(vk)) << vk;
    }
}

TEST_F(KeyStateTest, eachPressTogglesTheLowBit)
{
    // Presses 1, 2 and 3 leave the bit at 1, 0 and 1. The repeat inside each round must not count
    // as a press, or the bit would flip twice and end where it began.
    for (int press = 1; press <= 3; ++press) {
        Key(QEvent::KeyPress, Qt::Key_CapsLock);
        Key(QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier, true);
        Key(QEvent::KeyRelease, Qt::Key_CapsLock);
        EXPECT_EQ(press % 2, GetKeyState(int(VK_CAPITAL)) & 1) << "after press " << press;
    }
}

TEST_F(KeyStateTest, clientPointsMapToTheScreen)
{
    POINT point{10, 20};
    ASSERT_TRUE(ClientToScreen(m_hWnd, &point));
    // The expected point comes from Qt's own mapping, not from the 40, 50 asked for at creation,
    // so the test holds wherever the window ends up.
    const QPoint expected = Widget()->mapToGlobal(QPoint(10, 20));
    EXPECT_EQ(expected.x(), point.x);
    EXPECT_EQ(expected.y(), point.y);
    EXPECT_FALSE(ClientToScreen(nullptr, &point));
}

} // namespace
