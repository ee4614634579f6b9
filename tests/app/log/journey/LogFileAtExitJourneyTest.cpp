// A scenario that names a log file gets the whole run in it: what the start
// logged, what the user did at the console, and, after the program has
// ended, what its exit logged last (here the trial results it wrote). A log
// file that cannot be written is told once, and the run goes on.
#include "support/FrameCounter.h"
#include "support/JourneyConsole.h"
#include "support/JourneyMenu.h"
#include "support/TempFolder.h"
#include "support/UnwritableFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace logfileatexit {

using testsupport::JourneyProgram;
using namespace std::chrono_literals;

constexpr const char* kCommandEcho = "> sapi user Repro";
constexpr const char* kExitLine = "Trial results written to ";
// Logged by the start, long before the console opens.
constexpr const char* kStartLine = "Direct Sound initiali";

TEST(LogFileAtExitJourney, afterEscapeTheLogFileHoldsTheStartTheCommandAndTheExitInThatOrder)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("tessivar.scn")) << program.Failure();
    program.Key("grave");
    const unsigned long console = program.WaitForWindow("^Brelmora console$");
    ASSERT_NE(0u, console) << "the console did not open\n" << program.Log();
    testsupport::ClickConsoleLine(program, console);
    program.Type("sapi user Repro");
    program.Key("Return");
    ASSERT_TRUE(program.WaitForLog(kCommandEcho)) << program.Log();
    // Back on the view, Escape first closes the console, then ends the
    // program.
    program.Focus(program.MainWindow());
    program.Key("Escape");
    ASSERT_TRUE(program.WaitUntilNoWindow("^Brelmora console$")) << "Escape left the console open";
    program.Key("Escape");
    ASSERT_TRUE(program.WaitForExit(60s).has_value()) << "Escape did not end the program";

    const std::string log = program.Log();
    const size_t start = log.find(kStartLine);
    const size_t command = log.find(kCommandEcho);
    const size_t exit = log.find(kExitLine);
    EXPECT_NE(std::string::npos, start) << "the start's lines are gone:\n" << log;
    EXPECT_NE(std::string::npos, command) << "the command is gone:\n" << log;
    ASSERT_NE(std::string::npos, exit) << "the exit's line is missing:\n" << log;
    EXPECT_LT(start, command) << log;
    EXPECT_LT(command, exit) << log;
}

int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// Records into the folder that cannot take the file, from the play
// controls opened with the view's menu.
void RecordInto(JourneyProgram& program, unsigned long main)
{
    const unsigned long controls = testsupport::OpenPlayControls(program, main);
    ASSERT_NE(0u, controls) << "the play controls did not open";
    const std::optional<testsupport::JourneyRect> box = program.SettledWindowRect(controls);
    ASSERT_TRUE(box.has_value());
    program.Click(box->x + testsupport::kRecordButtonX, box->y + box->height - testsupport::kRecordButtonFromBottom);
}

// A box came for every line the log file could not take: eleven before the
// main window showed, more for each console command. The log goes on in
// memory and takes the file again once it can be written, holding the whole
// run: the one box and the commands after it. A recording the folder cannot
// take brings one box of its own, naming the file and why in its text.
TEST(LogFileAtExitJourney, anUnwritableFolderBringsOneBoxForTheLogAndOneForARecordingAndTheRunGoesOn)
{
    testsupport::TempFolder temporary;
    testsupport::UnwritableFolder folder(temporary.Path() / "logs");
    testsupport::JourneyOptions options;
    options.logFile = (temporary.Path() / "logs" / "corv_ro.log").string();
    const std::string recording = (temporary.Path() / "logs" / "run.evt").string();
    JourneyProgram program(options);
    // The play controls' file field starts with this setting.
    std::ofstream(program.ConfigFile("registry.txt"), std::ios::trunc)
        << "[Software\\\\Fenzik\\\\Brelmora\\\\Message archive]\nsz\tFile\t" << recording << "\n";
    ASSERT_TRUE(program.Launch("corvandel.scn")) << program.Failure();
    const unsigned long main = program.WaitForWindow("^Corvandel");
    ASSERT_NE(0u, main) << "the main window did not open\n" << program.ErrorOutput();
    // The log cannot tell when the start is done: the frames the window
    // draws do.
    testsupport::FrameCounter frames(program.Display(), main);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return frames.Frames() >= 3; })) << "the main window drew nothing";
    program.Focus(main);
    program.Key("grave");
    const unsigned long console = program.WaitForWindow("^Brelmora console$");
    ASSERT_NE(0u, console) << "the console did not open";
    testsupport::ClickConsoleLine(program, console);
    for (const char* command : {"help", "volume"}) {
        program.Type(command);
        program.Key("Return");
    }
    ASSERT_NO_FATAL_FAILURE(RecordInto(program, main));
    const long framesAtRecord = frames.Frames();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return frames.Frames() >= framesAtRecord + 5; }))
        << "the program stopped after the recording's box";
    // The file takes the whole log at the next line once it can.
    folder.MakeWritable();
    program.Focus(console);
    program.Type("help");
    program.Key("Return");
    const std::string recordingBox =
        "Message box \"Message archive\": Error opening archive file\n\n" + recording + ": ";
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        const std::string log = program.Log();
        return Count(log, "> help") == 2 && log.find(recordingBox) != std::string::npos;
    })) << program.Log();

    const std::string log = program.Log();
    const std::string box = "Message box \"Save Log File\"";
    EXPECT_EQ(1, Count(log, box)) << "at most one box, and one for a failure:\n" << log;
    EXPECT_NE(std::string::npos, log.find("corv_ro.log: ")) << "the box names the file and the reason:\n" << log;
    EXPECT_LT(log.find(box), log.find("> help")) << "the box came at the start:\n" << log;
    EXPECT_NE(std::string::npos, log.find("> volume")) << log;
    EXPECT_EQ(1, Count(log, recordingBox)) << "one box for the recording, with the file and a reason:\n" << log;
    EXPECT_EQ(1, Count(log, recording)) << "the recording is named once, in its box's line:\n" << log;
    EXPECT_NE('\r', log[std::min(log.size() - 1, log.find(recordingBox) + recordingBox.size())]) << log;
}

} // namespace logfileatexit
