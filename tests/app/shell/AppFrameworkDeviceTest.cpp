/*
 * Takes the application frame through device creation, fallback, loss, reset and teardown on the
 * null backend, with time that moves only when a test advances it. Each test drives a CFrameProbe
 * and reads its counters to see which callbacks the frame made and how often. The hooks, the
 * clock, the log and the box history are reached through static calls and outlive a single probe,
 * so the fixture sets them up before a test and puts them back after it. Hooks have to be set
 * before CreateDeviceOnly, and a probe that got its device ends with Cleanup3D.
 */
#include "FrameProbe.h"

#include "platform/gfx/DeviceTestHooks.h"
#include "platform/time/Clock.h"
#include "platform/win/MessageBox.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using frametest::CFrameProbe;
using frametest::CountLines;
using platform::gfx::DeviceTestHooks;

class AppFrameworkDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        DeviceTestHooks::Reset();
        // Chosen after the reset, so that the reset cannot undo the choice.
        DeviceTestHooks::Get().backend = platform::gfx::BackendKind::Null;
        platform::SteppedClock::Enable();
        InitLog();
        ClearLog();
    }
    void TearDown() override
    {
        DeviceTestHooks::Reset();
        platform::SteppedClock::Disable();
        platform::MessageBoxService::ClearHistory();
    }
};

TEST_F(AppFrameworkDeviceTest, eachFallbackLogsTheLineOfTheFlagsThatMadeTheDevice)
{
    const char* lines[] = {
        "Created a D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE D3D device",
        "Created a D3DCREATE_HARDWARE_VERTEXPROCESSING D3D device",
        "Created a D3DCREATE_MIXED_VERTEXPROCESSING D3D device",
        "Created a D3DCREATE_SOFTWARE_VERTEXPROCESSING D3D device",
    };
    // Flags in the order the frame tries them, each index matching the line in lines: 0x50 is
    // hardware processing (0x40) with the pure device bit (0x10), then hardware alone, mixed and
    // software.
    const DWORD order[] = {0x50, 0x40, 0x80, 0x20};
    for (int failing = 0; failing < 4; ++failing) {
        SCOPED_TRACE(failing);
        DeviceTestHooks::Get().failingBehaviorFlags.clear();
        // Refuses the first choices: with failing at 2, 0x50 and 0x40 fail, so the device must
        // come from 0x80 and only lines[2] may be logged.
        for (int i = 0; i < failing; ++i)
            DeviceTestHooks::Get().failingBehaviorFlags.insert(order[i]);
        // CountLines looks through the whole log, so lines of an earlier pass would spoil the
        // counts of one.
        ClearLog();
        CFrameProbe frame;
        ASSERT_EQ(S_OK, frame.CreateDeviceOnly());
        EXPECT_EQ(order[failing], frame.GetDevice()->BehaviorFlags());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(i == failing ? 1 : 0, CountLines(lines[i])) << lines[i];
        EXPECT_EQ(1, CountLines("Created a 640 X 480 window."));
        EXPECT_EQ(1, CountLines("Null recording device"));
        EXPECT_EQ(frame.GetDevice(), CAppFramework::GetGlobalDevice());
        EXPECT_EQ(1, frame.inits);
        EXPECT_EQ(1, frame.restores);
        EXPECT_TRUE(frame.IsActive());
        frame.Cleanup3D();
        EXPECT_EQ(nullptr, CAppFramework::GetGlobalDevice());
        EXPECT_EQ(1, frame.cleanups);
    }
}

TEST_F(AppFrameworkDeviceTest, withNoDeviceAtAllTheFixedBoxIsShownAndTheProcessEndsWithCode1)
{
    // The threadsafe style runs the test anew in a fresh child process instead of going on from a
    // bare fork.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    auto createWithoutAnyDevice = [] {
        platform::MessageBoxService::SetLogSink(nullptr);
        // With all four flag sets refused no fallback is left, so CreateDeviceOnly ends the
        // process instead of returning.
        DeviceTestHooks::Get().failingBehaviorFlags = {0x50, 0x40, 0x80, 0x20};
        CFrameProbe frame;
        frame.CreateDeviceOnly();
    };
    EXPECT_EXIT(createWithoutAnyDevice(), testing::ExitedWithCode(1),
        "Message box \"Cannot create a D3D device. The program will now exit.\": Error creating device");
}

