/*
 * Drives the controls dialog as a user would, with a virtual joystick, key events and button
 * clicks, and checks the settings and texts that come out. Tests write bindings straight into the
 * live settings through Joy and Key, open the dialog, arm a row and then make an input. They call
 * OnTimer by hand after the input, and the binding is expected once that tick has run. Closing
 * finishes only when the event queue runs, so checks after a close follow processEvents.
 */
#include "app/input/ControlsDialog.h"
#include "app/input/UserControls.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "platform/input/JoystickSubsystem.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualJoystick.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Windows.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The same index picks an action's joystick code, its key code and its row in s_Rows.
constexpr int kAccelerator = 0, kBrake = 1, kSteerRight = 2, kSteerLeft = 3, kReverse = 6, kDollyUp = 15;
constexpr LONG kXAxis = LONG(JOYCODE_AXIS + 0);
constexpr LONG kYAxis = LONG(JOYCODE_AXIS + 1);
// Codes count buttons from 0 and the dialog's text counts from 1: JOYCODE_BUTTON + 5 reads "Button
// 6".
constexpr LONG kButton6 = LONG(JOYCODE_BUTTON + 5);

// The controls of a main window in a temporary folder, a virtual joystick
// plugged in, and the dialog open on them after its first tick.
class ControlsDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The working folder belongs to the whole process, so the old one is kept for TearDown to
        // put back.
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
        testsupport::StartEmptyLog();
        platform::input::ReleaseAllKeys();
        // A fatal failure here skips the test body but still runs TearDown, where deleting a null
        // m_pControls does nothing.
        ASSERT_TRUE(m_joystick.IsPlugged());
        WNDCLASS windowClass{0, DefWindowProc, nullptr, nullptr, "Controls Owner"};
        RegisterClass(&windowClass);
        m_hOwner = CreateWindow("Controls Owner", "Main", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        m_pControls = CUserControls::Create(m_hOwner);
        ASSERT_TRUE(m_pControls->HasJoystick());
        // Cleared after the controls are made, so the record holds only what the test itself
        // causes.
        CMessageService::ClearRecorded();
        CMessageService::SetRecording(true);
    }
    void TearDown() override
    {
        // The dialog goes first: it edits the settings of m_pControls and is owned by m_hOwner,
        // and processEvents lets the close finish before either is destroyed.
        CControlsDialog::Close();
        QApplication::processEvents();
        CMessageService::SetRecording(false);
        delete m_pControls;
        DestroyWindow(m_hOwner);
        platform::input::ReleaseAllKeys();
        std::filesystem::current_path(m_previousFolder);
    }

    CControlsDialog* Open()
    {
        CControlsDialog::Open(m_hOwner);
        CControlsDialog* dialog = CControlsDialog::GetOpen();
        dialog->OnTimer(); // the joystick moves to the dialog
        return dialog;
    }
    // The cast is unchecked, so nId must be the id of a button.
    void Click(int nId) { static_cast<QAbstractButton*>(CControlsDialog::GetOpen()->GetControl(nId))->click(); }
    // OK, Cancel and Defaults.
    void Press(int nId) { static_cast<QAbstractButton*>(CControlsDialog::GetOpen()->GetDialogControl(nId))->click(); }
    QString Text(int nId) { return static_cast<QLabel*>(CControlsDialog::GetOpen()->GetControl(nId))->text(); }
    QCheckBox* Invert(int nRow)
    {
        return static_cast<QCheckBox*>(CControlsDialog::GetOpen()->GetControl(CControlsDialog::s_Rows[nRow].nInvertId));
    }
    QString KeyText(int nRow) { return Text(CControlsDialog::s_Rows[nRow].nKeyTextId); }
    QString JoyText(int nRow) { return Text(CControlsDialog::s_Rows[nRow].nJoyTextId); }
    void Arm(int nRow) { Click(CControlsDialog::s_Rows[nRow].nCaptureId); }
    // A reference into the live settings: a test can set a code before Open, or read what a tick
    // has bound.
    LONG& Joy(int nAction) { return m_pControls->GetSettings()->m_nJoyCode[nAction]; }
    WORD& Key(int nAction) { return m_pControls->GetSettings()->m_wKeyCode[nAction]; }
    // sendEvent delivers the event before it returns, so the event may live on the stack.
    void Type(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(CControlsDialog::GetOpen()->GetControl(1293), &event);
    }

    testsupport::TempFolder m_folder;
    std::filesystem::path m_previousFolder;
    platform::input::JoystickSubsystem m_subsystem;
    platform::input::VirtualJoystick m_joystick;
    HWND m_hOwner = nullptr;
    CUserControls* m_pControls = nullptr;
};

