// The program ended in every way a desktop offers: each goes through the
// close path, asks about the unsaved mission change first and writes the
// settings with the run marked as ended cleanly, so that the next start asks
// nothing about a safe mode. A tool window minimised and restored beforehand
// leaves the program running.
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

class EndingJourney : public ::testing::TestWithParam<Ending> {};

TEST_P(EndingJourney, endsThroughTheClosePathAndMarksTheRunAsEndedCleanly)
{
    JourneyProgram program(DesktopScreen());
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();
    const unsigned long planner = program.WaitForWindow(testsupport::kPlannerTitle);
    ASSERT_NE(0u, planner) << "demo.scn opened no planner\n" << program.Log();

    program.Xdotool({"windowminimize", std::to_string(planner)});
    ASSERT_TRUE(testsupport::WaitUntilShownOnScreen(program, planner, false)) << "the planner was not minimised\n" << program.Log();
    program.Xdotool({"windowactivate", std::to_string(planner)});
    ASSERT_TRUE(testsupport::WaitUntilShownOnScreen(program, planner, true)) << "the planner did not come back\n" << program.Log();
    ASSERT_TRUE(program.IsRunning()) << "minimising the planner ended the program\n" << program.Log();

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
