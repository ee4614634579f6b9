// The observer's nine-line board as a trainee raises it on the demo: Ctrl+R
// puts the observer where the camera stands, Alt+N holds the brief before
// the eyes, low in the view. Its page must read: dark type on light paper.
// (Its pages turn by voice only; the gl test of the board turns them.)
//
// With BRELMORA_TEST_SCREENSHOTS naming a folder, the view is also written
// there (PNG) for a person to look at.
#include "support/Journey.h"

#include <gtest/gtest.h>

#include <QColor>

#include <cstdlib>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testsupport::JourneyProgram;
using testsupport::JourneyRect;

bool IsPaper(const QColor& c) { return c.lightness() > 120 && c.hslSaturation() < 90; }
bool IsInk(const QColor& c) { return c.lightness() < 70; }

// Short runs of ink with paper on both sides along the rows: the strokes of
// type. The dark ground beside the board is no stroke.
int TypeStrokes(const QImage& picture)
{
    constexpr int kLongestStroke = 40;
    int strokes = 0;
    for (int y = 0; y < picture.height(); ++y) {
        bool afterPaper = false;
        int ink = 0;
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (IsInk(c)) {
                ++ink;
                continue;
            }
            if (IsPaper(c)) {
                strokes += afterPaper && ink > 0 && ink <= kLongestStroke;
                afterPaper = true;
            } else {
                afterPaper = false;
            }
            ink = 0;
        }
    }
    return strokes;
}

TEST(NineLineBoardJourney, theBriefHeldBeforeTheEyesShowsTypeOnPaper)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("tessivar.scn")) << program.Failure();
    const unsigned long main = program.MainWindow();
    const JourneyRect view = program.WindowRect(main).value_or(JourneyRect{});
    ASSERT_GT(view.width, 0);
    program.Focus(main);
    program.Key("ctrl+r");
    program.Key("alt+n");
    // The board is held in the lower middle of the view; the planner covers
    // the view's upper right.
    const JourneyRect lower{view.x + view.width / 4, view.y + view.height / 4, view.width * 9 / 20, view.height * 3 / 4};
    const QImage board =
        program.WaitForPicture(lower, [](const QImage& picture) { return TypeStrokes(picture) > 80; });
    if (const char* folder = std::getenv("BRELMORA_TEST_SCREENSHOTS"))
        program.Screenshot(view).save(QString::fromLocal8Bit(folder) + "/nineline-board.png");
    EXPECT_GT(TypeStrokes(board), 80) << "the board shows no type";
}

} // namespace
