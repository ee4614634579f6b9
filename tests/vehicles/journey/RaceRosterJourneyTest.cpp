// The race roster as a user meets it in the course demo: R opens "Configure
// race", which reads RaceRoster.xml, and "Start race" writes it again. A
// roster that cannot be written, one far over the limit or one that is not a
// roster at all, is told to the user in a box, read here from the log where
// every box is written; what such a file held is never lost to the new
// roster.
#include "vehicles/journey/RaceJourney.h"
#include "support/Journey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace rosterjourney {
namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using namespace std::chrono_literals;

constexpr const char* kCourse = "plemwick.scn";
using racejourney::kRoster;
using racejourney::WriteRoster;

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Starts the course demo and opens "Configure race" with R.
unsigned long OpenRoster(JourneyProgram& program)
{
    if (!program.Start(kCourse))
        return 0;
    program.Focus(program.WaitForWindow("^Plemwick"));
    program.Key("r");
    return program.WaitForWindow("^Configure race$");
}

// "Start race" stands in the bottom-right corner, left of "Cancel".
void ClickStartRace(JourneyProgram& program, unsigned long dialog)
{
    const std::optional<JourneyRect> box = program.SettledWindowRect(dialog);
    ASSERT_TRUE(box);
    racejourney::ClickStartRace(program, *box);
}

TEST(RaceRosterJourney, aRosterThatCannotBeWrittenWhenTheRaceStartsIsShownAsSaveFailed)
{
    JourneyProgram program;
    // Where the roster belongs stands a folder: the file can be neither
    // read nor replaced, as in a folder the user may not write.
    std::filesystem::remove(program.DemoFile(kRoster));
    std::filesystem::create_directory(program.DemoFile(kRoster));
    const unsigned long dialog = OpenRoster(program);
    ASSERT_NE(0u, dialog) << program.Failure() << program.Log();
    ASSERT_NO_FATAL_FAILURE(ClickStartRace(program, dialog));
    const std::optional<std::string> log = program.WaitForLog("Message box \"Save failed\"");
    ASSERT_TRUE(log) << "no word of the failed save:\n" << program.Log();
    EXPECT_NE(std::string::npos, log->find(kRoster)) << *log;
}

TEST(RaceRosterJourney, aRosterFarOverTheLimitOpensWithTheBoxThatAnyRosterOverTheLimitShows)
{
    for (const int nOpponents : {200, 100000}) {
        JourneyProgram program;
        WriteRoster(program.DemoFile(kRoster), nOpponents);
        ASSERT_NE(0u, OpenRoster(program)) << nOpponents << ": " << program.Failure() << program.Log();
        const std::optional<std::string> log = program.WaitForLog("Message box \"File too large\"");
        ASSERT_TRUE(log) << nOpponents << " opponents opened without a word:\n" << program.Log();
        EXPECT_NE(std::string::npos, log->find(std::string(kRoster) + " holds more opponents")) << *log;
    }
}

// A roster file that is not a roster, or holds far more than a race takes.
struct DamagedRoster {
    const char* what;
    std::string (*bytes)();
    // The box the dialog opens with.
    const char* box;
};

std::string RandomBytes()
{
    std::string bytes;
    unsigned state = 12345;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += char(state >> 16);
    }
    return bytes;
}

std::string WholeRoster()
{
    return "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<RaceRoster>\n  <Player Name=\"Truck\"/>\n"
           "  <Opponents>\n    <Opponent Name=\"RallyTruck\"/>\n    <Opponent Name=\"Truck\"/>\n"
           "  </Opponents>\n</RaceRoster>\n";
}

std::string CutInHalf() { return WholeRoster().substr(0, WholeRoster().size() / 2); }

std::string WrongRoot()
{
    return "<?xml version=\"1.0\"?>\n<Roster>\n  <Player Name=\"RallyTruck\"/>\n</Roster>\n";
}

std::string HundredThousandOpponents()
{
    testsupport::TempFolder folder;
    WriteRoster(folder.File(kRoster), 100000);
    return ReadBytes(folder.File(kRoster));
}

// Test names and failures name the case, not its bytes.
void PrintTo(const DamagedRoster& damaged, std::ostream* out) { *out << damaged.what; }

class DamagedRosterJourney : public testing::TestWithParam<DamagedRoster> {};

TEST_P(DamagedRosterJourney, isReportedWhenTheDialogOpensAndItsBytesOutliveStartRace)
{
    const DamagedRoster& damaged = GetParam();
    JourneyProgram program;
    const std::string bytes = damaged.bytes();
    std::ofstream(program.DemoFile(kRoster), std::ios::binary | std::ios::trunc) << bytes;
    const unsigned long dialog = OpenRoster(program);
    ASSERT_NE(0u, dialog) << program.Failure() << program.Log();
    const std::optional<std::string> log = program.WaitForLog("Message box \"" + std::string(damaged.box) + "\"");
    ASSERT_TRUE(log) << "the dialog opened without a word:\n" << program.Log();
    EXPECT_NE(std::string::npos, log->find("Message box \"" + std::string(damaged.box) + "\": " + kRoster)) << *log;

    ASSERT_NO_FATAL_FAILURE(ClickStartRace(program, dialog));
    ASSERT_TRUE(program.WaitUntilNoWindow("^Configure race$")) << "the race did not start\n" << program.Log();
    std::vector<std::string> holding;
    for (const auto& entry : std::filesystem::directory_iterator(program.DemoFile("")))
        if (entry.is_regular_file() && ReadBytes(entry.path().string()) == bytes)
            holding.push_back(entry.path().filename().string());
    ASSERT_EQ(1u, holding.size()) << "the file's bytes are lost\n" << program.Log();
    EXPECT_NE(std::string::npos, program.Log().find("it is kept as " + holding[0]))
        << "the log does not say where they are:\n" << program.Log();
    EXPECT_NE(std::string::npos, ReadBytes(program.DemoFile(kRoster)).find("<RaceRoster>"))
        << "the race's roster is remembered";
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedRosterJourney,
                         testing::Values(DamagedRoster{"randomBytes", RandomBytes, "Configure race"},
                                         DamagedRoster{"cutInHalf", CutInHalf, "Configure race"},
                                         DamagedRoster{"wrongRootElement", WrongRoot, "Configure race"},
                                         DamagedRoster{"hundredThousandOpponents", HundredThousandOpponents,
                                                       "File too large"}),
                         [](const testing::TestParamInfo<DamagedRoster>& info) { return info.param.what; });

} // namespace
} // namespace rosterjourney
