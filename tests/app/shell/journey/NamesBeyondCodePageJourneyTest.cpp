// Names holding a letter the program's code page lacks, as a user meets
// them: a scenario started by the absolute path a file manager gives, under
// a folder so named, opens; a settings file naming a capture file so is said
// once and kept as the user wrote it by a run that changes nothing.
#include "support/FileBytes.h"
#include "support/Journey.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace namesbeyondcodepagejourney {
namespace {

using testsupport::JourneyOptions;
using testsupport::JourneyProgram;

std::size_t Count(const std::string& told, const std::string& text)
{
    std::size_t n = 0;
    for (std::size_t at = told.find(text); at != std::string::npos; at = told.find(text, at + 1))
        ++n;
    return n;
}

TEST(NamesBeyondCodePageJourney, aScenarioUnderAFolderTheCodePageCannotNameStartsByItsAbsolutePath)
{
    JourneyOptions options;
    options.demoFolder = "x \xE7\x9B\xAE\xE5\xBD\x95/demo"; // "x 目录/demo"
    JourneyProgram program(options);

    // Started as a file manager starts it: the scenario's whole path.
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();
    EXPECT_EQ(std::string::npos, program.ErrorOutput().find("holds <U+")) << program.ErrorOutput();

    program.Close(program.MainWindow());
    const std::optional<int> status = program.WaitForExit();
    ASSERT_TRUE(status) << program.Log();
    EXPECT_EQ(0, *status) << program.ErrorOutput();
}

TEST(NamesBeyondCodePageJourney, aCaptureFileNameTheCodePageCannotHoldIsSaidOnceAndKeptAsWritten)
{
    JourneyProgram program;
    const std::string store = program.ConfigFile("registry.txt");
    const std::string line = "sz\tFileName\t/tmp/vid\xE4\xBA\x94.avi\n"; // vid五.avi
    std::ofstream(store, std::ios::binary) << "[Software\\\\Fenzik\\\\Brelmora\\\\VideoCapture]\n" << line;

    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();
    program.Close(program.MainWindow());
    const std::optional<int> status = program.WaitForExit();
    ASSERT_TRUE(status) << program.Log();
    EXPECT_EQ(0, *status) << program.ErrorOutput();

    const std::string told = program.Log();
    EXPECT_EQ(1u, Count(told, "vid<U+4E94>.avi")) << told.substr(0, 4000);
    EXPECT_EQ(1u, Count(told, "vid<U+4E94>.avi is not read: its name holds <U+4E94>")) << told.substr(0, 4000);
    const std::string after = testsupport::ReadFileBytes(store);
    EXPECT_NE(std::string::npos, after.find(line)) << after;
}

} // namespace
} // namespace namesbeyondcodepagejourney
