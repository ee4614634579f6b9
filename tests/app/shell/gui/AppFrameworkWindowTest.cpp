/*
 * Drives the application's frame window and its device through window messages, with the null
 * graphics backend chosen. Each test makes a probe frame, sends it the messages a user's resizing,
 * minimising or dialog would cause, then reads the outcome from the device's reset count, its
 * parameters, the log and the stored settings. Changing the window's size does not by itself reset
 * the device; the message that follows does, so the tests send the two separately.
 */
#include "app/shell/FrameProbe.h"

#include "app/services/MessageService.h"
#include "app/services/RegistrySettings.h"
#include "app/shell/SelectDeviceDialog.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "platform/time/Clock.h"
#include "platform/win/MessageBox.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"
#include "scene/objects/GameObject.h"
#include "support/OnScreen.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

using frametest::CFrameProbe;
using frametest::CountLines;
using platform::gfx::DeviceTestHooks;

// Owns at most one frame at a time. The hooks, dialog script, main window and stored settings live
// outside the fixture, so they are put in a known state around each test.
class AppFrameworkWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        DeviceTestHooks::Reset();
        DeviceTestHooks::Get().backend = platform::gfx::BackendKind::Null;
        // The frame reads these when it is created, so samples stored by another test would change
        // the device made here.
        WriteRegistryDword("D3D Device Settings", "Always use", 0);
        WriteRegistryDword("D3D Device Settings", "Multi-sample type", 0);
        WriteRegistryDword("D3D Device Settings", "Multi-sample quality", 0);
        InitLog();
        ClearLog();
    }
    void TearDown() override
    {
        // A test may have taken its frame down itself, which leaves the pointer null. Otherwise
        // the device goes before its window.
        if (m_frame) {
            m_frame->Cleanup3D();
            DestroyWindow(m_frame->GetHwnd());
            m_frame.reset();
        }
        QApplication::processEvents();
        // The script captures a test's local variables by reference and must not outlive them.
        CSelectDeviceDialog::SetScript(nullptr);
        DeviceTestHooks::Reset();
        // Creating the frame registered its window as the main one; that handle is now dead.
        CGameObject::SetMainWindow(nullptr);
    }

    // Uses EXPECT because ASSERT returns without a value and cannot stand in a function that
    // returns a reference. A test that calls this twice must clean up the first frame itself.
    CFrameProbe& Make()
    {
        m_frame = std::make_unique<CFrameProbe>();
        EXPECT_EQ(S_OK, m_frame->Create(nullptr, 349));
        QApplication::processEvents();
        return *m_frame;
    }

    static void Resize(HWND hWnd, int width, int height)
    {
        // With SWP_NOMOVE and SWP_NOZORDER the 50, 60 and HWND_TOP are ignored; only the size
        // changes.
        SetWindowPos(hWnd, HWND_TOP, 50, 60, width, height, SWP_NOMOVE | SWP_NOZORDER);
        QApplication::processEvents();
    }

    std::unique_ptr<CFrameProbe> m_frame;
};

TEST_F(AppFrameworkWindowTest, createMakesTheWindowAtTheRectangleAndADeviceOfItsClientSize)
{
    CFrameProbe& frame = Make();
    ASSERT_TRUE(IsWindow(frame.GetHwnd()));
    EXPECT_EQ(frame.GetHwnd(), CGameObject::GetMainWindow());
    // The rectangle is the frame's; the platform's frame takes its room
    // from the client area before the window shows, so that the device,
    // made for the hidden window, keeps its size when the window appears.
    ShowWindow(frame.GetHwnd(), SW_SHOW);
    // The outer rectangle includes the platform's frame, so it is measured once the window is on
    // screen.
    testsupport::WaitUntilOnScreen(platform::WidgetFromHandle(frame.GetHwnd()));
    RECT outer{};
    GetWindowRect(frame.GetHwnd(), &outer);
    EXPECT_EQ(50, outer.left);
    EXPECT_EQ(60, outer.top);
    // 50 + 640 = 690 and 60 + 480 = 540: the outer size is 640 by 480.
    EXPECT_EQ(690, outer.right);
    EXPECT_EQ(540, outer.bottom);
    RECT client{};
    GetClientRect(frame.GetHwnd(), &client);
    // How much the platform's frame takes varies, so the client size has only a lower bound here,
    // and the exact checks below compare with the measured value.
    EXPECT_GT(client.right, 600);
    EXPECT_GT(client.bottom, 400);
    EXPECT_EQ(UINT(client.right), frame.GetPresentParameters().BackBufferWidth);
    EXPECT_EQ(UINT(client.bottom), frame.GetBackBufferDesc()->Height);
    EXPECT_EQ(1, CountLines("Created a " + std::to_string(client.right) + " X " + std::to_string(client.bottom) +
                            " window."));
    EXPECT_EQ(0, frame.GetDevice()->ResetCount());
    EXPECT_TRUE(frame.IsActive());
    EXPECT_TRUE(frame.IsReady());
    EXPECT_STREQ("Quenlow", frame.GetWindowTitle());
}

