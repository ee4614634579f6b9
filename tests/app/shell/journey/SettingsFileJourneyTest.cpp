// A user's settings file, as an editor on Windows saves it or as a tool left
// it, meets a run of the demo ended by the main window's close box: a file
// with carriage returns and a byte-order mark, or with carriage returns
// alone as an old editor saves it, keeps every setting it holds,
// and a file too large to read is kept byte for byte, the start saying why
// it was not read, once: a run that changed no setting lost none.
#include "platform/xml/Windows1252.h"
#include "support/CloseBox.h"
#include "support/FileBytes.h"
#include "support/Journey.h"
#include "support/WhatStands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace settingsfilejourney {
namespace {

using testsupport::JourneyProgram;

// Starts the demo, then closes it by the close box as the user does; the
// program must end by itself, and well.
void RunAndCloseByTheCloseBox(JourneyProgram& program)
{
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();
    ASSERT_TRUE(testsupport::ClickCloseBox(program, program.MainWindow())) << "no close box";
    const std::optional<int> status = program.WaitForExit();
    ASSERT_TRUE(status) << "still running after its close box\n" << program.Log();
    EXPECT_EQ(0, *status) << program.ErrorOutput();
}

std::size_t Count(const std::string& told, const std::string& text)
{
    std::size_t n = 0;
    for (std::size_t at = told.find(text); at != std::string::npos; at = told.find(text, at + 1))
        ++n;
    return n;
}

const char* const kUserSettings[] = {
    "[Software\\\\Fenzik\\\\Brelmora\\\\Globals]", "sz\tGravity\t9", "sz\tDustIntensity\t0.7",
    "[Software\\\\Fenzik\\\\Brelmora\\\\Sound]", "sz\tMaster volume\t0.5",
    "[Software\\\\Fenzik\\\\Brelmora\\\\VideoCapture]", "dword\tLengthSeconds\t12",
};

// The user's settings saved with start and line ends, a run, and what the
// file holds after it.
void ExpectARunKeepsEverySetting(const std::string& start, const std::string& lineEnd)
{
    JourneyProgram program;
    const std::string store = program.ConfigFile("registry.txt");
    std::string text = start;
    for (const char* line : kUserSettings)
        text += std::string(line) + lineEnd;
    std::ofstream(store, std::ios::binary) << text;

    RunAndCloseByTheCloseBox(program);

    const std::string told = program.Log() + program.ErrorOutput();
    EXPECT_EQ(0u, Count(told, "holds no setting")) << told.substr(0, 4000);
    EXPECT_EQ(0u, Count(told, "registry.txt is not read")) << told.substr(0, 4000);
    const std::string after = testsupport::ReadFileBytes(store);
    for (const char* setting : {"sz\tGravity\t9\n", "sz\tDustIntensity\t0.7\n", "sz\tMaster volume\t0.5\n",
                                "dword\tLengthSeconds\t12\n"})
        EXPECT_NE(std::string::npos, after.find(setting)) << setting << " lost:\n" << after;
}

TEST(SettingsFileJourney, aFileSavedWithCarriageReturnsAndAByteOrderMarkKeepsEverySetting)
{
    ExpectARunKeepsEverySetting("\xEF\xBB\xBF", "\r\n");
}

TEST(SettingsFileJourney, aFileSavedByAnOldEditorWithCarriageReturnsAloneKeepsEverySetting)
{
    ExpectARunKeepsEverySetting("", "\r");
}

// Paths beyond ASCII, one typed in an editor here (UTF-8) and one left by an
// older file in the code page: a run keeps both, and the file it writes is
// UTF-8 for the next editor that opens it.
TEST(SettingsFileJourney, pathsBeyondAsciiAreKeptAndTheFileStaysUtf8)
{
    JourneyProgram program;
    const std::string store = program.ConfigFile("registry.txt");
    std::ofstream(store, std::ios::binary) << "[Software\\Fenzik\\Brelmora\\VideoCapture]\n"
                                           << "sz\tFileName\tvid\xE9.avi\n"
                                           << "sz\tEventQueue\tf\xC3\xBCnf.evt\n";

    RunAndCloseByTheCloseBox(program);

    const std::string after = testsupport::ReadFileBytes(store);
    EXPECT_TRUE(platform::xml::IsUtf8(after)) << after;
    for (const char* setting : {"sz\tFileName\tvid\xC3\xA9.avi\n", "sz\tEventQueue\tf\xC3\xBCnf.evt\n"})
        EXPECT_NE(std::string::npos, after.find(setting)) << setting << " lost:\n" << after;
}

TEST(SettingsFileJourney, aFileTooLargeToReadIsKeptByteForByteAndTheUserToldOnce)
{
    JourneyProgram program;
    const std::string store = program.ConfigFile("registry.txt");
    std::string text;
    for (const char* line : kUserSettings)
        text += std::string(line) + "\n";
    std::ofstream(store, std::ios::binary) << text;
    // Then anything past the limit, as a tool that appends leaves it.
    std::filesystem::resize_file(store, 17u << 20);
    const std::string before = testsupport::WhatStands(store);

    RunAndCloseByTheCloseBox(program);

    const std::string told = program.Log() + program.ErrorOutput();
    EXPECT_EQ(before, testsupport::WhatStands(store)) << "the settings file was written over";
    EXPECT_EQ(text, testsupport::ReadFileBytes(store).substr(0, text.size()));
    EXPECT_EQ(1u, Count(told, "registry.txt is not read: it is 17 MB")) << told.substr(0, 4000);
    // The run changed no setting: nothing is lost, and the exit says nothing.
    EXPECT_EQ(0u, Count(told, "registry.txt: it could not be read when the program started")) << told.substr(0, 4000);
}

} // namespace
} // namespace settingsfilejourney
