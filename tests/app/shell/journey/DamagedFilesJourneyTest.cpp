// A user whose files were damaged (a crash while saving, a bad copy, a file
// from elsewhere) starts the demo: the program starts within seconds, says
// which file is wrong and why, runs on without it, and ends leaving the
// damaged file as it found it for the user to mend or restore.
#include "support/FileBytes.h"
#include "support/Journey.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

using testsupport::JourneyProgram;
using testsupport::ReadFileBytes;
using namespace std::chrono_literals;

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Dword(std::uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += char(value >> (8 * i) & 0xff);
    return bytes;
}

// How many times text stands in told.
std::size_t Count(const std::string& told, const std::string& text)
{
    std::size_t n = 0;
    for (std::size_t at = told.find(text); at != std::string::npos; at = told.find(text, at + 1))
        ++n;
    return n;
}

// Starts the scenario, then closes the main window as the user does; the
// program must end by itself, and well.
void RunAndClose(JourneyProgram& program)
{
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();
    program.Close(program.MainWindow());
    const std::optional<int> status = program.WaitForExit();
    ASSERT_TRUE(status) << "still running after its window was closed\n" << program.Log();
    EXPECT_EQ(0, *status) << program.ErrorOutput();
}

TEST(DamagedFilesJourney, aDamagedFigureAndAMeshThatClaimsGigabytesAreToldAndLeftAsTheyWere)
{
    JourneyProgram program;
    // The figure's record cut short in the middle of its first element.
    const std::string figure = program.DemoFile("AnimatedMeshes/Walker.amp");
    const std::string damagedFigure = ReadFileBytes(figure).substr(0, 120);
    WriteBytes(figure, damagedFigure);
    // A compressed X file that says it expands to 4 GB, ahead of a block.
    const std::string barrel = program.DemoFile("Models/Barrel.x");
    const std::string hugeBarrel = "xof 0303tzip0032" + Dword(0xfffffff0u) + Dword(0x0008ffffu) + "CK" +
                                   std::string("\x03\0\0\0\0\0", 6);
    WriteBytes(barrel, hugeBarrel);

    RunAndClose(program);

    const std::string told = program.Log() + program.ErrorOutput();
    EXPECT_NE(std::string::npos, told.find("Failed to load the X file Models\\Barrel.x: it would expand to more than "
                                           "64 MB"))
        << told.substr(0, 4000);
    EXPECT_NE(std::string::npos, told.find("Failed to open Animated Mesh Properties file")) << told.substr(0, 4000);
    EXPECT_EQ(damagedFigure, ReadFileBytes(figure)) << "the damaged record was written over";
    EXPECT_EQ(hugeBarrel, ReadFileBytes(barrel));
}

// A door tile said to be two billion pixels tall: the doorway scan would
// read them all before the first frame. The program comes up with the tile
// held to the atlas and says so once, with the value it uses.
TEST(DamagedFilesJourney, aDoorTileOfTwoBillionPixelsIsHeldToTheAtlasAndTheProgramComesUp)
{
    JourneyProgram program;
    const std::string atlas = program.DemoFile("BuildingTextures.xml");
    std::string xml = ReadFileBytes(atlas);
    const std::string key = "TextureHeight=\"";
    const size_t doors = xml.find("<DoorTextures>");
    ASSERT_NE(std::string::npos, doors);
    const size_t value = xml.find(key, doors) + key.size();
    xml.replace(value, xml.find('"', value) - value, "2000000000");
    WriteBytes(atlas, xml);

    RunAndClose(program);

    const std::string told = program.Log() + program.ErrorOutput();
    EXPECT_EQ(1u, Count(told, "BuildingTextures.xml: TextureHeight \"2000000000\" lies outside 1..1024; 1024 is used"))
        << told.substr(0, 4000);
    EXPECT_EQ(xml, ReadFileBytes(atlas));
}