TEST_F(ControlsDialogTest, theStickMovedForSteerRightBindsTheAxisToBothRowsAndOneBoxInvertsBoth)
{
    // With no axis on either row there is nothing to invert, so the box starts out disabled.
    Joy(kSteerRight) = Joy(kSteerLeft) = 0;
    CControlsDialog* dialog = Open();
    EXPECT_FALSE(Invert(kSteerRight)->isEnabled());
    Arm(kSteerRight);
    EXPECT_EQ(1281, dialog->GetArmedId());
    m_joystick.SetAxis(0, 1.0f);
    dialog->OnTimer();
    EXPECT_EQ(kXAxis, Joy(kSteerRight));
    EXPECT_EQ(kXAxis, Joy(kSteerLeft));
    EXPECT_EQ("X axis", JoyText(kSteerRight));
    EXPECT_EQ("X axis", JoyText(kSteerLeft));
    EXPECT_TRUE(Invert(kSteerLeft)->isEnabled());

    // Ticked on one row and unticked on the other, so the link is checked both ways. Ticking
    // changes the stored code in both rows; unticking brings back plain kXAxis.
    Invert(kSteerLeft)->click();
    EXPECT_TRUE(Invert(kSteerRight)->isChecked());
    EXPECT_EQ(33619968, Joy(kSteerRight));
    EXPECT_EQ(33619968, Joy(kSteerLeft));
    Invert(kSteerRight)->click();
    EXPECT_FALSE(Invert(kSteerLeft)->isChecked());
    EXPECT_EQ(kXAxis, Joy(kSteerLeft));
    // The stick standing still binds nothing more.
    Joy(kSteerLeft) = 0;
    // The axis is still at 1.0 from the first tick, and the code was zeroed by hand so that a
    // second binding would show.
    dialog->OnTimer();
    EXPECT_EQ(0, Joy(kSteerLeft));
}

TEST_F(ControlsDialogTest, aButtonForAcceleratorTakesItFromReverseAndBrakeLosesTheSharedAxis)
{
    // Accelerator and Brake start on one axis, so moving Accelerator to a button must leave Brake
    // with nothing.
    Joy(kAccelerator) = Joy(kBrake) = kYAxis;
    Joy(kReverse) = kButton6;
    CControlsDialog* dialog = Open();
    EXPECT_EQ("Button 6", JoyText(kReverse));
    Arm(kAccelerator);
    m_joystick.SetButton(5, true);
    dialog->OnTimer();
    EXPECT_EQ(kButton6, Joy(kAccelerator));
    EXPECT_EQ("Button 6", JoyText(kAccelerator));
    EXPECT_EQ(0, Joy(kReverse));
    EXPECT_EQ("", JoyText(kReverse));
    EXPECT_EQ(0, Joy(kBrake));
    EXPECT_EQ("", JoyText(kBrake));
    // A button held down is no new press.
    Joy(kAccelerator) = 0;
    dialog->OnTimer();
    EXPECT_EQ(0, Joy(kAccelerator));
}

