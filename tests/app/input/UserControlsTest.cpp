/*
 * Checks what CUserControls makes of the keyboard, the mouse and its settings file, with the
 * joystick switched off in most places. Keys, cursor and mouse messages are set up between polls,
 * and a poll then turns them into action flags and axis values, once per frame. Mouse buttons,
 * wheel and position are static and fed by OnMouseMessage, so they do not belong to one controls
 * object. The settings are read when the controls are created and written back when they are
 * deleted, which the tests at the end follow through the file itself.
 */
#include "UserControlsFixture.h"

#include "app/input/ControlSettings.h"
#include "support/NoFileToRead.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Keyboard and mouse only: the joystick, if the machine has one, is off.
class UserControlsTest : public UserControlsFixture {
protected:
    // Lines of the log that tell of the controls' file.
    static int LinesNamingTheFile()
    {
        // The two searches are joined by ||, so a line that contains both texts still adds only 1.
        int n = 0;
        for (const std::string& line : testsupport::LogLines())
            n += line.find(CUserControls::kFileName) != std::string::npos ||
                 line.find("user controls") != std::string::npos;
        return n;
    }
    CUserControls* MakeKeyboardOnly(float fAttack = 1.0f, float fDecay = 0.5f)
    {
        CUserControls* controls = Make(fAttack, fDecay);
        controls->SetJoystickActive(false);
        return controls;
    }
};

TEST_F(UserControlsTest, everyPollOfOneFrameGivesTheFirstPollsResult)
{
    MakeKeyboardOnly();
    Hold({VK_NUMPAD0 + 8, 'H'});
    // The frame is advanced by hand because NextPoll would do so at each call, and here both polls
    // must fall into the same frame.
    CGameObject::IncrementFrameCount();
    EXPECT_EQ(INPUT_RESET_VEHICLE, m_pControls->Poll(m_fAxes, 0.25f));
    EXPECT_FLOAT_EQ(0.25f, m_fAxes[0]);

    float again[kInputAxisCount] = {};
    // Another 0.5 s at an attack time of 1 would take the axis to 0.75. It stays at 0.25, and the
    // caller's own array is filled with it.
    EXPECT_EQ(INPUT_RESET_VEHICLE, m_pControls->Poll(again, 0.5f)) << "a pressed action fires for every reader";
    EXPECT_FLOAT_EQ(0.25f, again[0]) << "the envelope does not move twice in a frame";

    EXPECT_EQ(0u, NextPoll(0.25f)) << "still held: no second press";
    EXPECT_FLOAT_EQ(0.5f, m_fAxes[0]);
}

TEST_F(UserControlsTest, aKeyMatchesOnlyWithExactlyItsModifiers)
{
    struct Case {
        std::vector<UINT> keys;
        INPUTFLAGS expected;
    };
    const Case cases[] = {
        {{VK_UP}, INPUT_DOLLY_FORWARD},
        {{VK_SHIFT, VK_UP}, INPUT_DOLLY_UP},
        {{VK_CONTROL, VK_SHIFT, VK_UP}, INPUT_ZOOM_IN},
        {{VK_CONTROL, VK_UP}, INPUT_PAN_UP},
        {{VK_MENU, VK_UP}, 0},
        {{VK_CONTROL, VK_MENU, VK_SHIFT, VK_UP}, 0},
        {{VK_DOWN}, INPUT_DOLLY_BACK},
        {{VK_SHIFT, VK_DOWN}, INPUT_DOLLY_DOWN},
        {{VK_CONTROL, VK_SHIFT, VK_DOWN}, INPUT_ZOOM_OUT},
        {{VK_LEFT, VK_RIGHT}, INPUT_PAN_LEFT | INPUT_PAN_RIGHT},
        {{VK_SHIFT, VK_LEFT}, INPUT_DOLLY_LEFT},
        {{VK_NUMPAD0 + 2}, INPUT_REVERSE},
        {{'H'}, INPUT_RESET_VEHICLE},
        {{VK_CONTROL, 'H'}, INPUT_HELP},
        {{VK_CONTROL, 'V'}, INPUT_NEXT_CAM},
        {{'V'}, 0},
    };
    MakeKeyboardOnly();
    for (const Case& c : cases) {
        // A poll with all keys up comes before each case. Without it, a pressed action such as 'H'
        // could still count as held from an earlier case and would not fire.
        platform::input::ReleaseAllKeys();
        NextPoll();
        for (UINT vk : c.keys)
            platform::input::SetKeyDown(vk, true);
        // The difference of the two addresses is the position of the case in the table.
        EXPECT_EQ(c.expected, NextPoll() & kActionBits) << "case " << (&c - cases);
    }
}