TEST(DamagedFilesJourney, anOversizedSettingIsToldAndLeftOutAndTheOtherSettingsAreKept)
{
    JourneyProgram program;
    const std::string store = program.ConfigFile("registry.txt");
    WriteBytes(store, "[Software\\\\Fenzik\\\\Brelmora\\\\Sound]\n"
                      "dword\tMute sound effects\t1\n"
                      "sz\tHuge\t" + std::string(4 << 20, 'x') + "\n");

    RunAndClose(program);

    const std::string told = program.Log() + program.ErrorOutput();
    EXPECT_NE(std::string::npos, told.find("registry.txt holds a value longer than 65536 bytes")) << told.substr(0, 4000);
    const std::string after = ReadFileBytes(store);
    EXPECT_NE(std::string::npos, after.find("dword\tMute sound effects\t1\n")) << "the user's setting was lost";
    EXPECT_EQ(std::string::npos, after.find("xxxxxxxx")) << "the oversized value is dropped";
    EXPECT_LT(after.size(), 100000u);
}

// What may stand where the settings file goes: a folder (as a tool that
// makes a whole path as folders leaves it) or a named pipe no one writes.
struct SettingsPlace {
    const char* what;
    void (*make)(const std::string& path);
    const char* said;
};

const SettingsPlace kSettingsPlaces[] = {
    {"folder", [](const std::string& p) { std::filesystem::create_directories(p + "/made"); },
     "registry.txt is not read: it is a folder, not a regular file."},
    {"named pipe", [](const std::string& p) { ASSERT_EQ(0, ::mkfifo(p.c_str(), 0600)); },
     "registry.txt is not read: it is a named pipe (fifo), not a regular file."},
};

TEST(DamagedFilesJourney, aSettingsFileThatIsNoFileIsSaidOnceAndTheProgramRunsOnItsDefaults)
{
    for (const SettingsPlace& place : kSettingsPlaces) {
        SCOPED_TRACE(place.what);
        JourneyProgram program;
        const std::string store = program.ConfigFile("registry.txt");
        place.make(store);

        RunAndClose(program);

        const std::string told = program.Log() + program.ErrorOutput();
        EXPECT_EQ(1u, Count(told, place.said)) << told.substr(0, 4000);
        // The run changed no setting, so none is lost: the exit says nothing
        // more of the file.
        EXPECT_EQ(std::string::npos, told.find("Save failed")) << told.substr(0, 4000);
    }
}