TEST_F(AppFrameworkDeviceTest, aFailedRestoreReleasesTheDeviceAndReturnsTheFailure)
{
    CFrameProbe frame;
    // The device itself is made; the failure comes from the probe's restore callback. The frame
    // then invalidates and deletes once each and lets go of the device, which is why no Cleanup3D
    // follows.
    frame.restoreResult = E_FAIL;
    EXPECT_EQ(E_FAIL, frame.CreateDeviceOnly());
    EXPECT_EQ(nullptr, frame.GetDevice());
    EXPECT_EQ(nullptr, CAppFramework::GetGlobalDevice());
    EXPECT_EQ(1, frame.invalidates);
    EXPECT_EQ(1, frame.deletes);
    EXPECT_FALSE(frame.IsActive());
}

TEST_F(AppFrameworkDeviceTest, aLostDeviceSkipsFramesAndTheFirstFrameAfterNotResetOnlyResets)
{
    CFrameProbe frame;
    ASSERT_EQ(S_OK, frame.CreateDeviceOnly());
    // The clock must move before each frame, as a frame without new ticks does nothing.
    platform::SteppedClock::Advance(0.1);
    ASSERT_EQ(S_OK, frame.RenderFrame());
    ASSERT_EQ(1, frame.frameMoves);

    // While the device is lost, frames still return S_OK but neither simulate nor try a reset.
    frame.GetDevice()->SimulateLoss();
    for (int i = 0; i < 3; ++i) {
        platform::SteppedClock::Advance(0.1);
        EXPECT_EQ(S_OK, frame.RenderFrame());
    }
    EXPECT_EQ(1, frame.frameMoves);
    EXPECT_EQ(0, frame.GetDevice()->ResetCount());

    // The next frame resets and goes no further: frameMoves stays at 1, and restores reaches 2,
    // one from creation and one from the reset.
    frame.GetDevice()->SimulateResetPossible();
    platform::SteppedClock::Advance(0.1);
    EXPECT_EQ(S_OK, frame.RenderFrame());
    EXPECT_EQ(1, frame.GetDevice()->ResetCount());
    EXPECT_EQ(1, frame.frameMoves);
    EXPECT_EQ(1, frame.invalidates);
    EXPECT_EQ(2, frame.restores);

    platform::SteppedClock::Advance(0.1);
    EXPECT_EQ(S_OK, frame.RenderFrame());
    EXPECT_EQ(2, frame.frameMoves);
    EXPECT_EQ(2, frame.renders);
    frame.Cleanup3D();
}

TEST_F(AppFrameworkDeviceTest, aFrameWithoutNewTicksDoesNothingAndAFixedStepAdvancesByTheStep)
{
    CFrameProbe frame;
    ASSERT_EQ(S_OK, frame.CreateDeviceOnly());
    platform::SteppedClock::Advance(0.5);
    frame.RenderFrame();
    // The clock has not moved since the call before, so this one adds no frame move.
    frame.RenderFrame();
    EXPECT_EQ(1, frame.frameMoves);

    // A stopped master timer does not tick: nothing simulates or draws.
    ASSERT_EQ(CTimer::GetMasterTimer(), frame.GetMasterTimer());
    CTimer::StopMaster();
    const int moves = frame.frameMoves;
    platform::SteppedClock::Advance(1.0);
    frame.RenderFrame();
    EXPECT_EQ(moves, frame.frameMoves);
    // The master timer is stopped and started by static calls, so it has to run again before the
    // steps below.
    CTimer::StartMaster();

    // From here the application time ignores how far the clock went: three advances of 0.01 add
    // 0.75.
    frame.GetMasterTimer()->SetFixedTimeStep(0.25f);
    const float before = frame.GetTime();
    for (int i = 1; i <= 3; ++i) {
        platform::SteppedClock::Advance(0.01);
        frame.RenderFrame();
        EXPECT_FLOAT_EQ(before + 0.25f * float(i), frame.GetTime());
        EXPECT_FLOAT_EQ(0.25f, frame.GetElapsedTime());
    }

    frame.Cleanup3D();
}

