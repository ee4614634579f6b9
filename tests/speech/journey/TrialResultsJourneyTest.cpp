// An experimenter's trial on the observer's demo: the test subject is
// registered at the console ("sapi user"), and when the program ends the
// trial's results are in a results file beside the scenario, and the log
// says which. The demo comes without "Results.xml"; a damaged one is kept
// as it is and the results go to a new file beside it.
#include "support/JourneyConsole.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace std::chrono_literals;
using testsupport::JourneyProgram;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// How the log names a file of the demo copy.
std::string Named(const JourneyProgram& program, const std::string& name)
{
    return "\"" + std::filesystem::canonical(program.DemoFile(name)).string() + "\"";
}

// Registers a test subject at the console and ends the run as a user does,
// with the main window's close button.
void RunATrial(JourneyProgram& program)
{
    ASSERT_TRUE(program.Start("tessivar.scn")) << program.Failure();
    program.Key("grave");
    const unsigned long console = program.WaitForWindow("^Brelmora console$");
    ASSERT_NE(0u, console) << "the console did not open";
    testsupport::ClickConsoleLine(program, console);
    program.Type("sapi user Alice");
    program.Key("Return");
    ASSERT_TRUE(program.WaitForLog("> sapi user Alice")) << program.Log();
    program.Close(program.MainWindow());
    ASSERT_TRUE(program.WaitForExit().has_value()) << "the program did not end";
}

TEST(TrialResultsJourney, theDemosFirstTrialMakesTheResultsFileAndTheLogSaysWhere)
{
    JourneyProgram program;
    ASSERT_FALSE(std::filesystem::exists(program.DemoFile("Results.xml"))) << "the demo brings a results file";
    ASSERT_NO_FATAL_FAILURE(RunATrial(program));
    const std::string results = ReadFile(program.DemoFile("Results.xml"));
    EXPECT_NE(std::string::npos, results.find("<Results>")) << results;
    EXPECT_NE(std::string::npos, results.find("<Psedunym>Alice</Psedunym>")) << results;
    EXPECT_NE(std::string::npos, program.Log().find("Trial results written to " + Named(program, "Results.xml")))
        << program.Log();
}

TEST(TrialResultsJourney, aDamagedResultsFileIsKeptAndTheTrialGoesToANewFileBesideIt)
{
    JourneyProgram program;
    // Cut off in the middle of a tester, as a crash while saving leaves it.
    const std::string damaged = "<Results><Tester><Psedunym>Bea</Psedunym><Tri";
    std::ofstream(program.DemoFile("Results.xml"), std::ios::binary) << damaged;
    ASSERT_NO_FATAL_FAILURE(RunATrial(program));
    EXPECT_EQ(damaged, ReadFile(program.DemoFile("Results.xml")));
    const std::string beside = ReadFile(program.DemoFile("Results-1.xml"));
    EXPECT_NE(std::string::npos, beside.find("<Psedunym>Alice</Psedunym>")) << beside;
    const std::string log = program.Log();
    EXPECT_NE(std::string::npos, log.find("Trial results: \"Results.xml\" cannot be read; it is kept as it is")) << log;
    EXPECT_NE(std::string::npos, log.find("Trial results written to " + Named(program, "Results-1.xml"))) << log;
}

} // namespace