TEST_F(AppFrameworkWindowTest, theEndOfAResizeResetsOnceAndAnUnchangedSizeDoesNot)
{
    CFrameProbe& frame = Make();
    HWND hWnd = frame.GetHwnd();
    Resize(hWnd, 800, 600);
    // Until the drag ends only the old picture is shown again.
    EXPECT_EQ(0, frame.GetDevice()->ResetCount());
    // SetWindowPos is no drag, so the message that ends one is sent by hand.
    SendMessage(hWnd, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(1, frame.GetDevice()->ResetCount());
    EXPECT_EQ(1, CountLines("Resized window to 800 X 600."));
    EXPECT_EQ(600u, frame.GetBackBufferDesc()->Height);
    EXPECT_EQ(1, frame.invalidates);

    // The back buffer is already 800 by 600, so the count stays at 1.
    SendMessage(hWnd, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(1, frame.GetDevice()->ResetCount());
    EXPECT_EQ(0, CAppFramework::GetPauseCount());
}

TEST_F(AppFrameworkWindowTest, minimisingStopsFramesAndRestoringStartsThem)
{
    CFrameProbe& frame = Make();
    SendMessage(frame.GetHwnd(), WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_FALSE(frame.IsActive());
    // The frame is inactive already; this checks that the message does not wake it.
    SendMessage(frame.GetHwnd(), WM_SIZE, SIZE_MAXHIDE, 0);
    EXPECT_FALSE(frame.IsActive());
    // A resize while minimised does nothing to the device.
    Resize(frame.GetHwnd(), 300, 200);
    SendMessage(frame.GetHwnd(), WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(0, frame.GetDevice()->ResetCount());
    SendMessage(frame.GetHwnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200));
    EXPECT_TRUE(frame.IsActive());
    // Restored, the back buffer takes the size the window was given
    // meanwhile, or the picture would be stretched and clicks would miss.
    EXPECT_EQ(1, frame.GetDevice()->ResetCount());
    EXPECT_EQ(300u, frame.GetBackBufferDesc()->Width);
    EXPECT_EQ(200u, frame.GetBackBufferDesc()->Height);
    // Restored again at that size: nothing to reset.
    SendMessage(frame.GetHwnd(), WM_SIZE, SIZE_MINIMIZED, 0);
    SendMessage(frame.GetHwnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200));
    EXPECT_EQ(1, frame.GetDevice()->ResetCount());
}

TEST_F(AppFrameworkWindowTest, maximisingResetsAndRestoringToTheSavedClientResetsAgain)
{
    CFrameProbe& frame = Make();
    HWND hWnd = frame.GetHwnd();
    RECT saved{};
    GetClientRect(hWnd, &saved);
    Resize(hWnd, 1000, 700);
    SendMessage(hWnd, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(1000, 700));
    EXPECT_EQ(1, frame.GetDevice()->ResetCount());
    // The count is still 1 here; the restore message below brings it to 2.
    Resize(hWnd, saved.right, saved.bottom);
    SendMessage(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(saved.right, saved.bottom));
    EXPECT_EQ(2, frame.GetDevice()->ResetCount());
}

TEST_F(AppFrameworkWindowTest, theWindowCannotBeSmallerThan100By100)
{
    CFrameProbe& frame = Make();
    // Zeroed, so the 100s can only come from the window procedure, which fills the structure
    // through the pointer in lParam.
    MINMAXINFO info{};
    SendMessage(frame.GetHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(100, info.ptMinTrackSize.x);
    EXPECT_EQ(100, info.ptMinTrackSize.y);
    Resize(frame.GetHwnd(), 40, 30);
    RECT client{};
    GetClientRect(frame.GetHwnd(), &client);
    EXPECT_EQ(100, client.right);
    EXPECT_EQ(100, client.bottom);
}

TEST_F(AppFrameworkWindowTest, selectDeviceListsTheSampleCountsAndRebuildsOnlyOnAChange)
{
    CFrameProbe& frame = Make();
    struct Case {
        const char* name;
        int entry;      // -1: no selection made
        bool alwaysUse;
        bool ok;
        bool rebuilt;
        DWORD storedQuality;
    } cases[] = {
        {"OK without a change", -1, false, true, false, 0},
        {"Cancel after choosing", 2, false, false, false, 0},
        // The choice made before Cancel is in the parameters already.
        {"OK on the entry taken before", 2, true, true, false, 2},
        {"OK on another entry", 1, false, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> entries;
        // Stands in for the user: it notes the entries, makes the choice and closes the dialog.
        CSelectDeviceDialog::SetScript([&](CSelectDeviceDialog& dialog) {
            for (int i = 0; i < dialog.GetEntryCount(); ++i)
                entries.push_back(dialog.GetEntryText(i));
            if (c.entry >= 0)
                dialog.OnSelectionChange(c.entry);
            dialog.SetAlwaysUse(c.alwaysUse);
            return c.ok ? dialog.OnOk() : dialog.OnCancel();
        });
        IDirect3DDevice9* before = frame.GetDevice();
        const int inits = frame.inits;
        EXPECT_EQ(S_OK, frame.SelectDevice());
        EXPECT_EQ((std::vector<std::string>{"None", "2 samples", "3 samples", "4 samples"}), entries);
        EXPECT_EQ(c.rebuilt ? inits + 1 : inits, frame.inits);
        // Only an unchanged device is compared by pointer, as a new one could be given the old
        // address.
        if (!c.rebuilt) {
            EXPECT_EQ(before, frame.GetDevice());
        }
        // The default of 99 tells a missing value from a stored 0.
        EXPECT_EQ(c.storedQuality, ReadRegistryDword("D3D Device Settings", "Multi-sample quality", 99));
        EXPECT_EQ(c.alwaysUse && c.ok ? 1u : 0u, ReadRegistryDword("D3D Device Settings", "Always use", 99));
    }
    // The entry's index is the quality: entry 1, "2 samples", gives 1.
    EXPECT_EQ(1u, frame.GetDevice()->PresentParameters().MultiSampleQuality);
    EXPECT_EQ(D3DMULTISAMPLE_NONMASKABLE, frame.GetDevice()->PresentParameters().MultiSampleType);
}

TEST_F(AppFrameworkWindowTest, storedSamplesApplyAtStartOnlyWithAlwaysUse)
{
    WriteRegistryDword("D3D Device Settings", "Multi-sample type", 1);
    WriteRegistryDword("D3D Device Settings", "Multi-sample quality", 2);
    for (DWORD alwaysUse : {0u, 1u}) {
        SCOPED_TRACE(alwaysUse);
        WriteRegistryDword("D3D Device Settings", "Always use", alwaysUse);
        CFrameProbe& frame = Make();
        EXPECT_EQ(alwaysUse ? 2u : 0u, frame.GetDevice()->PresentParameters().MultiSampleQuality);
        EXPECT_EQ(alwaysUse ? D3DMULTISAMPLE_NONMASKABLE : D3DMULTISAMPLE_NONE,
            frame.GetDevice()->PresentParameters().MultiSampleType);
        // The next pass replaces the frame and TearDown sees only the last, so each is cleaned up
        // here.
        frame.Cleanup3D();
        DestroyWindow(frame.GetHwnd());
        m_frame.reset();
    }
}

TEST_F(AppFrameworkWindowTest, powerQueriesAreAnsweredAtOnce)
{
    CFrameProbe& frame = Make();
    // SendMessage returns the window procedure's own answer; TRUE to the query lets the suspend go
    // ahead.
    EXPECT_EQ(TRUE, SendMessage(frame.GetHwnd(), WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0));
    EXPECT_EQ(TRUE, SendMessage(frame.GetHwnd(), WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0));
}

} // namespace
