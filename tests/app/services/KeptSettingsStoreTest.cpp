// A settings file that is there but was not read (too large, a folder, a
// named pipe, a link to a device, a loop of links, text of which no line is
// a setting) is never written over:
// the run goes on with its changes in memory, the start says why the file
// was not read, and the exit says once, with the failed saves, that the
// changes of the run are not kept. A file read whole is written as ever.
#include "app/services/RegistrySettings.h"
#include "app/services/SaveFailures.h"
#include "platform/registry/Registry.h"
#include "platform/win/MessageBox.h"
#include "support/FileBytes.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"
#include "support/WhatStands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kStoredText = "[Software\\\\Fenzik\\\\Brelmora\\\\Globals]\nsz\tGravity\t9\n";

struct StoreCase {
    const char* name;
    // Puts what stands at the store's path; empty reason: a file read whole.
    std::function<void(const std::string& path)> make;
    const char* reason;
};

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string WithLineEnds(std::string text, const std::string& lineEnd)
{
    for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += lineEnd.size())
        text.replace(at, 1, lineEnd);
    return text;
}

const StoreCase kCases[] = {
    {"read whole", [](const std::string& path) { WriteText(path, kStoredText); }, ""},
    {"read whole with an old editor's line ends",
     [](const std::string& path) { WriteText(path, WithLineEnds(kStoredText, "\r")); }, ""},
    {"read whole with line ends of both kinds",
     [](const std::string& path) { WriteText(path, WithLineEnds(kStoredText, "\r\n")); }, ""},
    {"not one line a setting",
     [](const std::string& path) { WriteText(path, "Gravity=9\nMaster volume=0.5\n"); },
     "not one line of it is a setting of this program"},
    // Its section line has the form of a key: a save would keep that line
    // and put the defaults in place of the settings under it.
    {"another program's form with sections",
     [](const std::string& path) { WriteText(path, "[General]\nGravity=9\nMaster volume=0.5\n"); },
     "not one line of it is a setting of this program"},
    {"another encoding",
     [](const std::string& path) {
         std::string wide = "\xFF\xFE";
         for (char c : kStoredText)
             wide += std::string{c, '\0'};
         WriteText(path, wide);
     },
     "not one line of it is a setting of this program"},
    {"too large",
     [](const std::string& path) {
         // Its values first, then anything: NUL bytes past the limit.
         WriteText(path, kStoredText);
         fs::resize_file(path, 17u << 20);
     },
     "it is 17 MB, more than any settings file the program reads (16 MB)"},
    {"a folder", [](const std::string& path) { fs::create_directory(path); }, "it is a folder, not a regular file"},
    {"a named pipe", [](const std::string& path) { ASSERT_EQ(0, ::mkfifo(path.c_str(), 0644)); },
     "it is a named pipe (fifo), not a regular file"},
    {"a link to a device", [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
     "it is a device, not a regular file"},
    {"a loop of links", [](const std::string& path) { fs::create_symlink(path, path); },
     "it is a loop of symbolic links (too many levels of symbolic links)"},
};

int Count(const std::vector<std::string>& lines, const std::string& part)
{
    int n = 0;
    for (const std::string& line : lines)
        n += line.find(part) != std::string::npos;
    return n;
}

TEST(KeptSettingsStoreTest, aStoreNotReadWholeIsKeptAndItsRunsChangesToldLostOnceAtTheExit)
{
    for (const StoreCase& c : kCases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder folder;
        setenv("BRELMORA_CONFIG_DIR", folder.Path().c_str(), 1);
        const std::string path = platform::RegistryFilePath();
        c.make(path);
        const std::string before = testsupport::WhatStands(path);
        const bool bReadWhole = *c.reason == '\0';
        testsupport::StartEmptyLog();
        platform::MessageBoxService::ClearHistory();

        // The start: read, then marked as running, before any frame.
        EXPECT_FLOAT_EQ(bReadWhole ? 9.0f : 15.0f, ReadRegistryFloat("Globals", "Gravity", 15));
        EXPECT_EQ(1, WriteRegistryDword("SafeMode", "SuccessfulCompletion", 0));
        // The run: its frames write what was gathered.
        BeginGatheringSettings();
        EXPECT_EQ(1, WriteRegistryFloat("Globals", "Gravity", 12));
        FlushGatheredSettings();
        EXPECT_FLOAT_EQ(12.0f, ReadRegistryFloat("Globals", "Gravity", 15)) << "the run goes on with its change";
        EXPECT_TRUE(platform::MessageBoxService::History().empty()) << "nothing shown during the run";
        EndGatheringSettings();
        // The exit: its failed saves told in one box.
        BeginGatheringFailedSaves();
        WriteRegistryDword("SafeMode", "SuccessfulCompletion", 1);
        FlushGatheredSettings();
        FlushGatheredSettings();
        EndGatheringFailedSaves();

        const std::vector<std::string> lines = testsupport::LogLines();
        const auto& boxes = platform::MessageBoxService::History();
        // A file not read is said as one refusal, not line by line.
        EXPECT_EQ(0, Count(lines, "holds no setting")) << testing::PrintToString(lines);
        if (bReadWhole) {
            EXPECT_NE(std::string::npos, testsupport::ReadFileBytes(path).find("sz\tGravity\t12\n"));
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(0, Count(lines, "is not read"));
        } else {
            EXPECT_EQ(before, testsupport::WhatStands(path)) << "kept as it is";
            EXPECT_EQ(1, Count(lines, path + " is not read: " + c.reason + ".")) << testing::PrintToString(lines);
            ASSERT_EQ(1u, boxes.size());
            EXPECT_EQ(kSaveFailedCaption, boxes[0].caption);
            EXPECT_NE(std::string::npos, boxes[0].text.find(path + ": it could not be read when the program started (" +
                                                            c.reason + "), so it is kept as it is"))
                << boxes[0].text;
            EXPECT_NE(std::string::npos, boxes[0].text.find("the changes to them are lost")) << boxes[0].text;
        }
        // Nothing left beside it either.
        int entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.Path()))
            ++entries;
        EXPECT_EQ(1, entries);
    }
}

} // namespace

namespace {

// A file read whole at the start and put out of reach during the run (a
// folder in its place) is kept too; the exit says it could no longer be
// read, not that it could not be when the program started.
TEST(KeptSettingsStoreTest, aStoreThatBecameUnreadableDuringTheRunIsToldAsSuch)
{
    testsupport::TempFolder folder;
    setenv("BRELMORA_CONFIG_DIR", folder.Path().c_str(), 1);
    const std::string path = platform::RegistryFilePath();
    WriteText(path, kStoredText);
    platform::MessageBoxService::ClearHistory();
    EXPECT_FLOAT_EQ(9.0f, ReadRegistryFloat("Globals", "Gravity", 15));

    fs::remove(path);
    fs::create_directory(path);
    BeginGatheringSettings();
    EXPECT_EQ(1, WriteRegistryFloat("Globals", "Gravity", 12));
    EndGatheringSettings();
    BeginGatheringFailedSaves();
    FlushGatheredSettings();
    EndGatheringFailedSaves();

    EXPECT_TRUE(fs::is_directory(path));
    const auto& boxes = platform::MessageBoxService::History();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_NE(std::string::npos,
              boxes[0].text.find(path + ": it could no longer be read (it is a folder, not a regular file)"))
        << boxes[0].text;
    EXPECT_EQ(std::string::npos, boxes[0].text.find("when the program started")) << boxes[0].text;
}

} // namespace