// A slow frame: the key goes down and up again before the next poll.
TEST_F(UserControlsTest, aKeyTappedBetweenPollsCountsOnceAsHeldOrPressedButDoesNotDrive)
{
    MakeKeyboardOnly();
    NextPoll();
    const auto tap = [](std::initializer_list<UINT> keys) {
        for (UINT vk : keys)
            platform::input::SetKeyDown(vk, true);
        for (UINT vk : keys)
            platform::input::SetKeyDown(vk, false);
    };
    tap({'H'});
    EXPECT_EQ(INPUT_RESET_VEHICLE, NextPoll() & kActionBits);
    EXPECT_EQ(0u, NextPoll() & kActionBits) << "one tap, one press";
    // Ctrl is up again by the time of the poll, so the modifiers must have been kept with the key
    // when it went down.
    tap({VK_CONTROL, 'V'});
    EXPECT_EQ(INPUT_NEXT_CAM, NextPoll() & kActionBits) << "with the modifier it was pressed with";
    tap({VK_NUMPAD0 + 2});
    EXPECT_EQ(INPUT_REVERSE, NextPoll() & kActionBits) << "a held action sees the tap for one poll";
    EXPECT_EQ(0u, NextPoll() & kActionBits);
    tap({VK_NUMPAD0 + 8});
    NextPoll();
    EXPECT_EQ(0.0f, m_fAxes[0]) << "an analogue action reads the key as it is now";
    EXPECT_TRUE(m_pControls->WasTappedBetweenPolls(0)) << "but the tap is known to a reader that asks";
    NextPoll();
    EXPECT_FALSE(m_pControls->WasTappedBetweenPolls(0)) << "for one poll";
    platform::input::SetKeyDown(VK_NUMPAD0 + 8, true);
    NextPoll();
    EXPECT_FALSE(m_pControls->WasTappedBetweenPolls(0)) << "a key still held is no tap";
    platform::input::SetKeyDown(VK_NUMPAD0 + 8, false);
    NextPoll();

    Hold({'H'});
    EXPECT_EQ(INPUT_RESET_VEHICLE, NextPoll() & kActionBits);
    // The key is down at both polls, so comparing its state then and now would miss the second
    // press.
    platform::input::SetKeyDown('H', false);
    platform::input::SetKeyDown('H', true);
    EXPECT_EQ(INPUT_RESET_VEHICLE, NextPoll() & kActionBits) << "let go and pressed again between two polls";
    EXPECT_EQ(0u, NextPoll() & kActionBits);
}

