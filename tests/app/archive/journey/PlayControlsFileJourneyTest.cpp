// A user types a file name with "é", "ü" and "ß" into the play controls'
// File field, on keyboards whose layouts hold those letters (French, then
// German), and records: the recording is the file of that name.
#include "support/Journey.h"
#include "support/JourneyMenu.h"
#include "support/ScenePictures.h"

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

// The field's row, left of the browse button, where the typed name shows.
JourneyRect FileField(const JourneyRect& box)
{
    return JourneyRect{box.x + 12, box.y + testsupport::kFileFieldY - 6, box.width / 2 - 12, 12};
}

// Far more of the field than a blinking caret: a selection shows.
constexpr double kSelectionShown = 0.1;

// The keyboard's layout, as a user switches it, and a selection in the
// field once the program has heard of the switch. The program reads the
// layout from the X server when it hears of a switch, and reads each key by
// the layout it read last: a busy one that hears of two switches only after
// both would read the keys typed in between by the second layout. X keeps
// the order, so once the selection shows, the keys typed next are read by
// this layout however late the program gets to them.
// xdotool types a letter the layout lacks by binding a spare key for a
// moment, which a program that is drawing a frame hears of only after the
// binding is gone: every letter typed here is on its layout.
void UseLayout(JourneyProgram& program, const std::string& layout, const JourneyRect& field)
{
    const QImage before = program.Screenshot(field);
    const std::string command = "setxkbmap -display " + program.Display() + " " + layout;
    ASSERT_EQ(0, std::system(command.c_str())) << command;
    program.Key("End");
    program.Key("shift+Home");
    const QImage selected = program.WaitForPicture(
        field, [&](const QImage& now) { return testsupport::ChangedShare(before, now) > kSelectionShown; });
    ASSERT_GT(testsupport::ChangedShare(before, selected), kSelectionShown)
        << "the field showed no selection after the switch to the " << layout << " layout";
    program.Key("End");
}

TEST(PlayControlsFileJourney, aFileNameTypedWithLettersBeyondAsciiIsRecordedUnderThatName)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();
    const unsigned long controls = testsupport::OpenPlayControls(program, program.MainWindow());
    ASSERT_NE(0u, controls) << "the play controls did not open\n" << program.Log();
    const std::optional<JourneyRect> box = program.SettledWindowRect(controls);
    ASSERT_TRUE(box);

    const JourneyRect field = FileField(*box);
    program.Click(box->x + box->width / 2, box->y + testsupport::kFileFieldY);
    ASSERT_NO_FATAL_FAILURE(UseLayout(program, "fr", field));
    // The field holds a whole path: all of it goes.
    program.Key("ctrl+a");
    program.Type("vol_\xC3\xA9t\xC3\xA9_");
    ASSERT_NO_FATAL_FAILURE(UseLayout(program, "de", field));
    program.Type("\xC3\xBC\x62\x65r_gro\xC3\x9F.evt");
    ASSERT_NO_FATAL_FAILURE(UseLayout(program, "us", field));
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
