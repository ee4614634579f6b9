// During a round the chase camera stands among the apple trees, often at the
// edge of one's crown; a click on the wheelchair must still open its physics
// and not the properties of a tree whose box the click ray only grazes.
#include "support/WheelchairRound.h"

#include <gtest/gtest.h>

namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;

TEST(WheelchairClickJourney, aClickOnTheWheelchairDuringARoundOpensItsPhysics)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("wheelchair.scn")) << program.Failure();
    const unsigned long main = program.MainWindow();
    ASSERT_NE(0u, main);
    const JourneyRect view = program.WindowRect(main).value_or(JourneyRect{});
    ASSERT_GT(view.width, 0);
    ASSERT_TRUE(testsupport::StartRound(program, view)) << "the round did not start";

    // The chair stands in the middle of the view, its back a little below
    // the centre, until it is driven.
    program.Click(view.CentreX(), view.y + int(view.height * 0.53));
    EXPECT_NE(0u, program.WaitForWindow("^Wheelchair physics$")) << "the click opened no Wheelchair physics";
    EXPECT_TRUE(program.FindWindows("^Mesh properties$").empty()) << "the click picked an apple tree";
}

} // namespace