TEST_F(AppFrameworkDeviceTest, theFrameRateTextIsRebuiltOnceASecond)
{
    CFrameProbe frame;
    ASSERT_EQ(S_OK, frame.CreateDeviceOnly());
    EXPECT_STREQ("", frame.GetFrameStats());
    // Thirty steps of 0.1 make three seconds, well past the one second after which the text is
    // rebuilt.
    for (int i = 0; i < 30; ++i) {
        platform::SteppedClock::Advance(0.1);
        frame.RenderFrame();
    }
    EXPECT_NE(nullptr, std::strstr(frame.GetFrameStats(), " fps (640x480x32)"));
    frame.Cleanup3D();
}

TEST_F(AppFrameworkDeviceTest, nestedPausesNeedAsManyResumes)
{
    CFrameProbe frame;
    ASSERT_EQ(S_OK, frame.CreateDeviceOnly());
    // Entering the menu loop counts as one pause and the call below as a second, so the first
    // resume still leaves the frame paused until the menu loop ends.
    frame.WindowProc(nullptr, WM_ENTERMENULOOP, 0, 0);
    frame.Pause(true);
    EXPECT_FALSE(frame.IsReady());
    EXPECT_TRUE(frame.GetMasterTimer()->IsStopped());
    frame.Pause(false);
    EXPECT_FALSE(frame.IsReady());
    EXPECT_TRUE(frame.GetMasterTimer()->IsStopped());
    frame.WindowProc(nullptr, WM_EXITMENULOOP, 0, 0);
    EXPECT_TRUE(frame.IsReady());
    EXPECT_FALSE(frame.GetMasterTimer()->IsStopped());
    EXPECT_EQ(0, CAppFramework::GetPauseCount());
    frame.Cleanup3D();
}

TEST_F(AppFrameworkDeviceTest, frameErrorsShowTheirTextWithTheExitNoteUnderTheTitle)
{
    struct Case {
        HRESULT code;
        const char* start;
    } cases[] = {
        {CAppFramework::D3DAPPERR_RESETFAILED, "Could not reset the Direct3D device."},
        {CAppFramework::D3DAPPERR_NONZEROREFCOUNT, "A D3D object has a non-zero reference\ncount"},
        {CAppFramework::D3DAPPERR_NODIRECT3D, "Could not initialize Direct3D. You may\n"},
        {E_OUTOFMEMORY, "Not enough memory."},
        {D3DERR_OUTOFVIDEOMEMORY, "Not enough video memory."},
        {E_FAIL, "Generic application error. Enable\ndebug output for detailed information."},
    };
    CFrameProbe frame;
    for (const Case& c : cases) {
        platform::MessageBoxService::ClearHistory();
        EXPECT_EQ(c.code, frame.ShowFrameworkError(c.code, CAppFramework::MSGERR_APPMUSTEXIT));
        ASSERT_EQ(1u, platform::MessageBoxService::History().size());
        const auto& box = platform::MessageBoxService::History()[0];
        EXPECT_EQ(0u, box.text.find(c.start)) << box.text;
        // The exit note with its two line breaks is 28 characters long, so finding it at size
        // minus 28 proves that it ends the text.
        EXPECT_EQ(box.text.size() - 28, box.text.rfind("\n\nThis sample will now exit."));
        EXPECT_EQ("Quenlow", box.caption);
        // The mask keeps the icon bits and drops the button bits.
        EXPECT_EQ(UINT(MB_ICONERROR), box.type & 0xF0);
    }
}

} // namespace
