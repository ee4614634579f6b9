// The first thing a new user does: start a demo, see its scene, close the
// window. Also proves the journey harness itself works.
#include "support/Journey.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;

// Distinct colours on a coarse grid: a scene, not a cleared window.
size_t ColoursIn(const QImage& picture)
{
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 16)
        for (int x = 0; x < picture.width(); x += 16)
            colours.insert(picture.pixel(x, y) & 0xF0F0F0);
    return colours.size();
}

TEST(DemoStartJourney, theDemoShowsItsSceneAndEndsWhenItsWindowIsClosed)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();
    const std::optional<JourneyRect> window = program.WindowRect(program.MainWindow());
    ASSERT_TRUE(window);
    EXPECT_GT(window->width, 320);
    // The window may show a frame before its first scene is drawn.
    const QImage scene = program.WaitForPicture(*window, [](const QImage& p) { return ColoursIn(p) > 8; });
    EXPECT_GT(ColoursIn(scene), 8u);

    program.Close(program.MainWindow());
    const std::optional<int> status = program.WaitForExit();
    ASSERT_TRUE(status) << "still running after its window was closed\n" << program.Log();
    EXPECT_EQ(0, *status) << program.ErrorOutput();
}

} // namespace
