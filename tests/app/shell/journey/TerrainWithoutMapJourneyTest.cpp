// A user renames a street of the demo town, then opens through "Open..." a
// terrain that has no map beside it: a box says which map is missing and
// why, OK closes it, and the program runs on with the town and the new
// name, which a save then writes.
#include "support/Journey.h"
#include "support/JourneyPlanner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

using testsupport::JourneyProgram;

constexpr const char* kRefusalTitle = "^Terrain not opened$";

TEST(TerrainWithoutMapJourney, aTerrainWithoutItsMapIsRefusedAndTheUnsavedSceneStays)
{
    testsupport::JourneyOptions options;
    options.scriptedAnswers = false;
    JourneyProgram program(options);
    std::filesystem::copy_file(program.DemoFile("Terrain/demo.sem"), program.DemoFile("Terrain/other.sem"));
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();
    ASSERT_TRUE(testsupport::AppendToStationRoadName(program, " 2")) << program.Log();

    ASSERT_TRUE(testsupport::AskToOpenFromMainWindow(program, "other.sem")) << program.Log();
    const unsigned long box = program.WaitForWindow(kRefusalTitle);
    const std::string told = program.Log();
    if (box)
        program.Focus(box);
    // Answered whatever box is up, so that the program can go on or end.
    program.Key("Return");
    ASSERT_NE(0u, box) << "no refusal box\n" << told;
    EXPECT_NE(std::string::npos, told.find("other.bmp: No such file or directory")) << told;
    ASSERT_TRUE(program.WaitUntilNoWindow(kRefusalTitle)) << program.Log();

    const std::string saved = testsupport::SaveSceneFromMainWindow(program, "kept.mob");
    ASSERT_TRUE(program.IsRunning()) << "the program ended\n" << program.Log();
    EXPECT_NE(std::string::npos, saved.find("Name=\"Station Road 2\"")) << "the renamed street was lost\n"
                                                                        << saved.substr(0, 400);

    program.Close(program.MainWindow());
    const std::optional<int> status = program.WaitForExit();
    ASSERT_TRUE(status) << program.Log();
    EXPECT_EQ(0, *status) << program.ErrorOutput();
}

} // namespace
