// Files the start cannot go on without: one that cannot be used ends the
// start in one box that names the file and the reason, with status 1, and
// as a clean end, so the next start asks nothing. The scenario's own
// refusals are judged with the program's entry.
#include "aircraft/DroneAircraft.h"
#include "app/services/CleanEnd.h"
#include "app/services/RegistrySettings.h"
#include "app/shell/StartTerrain.h"
#include "buildings/Building.h"
#include "platform/registry/Registry.h"
#include "platform/win/MessageBox.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"
#include "terrain/Terrain.h"
#include "wheelchair/MissingGameData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using platform::MessageBoxService;

std::string ElevationFile(float fCellSize, const char* pszMagic = "BRELMDEM")
{
    const std::int32_t columns = 4, rows = 4;
    std::string bytes(128 + columns * rows * 2, '\0');
    std::memcpy(bytes.data(), pszMagic, 8);
    std::memcpy(bytes.data() + 20, &columns, 4);
    std::memcpy(bytes.data() + 24, &rows, 4);
    std::memcpy(bytes.data() + 28, &fCellSize, 4);
    return bytes;
}

std::string LayerProfile(const std::string& elevationFile)
{
    return "<?xml version=\"1.0\"?>\n<Globals SEMFilename=\"" + elevationFile + "\"/>\n";
}

UINT g_nEndCode = 0;
int g_nEnds = 0;

class StartRefusalTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetCleanEndForTesting([](UINT code) {
            g_nEndCode = code;
            ++g_nEnds;
        });
    }
    void TearDown() override
    {
        SetCleanEndForTesting(nullptr);
        CTerrain::CloseDEMfile();
        MessageBoxService::ClearHistory();
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_folder.File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // A folder where the file goes, as a tool that makes a whole path as
    // folders leaves it.
    std::string Folder(const std::string& name)
    {
        const std::string path = m_folder.File(name);
        std::filesystem::create_directories(path + "/made");
        return path;
    }

    testsupport::TempFolder m_folder;
};

