/*
 * Drives CUserControls with a virtual joystick and checks the action flags and axis values that
 * its polls return. A test binds joystick codes in the settings, moves buttons, hats or axes, and
 * polls; each poll counts as a new frame. Joystick bindings take the place of keys only while the
 * joystick is active, and analogue axes either ramp like keys or follow the stick directly,
 * depending on how they have moved. The joystick must be plugged in before the controls are
 * created, because that is when they look for one.
 */
#include "UserControlsFixture.h"

#include "app/log/Log.h"
#include "platform/input/JoystickSubsystem.h"
#include "platform/input/VirtualJoystick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int kAxisX = 0;
constexpr int kAxisY = 1;
// Half the stick's travel past the 5 % dead zone reads 0.474.
constexpr float kHalfTravelReading = 0.45f / 0.95f;

// A virtual joystick plugged in before the controls look for one.
class UserControlsJoystickTest : public UserControlsFixture {
protected:
    // The fixture's members are constructed before SetUp runs, so the joystick is already plugged
    // in here. A failed assertion in SetUp keeps the test body from running.
    void SetUp() override
    {
        UserControlsFixture::SetUp();
        ASSERT_TRUE(m_subsystem.IsReady());
        ASSERT_TRUE(m_joystick.IsPlugged());
    }
    void TearDown() override
    {
        // The base class deletes the controls first, while the joystick they use is still there.
        // In the test that pulls the cable, the Unplug below is a second call.
        UserControlsFixture::TearDown();
        m_joystick.Unplug();
    }

    // Returns a value, so it has to use EXPECT: gtest's ASSERT macros only work in functions
    // returning void. A test goes on after a failure here.
    CUserControls* MakeWithJoystick(float fAttack = 1.0f, float fDecay = 0.5f)
    {
        CUserControls* controls = Make(fAttack, fDecay);
        EXPECT_TRUE(controls->IsJoystickActive());
        return controls;
    }
    static int Count(const std::vector<std::string>& lines, const std::string& line)
    {
        return int(std::count(lines.begin(), lines.end(), line));
    }

    // Declared before the joystick, hence constructed before it and destroyed after it. Swapping
    // the two would plug the joystick in without a running subsystem.
    platform::input::JoystickSubsystem m_subsystem;
    platform::input::VirtualJoystick m_joystick;
};

TEST_F(UserControlsJoystickTest, theJoystickIsFoundAndSwitchedOn)
{
    MakeWithJoystick();
    EXPECT_TRUE(m_pControls->HasJoystick());
    const std::vector<std::string> lines = testsupport::LogLines();
    EXPECT_EQ(1, Count(lines, "DirectInput initialized successfully."));
    EXPECT_EQ(1, Count(lines, "Joystick detected."));
    EXPECT_EQ(0, Count(lines, "Joystick force-feedback detected.")) << "a virtual joystick has none";
    EXPECT_FALSE(m_pControls->HasForceFeedbackEffect());
    // With no effect to play, the call has to return without doing harm.
    m_pControls->PlayForceFeedback(1.0f);

    m_pControls->SetJoystickActive(false);
    EXPECT_FALSE(m_pControls->IsJoystickActive());
    m_pControls->SetJoystickActive(true);
    EXPECT_TRUE(m_pControls->IsJoystickActive());
}

