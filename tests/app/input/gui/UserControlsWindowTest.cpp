/*
 * Checks how a real window feeds CUserControls: where the cursor starts, and how key and wheel
 * events sent to its widget come out as axis values. Mouse messages pass through MainProc to the
 * controls, and Poll then turns the gathered input into m_fAxes. The axis tests therefore send
 * their events first and call NextPoll after them.
 */
#include "app/input/UserControls.h"
#include "platform/input/Cursor.h"
#include "platform/input/KeyState.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"
#include "platform/win/Windows.h"
#include "scene/objects/GameObject.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Mouse messages go to the controls as the main window's procedure does.
LRESULT MainProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The range runs from mouse moves through the buttons to the wheel. These messages still go on
    // to DefWindowProc afterwards.
    if (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL)
        CUserControls::OnMouseMessage(hWnd, message, wParam, lParam);
    return DefWindowProc(hWnd, message, wParam, lParam);
}

class UserControlsWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
        platform::input::ReleaseAllKeys();
        WNDCLASS windowClass{0, MainProc, nullptr, nullptr, "Main Test Window"};
        RegisterClass(&windowClass);
        // A popup has no border or caption, so the client area is the full 400 by 300 and its
        // centre is (200, 150).
        m_hWnd = CreateWindow("Main Test Window", "Main", WS_POPUP | WS_VISIBLE, 100, 80, 400, 300, nullptr, nullptr,
            nullptr, nullptr);
        ASSERT_NE(nullptr, m_hWnd);
        QApplication::processEvents();
        m_pControls = CUserControls::Create(m_hWnd);
        // With the joystick off and no attack time, the axes depend only on the test's events, and
        // a held key gives its full value in the first poll.
        m_pControls->SetJoystickActive(false);
        m_pControls->GetSettings()->m_fEnvelopeAttackTime = 0;
    }
    void TearDown() override
    {
        delete m_pControls;
        DestroyWindow(m_hWnd);
        QApplication::processEvents();
        platform::input::ReleaseAllKeys();
        std::filesystem::current_path(m_previousFolder);
    }

    INPUTFLAGS NextPoll()
    {
        // The frame count moves on first, so that each call polls in a new frame.
        CGameObject::IncrementFrameCount();
        return m_pControls->Poll(m_fAxes, 0.1f);
    }
    QWidget* Widget() { return platform::WidgetFromHandle(m_hWnd); }

    testsupport::TempFolder m_folder;
    std::filesystem::path m_previousFolder;
    HWND m_hWnd = nullptr;
    CUserControls* m_pControls = nullptr;
    float m_fAxes[kInputAxisCount] = {};
};

TEST_F(UserControlsWindowTest, theCursorStartsAtTheCentreOfTheWindow)
{
    POINT centre{200, 150};
    // Adds the window's real position: with the window at (100, 80) the centre is (300, 230) on
    // the screen.
    ClientToScreen(m_hWnd, &centre);
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(centre.x, cursor.x);
    EXPECT_EQ(centre.y, cursor.y);
}

TEST_F(UserControlsWindowTest, keypadKeysPressedInTheWindowDriveTheAxes)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_8, Qt::KeypadModifier);
    QApplication::sendEvent(Widget(), &press);
    NextPoll();
    EXPECT_FLOAT_EQ(1.0f, m_fAxes[0]);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_8, Qt::KeypadModifier);
    QApplication::sendEvent(Widget(), &release);
    NextPoll();
    EXPECT_FLOAT_EQ(0.0f, m_fAxes[0]);
}

TEST_F(UserControlsWindowTest, theWheelOverTheWindowReachesTheWheelAxis)
{
    // One notch is 120 units. Two notches before a single poll must add up to 240, not replace
    // each other.
    for (int notch = 0; notch < 2; ++notch) {
        QWheelEvent wheel(QPointF(5, 5), Widget()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Widget(), &wheel);
    }
    NextPoll();
    EXPECT_FLOAT_EQ(240.0f, m_fAxes[5]);
}

} // namespace