// Data files that are no files the program can read, all in one start: each
// is told once, with what it is, and the figure's record and the manifest are
// left as they were.
TEST(DamagedFilesJourney, dataFilesThatAreNoFilesAreEachToldOnceWithWhatTheyAre)
{
    JourneyProgram program;
    const std::string trucks = program.DemoFile("Convoy/Trucks.cvy");
    const std::string walker = program.DemoFile("AnimatedMeshes/Walker.amp");
    const std::string fire = program.DemoFile("Particle/Fire.par");
    const std::string barrel = program.DemoFile("Models/Barrel.x");
    // A figure's footfall, opened at start whether or not there is a sound
    // device.
    const std::string footfall = program.DemoFile("Sounds/Footfall00.wav");
    for (const std::string& file : {trucks, walker, fire, barrel, footfall})
        std::filesystem::remove(file);
    std::filesystem::create_directories(footfall + "/made");
    std::filesystem::create_symlink("Trucks.cvy", trucks);
    ASSERT_EQ(0, ::mkfifo(walker.c_str(), 0600));
    std::filesystem::create_directories(fire + "/made");
    std::filesystem::create_symlink("Barrel.x", barrel);

    RunAndClose(program);

    const std::string told = program.Log() + program.ErrorOutput();
    const std::string loop = "it is a loop of symbolic links";
    const struct {
        const char* file;
        std::string said;
    } cases[] = {
        {"Trucks.cvy", "Trucks.cvy is not read: " + loop},
        {"Walker.amp", "Walker.amp is not read: it is a named pipe (fifo)"},
        {"Fire.par", "Fire.par: it is a folder, not a regular file"},
        {"Barrel.x", "Failed to load the X file Models\\Barrel.x: " + loop},
        {"Footfall00.wav", "Footfall00.wav is not read: it is a folder, not a regular file"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(1u, Count(told, c.said)) << told.substr(0, 4000);
        // No second line in other words: the file is named in that one line
        // (and, for the particle type, in its box's log line alone).
        EXPECT_EQ(1u, Count(told, c.file)) << c.file << "\n" << told.substr(0, 4000);
    }
    // Nor do the figures of that record say it again, each in words of
    // their own.
    EXPECT_EQ(0u, Count(told, "names no mesh or effect file")) << told.substr(0, 4000);
    EXPECT_TRUE(std::filesystem::is_symlink(trucks));
    EXPECT_TRUE(std::filesystem::is_fifo(walker));
}

// The demo's manifests with their root element renamed, as another
// program's files of the same name would stand: the user opens the routing
// window (C), its "Edit..." (third on its panel) on the first manifest,
// slows the convoy down a step and presses OK; then ends the program. Each
// file is said once and left byte for byte, and the exit tells the edit
// lost.
TEST(DamagedFilesJourney, manifestsUnderAnotherRootAreSaidOnceAndAnEditsOkLeavesThemAsTheyWere)
{
    JourneyProgram program;
    std::vector<std::pair<std::string, std::string>> manifests;
    for (const char* name : {"Trucks", "Vehicles", "Walkers"}) {
        const std::string file = program.DemoFile(std::string("Convoy/") + name + ".cvy");
        std::string xml = ReadFileBytes(file);
        const size_t root = xml.find("<Convoy ");
        ASSERT_NE(std::string::npos, root) << file;
        xml.replace(root, 7, "<Convoyx");
        const size_t end = xml.rfind("</Convoy>");
        if (end != std::string::npos)
            xml.replace(end, 9, "</Convoyx>");
        WriteBytes(file, xml);
        manifests.emplace_back(file, xml);
    }
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();
    ASSERT_TRUE(program.Focus(program.MainWindow()));
    program.Key("c");
    const unsigned long routing = program.WaitForWindow("^Routing window$");
    ASSERT_NE(0u, routing) << "C opened no routing window\n" << program.Log();
    const std::optional<testsupport::JourneyRect> area = program.SettledWindowRect(routing);
    ASSERT_TRUE(area);
    program.Click(area->x + int(area->width * 0.39), area->y + 17);
    const unsigned long editor = program.WaitForWindow("^Convoy manifest$");
    ASSERT_NE(0u, editor) << "Edit... opened no editor\n" << program.Log();
    ASSERT_TRUE(program.WaitUntilActive(editor));
    // A click in the convoy's list (its trucks are all alike, so a click
    // that moves one changes nothing), then Tab to the speed bar after it.
    const std::optional<testsupport::JourneyRect> editorArea = program.SettledWindowRect(editor);
    ASSERT_TRUE(editorArea);
    program.Click(editorArea->x + editorArea->width * 3 / 4, editorArea->y + editorArea->height / 3);
    program.Key("Tab");
    program.Key("Left");
    // OK is the editor's default button.
    program.Key("Return");
    ASSERT_TRUE(program.WaitUntilNoWindow("^Convoy manifest$")) << "OK left the editor open";
    program.Close(program.MainWindow());
    const std::optional<int> status = program.WaitForExit();
    ASSERT_TRUE(status) << "still running after its window was closed\n" << program.Log();
    EXPECT_EQ(0, *status) << program.ErrorOutput();

    const std::string told = program.Log() + program.ErrorOutput();
    for (const auto& [file, xml] : manifests) {
        const std::string name = std::filesystem::path(file).filename().string();
        SCOPED_TRACE(name);
        EXPECT_EQ(xml, ReadFileBytes(file)) << "written over";
        EXPECT_EQ(1u, Count(told, name + " has the root element \"Convoyx\", not \"Convoy\"")) << told.substr(0, 4000);
    }
    EXPECT_EQ(1u, Count(told, "Trucks.cvy: it could not be read when the program started")) << told.substr(0, 4000);
}

TEST(DamagedFilesJourney, aSettingsFileMadeAFolderWhileTheProgramRunsIsToldInTheSaveFailedBoxAtExit)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();
    const std::string store = program.ConfigFile("registry.txt");
    std::filesystem::remove(store);
    std::filesystem::create_directories(store + "/made");
    program.Close(program.MainWindow());
    const std::optional<int> status = program.WaitForExit();
    ASSERT_TRUE(status) << "still running after its window was closed\n" << program.Log();
    EXPECT_EQ(0, *status) << program.ErrorOutput();

    const std::string told = program.Log() + program.ErrorOutput();
    EXPECT_NE(std::string::npos, told.find("Save failed")) << told.substr(0, 4000);
    EXPECT_NE(std::string::npos, told.find("registry.txt: it could no longer be read")) << told.substr(0, 4000);
    EXPECT_EQ(std::string::npos, told.find("when the program started")) << "it was read then";
}

} // namespace