TEST_F(UserControlsJoystickTest, aBoundJoystickInputReplacesTheKeyWhileTheJoystickIsOn)
{
    MakeWithJoystick(0.0f, 0.0f);
    // Accelerator is on button 6, Steer right on the X axis, Reverse on
    // button 3; Pan up has no joystick binding, so its key always counts.
    Hold({VK_NUMPAD0 + 8, VK_NUMPAD0 + 6, VK_NUMPAD0 + 2});
    // Accelerate, steer right and reverse are all held on the keyboard, yet nothing is reported,
    // because each of them has a joystick binding that is at rest.
    EXPECT_EQ(0u, NextPoll() & kActionBits);
    EXPECT_FLOAT_EQ(0.0f, m_fAxes[0]);
    EXPECT_FLOAT_EQ(0.0f, m_fAxes[1]);
    // SetButton counts from 0, so 5 and 2 are buttons 6 and 3.
    m_joystick.SetButton(5, true);
    m_joystick.SetButton(2, true);
    EXPECT_EQ(INPUT_REVERSE, NextPoll() & kActionBits);
    EXPECT_FLOAT_EQ(1.0f, m_fAxes[0]);
    Hold({VK_CONTROL, VK_UP});
    EXPECT_EQ(INPUT_PAN_UP | INPUT_REVERSE, NextPoll() & kActionBits);

    m_pControls->SetJoystickActive(false);
    Hold({VK_NUMPAD0 + 8, VK_NUMPAD0 + 6});
    m_joystick.SetButton(5, false);
    NextPoll();
    // With the joystick off, the same keys count again. The attack time of 0 brings both axes to 1
    // in a single poll.
    EXPECT_FLOAT_EQ(1.0f, m_fAxes[0]);
    EXPECT_FLOAT_EQ(1.0f, m_fAxes[1]);
}

TEST_F(UserControlsJoystickTest, eachKindOfJoystickBindingSetsItsAction)
{
    struct Case {
        const char* what;
        int action;
        LONG code;
        INPUTFLAGS flag;
        void (*press)(platform::input::VirtualJoystick&);
        void (*release)(platform::input::VirtualJoystick&);
    };
    using VJ = platform::input::VirtualJoystick;
    // A hat code holds the hat's number above the low 16 bits and the direction in hundredths of a
    // degree below: 0x3010000 + 18000 is hat 1 at 180 degrees. An axis presses its action beyond
    // half travel, so 0.6 does and 0.4 does not. Action 11 answers to the negative side without
    // any invert bit, since the side belongs to the action.
    const Case cases[] = {
        {"held button", 7, 0x1000007, INPUT_DOLLY_FORWARD, [](VJ& j) { j.SetButton(7, true); },
         [](VJ& j) { j.SetButton(7, false); }},
        {"held hat", 9, 0x3010000 + 18000, INPUT_PAN_UP, [](VJ& j) { j.SetHat(1, 18000); },
         [](VJ& j) { j.SetHat(1, kPovCentred); }},
        {"held axis past half", 12, 0x2000002, INPUT_PAN_RIGHT, [](VJ& j) { j.SetAxis(2, 0.6f); },
         [](VJ& j) { j.SetAxis(2, 0.4f); }},
        {"held inverted axis", 12, 0x2010002, INPUT_PAN_RIGHT, [](VJ& j) { j.SetAxis(2, -0.6f); },
         [](VJ& j) { j.SetAxis(2, 0.6f); }},
        {"held axis on its negative side", 11, 0x2000005, INPUT_PAN_LEFT, [](VJ& j) { j.SetAxis(5, -1.0f); },
         [](VJ& j) { j.SetAxis(5, 1.0f); }},
    };
    for (const Case& c : cases) {
        // Bindings of the case before stay out of this one.
        std::filesystem::remove(CUserControls::kFileName);
        MakeWithJoystick();
        m_pControls->GetSettings()->m_nJoyCode[c.action] = c.code;
        c.press(m_joystick);
        EXPECT_EQ(c.flag, NextPoll() & kActionBits) << c.what;
        // The second poll tells a held action from a pressed one, which would report 0 here.
        EXPECT_EQ(c.flag, NextPoll() & kActionBits) << c.what << ", still held";
        c.release(m_joystick);
        EXPECT_EQ(0u, NextPoll() & kActionBits) << c.what << ", released";
        // Deleting the controls saves their changed binding to the file, which is why each pass
        // starts by removing it.
        delete m_pControls;
    }
}