TEST_F(StartRefusalTest, aTerrainThatCannotBeUsedEndsTheStartCleanlyInOneBoxWithTheFileAndTheReason)
{
    const std::string badCells = Write("badcells.sem", ElevationFile(NAN));
    struct Case {
        std::string terrain;
        // The file the box names, and the words of its reason.
        std::string file;
        std::string reason;
    } cases[] = {
        {Write("nan.sem", ElevationFile(NAN)), "nan.sem", "its cell size (the float at byte 28) is nan"},
        {Write("negative.sem", ElevationFile(-5)), "negative.sem", "its cell size (the float at byte 28) is -5"},
        {Write("huge.sem", ElevationFile(1e9f)), "huge.sem", "its cell size (the float at byte 28) is 1e+09"},
        {Write("infinite.sem", ElevationFile(INFINITY)), "infinite.sem", "its cell size (the float at byte 28) is inf"},
        {Write("short.sem", "BRELMDEM"), "short.sem", "shorter than its 128-byte header"},
        {Write("magic.sem", ElevationFile(1, "NOTADEM!")), "magic.sem", "does not begin with \"BRELMDEM\""},
        {m_folder.File("missing.sem"), "missing.sem", "No such file or directory"},
        {m_folder.File("missing.tlp"), "missing.tlp", "No such file or directory"},
        {Write("text.tlp", "not a profile"), "text.tlp", "it is not well-formed XML"},
        {Folder("folder.tlp"), "folder.tlp", "it is a folder, not a regular file"},
        {Folder("folder.sem"), "folder.sem", "it is a folder, not a regular file"},
        {Write("cells.tlp", LayerProfile(badCells)), "cells.tlp",
         "the elevation file it names, " + badCells + ": its cell size (the float at byte 28) is nan"},
        {Write("ground.dem", ElevationFile(1)), "ground.dem", "neither a \".tlp\" layer profile nor a \".sem\""},
        {"", "", "The scenario names no terrain file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.terrain);
        // A run in progress, as the start marks it.
        WriteRegistryDword("SafeMode", "SuccessfulCompletion", 0);
        MessageBoxService::ClearHistory();
        g_nEnds = 0;
        EXPECT_FALSE(OpenStartTerrain(nullptr, "Brelmora", c.terrain.c_str()));
        ASSERT_EQ(1u, MessageBoxService::History().size());
        const platform::MessageBoxRecord& box = MessageBoxService::History()[0];
        EXPECT_EQ("Brelmora", box.caption);
        const std::string named = c.file.empty() ? "" : m_folder.File(c.file) + ": ";
        EXPECT_EQ(0u, box.text.rfind("Failed to open terrain file\n\n" + named, 0)) << box.text;
        EXPECT_NE(std::string::npos, box.text.find(c.reason)) << box.text;
        EXPECT_EQ(1, g_nEnds);
        EXPECT_EQ(1u, g_nEndCode);
        EXPECT_EQ(1u, ReadRegistryDword("SafeMode", "SuccessfulCompletion", 9)) << "a clean end";
    }

    MessageBoxService::ClearHistory();
    g_nEnds = 0;
    EXPECT_TRUE(OpenStartTerrain(nullptr, "Brelmora", Write("good.sem", ElevationFile(30)).c_str()));
    EXPECT_TRUE(MessageBoxService::History().empty());
    EXPECT_EQ(0, g_nEnds);
}

// The program itself ends on each of these: every refusal that ends the
// start, in a process of its own, in a folder that lacks what it needs.
TEST_F(StartRefusalTest, everyRefusalThatEndsTheStartSaysWhyInItsBoxAndIsACleanEnd)
{
    // Forked, not run again: the end marks this test's own settings file.
    testing::FLAGS_gtest_death_test_style = "fast";
    const std::string badCells = Write("cells.sem", ElevationFile(-5));
    Write("DoorwayTemplate.bmp", "BM not a picture");
    struct Case {
        const char* what;
        void (*refuse)(const std::string& file);
        std::string file;
        // What the box says, as a pattern of its line on standard error.
        const char* told;
    } cases[] = {
        {"terrain", [](const std::string& f) { OpenStartTerrain(nullptr, "Brelmora", f.c_str()); }, badCells,
         "Failed to open terrain file\n\n.*cells.sem: its cell size \\(the float at byte 28\\) is -5"},
        {"building atlas", [](const std::string&) { CBuilding::LoadTextureSpecs(); }, "",
         "Can't find BuildingTextures.xml file"},
        {"doorway outlines", [](const std::string&) { CBuilding::InitializeOpenings(nullptr); }, "",
         "DoorwayTemplate.bmp: it holds no picture the program can read"},
        {"drone record", [](const std::string&) { CDroneAircraft::Create(nullptr, nullptr, 0); }, "",
         "Can't find mesh properties for Drone Aircraft.\nThe application will now exit.\n\n"
         "Models.DroneAircraft.smp: it is missing"},
        {"wheelchair game data",
         [](const std::string&) { EndForMissingGameData("Error loading apple model.", "CWheelchair"); }, "",
         "Error loading apple model"},
        // Last: the link stays in the folder. A loop is neither missing nor
        // damaged, and the box alone says so.
        {"building atlas as a loop of links",
         [](const std::string&) {
             std::filesystem::create_symlink("BuildingTextures.xml", "BuildingTextures.xml");
             CBuilding::LoadTextureSpecs();
         },
         "", "Can't read BuildingTextures.xml file: it is a loop of symbolic links"},
    };
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(m_folder.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRegistryDword("SafeMode", "SuccessfulCompletion", 0);
        EXPECT_EXIT(
            {
                // In the child, the box's text goes to standard error.
                SetCleanEndForTesting(nullptr);
                MessageBoxService::SetLogSink([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
                c.refuse(c.file);
                std::exit(99);
            },
            testing::ExitedWithCode(1), c.told);
        EXPECT_NE(std::string::npos,
                  testsupport::ReadFileBytes(platform::RegistryFilePath()).find("SuccessfulCompletion\t1"))
            << "a clean end";
    }
    std::filesystem::current_path(previous);
}

} // namespace
