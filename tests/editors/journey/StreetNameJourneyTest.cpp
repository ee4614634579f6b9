// A user opens the properties of a street of the demo town whose name holds
// "é", as the town's file (Windows-1252) holds it, adds " 2" to the name and
// saves the scene: the saved name is the same letter followed by the typed
// text, byte for byte.
#include "support/FileBytes.h"
#include "support/Journey.h"
#include "support/JourneyPlanner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using testsupport::JourneyProgram;

TEST(StreetNameJourney, aNameWithAnAccentedLetterIsShownEditedAndSavedAsWritten)
{
    JourneyProgram program;
    const std::string town = program.DemoFile("Scenes/demotown.mob");
    std::string scene = testsupport::ReadFileBytes(town);
    const size_t at = scene.find("Name=\"Station Road\"");
    ASSERT_NE(std::string::npos, at);
    scene.replace(at, 19, "Name=\"Caf\xE9 Lane\"");
    std::ofstream(town, std::ios::binary | std::ios::trunc) << scene;
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();

    ASSERT_TRUE(testsupport::AppendToStationRoadName(program, " 2")) << program.Log();

    const std::string saved = testsupport::SaveSceneFromMainWindow(program, "out.mob");
    ASSERT_FALSE(saved.empty()) << "no whole out.mob was saved\n" << program.Log();
    EXPECT_NE(std::string::npos, saved.find("Name=\"Caf\xE9 Lane 2\"")) << saved.substr(0, 400);

    program.Close(program.MainWindow());
    EXPECT_TRUE(program.WaitForExit()) << program.Log();
}

} // namespace
