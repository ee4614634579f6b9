// A new user opens the terrain editor (Ctrl+T in the planner) on the terrain
// demo and looks at its toolbar: every tool shows its picture on the bar's
// own ground, in a window the main window does not cover.
#include "support/Journey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;

// The earth of the Point, Rectangle, Ellipse and Ramp tools' pictures.
bool IsEarth(QRgb c)
{
    return std::abs(qRed(c) - 150) < 24 && std::abs(qGreen(c) - 110) < 24 && std::abs(qBlue(c) - 60) < 24;
}

bool IsDark(QRgb c) { return qGray(c) < 48; }

TEST(TerrainEditorJourney, ctrlTOpensTheEditorWithAPictureOnEveryToolAndTheBarsOwnGround)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("terrainedit.scn")) << program.Failure();
    const unsigned long planner = program.WaitForWindow("^Mission Planner");
    ASSERT_NE(0u, planner) << program.Log();
    program.Focus(planner);
    program.Key("ctrl+t");
    const unsigned long editor = program.WaitForWindow("^Terrain Editor");
    ASSERT_NE(0u, editor) << program.Log();
    const std::optional<JourneyRect> window = program.WindowRect(editor);
    ASSERT_TRUE(window);

    // The toolbar: the top row of the editor's window, one picture a cell.
    constexpr int kBarHeight = 24, kCell = 24;
    const QImage bar = program.Screenshot({window->x, window->y, window->width, kBarHeight});
    ASSERT_FALSE(bar.isNull());
    std::set<int> cellsWithEarth;
    int dark = 0;
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x) {
            const QRgb c = bar.pixel(x, y);
            if (IsEarth(c))
                cellsWithEarth.insert(x / kCell);
            dark += IsDark(c) ? 1 : 0;
        }
    EXPECT_GE(cellsWithEarth.size(), 4u) << "the terrain tools' pictures on the bar";
    // The planner's window lies under the editor; its black bar must not show.
    EXPECT_LT(dark, bar.width() * bar.height() / 10) << "dark pixels on the toolbar";

    program.Close(program.MainWindow());
    EXPECT_TRUE(program.WaitForExit()) << program.Log();
}

} // namespace
