// A user opens the hut's "Mesh properties" from the mission planner, clicks
// on the view and presses Escape: the program ends as any exit does, with
// status 0 and its settings written, although the dialog's window belonged
// to the planner, which goes first.
#include "support/JourneyPlanner.h"
#include "support/ToolWindows.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace plannerdialogexit {

using testsupport::JourneyProgram;
using namespace std::chrono_literals;

// The hut of tessivar.scn's strike scene, in grid units.
constexpr float kHutX = 500, kHutY = 440;

std::string Settings(const JourneyProgram& program)
{
    std::ifstream file(program.ConfigFile("registry.txt"));
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The run's clean-end mark: a crash leaves the 0 the start wrote.
bool MarkedAsEndedCleanly(const std::string& settings)
{
    std::istringstream lines(settings);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string kind, name, value;
        if (fields >> kind >> name >> value && name == "SuccessfulCompletion")
            return value == "1";
    }
    return false;
}

TEST(PlannerDialogExitJourney, escapeWithMeshPropertiesOpenFromThePlannerEndsCleanlyAndWritesTheSettings)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("tessivar.scn")) << program.Failure();
    testsupport::OpenPropertiesOnPlannerMap(program, testsupport::kPlannerTitle, kHutX, kHutY);
    ASSERT_NE(0u, program.WaitForWindow("^Mesh properties$")) << "the planner opened no Mesh properties\n"
                                                               << program.Log();

    // Left of the hut, on open ground.
    testsupport::ClickInMainView(program, 0.3, 0.6);
    program.WaitForFrames(2);
    ASSERT_TRUE(program.Focus(program.MainWindow()));
    program.Key("Escape");

    const std::optional<int> status = program.WaitForExit(60s);
    ASSERT_TRUE(status) << "Escape did not end the program\n" << program.Log();
    EXPECT_EQ(0, *status) << program.ErrorOutput();
    const std::string settings = Settings(program);
    EXPECT_NE(std::string::npos, settings.find("Main Window")) << "the settings were not written:\n" << settings;
    EXPECT_TRUE(MarkedAsEndedCleanly(settings)) << settings;
}

} // namespace plannerdialogexit