TEST_F(ControlsDialogTest, keysTypedInTheDialogBindWithTheirModifiersAndUnbindOthers)
{
    CControlsDialog* dialog = Open();
    // The arrow with Shift must belong to kDollyUp at the start, or finding that action unbound
    // below would prove nothing.
    ASSERT_EQ(WORD(KEYCODE_SHIFT | VK_UP), Key(kDollyUp));
    Arm(kReverse);
    Type(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    Type(QEvent::KeyPress, Qt::Key_Up, Qt::ShiftModifier);
    // Both presses come before the tick, so it finds the arrow with Shift held and binds the two
    // as one code.
    dialog->OnTimer();
    EXPECT_EQ(WORD(KEYCODE_SHIFT | VK_UP), Key(kReverse));
    EXPECT_EQ("Shift + Up arrow", KeyText(kReverse));
    EXPECT_EQ(0, Key(kDollyUp));
    // An unbound key reads as one space, while an unbound joystick code reads as an empty text.
    EXPECT_EQ(" ", KeyText(kDollyUp));
    // Both keys are let go so that they are not still down when Brake is armed.
    Type(QEvent::KeyRelease, Qt::Key_Up, Qt::ShiftModifier);
    Type(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);

    // A key without a name (the left Windows key) binds nothing.
    Arm(kBrake);
    const WORD before = Key(kBrake);
    platform::input::SetKeyDown(0x5B, true);
    dialog->OnTimer();
    EXPECT_EQ(before, Key(kBrake));
}

TEST_F(ControlsDialogTest, cancelRestoresEverythingAndDefaultsThenOkKeepsTheDefaults)
{
    // Q is not the default key of Reverse, so the checks can tell restored settings from default
    // ones.
    Key(kReverse) = 'Q';
    // A copy taken before the dialog opens; "now" below refers to the live settings and follows
    // later changes.
    const CControlSettings opened = *m_pControls->GetSettings();
    CControlsDialog* dialog = Open();
    Arm(kAccelerator);
    m_joystick.SetButton(9, true);
    dialog->OnTimer();
    // The row is armed once, yet takes a button on one tick and a key on the next: a binding does
    // not disarm it.
    platform::input::SetKeyDown('W', true);
    dialog->OnTimer();
    Click(1369); // force feedback off
    // Makes sure there is something to undo before Cancel is pressed.
    ASSERT_EQ(LONG(JOYCODE_BUTTON + 9), Joy(kAccelerator));
    ASSERT_EQ(WORD('W'), Key(kAccelerator));
    Press(2);
    QApplication::processEvents();
    EXPECT_EQ(nullptr, CControlsDialog::GetOpen());
    const CControlSettings& now = *m_pControls->GetSettings();
    for (int i = 0; i < kInputActionCount; ++i) {
        EXPECT_EQ(opened.m_nJoyCode[i], now.m_nJoyCode[i]) << i;
        EXPECT_EQ(opened.m_wKeyCode[i], now.m_wKeyCode[i]) << i;
    }
    EXPECT_EQ(opened.m_dwFlags, now.m_dwFlags);

    Open();
    // Cancel has put Reverse back on Q, so "Numpad 2" can only come from Defaults.
    Press(1357);
    EXPECT_EQ("Numpad 2", KeyText(kReverse)) << "the default key is back on show";
    Press(1);
    QApplication::processEvents();
    const CControlSettings defaults;
    for (int i = 0; i < kInputActionCount; ++i)
        EXPECT_EQ(defaults.m_wKeyCode[i], now.m_wKeyCode[i]) << i;
    EXPECT_FLOAT_EQ(defaults.m_fEnvelopeAttackTime, now.m_fEnvelopeAttackTime);
}

TEST_F(ControlsDialogTest, closingTellsTheOwnerAndHandsTheJoystickBack)
{
    CControlsDialog* dialog = Open();
    EXPECT_NE(nullptr, dialog->GetControl(1031));
    EXPECT_EQ("Envelope attack: 1 secs", Text(1277));
    CControlsDialog::Close();
    QApplication::processEvents();
    EXPECT_EQ(nullptr, CControlsDialog::GetDialog());
    // Counts only this message to this owner; one close must send it exactly once.
    int nClosed = 0;
    for (const AppMessage& message : CMessageService::GetRecorded())
        nClosed += message.hWnd == m_hOwner && message.uMsg == WM_APP_CONTROLS_CLOSED;
    EXPECT_EQ(1, nClosed);
    EXPECT_TRUE(m_pControls->HasJoystick());
}

} // namespace
