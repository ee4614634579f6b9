// A user renames a mission with an accented letter, as any tool here names
// it (UTF-8), and writes the letter into the scenario as XML does: the
// mission loads, and the planner names it.
#include "support/FileBytes.h"
#include "support/Journey.h"
#include "support/JourneyPlanner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using testsupport::JourneyProgram;

void ReplaceAll(std::string* text, const std::string& from, const std::string& to)
{
    for (size_t at = text->find(from); at != std::string::npos; at = text->find(from, at + to.size()))
        text->replace(at, from.size(), to);
}

TEST(AccentedMissionNameJourney, aMissionRenamedWithAnAccentedLetterLoads)
{
    JourneyProgram program;
    std::filesystem::rename(program.DemoFile("Missions/TownRecon.mis"), program.DemoFile("Missions/Re\xC3\xA7on.mis"));
    std::string scenario = testsupport::ReadFileBytes(program.DemoFile("demo.scn"));
    ReplaceAll(&scenario, "Missions\\TownRecon.mis", "Missions\\Re&#231;on.mis");
    std::ofstream(program.DemoFile("demo.scn"), std::ios::binary | std::ios::trunc) << scenario;

    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();
    // The scenario's last mission is the planner's current one.
    EXPECT_NE(0u, program.WaitForWindow(std::string(testsupport::kPlannerTitle) + " - Re\xC3\xA7on"))
        << "the planner does not name the mission\n" << program.Log();
    EXPECT_EQ(std::string::npos, program.Log().find("Failed to open Mission file")) << program.Log();

    program.Close(program.MainWindow());
    EXPECT_TRUE(program.WaitForExit()) << program.Log();
}

} // namespace
