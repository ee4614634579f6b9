// The first thing a new user does: start a demo, see its scene, close the
// window. Also proves the journey harness itself works.
#include "support/Journey.h"
#include "support/ScenePictures.h"

#include <gtest/gtest.h>

namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using testsupport::ColoursIn;
using testsupport::ShowsAScene;

TEST(DemoStartJourney, theDemoShowsItsSceneAndEndsWhenItsWindowIsClosed)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();
    const std::optional<JourneyRect> window = program.WindowRect(program.MainWindow());
    ASSERT_TRUE(window);
    EXPECT_GT(window->width, 320);
    // The window may show a frame before its first scene is drawn.
    const QImage scene = program.WaitForPicture(*window, ShowsAScene);
    EXPECT_TRUE(ShowsAScene(scene)) << "only " << ColoursIn(scene) << " colours in the window";

    program.Close(program.MainWindow());
    const std::optional<int> status = program.WaitForExit();
    ASSERT_TRUE(status) << "still running after its window was closed\n" << program.Log();
    EXPECT_EQ(0, *status) << program.ErrorOutput();
}

} // namespace
