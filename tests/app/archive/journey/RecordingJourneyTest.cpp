// A user records a run into a folder that cannot take the file: one box says
// which file and why, in its text, and the program runs on.
#include "support/Journey.h"
#include "support/JourneyMenu.h"
#include "support/TempFolder.h"
#include "support/UnwritableFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using namespace std::chrono_literals;

// "Event queue..." is the third item of the view's right-click menu.
constexpr int kEventQueueItem = 3;
// The record button is the first of the transport row at the dialog's
// bottom left, 32 x 24 inside the layout's margin: a point inside it for
// any usual margin, from the window's bottom-left corner.
constexpr int kRecordButtonX = 25, kRecordButtonFromBottom = 22;

TEST(RecordingJourney, recordingIntoAReadOnlyFolderBringsOneBoxWithTheFileAndTheReasonAndTheRunGoesOn)
{
    testsupport::TempFolder temporary;
    testsupport::UnwritableFolder folder(temporary.Path() / "records");
    const std::string file = (folder.Path() / "run.evt").string();
    JourneyProgram program;
    // The play controls' file field starts with this setting.
    std::ofstream(program.ConfigFile("registry.txt"), std::ios::trunc)
        << "[Software\\\\Fenzik\\\\Brelmora\\\\Message archive]\nsz\tFile\t" << file << "\n";
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();

    testsupport::ClickInMainView(program, 1.0 / 3, 0.5, 3);
    ASSERT_TRUE(testsupport::WaitForMenu(program)) << "the view's menu did not open";
    std::vector<std::string> words = {"key", "--delay", "100"};
    words.insert(words.end(), kEventQueueItem, "Down");
    words.push_back("Return");
    program.Xdotool(words);
    const unsigned long controls = program.WaitForOpenedWindow("^Play controls$");
    ASSERT_NE(0u, controls) << "the play controls did not open\n" << program.Log();
    const std::optional<JourneyRect> box = program.SettledWindowRect(controls);
    ASSERT_TRUE(box.has_value());
    program.Click(box->x + kRecordButtonX, box->y + box->height - kRecordButtonFromBottom);

    const std::string told = "Message box \"Message archive\": Error opening archive file\n\n" + file + ": ";
    ASSERT_TRUE(program.WaitForLog(told)) << "no box with the file and a reason\n" << program.Log();
    // The program runs on, and nothing says it twice.
    EXPECT_TRUE(program.WaitForFrames(5, 1s)) << "the program stopped after the box";
    const std::string log = program.Log();
    EXPECT_EQ(log.find(file), log.rfind(file)) << "the file is named once, in the box's line\n" << log;
    const size_t reason = log.find(told) + told.size();
    EXPECT_LT(reason, log.size());
    EXPECT_NE('\r', log[reason]) << "the reason is missing\n" << log;
    EXPECT_TRUE(program.IsRunning());
}

} // namespace
