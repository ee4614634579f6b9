// A user opens a course waypoint's "Mission properties" from the racing
// game's Course Editor and walks the course with the dialog's arrows: each
// click shows another waypoint, and the way back shows the first again.
#include "support/Journey.h"
#include "support/ToolWindows.h"

#include <gtest/gtest.h>

namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;

// Points in the dialog's client area: the two arrows beside "Location",
// and the read-out of the waypoint's place (its X, Y, altitude and
// distance values) below them.
constexpr int kArrowsY = 91, kPreviousX = 403, kNextX = 553;
constexpr int kReadOutX = 170, kReadOutY = 80, kReadOutWidth = 140, kReadOutHeight = 90;

TEST(CourseEditorWaypointArrowsJourney, theArrowsWalkTheCourseAndBack)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("plemwick.scn")) << program.Failure();
    // The course's first waypoint, at the top of its loop on the map.
    testsupport::OpenPropertiesOnPlannerMap(program, "^Course Editor", 316, 486);
    const unsigned long dialog = program.WaitForWindow("^Mission properties$");
    ASSERT_NE(0u, dialog) << program.Log();
    const std::optional<JourneyRect> client = program.SettledWindowRect(dialog);
    ASSERT_TRUE(client);
    const JourneyRect readOut = {client->x + kReadOutX, client->y + kReadOutY, kReadOutWidth, kReadOutHeight};
    const QImage first = program.WaitUntilStill(readOut, std::equal_to<QImage>(), 5).first;
    auto click = [&](int x) { program.Click(client->x + x, client->y + kArrowsY); };

    // Forward twice: each click shows a waypoint not shown before.
    click(kNextX);
    const QImage second = program.WaitForPicture(readOut, [&](const QImage& now) { return now != first; });
    ASSERT_NE(first, second) << "the next arrow left the first waypoint shown";
    click(kNextX);
    const QImage third = program.WaitForPicture(
        readOut, [&](const QImage& now) { return now != first && now != second; });
    ASSERT_TRUE(third != first && third != second) << "the second click on the next arrow showed no new waypoint";

    // And back twice, to the waypoint the dialog opened on.
    click(kPreviousX);
    EXPECT_EQ(second, program.WaitForPicture(readOut, [&](const QImage& now) { return now == second; }))
        << "the previous arrow did not go back one waypoint";
    click(kPreviousX);
    EXPECT_EQ(first, program.WaitForPicture(readOut, [&](const QImage& now) { return now == first; }))
        << "the previous arrow did not go back to the first waypoint";
}

} // namespace
