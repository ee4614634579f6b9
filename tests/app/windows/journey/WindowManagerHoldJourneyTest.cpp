// Every window of the program in the window manager's hands. Its title bar
// pressed and held, the hand still or all but still, holds the simulation
// (and with it the script's clock) until the button is let go: the main
// window draws no new frame meanwhile. Its close box closes it, unless
// nothing in the program could open it again: then the window stays; the
// quadtree's dialog closed so leaves its view on, for the next Q to end. One
// start of the program per scenario (two for the operator's demo), the
// windows gone round inside it.
#include "support/ToolWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace windowmanagerhold {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using testsupport::ToolWindow;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How long the user holds each title bar, at least.
constexpr auto kHold = 6s;
// The press is the program's to notice, in its own time: a loaded machine
// draws a frame or two before it does. The hold has begun once no frame has
// come for this long, and for several times the longest the program went
// without a frame just before the press, however long a loaded machine
// keeps it from drawing.
constexpr std::chrono::milliseconds kStillFor = 2s;
constexpr int kGapsOfStillness = 3;
// The running program's gaps between frames are measured over this many.
constexpr long kFramesMeasured = 10;
// The user holds on at least this long after the program has held, and at
// least as long as it took to call it held.
constexpr std::chrono::milliseconds kJudgedFor = 3s;
// From then until the release the main window shows nothing new: at most
// the held frame again for a view the window manager uncovers, as the hand's
// small moves shift the window a pixel.
constexpr long kStrayFrames = 2;
// The program runs on after the release: this many frames, at least.
constexpr long kFramesAfterRelease = 5;
// A program that has drawn this many frames runs its scene.
constexpr long kFramesOfARunningProgram = 10;
// Enough of the program's own frames for a close it would make to show.
constexpr long kFramesForAClose = 10;
constexpr auto kTimeForAClose = 2s;
constexpr const char* kQuadtreeTitle = "^Quadtree Parameters$";

// A user cannot press a title bar the window manager left above the
// screen: such a window is brought down first, as with the window
// manager's Alt-drag.
void BringTheTitleBarOntoTheScreen(JourneyProgram& program, unsigned long window)
{
    const std::optional<JourneyRect> frame = program.FrameRect(window);
    const std::optional<JourneyRect> client = program.WindowRect(window);
    if (!frame || !client || frame->y >= 0)
        return;
    program.Xdotool({"windowmove", "--sync", std::to_string(window), std::to_string(client->x),
                     std::to_string(client->y - frame->y)});
    program.SettledWindowRect(window);
}

// The longest the running program goes without showing a frame, over a few.
std::chrono::milliseconds LongestGapBetweenFrames(JourneyProgram& program)
{
    const long until = program.FramesShown() + kFramesMeasured;
    const auto deadline = Clock::now() + testsupport::kJourneyPatience;
    long frames = program.FramesShown();
    auto since = Clock::now();
    Clock::duration longest{};
    while (frames < until && Clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
        if (const long now = program.FramesShown(); now != frames) {
            longest = std::max(longest, Clock::now() - since);
            frames = now;
            since = Clock::now();
        }
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::max(longest, Clock::now() - since));
}

