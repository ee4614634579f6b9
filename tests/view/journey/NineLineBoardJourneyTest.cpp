// The observer's nine-line board as a trainee raises it on the demo: Ctrl+R
// puts the observer where the camera stands, Alt+N holds the brief before
// the eyes, low in the view. Its page must read: dark type on light paper.
// (Its pages turn by voice only; the gl test of the board turns them.)
//
// With BRELMORA_TEST_SCREENSHOTS naming a folder, the view is also written
// there (PNG) for a person to look at.
#include "support/Journey.h"
#include "support/KeptPictures.h"

#include <gtest/gtest.h>

#include <QColor>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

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

// Rows of the picture from its top: whether each holds a stroke of type, and
// whether paper fills most of its middle.
struct Rows {
    std::vector<bool> type, paper;
};
Rows ReadRows(const QImage& picture)
{
    Rows rows;
    for (int y = 0; y < picture.height(); ++y) {
        QImage row = picture.copy(0, y, picture.width(), 1);
        rows.type.push_back(TypeStrokes(row) > 0);
        int paper = 0;
        for (int x = picture.width() / 3; x < picture.width() * 2 / 3; ++x)
            paper += IsPaper(picture.pixelColor(x, y));
        rows.paper.push_back(paper > picture.width() / 6);
    }
    return rows;
}

// The observer raised where the camera stands on the demo with the brief
// held before the eyes: the lower middle of the view, where the board is
// held (the planner covers the view's upper right), once it shows type.
struct HeldBoard {
    JourneyRect view;
    QImage board;
};

HeldBoard RaiseTheBrief(JourneyProgram& program)
{
    HeldBoard held;
    if (!program.Start("tessivar.scn"))
        return held;
    const unsigned long main = program.MainWindow();
    held.view = program.WindowRect(main).value_or(JourneyRect{});
    program.Focus(main);
    program.Key("ctrl+r");
    program.Key("alt+n");
    const JourneyRect& view = held.view;
    const JourneyRect lower{view.x + view.width / 4, view.y + view.height / 4, view.width * 9 / 20, view.height * 3 / 4};
    held.board = program.WaitForPicture(lower, [](const QImage& picture) { return TypeStrokes(picture) > 80; });
    return held;
}

// The first page has a short brief and its footer at the end: the type runs
// on nearly to where the paper leaves the view, never ending high up on the
// sheet with blank paper down to the view's lower edge.
TEST(NineLineBoardJourney, theFooterOfTheHeldPageShowsAboveTheViewsLowerEdge)
{
    JourneyProgram program;
    const HeldBoard held = RaiseTheBrief(program);
    ASSERT_GT(held.view.width, 0) << program.Failure();
    const QImage& board = held.board;
    const Rows rows = ReadRows(board);
    int paperTop = -1, lastType = -1;
    for (int y = 0; y < int(rows.paper.size()); ++y) {
        if (rows.paper[y] && paperTop < 0)
            paperTop = y;
        if (rows.type[y])
            lastType = y;
    }
    ASSERT_GE(paperTop, 0) << "no paper in the view";
    ASSERT_GT(lastType, paperTop);
    const double blankBelow = double(board.height() - 1 - lastType) / double(board.height() - paperTop);
    if (blankBelow > 0.3)
        board.save(QString::fromStdString(testsupport::PictureFile("footer.png")));
    EXPECT_LT(blankBelow, 0.3) << "the page's type ends high on the sheet: its footer is below the view";
}

TEST(NineLineBoardJourney, theBriefHeldBeforeTheEyesShowsTypeOnPaper)
{
    JourneyProgram program;
    const HeldBoard held = RaiseTheBrief(program);
    ASSERT_GT(held.view.width, 0) << program.Failure();
    if (const char* folder = std::getenv("BRELMORA_TEST_SCREENSHOTS"))
        program.Screenshot(held.view).save(QString::fromLocal8Bit(folder) + "/nineline-board.png");
    EXPECT_GT(TypeStrokes(held.board), 80) << "the board shows no type";
}

} // namespace
