// A user opens the properties of a street of the demo town whose name holds
// "é", as the town's file (Windows-1252) holds it, adds " 2" to the name and
// saves the scene: the saved name is the same letter followed by the typed
// text, byte for byte.
#include "support/FileBytes.h"
#include "support/Journey.h"
#include "support/JourneyPlanner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;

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

    const unsigned long dialog = testsupport::OpenStationRoadProperties(program);
    ASSERT_NE(0u, dialog) << program.Log();

    // The name field is the dialog's last row, right of its label; a click
    // on it gives it the keyboard.
    const std::optional<JourneyRect> rect = program.SettledWindowRect(dialog);
    ASSERT_TRUE(rect);
    program.Click(rect->x + rect->width * 2 / 3, rect->y + rect->height - 22);
    program.Key("End");
    program.Type(" 2");
    program.CloseByWindowManager(dialog);
    ASSERT_TRUE(program.WaitUntilNoWindow("^Street properties$")) << program.Log();

    program.Focus(program.MainWindow());
    program.Key("ctrl+j");
    const unsigned long save = program.WaitForWindow("^Save scene$");
    ASSERT_NE(0u, save) << program.Log();
    // The file name field opens on the scene's name, selected.
    program.Focus(save);
    program.Type("out.mob");
    program.Key("Return");
    std::string saved;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        for (const char* name : {"Scenes/out.mob", "out.mob"})
            if (std::filesystem::exists(program.DemoFile(name)))
                saved = testsupport::ReadFileBytes(program.DemoFile(name));
        return saved.find("</Scene>") != std::string::npos;
    })) << "no whole out.mob was saved\n" << program.Log();
    EXPECT_NE(std::string::npos, saved.find("Name=\"Caf\xE9 Lane 2\"")) << saved.substr(0, 400);

    program.Close(program.MainWindow());
    EXPECT_TRUE(program.WaitForExit()) << program.Log();
}

} // namespace
