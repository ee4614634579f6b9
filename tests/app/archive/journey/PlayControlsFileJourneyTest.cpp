// A user types a file name with "é", "ü" and "ß" into the play controls'
// File field, on keyboards whose layouts hold those letters (French, then
// German), and records: the recording is the file of that name.
#include "support/Journey.h"
#include "support/JourneyMenu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;

// The transport buttons stand 38 pixels apart: stop is the seventh.
constexpr int kStopButtonX = testsupport::kRecordButtonX + 6 * 38;

// The keyboard's layout, as a user switches it; xdotool types a letter the
// layout lacks by binding a spare key for a moment, which a program that is
// drawing a frame hears of only after the binding is gone.
void UseLayout(const JourneyProgram& program, const std::string& layout)
{
    const std::string command = "setxkbmap -display " + program.Display() + " " + layout;
    ASSERT_EQ(0, std::system(command.c_str())) << command;
}

TEST(PlayControlsFileJourney, aFileNameTypedWithLettersBeyondAsciiIsRecordedUnderThatName)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();
    const unsigned long controls = testsupport::OpenPlayControls(program, program.MainWindow());
    ASSERT_NE(0u, controls) << "the play controls did not open\n" << program.Log();
    const std::optional<JourneyRect> box = program.SettledWindowRect(controls);
    ASSERT_TRUE(box);

    // The field holds a whole path: all of it goes.
    program.Click(box->x + box->width / 2, box->y + testsupport::kFileFieldY);
    program.Key("ctrl+a");
    ASSERT_NO_FATAL_FAILURE(UseLayout(program, "fr"));
    program.Type("vol_\xC3\xA9t\xC3\xA9_");
    ASSERT_NO_FATAL_FAILURE(UseLayout(program, "de"));
    program.Type("\xC3\xBC\x62\x65r_gro\xC3\x9F.evt");
    ASSERT_NO_FATAL_FAILURE(UseLayout(program, "us"));
    const int buttons = box->y + box->height - testsupport::kRecordButtonFromBottom;
    program.Click(box->x + testsupport::kRecordButtonX, buttons);
    const std::string recording = program.DemoFile("vol_\xC3\xA9t\xC3\xA9_\xC3\xBC\x62\x65r_gro\xC3\x9F.evt");
    // The program hears the two clicks in turn; the file is written whole
    // once the recording stops.
    program.Click(box->x + kStopButtonX, buttons);
    const bool recorded = testsupport::WaitUntil([&] { return std::filesystem::exists(recording); });
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator(program.DemoFile("")))
        if (entry.path().extension() == ".evt")
            names += entry.path().filename().string() + "\n";
    EXPECT_TRUE(recorded) << "no recording of the typed name; the recordings there:\n" << names << program.Log();

    program.Close(program.MainWindow());
    EXPECT_TRUE(program.WaitForExit()) << program.Log();
}

} // namespace
