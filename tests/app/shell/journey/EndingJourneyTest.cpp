// The program ended in every way a desktop offers: each goes through the
// close path, asks about the unsaved mission change first and writes the
// settings with the run marked as ended cleanly, so that the next start asks
// nothing about a safe mode. A tool window minimised and restored beforehand
// leaves the program running.
#include "support/CloseBox.h"
#include "support/JourneyMenu.h"
#include "support/JourneyPlanner.h"
#include "support/ToolWindows.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace ending {

using testsupport::JourneyOptions;
using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using namespace std::chrono_literals;


JourneyOptions DesktopScreen()
{
    JourneyOptions options;
    options.screenWidth = 1600;
    options.screenHeight = 1000;
    // The save question is answered "no": the ending goes on and the demo
    // copy keeps its missions as they were.
    options.scriptedAnswers = false;
    options.environment.push_back("BRELMORA_SCRIPTED_ANSWERS=no");
    return options;
}

// The planner may stand over the right end of the main window's title bar: the
// user drags it down out of the way first.
void ClickTheCloseBox(JourneyProgram& program)
{
    for (unsigned long planner : program.FindWindows(testsupport::kPlannerTitle)) {
        const JourneyRect at = program.FrameRect(planner).value_or(JourneyRect{});
        program.Xdotool({"windowmove", "--sync", std::to_string(planner), std::to_string(at.x), "200"});
    }
    program.Focus(program.MainWindow());
    ASSERT_TRUE(testsupport::ClickCloseBox(program, program.MainWindow())) << "no close box on the main window's title bar";
}

void PressEscape(JourneyProgram& program)
{
    program.Focus(program.MainWindow());
    program.Key("Escape");
}

void ChooseExitFromTheMenu(JourneyProgram& program)
{
    const JourneyRect view = program.WindowRect(program.MainWindow()).value_or(JourneyRect{});
    program.Focus(program.MainWindow());
    program.Click(view.x + view.width / 3, view.y + view.height / 3, 3);
    ASSERT_TRUE(testsupport::WaitForMenu(program)) << "the right click showed no menu";
    // Exit is the menu's last item: Up from none chosen comes round to it.
    program.Key("Up");
    program.Key("Return");
}

// Whether the log holds the planner's question about a mission changed and
// not saved ("<mission file> has changed. Do you want to save the changes?").
bool AskedAboutTheUnsavedMission(const std::string& log)
{
    const size_t box = log.find("Message box \"Mission Planner\": ");
    return box != std::string::npos && log.find(" has changed.", box) != std::string::npos;
}

struct Ending {
    const char* id;
    const char* name;
    std::function<void(JourneyProgram&)> end;
};

const Ending kEndings[] = {
    {"closeBox", "the main window's close box", ClickTheCloseBox},
    {"windowManagerClose", "the window manager's close (wmctrl -c)", [](JourneyProgram& p) { p.CloseByWindowManager(p.MainWindow()); }},
    {"escape", "Escape", PressEscape},
    {"menuExit", "the menu's Exit", ChooseExitFromTheMenu},
};

// The clean-end mark the last run left in the settings file; empty when
// there is none.
std::string SuccessfulCompletion(const JourneyProgram& program)
{
    std::ifstream file(program.ConfigFile("registry.txt"));
    bool inSection = false;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line[0] == '[')
            inSection = line.find("SafeMode]") != std::string::npos;
        std::istringstream fields(line);
        std::string kind, name, value;
        if (inSection && fields >> kind >> name >> value && name == "SuccessfulCompletion")
            return value;
    }
    return "";
}

// Minimised, the window leaves the screen; restored, it comes back, and
// the program draws on for a while: a program a minimise ends goes a few
// seconds later.
void MinimiseAndRestore(JourneyProgram& program, unsigned long window, const std::string& name)
{
    ASSERT_TRUE(testsupport::MinimiseByWindowManager(program, window)) << "the " << name << " was not minimised\n" << program.Log();
    program.Xdotool({"windowactivate", std::to_string(window)});
    ASSERT_TRUE(testsupport::WaitUntilShownOnScreen(program, window, true)) << "the " << name << " did not come back\n" << program.Log();
    const bool drew = program.WaitForFrames(testsupport::kFramesAfterRestore, testsupport::kRunsOnAfterRestore);
    ASSERT_TRUE(program.IsRunning()) << "minimising the " << name << " ended the program\n" << program.Log();
    ASSERT_TRUE(drew) << "the program did not draw after the " << name << " was restored";
}

class EndingJourney : public ::testing::TestWithParam<Ending> {};

TEST_P(EndingJourney, endsThroughTheClosePathAndMarksTheRunAsEndedCleanly)
{
    JourneyProgram program(DesktopScreen());
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();
    const unsigned long planner = program.WaitForWindow(testsupport::kPlannerTitle);
    ASSERT_NE(0u, planner) << "demo.scn opened no planner\n" << program.Log();

    // The planner, as users minimise it to see the view, and the flight
    // manager, a window the main window owns, which the window manager
    // minimises and restores together with it.
    ASSERT_TRUE(program.Focus(program.MainWindow()));
    program.Key("f");
    const unsigned long flightManager = program.WaitForOpenedWindow("^Flight manager$", 30s);
    ASSERT_NE(0u, flightManager) << "F opened no flight manager\n" << program.Log();
    ASSERT_NO_FATAL_FAILURE(MinimiseAndRestore(program, planner, "planner"));
    ASSERT_NO_FATAL_FAILURE(MinimiseAndRestore(program, flightManager, "flight manager"));
    program.CloseByWindowManager(flightManager);
    ASSERT_TRUE(program.WaitUntilNoWindow("^Flight manager$", 30s)) << "the flight manager did not close";

    // A waypoint added to the current mission (F1) is a change not yet saved.
    ASSERT_TRUE(program.Focus(program.MainWindow()));
    program.Key("F1");
    GetParam().end(program);
    const std::optional<int> status = program.WaitForExit(60s);
    ASSERT_TRUE(status) << GetParam().name << " did not end the program\n" << program.Log();
    EXPECT_EQ(0, *status) << program.ErrorOutput();
    EXPECT_EQ("1", SuccessfulCompletion(program)) << "the run was not marked as ended cleanly";
    EXPECT_TRUE(AskedAboutTheUnsavedMission(program.Log()))
        << GetParam().name << " did not ask about the unsaved mission\n" << program.Log();
}

std::string CaseName(const ::testing::TestParamInfo<Ending>& info) { return info.param.id; }

INSTANTIATE_TEST_SUITE_P(Ways, EndingJourney, ::testing::ValuesIn(kEndings), CaseName);

} // namespace ending
