// The start screen's words stand whole beside the Course Editor, which
// opens over the view (the game-over screen and the banners lay out their
// words alike). During a round the chase camera stands among the
// apple trees, often at the edge of one's crown; a click on the wheelchair
// must still open its physics and not the properties of a tree whose box the
// click ray only grazes.
//
// The scenario's edit flag is written as a word, as a new user might: the
// round asks for it every frame, and the log file holds the one line that
// says so however long the round runs.
#include "support/FileBytes.h"
#include "support/ToolWindows.h"
#include "support/WheelchairRound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;

// The columns of a band of rows that hold a word's texels: the title's red,
// the line's white.
struct Columns {
    int left = 1 << 30, right = -1;
    int Centre() const { return (left + right) / 2; }
};

// Only left of the Course Editor's frame, whose own light controls are not
// the view's.
Columns WordColumns(const QImage& view, int top, int bottom, int right, bool (*isWord)(const QColor&))
{
    Columns found;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < std::min(right, view.width()); ++x) {
            if (isWord(view.pixelColor(x, y))) {
                found.left = std::min(found.left, x);
                found.right = std::max(found.right, x);
            }
        }
    }
    return found;
}

bool IsTitleRed(const QColor& c) { return c.red() > 150 && c.blue() < 80 && c.green() < 80; }
bool IsLineWhite(const QColor& c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; }

// Both lines are centred on one column: a line the Course Editor cuts off
// ends at its edge and its visible middle moves off the other's.
void ExpectStartWordsBesideTheEditor(JourneyProgram& program, const JourneyRect& view)
{
    const unsigned long editor = program.WaitForWindow(testsupport::kPlannerWindowTitles);
    ASSERT_NE(0u, editor);
    ASSERT_TRUE(program.SettledWindowRect(editor));
    const int editorLeft = program.FrameRect(editor).value_or(JourneyRect{}).x - view.x;
    // The splash stands over the view for its first seconds.
    auto lines = [editorLeft](const QImage& image) {
        return std::pair(WordColumns(image, image.height() / 4, image.height() / 2, editorLeft, IsTitleRed),
                         WordColumns(image, image.height() / 2, image.height() * 3 / 4, editorLeft, IsLineWhite));
    };
    const QImage shown = program.WaitForPicture(view, [&](const QImage& image) {
        const auto [title, line] = lines(image);
        return title.right >= 0 && line.right >= 0 && std::abs(title.Centre() - line.Centre()) <= image.width() / 100;
    });
    const auto [title, line] = lines(shown);
    ASSERT_GE(title.right, 0) << "no title on the start screen";
    ASSERT_GE(line.right, 0) << "no line under the title";
    EXPECT_LT(title.right, editorLeft - 1) << "the Course Editor covers the title";
    EXPECT_LT(line.right, editorLeft - 1) << "the Course Editor covers the line under the title";
    EXPECT_LE(std::abs(title.Centre() - line.Centre()), view.width / 100)
        << "the title's words from x " << title.left << " to " << title.right << ", the line's from "
        << line.left << " to " << line.right;
}

// Occurrences of the text in the log file as it is now.
int TimesLogged(const JourneyProgram& program, const std::string& text)
{
    const std::string log = program.Log();
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++count;
    return count;
}

void WriteEditFlagAsAWord(const JourneyProgram& program)
{
    const std::string path = program.DemoFile("wheelchair.scn");
    std::string text = testsupport::ReadFileBytes(path);
    const size_t flag = text.find("Edit=\"1\"");
    ASSERT_NE(std::string::npos, flag) << "the demo's scenario has no edit flag";
    text.replace(flag, 8, "Edit=\"yes\"");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(WheelchairClickJourney, theStartScreensWordsStandBesideTheEditorAndAClickOnTheChairOpensItsPhysics)
{
    JourneyProgram program;
    WriteEditFlagAsAWord(program);
    ASSERT_TRUE(program.Start("wheelchair.scn")) << program.Failure();
    const unsigned long main = program.MainWindow();
    ASSERT_NE(0u, main);
    const JourneyRect view = program.WindowRect(main).value_or(JourneyRect{});
    ASSERT_GT(view.width, 0);
    ExpectStartWordsBesideTheEditor(program, view);
    ASSERT_TRUE(testsupport::StartRound(program, view)) << "the round did not start";

    // The chair stands in the middle of the view, its back a little below
    // the centre, until it is driven.
    program.Click(view.CentreX(), view.y + int(view.height * 0.53));
    EXPECT_NE(0u, program.WaitForWindow("^Wheelchair physics$")) << "the click opened no Wheelchair physics";
    EXPECT_TRUE(program.FindWindows("^Mesh properties$").empty()) << "the click picked an apple tree";

    // Edit "yes" takes the default, editing allowed (the physics opened),
    // and is said once over the round's frames.
    const std::string said = "wheelchair.scn: Edit \"yes\" is not a number; 1 is used";
    ASSERT_TRUE(program.WaitForLog(said)) << "the bad edit flag was never said";
    EXPECT_TRUE(program.WaitForFrames(10));
    EXPECT_EQ(1, TimesLogged(program, said)) << "said at every frame";
}

} // namespace
