// A user sets the capture's clip length by typing into its field, key by
// key, with the boxes shown as a user meets them: "1,000" (a thousand, as
// many write it) is refused with a word and the length kept; "1e9" is held
// to the longest clip with a word; the capture then started keeps what the
// program said, and the settings hold it at exit. Another types "12abc" and
// thinks better of it: one click on Cancel closes the dialog, without a word.
#include "support/FileBytes.h"
#include "support/Journey.h"

#include <gtest/gtest.h>

#include <optional>

#include <string>
#include <vector>

namespace {

using testsupport::JourneyProgram;
using testsupport::WaitUntil;

// The dialog's boxes bear its title.
constexpr const char* kCaptureTitle = "^Video Capture Parameters$";

// From the output file the dialog opens on, past its browse button, the two
// dimensions, the window and desktop choice and the limit's check box.
constexpr int kTabsToClipLength = 6;
// From the check box after the length, past the pointer's and the events'
// check boxes and the event queue's name.
constexpr int kTabsOnToStart = 4;
// The middle of "Cancel", from the dialog's bottom-right corner.
constexpr int kCancelFromRight = 40;
constexpr int kCancelFromBottom = 24;

// Types over the focused field's text, leaves it by Tab, and waits for the
// box said then, over the dialog; closes it as a user does, by Return.
// False when no box showed.
bool TypeAndAnswerTheBox(JourneyProgram& program, unsigned long dialog, const std::string& text)
{
    program.Key("ctrl+a");
    program.Type(text);
    program.Key("Tab");
    unsigned long box = 0;
    const bool shown = WaitUntil([&] {
        for (unsigned long window : program.FindWindows(kCaptureTitle))
            if (window != dialog)
                box = window;
        return box != 0 && program.ActiveWindow() == box;
    });
    if (!shown)
        return false;
    program.Key("Return");
    return WaitUntil([&] { return program.FindWindows(kCaptureTitle).size() == 1; }) &&
           program.WaitUntilActive(dialog);
}

// F5, "Yes" to capturing without anti-aliasing, and the keyboard in the
// clip length's field; 0 when the dialog did not come.
unsigned long OpenAtClipLength(JourneyProgram& program)
{
    program.Key("F5");
    // A box holds the frames back: it is waited for until it has the keys.
    const unsigned long question = program.WaitForWindow("^Capture mode$");
    if (question == 0 || !program.WaitUntilActive(question))
        return 0;
    program.Key("Return"); // "Yes": on without anti-aliasing
    // Given the keys as a user's click on it would, should the main window
    // have taken them back from the box first.
    const unsigned long dialog = program.WaitForWindow(kCaptureTitle);
    if (dialog == 0 || !program.Focus(dialog))
        return 0;
    for (int i = 0; i < kTabsToClipLength; ++i)
        program.Key("Tab");
    return dialog;
}

testsupport::JourneyOptions BoxesShown()
{
    testsupport::JourneyOptions options;
    options.scriptedAnswers = false;
    return options;
}

class TypedClipLengthJourney : public testing::Test {
protected:
    // demo.scn, with the keyboard in the capture dialog's clip length.
    unsigned long StartAtClipLength()
    {
        if (!program.Start("demo.scn"))
            return 0;
        return OpenAtClipLength(program);
    }

    JourneyProgram program{BoxesShown()};
};

TEST_F(TypedClipLengthJourney, aLengthTypedKeyByKeyIsRefusedOrHeldWithAWordAndTheCaptureKeepsWhatWasSaid)
{
    const unsigned long dialog = StartAtClipLength();
    ASSERT_NE(0u, dialog) << program.Failure() << program.Log();

    ASSERT_TRUE(TypeAndAnswerTheBox(program, dialog, "1,000")) << "no box for \"1,000\"\n" << program.Log();
    EXPECT_NE(std::string::npos,
              program.Log().find("Maximum clip length of: \"1,000\" is not a number; 30 is kept."))
        << program.Log();
    // Back into the field, its text chosen whole as Tab chooses it.
    program.Key("shift+Tab");
    ASSERT_TRUE(TypeAndAnswerTheBox(program, dialog, "1e9")) << "no box for \"1e9\"\n" << program.Log();
    EXPECT_NE(std::string::npos,
              program.Log().find("Maximum clip length of: \"1e9\" is more than 600; 600 is taken."))
        << program.Log();

    for (int i = 0; i < kTabsOnToStart; ++i)
        program.Key("Tab");
    program.Key("space"); // "Start capture"
    ASSERT_TRUE(program.WaitUntilNoWindow(kCaptureTitle)) << "the capture did not start\n" << program.Log();
    program.WaitForFrames(2);
    program.Key("F5"); // ends the capture
    program.Close(program.MainWindow());
    ASSERT_TRUE(program.WaitForExit()) << program.Log();
    const std::string settings = testsupport::ReadFileBytes(program.ConfigFile("registry.txt"));
    EXPECT_NE(std::string::npos, settings.find("\tLengthSeconds\t600\n")) << settings;
}

TEST_F(TypedClipLengthJourney, aLengthTypedThenCancelledGoesWithOneClickAndWithoutAWord)
{
    const unsigned long dialog = StartAtClipLength();
    ASSERT_NE(0u, dialog) << program.Failure() << program.Log();
    const std::optional<testsupport::JourneyRect> rect = program.SettledWindowRect(dialog);
    ASSERT_TRUE(rect);
    program.Key("ctrl+a");
    program.Type("12abc");
    // "Cancel" ends the dialog's last row, at its bottom-right corner.
    program.Click(rect->x + rect->width - kCancelFromRight, rect->y + rect->height - kCancelFromBottom);
    EXPECT_TRUE(program.WaitUntilNoWindow(kCaptureTitle)) << "the dialog stayed after one click on Cancel\n"
                                                          << program.Log();
    EXPECT_EQ(std::string::npos, program.Log().find("12abc")) << program.Log();

    program.Close(program.MainWindow());
    ASSERT_TRUE(program.WaitForExit()) << program.Log();
}

} // namespace