// Waits until the main window has drawn nothing for the span, until the
// deadline; the frames shown by then, none when it drew on.
std::optional<long> WaitUntilTheFramesStop(JourneyProgram& program, std::chrono::milliseconds stillFor,
                                           Clock::time_point deadline)
{
    long frames = program.FramesShown();
    auto since = Clock::now();
    while (Clock::now() < since + stillFor) {
        if (Clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(20ms);
        if (const long now = program.FramesShown(); now != frames) {
            frames = now;
            since = Clock::now();
        }
    }
    return frames;
}

// The title bar pressed away from its buttons and held, the hand moving a
// pixel or two, as a hand holding still does: once the program has seen the
// press, the main window must draw nothing new until the release.
void ExpectTheTitleBarHeldToHoldTheProgram(JourneyProgram& program, const ToolWindow& tool, unsigned long window)
{
    // Raised above the windows opened after it.
    ASSERT_TRUE(program.Focus(window)) << tool.name;
    BringTheTitleBarOntoTheScreen(program, window);
    const std::optional<JourneyRect> bar = program.TitleBar(window);
    ASSERT_TRUE(bar) << tool.name << " has no title bar";
    const int x = bar->x + bar->width / 3, y = bar->CentreY();
    program.MoveTo(x, y);
    const std::chrono::milliseconds stillFor = std::max(kStillFor, kGapsOfStillness * LongestGapBetweenFrames(program));
    program.ButtonDown();
    const auto pressed = Clock::now();
    program.Xdotool({"mousemove", "--sync", std::to_string(x + 2), std::to_string(y), "mousemove", "--sync",
                     std::to_string(x), std::to_string(y + 1)});
    const std::optional<long> atHold =
        WaitUntilTheFramesStop(program, stillFor, pressed + testsupport::kJourneyPatience + stillFor);
    // The rest of the user's hold, not a wait for the program.
    std::this_thread::sleep_until(std::max(pressed + kHold, Clock::now() + std::max(kJudgedFor, stillFor)));
    const long drawn = program.FramesShown() - atHold.value_or(0);
    program.ButtonUp();
    EXPECT_TRUE(atHold) << "the program drew on for "
                        << std::chrono::duration_cast<std::chrono::seconds>(testsupport::kJourneyPatience).count()
                        << " s after the " << tool.name << "'s title bar was pressed";
    EXPECT_TRUE(!atHold || drawn <= kStrayFrames)
        << "the program drew " << drawn << " frames while the " << tool.name << "'s title bar was held";
    EXPECT_TRUE(program.WaitForFrames(kFramesAfterRelease))
        << "the program stood still after the " << tool.name << "'s title bar was let go";
}

// A window the program can open again closes by the window manager's close;
// one it could not is refused and stays on the screen.
void ExpectTheCloseToBeTakenOrRefused(JourneyProgram& program, const ToolWindow& tool, unsigned long window)
{
    program.CloseByWindowManager(window);
    if (testsupport::CanReopen(tool)) {
        EXPECT_TRUE(program.WaitUntilNoWindow(tool.title)) << "the close box left the " << tool.name << " open";
        return;
    }
    program.WaitForFrames(kFramesForAClose, kTimeForAClose);
    EXPECT_TRUE(testsupport::IsShownOnScreen(program, window))
        << "the window manager closed the " << tool.name << ", which nothing opens again";
}

void GoRoundTheWindowsOf(JourneyProgram& program, const std::string& scenario,
                         testsupport::ToolWindowPart part = {})
{
    const std::vector<ToolWindow> tools = testsupport::ToolWindowsOf(scenario, part);
    for (const ToolWindow& tool : tools)
        if (tool.prepare)
            tool.prepare(program);
    ASSERT_TRUE(program.Start(scenario)) << program.Failure();
    // The main window shows while the scene is still being made, which
    // hears of no window manager: the program is held once it runs.
    ASSERT_TRUE(program.WaitForFrames(kFramesOfARunningProgram)) << "the scene never ran";
    // Holding the main window's own title bar holds the program too.
    const ToolWindow mainWindow{"main window", scenario.c_str(), "", "", false, nullptr, nullptr, false};
    ExpectTheTitleBarHeldToHoldTheProgram(program, mainWindow, program.MainWindow());
    for (const ToolWindow& tool : tools) {
        SCOPED_TRACE(tool.name);
        const unsigned long window = testsupport::OpenToolWindow(program, tool);
        ASSERT_NE(0u, window) << tool.name << " did not open";
        program.SettledWindowRect(window);
        ExpectTheTitleBarHeldToHoldTheProgram(program, tool, window);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ExpectTheCloseToBeTakenOrRefused(program, tool, window);
    }
    ASSERT_TRUE(program.IsRunning()) << program.Log();
}

// Once its dialog is closed by its close box the quadtree view stays on
// (the round above closed it so), and the next Q ends the view rather than
// bringing back the dialog; the Q after starts both again.
void ExpectQToEndTheQuadtreeViewItsDialogLeft(JourneyProgram& program)
{
    ASSERT_TRUE(program.FindWindows(kQuadtreeTitle).empty());
    ASSERT_TRUE(program.Focus(program.MainWindow()));
    program.Key("q");
    program.WaitForFrames(kFramesForAClose, kTimeForAClose);
    EXPECT_TRUE(program.FindWindows(kQuadtreeTitle).empty()) << "Q brought back the quadtree dialog";
    program.Key("q");
    EXPECT_NE(0u, program.WaitForWindow(kQuadtreeTitle)) << "Q after the view's end did not start it again";
}

// The operator's demo in two starts: its windows are many. The quadtree's
// dialog is gone round in the second.
TEST(WindowManagerHoldJourney, theOperatorsDemosFirstWindowsHoldTheScriptWhileTheirTitleBarIsHeld)
{
    JourneyProgram program;
    GoRoundTheWindowsOf(program, "demo.scn", {0, 2});
}

TEST(WindowManagerHoldJourney, theOperatorsDemosOtherWindowsHoldTheScriptWhileTheirTitleBarIsHeld)
{
    JourneyProgram program;
    GoRoundTheWindowsOf(program, "demo.scn", {1, 2});
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ExpectQToEndTheQuadtreeViewItsDialogLeft(program);
}

TEST(WindowManagerHoldJourney, everyWindowOfTheRacingDemoHoldsTheProgramWhileItsTitleBarIsHeld)
{
    JourneyProgram program;
    GoRoundTheWindowsOf(program, "plemwick.scn");
}

TEST(WindowManagerHoldJourney, everyWindowOfTheStrikeSceneHoldsTheProgramWhileItsTitleBarIsHeld)
{
    JourneyProgram program;
    GoRoundTheWindowsOf(program, "tessivar.scn");
}

TEST(WindowManagerHoldJourney, theTerrainEditorHoldsTheProgramWhileItsTitleBarIsHeld)
{
    JourneyProgram program;
    GoRoundTheWindowsOf(program, "terrainedit.scn");
}

} // namespace windowmanagerhold
