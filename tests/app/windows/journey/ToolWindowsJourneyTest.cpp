// Every tool window and modeless dialog on a desktop with a window manager:
// it opens with its whole frame (title bar, close box and every control) on
// the screen; the planner, kept above the main window, does not come over it
// when the main window is active again, nor when the planner is clicked; minimised and restored it comes back
// and the program runs on; closed by its close box and opened again it stands where its frame stood,
// also after the user dragged it by its title bar. One start of the program per scenario (two for
// the operator's demo, whose windows are many), the windows gone round inside it.
#include "support/ToolWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace toolwindows {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using testsupport::ToolWindow;
using namespace std::chrono_literals;

constexpr int kReopenings = 3;
// Far enough that a window put back at its first place is told from one
// that followed the drag, little enough to keep it on the screen.
constexpr int kDragX = -120, kDragY = 90;

std::string Describe(const std::optional<JourneyRect>& r)
{
    if (!r)
        return "nowhere";
    std::ostringstream text;
    text << "(" << r->x << ", " << r->y << ")";
    return text.str();
}

// The frame once the window manager and the program have both done placing it.
std::optional<JourneyRect> SettledFrame(JourneyProgram& program, unsigned long window)
{
    program.SettledWindowRect(window);
    return program.FrameRect(window);
}

// The whole frame on the screen: a title bar above its top edge cannot be
// taken to drag the window down, nor its close box clicked.
void ExpectWholeOnScreen(JourneyProgram& program, const ToolWindow& tool, unsigned long window)
{
    const QSize screen = program.Screenshot().size();
    const std::optional<JourneyRect> frame = SettledFrame(program, window);
    ASSERT_TRUE(frame) << tool.name << " has no frame";
    EXPECT_TRUE(frame->x >= 0 && frame->y >= 0 && frame->x + frame->width <= screen.width() &&
                frame->y + frame->height <= screen.height())
        << "the " << tool.name << " opened " << frame->width << "x" << frame->height << " at "
        << Describe(frame) << ", off the " << screen.width() << "x" << screen.height() << " screen";
}

// A point of the planner's status line (its bottom row) that the window's
// frame leaves uncovered; none when the frame covers both of its ends.
std::optional<std::pair<int, int>> PlannerStatusPointBeside(JourneyProgram& program, unsigned long planner,
                                                            unsigned long window)
{
    const std::optional<JourneyRect> area = program.WindowRect(planner);
    const std::optional<JourneyRect> frame = program.FrameRect(window);
    if (!area || !frame)
        return std::nullopt;
    const int y = area->y + area->height - 6;
    for (const int x : {area->x + 20, area->x + area->width - 20}) {
        const bool covered =
            x >= frame->x && x < frame->x + frame->width && y >= frame->y && y < frame->y + frame->height;
        if (!covered)
            return std::make_pair(x, y);
    }
    return std::nullopt;
}

// A window opened over the view stays above the planner when the main window
// becomes active again (a click on the view, the end of its menu), which
// raises the planner over the main window: the console's command line lay
// under the planner then, and a click meant for it turned the camera. So it
// does when the planner itself is activated.
void ExpectAboveThePlannerOnceTheViewIsActive(JourneyProgram& program, const ToolWindow& tool, unsigned long window)
{
    const std::vector<unsigned long> planners = program.FindWindows(testsupport::kPlannerWindowTitles);
    if (planners.empty() || std::find(planners.begin(), planners.end(), window) != planners.end())
        return;
    ASSERT_TRUE(program.Focus(program.MainWindow()));
    // The program has taken the activation in once it has drawn again.
    program.WaitForFrames(2);
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] { return testsupport::IsStackedAbove(program, window, planners.front()); }))
        << "the planner came over the " << tool.name << " when the main window was activated";
    // The planner activated, as a click on any part of it that shows does,
    // is raised too: it hid the right part of the console's command line.
    ASSERT_TRUE(program.Focus(planners.front()));
    program.WaitForFrames(2);
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] { return testsupport::IsStackedAbove(program, window, planners.front()); }))
        << "the planner came over the " << tool.name << " when it was activated";
    // Clicked again while it has the keyboard, which activates nothing, the
    // window manager raises it all the same: on its status line, where a
    // click changes nothing, beside the window if that lies over it.
    if (const std::optional<std::pair<int, int>> at = PlannerStatusPointBeside(program, planners.front(), window)) {
        program.Click(at->first, at->second);
        program.WaitForFrames(2);
        EXPECT_TRUE(testsupport::WaitUntil(
            [&] { return testsupport::IsStackedAbove(program, window, planners.front()); }))
            << "the planner came over the " << tool.name << " when it was clicked while it had the keyboard";
    }
    ASSERT_TRUE(program.Focus(program.MainWindow()));
}

void DragByTitleBar(JourneyProgram& program, const JourneyRect& bar)
{
    const int x = bar.x + bar.width / 3, y = bar.CentreY();
    auto at = [](int value) { return std::to_string(value); };
    program.Xdotool({"mousemove", "--sync", at(x), at(y), "mousedown", "1", "mousemove", "--sync",
                     at(x + kDragX / 2), at(y + kDragY / 2), "mousemove", "--sync", at(x + kDragX), at(y + kDragY),
                     "mouseup", "1"});
}

