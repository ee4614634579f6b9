// The race roster as a user meets it in the course demo: R opens "Configure
// race", which reads RaceRoster.xml, and "Start race" writes it again. A
// roster that cannot be written, or one far over the limit, is told to the
// user in a box, read here from the log where every box is written.
#include "support/Journey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace rosterjourney {
namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using namespace std::chrono_literals;

constexpr const char* kCourse = "plemwick.scn";
constexpr const char* kRoster = "RaceRoster.xml";
// The middle of "Start race", from the dialog's bottom-right corner.
constexpr int kStartRaceFromRight = 139;
constexpr int kStartRaceFromBottom = 21;

// The roster's opponents, n times the same vehicle.
void WriteRoster(const std::string& path, int nOpponents)
{
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<RaceRoster>\n  <Player Name=\"Truck\"/>\n"
           "  <Opponents>\n";
    for (int i = 0; i < nOpponents; ++i)
        out << "    <Opponent Name=\"RallyTruck\"/>\n";
    out << "  </Opponents>\n</RaceRoster>\n";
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

TEST(RaceRosterJourney, aRosterThatCannotBeWrittenWhenTheRaceStartsIsShownAsSaveFailed)
{
    JourneyProgram program;
    // Where the roster belongs stands a folder: the file can be neither
    // read nor replaced, as in a folder the user may not write.
    std::filesystem::remove(program.DemoFile(kRoster));
    std::filesystem::create_directory(program.DemoFile(kRoster));
    const unsigned long dialog = OpenRoster(program);
    ASSERT_NE(0u, dialog) << program.Failure() << program.Log();
    const std::optional<JourneyRect> box = program.WindowRect(dialog);
    ASSERT_TRUE(box);
    // "Start race" stands in the bottom-right corner, left of "Cancel".
    program.Click(box->x + box->width - kStartRaceFromRight, box->y + box->height - kStartRaceFromBottom);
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

} // namespace
} // namespace rosterjourney
