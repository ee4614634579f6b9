// During a round the chase camera stands among the apple trees, often at the
// edge of one's crown; a click on the wheelchair must still open its physics
// and not the properties of a tree whose box the click ray only grazes.
#include "support/Journey.h"

#include <gtest/gtest.h>

#include <QColor>


namespace {

using namespace std::chrono_literals;
using testsupport::JourneyProgram;
using testsupport::JourneyRect;

bool SkyAtTheTop(const QImage& view) { return view.pixelColor(view.width() / 10, view.height() / 10).lightness() > 140; }

TEST(WheelchairClickJourney, aClickOnTheWheelchairDuringARoundOpensItsPhysics)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("wheelchair.scn")) << program.Failure();
    const unsigned long main = program.MainWindow();
    ASSERT_NE(0u, main);
    const JourneyRect view = program.WindowRect(main).value_or(JourneyRect{});
    ASSERT_GT(view.width, 0);
    // The start screen's first frames.
    program.WaitForFrames(4, 2s);
    program.Click(view.CentreX(), view.y + view.height * 2 / 3);
    ASSERT_TRUE(SkyAtTheTop(program.WaitForPicture(view, SkyAtTheTop))) << "the round did not start";

    // The chair stands in the middle of the view, its back a little below
    // the centre, until it is driven.
    program.Click(view.CentreX(), view.y + int(view.height * 0.53));
    EXPECT_NE(0u, program.WaitForWindow("^Wheelchair physics$")) << "the click opened no Wheelchair physics";
    EXPECT_TRUE(program.FindWindows("^Mesh properties$").empty()) << "the click picked an apple tree";
}

} // namespace