// Minimised, the window leaves the screen and the program runs on; restored,
// it comes back, and so does the main window, which goes on drawing. A
// program that a minimise ends may take a few seconds to go: it must draw
// on for a while after the restore.
void MinimiseAndRestore(JourneyProgram& program, const ToolWindow& tool, unsigned long window)
{
    // Activated first, as the click on its minimise button does: a busy
    // program still catching up with the window's opening would ask for it
    // to be activated, which brings a minimised window back.
    EXPECT_TRUE(program.Focus(window)) << tool.name << " did not take the keyboard";
    EXPECT_TRUE(testsupport::MinimiseByWindowManager(program, window)) << tool.name << " was not minimised";
    program.Xdotool({"windowactivate", std::to_string(window)});
    EXPECT_TRUE(testsupport::WaitUntilShownOnScreen(program, window, true)) << tool.name << " did not come back";
    EXPECT_TRUE(testsupport::WaitUntilShownOnScreen(program, program.MainWindow(), true))
        << "the main window did not come back with the " << tool.name;
    const bool drew = program.WaitForFrames(testsupport::kFramesAfterRestore, testsupport::kRunsOnAfterRestore);
    ASSERT_TRUE(program.IsRunning()) << "the program ended after the " << tool.name << " was minimised\n"
                                     << program.Log();
    ASSERT_TRUE(drew) << "the program did not draw after the " << tool.name << " was restored";
}

// Closed by its close box and opened again, each time where it stood. The
// window of the last opening is returned, still open.
unsigned long CloseAndReopen(JourneyProgram& program, const ToolWindow& tool, unsigned long window)
{
    std::optional<JourneyRect> expected = SettledFrame(program, window);
    for (int opening = 1; opening <= kReopenings; ++opening) {
        if (tool.remembersPlace && opening == kReopenings) {
            const std::optional<JourneyRect> bar = program.TitleBar(window);
            if (!bar) {
                ADD_FAILURE() << tool.name << " has no title bar";
                return 0;
            }
            DragByTitleBar(program, *bar);
            expected = SettledFrame(program, window);
        }
        program.CloseByWindowManager(window);
        if (!program.WaitUntilNoWindow(tool.title)) {
            ADD_FAILURE() << "the close box left the " << tool.name << " open";
            return 0;
        }
        window = testsupport::OpenToolWindow(program, tool);
        if (window == 0) {
            ADD_FAILURE() << tool.name << " did not open again, opening " << opening;
            return 0;
        }
        EXPECT_EQ(Describe(expected), Describe(SettledFrame(program, window)))
            << "the " << tool.name << "'s frame, opening " << opening;
    }
    return window;
}

void GoRoundTheWindowsOf(const std::string& scenario, testsupport::ToolWindowPart part = {})
{
    JourneyProgram program;
    const std::vector<ToolWindow> tools = testsupport::ToolWindowsOf(scenario, part);
    for (const ToolWindow& tool : tools)
        if (tool.prepare)
            tool.prepare(program);
    ASSERT_TRUE(program.Start(scenario)) << program.Failure();
    for (const ToolWindow& tool : tools) {
        SCOPED_TRACE(tool.name);
        unsigned long window = testsupport::OpenToolWindow(program, tool);
        ASSERT_NE(0u, window) << tool.name << " did not open";
        ExpectWholeOnScreen(program, tool, window);
        ExpectAboveThePlannerOnceTheViewIsActive(program, tool, window);
        // Reopened before it is minimised, so that a program a minimise
        // ends has still shown where its windows reopen. A window the
        // scenario opened has no way back once closed.
        if (testsupport::CanReopen(tool))
            window = CloseAndReopen(program, tool, window);
        ASSERT_NE(0u, window);
        MinimiseAndRestore(program, tool, window);
        if (::testing::Test::HasFatalFailure())
            return;
        if (testsupport::CanReopen(tool)) {
            program.CloseByWindowManager(window);
            EXPECT_TRUE(program.WaitUntilNoWindow(tool.title)) << "the close box left the " << tool.name << " open";
        }
    }
    ASSERT_TRUE(program.Focus(program.MainWindow()));
    program.Key("Escape");
    EXPECT_TRUE(program.WaitForExit(60s)) << "Escape did not end the program after the windows\n" << program.Log();
}

// The windows a click on the view or a key opens, and the dialogs and the
// planner: between them every tool window of the operator's demo.
TEST(ToolWindowsJourney, theOperatorsDemosFirstToolWindowsMinimiseRestoreAndReopenWhereTheyStood)
{
    GoRoundTheWindowsOf("demo.scn", {0, 2});
}

TEST(ToolWindowsJourney, theOperatorsDemosOtherToolWindowsMinimiseRestoreAndReopenWhereTheyStood)
{
    GoRoundTheWindowsOf("demo.scn", {1, 2});
}

TEST(ToolWindowsJourney, everyToolWindowOfTheRacingDemoMinimisesRestoresAndReopensWhereItStood)
{
    GoRoundTheWindowsOf("plemwick.scn");
}

TEST(ToolWindowsJourney, thePropertiesOfWhatIsClickedInTheStrikeSceneMinimiseRestoreAndReopenWhereTheyStood)
{
    GoRoundTheWindowsOf("tessivar.scn");
}

TEST(ToolWindowsJourney, theTerrainEditorMinimisesAndRestoresWithTheProgramRunning) { GoRoundTheWindowsOf("terrainedit.scn"); }

} // namespace toolwindows