TEST_F(UserControlsTest, aClickBetweenPollsShowsItsButtonToTheNextFrameOnly)
{
    MakeKeyboardOnly();
    CUserControls::OnMouseMessage(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    CUserControls::OnMouseMessage(nullptr, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // These flags follow the latest message, which says that no button is down. The frame's flags,
    // taken by the poll, still include the click.
    EXPECT_EQ(0u, CUserControls::GetMouseKeyFlags());
    NextPoll();
    EXPECT_EQ(WPARAM(MK_LBUTTON), CUserControls::GetFrameMouseKeyFlags());
    NextPoll();
    EXPECT_EQ(0u, CUserControls::GetFrameMouseKeyFlags());
    CUserControls::OnMouseMessage(nullptr, WM_RBUTTONDOWN, MK_RBUTTON, 0);
    // No button-up message follows, so the second poll must find the button as well.
    NextPoll();
    NextPoll();
    EXPECT_EQ(WPARAM(MK_RBUTTON), CUserControls::GetFrameMouseKeyFlags()) << "a held button stays";
}

TEST_F(UserControlsTest, analogueKeysRampWithTheEnvelopeTimes)
{
    struct Case {
        float attack;
        float decay;
        // Held or not on each poll (0.25 s apart) and axis 0 after it.
        std::vector<std::pair<bool, float>> steps;
    };
    // A poll moves the axis by 0.25 / attack or 0.25 / decay, and a time of 0 jumps to the end at
    // once. In the last case it rises by 0.5, falls by 0.25, rises to 0.75 and then stops at 1
    // instead of reaching 1.25.
    const Case cases[] = {
        {1.0f, 0.5f, {{true, 0.25f}, {true, 0.5f}, {true, 0.75f}, {true, 1}, {true, 1}, {false, 0.5f}, {false, 0}, {false, 0}}},
        {0.0f, 0.5f, {{true, 1}, {true, 1}, {false, 0}, {true, 1}}},
        {1.0f, 0.0f, {{true, 0.25f}, {true, 0.5f}, {false, 0}, {true, 0.25f}}},
        {0.5f, 1.0f, {{true, 0.5f}, {false, 0.25f}, {true, 0.75f}, {true, 1}}},
    };
    for (const Case& c : cases) {
        MakeKeyboardOnly(c.attack, c.decay);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            platform::input::SetKeyDown(VK_NUMPAD0 + 8, c.steps[i].first);
            NextPoll(0.25f);
            EXPECT_FLOAT_EQ(c.steps[i].second, m_fAxes[0]) << "attack " << c.attack << " decay " << c.decay << " step " << i;
        }
        // New controls start at rest. The second case ends at 1 and the third expects 0.25 after
        // its first poll, so the axis must not carry over.
        delete m_pControls;
        platform::input::ReleaseAllKeys();
    }
}

TEST_F(UserControlsTest, analogueKeysDriveTheirAxisWithTheirSide)
{
    struct Case {
        std::vector<UINT> keys;
        float axes[3];
    };
    // Opposite keys add up to 0. Shift with numpad 8 is not the bound key, so it does not drive
    // either.
    const Case cases[] = {
        {{VK_NUMPAD0 + 8}, {1, 0, 0}},
        {{VK_NUMPAD0 + 5}, {-1, 0, 0}},
        {{VK_NUMPAD0 + 8, VK_NUMPAD0 + 5}, {0, 0, 0}},
        {{VK_NUMPAD0 + 6}, {0, 1, 0}},
        {{VK_NUMPAD0 + 4}, {0, -1, 0}},
        {{VK_SHIFT, VK_NUMPAD0 + 8}, {0, 0, 0}},
    };
    // With both times at 0, a single poll shows the final value and nothing lingers from the case
    // before.
    MakeKeyboardOnly(0.0f, 0.0f);
    for (const Case& c : cases) {
        Hold({});
        for (UINT vk : c.keys)
            platform::input::SetKeyDown(vk, true);
        NextPoll();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_FLOAT_EQ(c.axes[axis], m_fAxes[axis]) << "case " << (&c - cases) << " axis " << axis;
    }
}

TEST_F(UserControlsTest, tabAndTheMouseButtonsSetTheirBits)
{
    const std::pair<UINT, INPUTFLAGS> cases[] = {
        {VK_TAB, INPUT_LEAVE_TARGET | INPUT_SLOW_MOVE},
        {VK_RBUTTON, INPUT_RIGHT_BUTTON_OR_SHIFT},
        {VK_SHIFT, INPUT_RIGHT_BUTTON_OR_SHIFT},
        {VK_MBUTTON, INPUT_MIDDLE_BUTTON},
        {VK_LBUTTON, 0},
    };
    MakeKeyboardOnly();
    for (const auto& [vk, expected] : cases) {
        Hold({vk});
        // Compared without kActionBits, because the bit for the right button or Shift lies outside
        // that mask.
        EXPECT_EQ(expected, NextPoll()) << "key " << vk;
    }
}

TEST_F(UserControlsTest, threeMinutesWithoutChangeReportIdleOnceThenResumeOnce)
{
    MakeKeyboardOnly();
    // These 17 polls make 170 s and the next one 180 s. The limit has to be exceeded, so the idle
    // flag comes with the poll after that, at 190 s.
    for (int i = 0; i < 17; ++i)
        ASSERT_EQ(0u, NextPoll(10)) << "poll " << i;
    EXPECT_EQ(0u, NextPoll(10)) << "exactly 180 s is not yet idle";
    EXPECT_EQ(INPUT_IDLE, NextPoll(10));
    EXPECT_EQ(0u, NextPoll(10));
    // However much time passes, idleness is not reported again until something has changed.
    EXPECT_EQ(0u, NextPoll(1000));

    Hold({VK_TAB});
    EXPECT_EQ(INPUT_LEAVE_TARGET | INPUT_SLOW_MOVE | INPUT_RESUMED, NextPoll(10));
    EXPECT_EQ(INPUT_LEAVE_TARGET | INPUT_SLOW_MOVE, NextPoll(10));
}

TEST_F(UserControlsTest, mouseActivityAndSlowDriftCountAgainstIdleness)
{
    MakeKeyboardOnly();
    for (int i = 0; i < 18; ++i)
        NextPoll(10);
    // A mouse message restarts the idle clock without being a change.
    CUserControls::OnMouseMessage(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    // 180 s had already gone by, so without the restart the first of these polls would report
    // idleness. The message names position 5, 5, but the cursor itself has not moved, so no change
    // is seen.
    for (int i = 0; i < 18; ++i)
        ASSERT_EQ(0u, NextPoll(10)) << "poll " << i;
    EXPECT_EQ(INPUT_IDLE, NextPoll(10));
    // One pixel of cursor movement is a change.
    SetCursorPos(1, 0);
    // The cursor is moved without any mouse message, so the poll has to read its position for
    // itself.
    EXPECT_EQ(INPUT_RESUMED, NextPoll(10));
}

// A menu, an accelerator or a dialog's command: the user is there.
TEST_F(UserControlsTest, aCommandRestartsTheIdleClockAsAMouseMessageDoes)
{
    MakeKeyboardOnly();
    for (int i = 0; i < 17; ++i)
        NextPoll(10);
    CUserControls::OnUserCommand();
    // The clock stood at 170 s before the command. Had it run on, the second of these polls would
    // have reached 190 s and reported idleness.
    for (int i = 0; i < 18; ++i)
        ASSERT_EQ(0u, NextPoll(10)) << "poll " << i;
    EXPECT_EQ(INPUT_IDLE, NextPoll(10));
}

TEST_F(UserControlsTest, theWheelAddsUpBetweenPollsAndStartsAgainAfterEach)
{
    MakeKeyboardOnly();
    // The wheel's movement is a signed 16-bit number in the high word of wParam. Going through
    // short and WORD keeps the sign from spreading: -120 becomes 0xFF88 and then 0xFF880000.
    const auto wheel = [](int delta) { return WPARAM(WORD(short(delta))) << 16; };
    CUserControls::OnMouseMessage(nullptr, WM_MOUSEWHEEL, wheel(120), 0);
    CUserControls::OnMouseMessage(nullptr, WM_MOUSEWHEEL, wheel(240), 0);
    CUserControls::OnMouseMessage(nullptr, WM_MOUSEWHEEL, wheel(-120), 0);
    // 120 + 240 - 120 = 240: turns in opposite directions cancel out.
    EXPECT_EQ(240, CUserControls::GetWheelDelta());
    NextPoll();
    EXPECT_FLOAT_EQ(240.0f, m_fAxes[5]);
    NextPoll();
    EXPECT_FLOAT_EQ(0.0f, m_fAxes[5]);
}

TEST_F(UserControlsTest, aReaderOfItsOwnTakesTheWheelThePollReadAndWhatCameSince)
{
    MakeKeyboardOnly();
    const auto wheel = [](int delta) { return WPARAM(WORD(short(delta))) << 16; };
    CUserControls::OnMouseMessage(nullptr, WM_MOUSEWHEEL, wheel(120), 0);
    NextPoll();
    CUserControls::OnMouseMessage(nullptr, WM_MOUSEWHEEL, wheel(240), 0);
    // 120 was already read by the poll and 240 came after it. Taking the sum empties both parts,
    // so a second call returns 0.
    EXPECT_EQ(360, CUserControls::TakeWheelDelta());
    EXPECT_EQ(0, CUserControls::TakeWheelDelta());
    CUserControls::OnMouseMessage(nullptr, WM_MOUSEWHEEL, wheel(-120), 0);
    // The first poll makes the -120 that frame's wheel, and the second replaces it with nothing.
    NextPoll();
    NextPoll();
    EXPECT_EQ(0, CUserControls::TakeWheelDelta()) << "a frame's wheel not taken in it is gone";
}

TEST_F(UserControlsTest, mouseMessagesKeepButtonsAndPositionButNotDoubleClicksOfOtherButtons)
{
    MakeKeyboardOnly();
    CUserControls::OnMouseMessage(nullptr, WM_MBUTTONDOWN, MK_MBUTTON | MK_SHIFT, MAKELPARAM(-3, 40));
    EXPECT_EQ(MK_MBUTTON | MK_SHIFT, CUserControls::GetMouseKeyFlags());
    // The low word of lParam holds -3 as 0xFFFD. It has to be read as signed, or the position
    // would come out as 65533.
    EXPECT_EQ(-3, CUserControls::GetMousePosition().x);
    EXPECT_EQ(40, CUserControls::GetMousePosition().y);
    for (UINT ignored : {WM_RBUTTONDBLCLK, WM_KEYDOWN}) {
        CUserControls::OnMouseMessage(nullptr, ignored, MK_RBUTTON, MAKELPARAM(7, 7));
        EXPECT_EQ(MK_MBUTTON | MK_SHIFT, CUserControls::GetMouseKeyFlags());
        EXPECT_EQ(40, CUserControls::GetMousePosition().y);
    }
}

TEST_F(UserControlsTest, theCursorReturnsToItsAnchorWhileTheMouseSteers)
{
    enum Steering { kNone, kMiddleButton, kFreeLookCamera };
    for (Steering steering : {kNone, kMiddleButton, kFreeLookCamera}) {
        SetCursorPos(0, 0);
        MakeKeyboardOnly();
        // Steering by the middle button is recognised from the flags of the last mouse message,
        // not from the key state. In the other two passes the message leaves the button up.
        CUserControls::OnMouseMessage(nullptr, WM_MOUSEMOVE, steering == kMiddleButton ? MK_MBUTTON : 0, 0);
        if (steering == kFreeLookCamera)
            (new CCamera)->SetMode(0, nullptr);
        // The first poll takes the cursor's position at the origin as the anchor that the next
        // movement is measured from.
        NextPoll();
        SetCursorPos(10, -5);
        NextPoll();
        EXPECT_FLOAT_EQ(10.0f, m_fAxes[3]) << steering;
        // Screen coordinates grow downwards, so a cursor at y = -5 has moved 5 up and the axis
        // reads +5.
        EXPECT_FLOAT_EQ(5.0f, m_fAxes[4]) << "upwards is positive; " << steering;
        POINT cursor{};
        GetCursorPos(&cursor);
        // Without steering, the cursor stays where it was put and that point becomes the new
        // anchor. With steering, it is set back to the old one.
        const POINT expected = steering == kNone ? POINT{10, -5} : POINT{0, 0};
        EXPECT_EQ(expected.x, cursor.x) << steering;
        EXPECT_EQ(expected.y, cursor.y) << steering;

        // Moves on from wherever the cursor was left, so 3 and -4 are expected in all three
        // passes. Measured from the old anchor, the pass without steering would give 13.
        SetCursorPos(cursor.x + 3, cursor.y + 4);
        NextPoll();
        EXPECT_FLOAT_EQ(3.0f, m_fAxes[3]) << "measured from the new anchor; " << steering;
        EXPECT_FLOAT_EQ(-4.0f, m_fAxes[4]) << steering;
        delete m_pControls;
        CGameObject::DeleteAll();
    }
}

TEST_F(UserControlsTest, bindingsComeFromTheFileAndGoBackToItAtTheEnd)
{
    std::ofstream(CUserControls::kFileName) << "<UserControls EnvelopeAttackTime=\"0\">"
                                               "<Control Index=\"7\" KeyCode=\"87\" JoyCode=\"0\"/></UserControls>";
    MakeKeyboardOnly(0.0f, 0.0f);
    Hold({'W'});
    EXPECT_EQ(INPUT_DOLLY_FORWARD, NextPoll());
    Hold({VK_UP});
    // The file put 'W' (87) in place of the up arrow for action 7, so the old key no longer does
    // anything.
    EXPECT_EQ(0u, NextPoll());

    m_pControls->GetSettings()->m_wKeyCode[8] = 'S';
    // The destructor saves the settings because one of them was changed. They are then read back
    // through a separate settings object, which knows only what is in the file.
    delete m_pControls;
    CControlSettings written;
    ASSERT_EQ(S_OK, written.Load(CUserControls::kFileName));
    EXPECT_EQ('W', written.m_wKeyCode[7]);
    EXPECT_EQ('S', written.m_wKeyCode[8]);
}

TEST_F(UserControlsTest, aRunThatSetsNoControlLeavesTheFileAsTheUserWroteIt)
{
    // In the user's own form, and with the envelope the fixture sets.
    const std::string file = "<UserControls EnvelopeAttackTime=\"1\" EnvelopeDecayTime=\"0.5\">"
                             "<Control Index=\"7\" KeyCode=\"87\" JoyCode=\"0\"/></UserControls>";
    std::ofstream(CUserControls::kFileName) << file;
    // The envelope times that Make sets are the ones already in the file, so nothing has changed
    // by the time the controls are deleted.
    Make();
    delete m_pControls;
    m_pControls = nullptr;
    std::ifstream written(CUserControls::kFileName);
    // Compared byte for byte. The text lacks most controls, so even saving the same settings again
    // would show.
    EXPECT_EQ(file, std::string((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>()));
}

// The file may hold bindings the user will mend by hand: controls set this
// run are not saved over it either (the exit tells them lost).
TEST_F(UserControlsTest, aDamagedFileIsKeptEvenWhenTheUserSetsControlsOfTheirOwn)
{
    const std::string damaged = "<UserControls><Control Index=\"7\" KeyCode=\"87\"";
    for (bool bUserSetsAKey : {false, true}) {
        SCOPED_TRACE(bUserSetsAKey);
        std::ofstream(CUserControls::kFileName) << damaged;
        testsupport::StartEmptyLog();
        Make();
        // Counted before the controls are deleted, because what is logged at exit must not enter
        // into the number.
        EXPECT_EQ(1, LinesNamingTheFile()) << "said once";
        if (bUserSetsAKey)
            m_pControls->GetSettings()->m_wKeyCode[8] = 'S';
        delete m_pControls;
        m_pControls = nullptr;
        std::ifstream file(CUserControls::kFileName);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Holds for both passes: the cut-off text is still there whether the settings were touched
        // or not.
        EXPECT_EQ(damaged, text) << (bUserSetsAKey ? "the controls set are not saved over it"
                                                   : "the defaults that stood in are not saved over it");
    }
}

// What stands where the file belongs and cannot be read is said once at
// start, with its reason: by the reading, not again by the controls.
TEST_F(UserControlsTest, aFileThatCannotBeReadIsSaidOnceAtTheStart)
{
    std::vector<testsupport::NoFileToRead> cases(std::begin(testsupport::kNoFileToRead),
                                                 std::end(testsupport::kNoFileToRead));
    cases.push_back(
        {"damaged", [](const std::string& path) { std::ofstream(path) << "<UserControls><Control Index=\"7\""; }, ""});
    for (const testsupport::NoFileToRead& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(CUserControls::kFileName);
        testsupport::StartEmptyLog();
        Make();
        // Deleted before the lines are counted, so a second mention at exit would make the check
        // fail as well.
        delete m_pControls;
        m_pControls = nullptr;
        EXPECT_EQ(1, LinesNamingTheFile());
        bool bReason = false;
        for (const std::string& line : testsupport::LogLines())
            bReason = bReason || line.find(c.reason) != std::string::npos;
        EXPECT_TRUE(bReason) << c.reason;
        // What stood in the file's place need not be a plain file, and remove_all can clear away a
        // folder too. The next case needs the name free.
        std::filesystem::remove_all(CUserControls::kFileName);
    }
}

TEST_F(UserControlsTest, withoutAFileOrAJoystickKeysStillWork)
{
    if (Make()->HasJoystick())
        GTEST_SKIP() << "this machine has a joystick";
    // The whole log is compared, so an extra line or a different order fails as well.
    EXPECT_EQ((std::vector<std::string>{"ERROR opening user controls file", "DirectInput initialized successfully.",
                                        "No joystick detected."}),
              testsupport::LogLines());
    m_pControls->SetJoystickActive(true);
    EXPECT_FALSE(m_pControls->IsJoystickActive()) << "nothing to switch on";
    m_pControls->PlayForceFeedback(1.0f);
    Hold({VK_UP});
    EXPECT_EQ(INPUT_DOLLY_FORWARD, NextPoll());
    // A second Create returns the controls that already exist, so there is one object to delete at
    // the end.
    EXPECT_EQ(CUserControls::GetUserControls(), CUserControls::Create(nullptr)) << "one object";
}

} // namespace