TEST_F(UserControlsJoystickTest, aPressedActionFiresOnlyOnThePollItBecomesActive)
{
    MakeWithJoystick();
    // Next cam is on button 4; Motion cam goes on hat 0 to the right and
    // Fixed cam on the Z rotation axis.
    m_pControls->GetSettings()->m_nJoyCode[21] = 0x3000000 + 9000;
    m_pControls->GetSettings()->m_nJoyCode[22] = 0x2000005;
    m_joystick.SetButton(3, true);
    m_joystick.SetHat(0, 9000);
    m_joystick.SetAxis(5, -1.0f);
    EXPECT_EQ(INPUT_NEXT_CAM | INPUT_MOTION_CAM | INPUT_FIXED_CAM, NextPoll() & kActionBits)
        << "Fixed cam's sign is -1: the axis's negative side presses it";
    EXPECT_EQ(0u, NextPoll() & kActionBits);
    m_joystick.SetButton(3, false);
    // Direction 0 is a real direction, not the centred hat. Pointing anywhere other than 9000 is
    // enough to release the binding.
    m_joystick.SetHat(0, 0);
    m_joystick.SetAxis(5, 0.0f);
    EXPECT_EQ(0u, NextPoll() & kActionBits);
    m_joystick.SetButton(3, true);
    m_joystick.SetHat(0, 9000);
    // The axis stays at rest this time, so only the button and the hat fire again.
    EXPECT_EQ(INPUT_NEXT_CAM | INPUT_MOTION_CAM, NextPoll() & kActionBits);
}

TEST_F(UserControlsJoystickTest, codesForInputsTheDeviceRecordHasNotGotNeverFire)
{
    MakeWithJoystick();
    CControlSettings* settings = m_pControls->GetSettings();
    settings->m_nJoyCode[7] = 0x2000009;  // axis 9
    settings->m_nJoyCode[8] = 0x1000040;  // button 64
    settings->m_nJoyCode[9] = 0x3070000;  // hat 7
    // The top byte 0xFF is none of the kinds 1, 2 and 3. The action counts as having no joystick
    // binding, and Ctrl + Down still pans.
    settings->m_nJoyCode[10] = LONG(0xFF000001u); // no such kind: the key counts
    // Axis 0 and button 0 are active so that a number out of range that fell back to input 0 would
    // show up as an action.
    m_joystick.SetAxis(0, 1.0f);
    m_joystick.SetButton(0, true);
    Hold({VK_CONTROL, VK_DOWN});
    EXPECT_EQ(INPUT_PAN_DOWN, NextPoll() & kActionBits);
}

TEST_F(UserControlsJoystickTest, aStickIsReadProportionallyOnItsSharedAxis)
{
    struct Case {
        float position;
        bool inverted;
        float steer;
    };
    // Half travel reads (0.5 - 0.05) / (1 - 0.05) = 0.474, and inverting swaps the sign. The order
    // matters: full deflection is reached here from a part-way position, not from rest, so the
    // axis keeps counting as a stick and is read without a ramp.
    const Case cases[] = {
        {0.5f, false, kHalfTravelReading},
        {-0.5f, false, -kHalfTravelReading},
        {1.0f, false, 1.0f},
        {0.5f, true, -kHalfTravelReading},
        {-1.0f, true, 1.0f},
        {0.03f, false, 0.0f}, // inside the dead zone
    };
    MakeWithJoystick();
    for (const Case& c : cases) {
        // Steer right and Steer left share the X axis; the invert box sets
        // the bit on both.
        for (int action : {2, 3})
            m_pControls->GetSettings()->m_nJoyCode[action] = LONG(0x2000000 | (c.inverted ? 0x10000 : 0));
        m_joystick.SetAxis(kAxisX, c.position);
        NextPoll();
        EXPECT_NEAR(c.steer, m_fAxes[1], 0.002f) << "position " << c.position << (c.inverted ? " inverted" : "");
    }
}

TEST_F(UserControlsJoystickTest, aPadThatOnlyJumpsGetsTheKeyEnvelopesAndAStickDoesNot)
{
    MakeWithJoystick(1.0f, 0.5f);
    // A pad jumps between rest and full deflection: a switch with the
    // envelopes, rising by elapsed / attack.
    m_joystick.SetAxis(kAxisX, 1.0f);
    NextPoll(0.25f);
    EXPECT_FLOAT_EQ(0.25f, m_fAxes[1]);
    NextPoll(0.25f);
    EXPECT_FLOAT_EQ(0.5f, m_fAxes[1]);
    m_joystick.SetAxis(kAxisX, 0.0f);
    // The decay step is 0.25 / 0.5 = 0.5, which takes the axis from 0.5 to 0 in one poll.
    NextPoll(0.25f);
    EXPECT_FLOAT_EQ(0.0f, m_fAxes[1]);
    m_joystick.SetAxis(kAxisY, -1.0f);
    NextPoll(0.25f);
    EXPECT_FLOAT_EQ(0.25f, m_fAxes[2]) << "Lean forward on the pad's Y axis";

    m_joystick.SetAxis(kAxisY, 0.0f);
    NextPoll(0.25f);

    // The first stop in between still reads as the pad's switch...
    m_joystick.SetAxis(kAxisX, 0.5f);
    // The ramp starts again from 0 and gains 0.25 / 1. A stick would already have read 0.474.
    NextPoll(0.25f);
    EXPECT_FLOAT_EQ(0.25f, m_fAxes[1]);
    // ...and from there on the axis is a stick: its value at once.
    m_joystick.SetAxis(kAxisX, 1.0f);
    NextPoll(0.25f);
    EXPECT_FLOAT_EQ(1.0f, m_fAxes[1]);
    m_joystick.SetAxis(kAxisX, -0.5f);
    NextPoll(0.25f);
    EXPECT_NEAR(-kHalfTravelReading, m_fAxes[1], 0.002f);
    m_joystick.SetAxis(kAxisX, 0.0f);
    NextPoll(0.25f);
    EXPECT_FLOAT_EQ(0.0f, m_fAxes[1]);

    // A jump from rest to full deflection makes it a pad again: it ramps.
    m_joystick.SetAxis(kAxisX, 1.0f);
    NextPoll(0.25f);
    // Only the ramp itself is checked: read as a stick, the axis would be at 1 straight away.
    EXPECT_GT(m_fAxes[1], 0.0f);
    EXPECT_LT(m_fAxes[1], 1.0f);
}

TEST_F(UserControlsJoystickTest, pullingTheCableSaysSoOnceAndLeavesTheKeyboard)
{
    MakeWithJoystick(0.0f, 0.0f);
    m_joystick.SetButton(5, true);
    NextPoll();
    EXPECT_FLOAT_EQ(1.0f, m_fAxes[0]);

    // Button 5 is still down when the cable goes. Its last state must not keep the accelerator at
    // 1, as the check of axis 0 shows further down.
    m_joystick.Unplug();
    Hold({VK_NUMPAD0 + 6});
    NextPoll();
    EXPECT_FALSE(m_pControls->IsJoystickActive());
    // More polls without a device give the message a chance to repeat itself, which the count of 1
    // rules out.
    for (int i = 0; i < 3; ++i)
        NextPoll();
    EXPECT_FLOAT_EQ(1.0f, m_fAxes[1]) << "the keys steer";
    EXPECT_FLOAT_EQ(0.0f, m_fAxes[0]);

    // The flags of the line are needed as well as its text, so the log's own list is walked from
    // the oldest line on, with the mutex held for the whole walk.
    std::lock_guard lock(CLog::GetMutex());
    int count = 0;
    for (CLogLine* line = CLog::GetOldest(); line; line = line->m_pNewer) {
        if (line->m_strText == "Joystick unplugged.  Switching to keyboard control.") {
            ++count;
            EXPECT_TRUE(line->m_dwFlags & CLogLine::kShowOnScreen);
        }
    }
    EXPECT_EQ(1, count);
}

} // namespace
