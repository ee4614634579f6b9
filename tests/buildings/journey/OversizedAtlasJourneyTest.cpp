// A user replaces the town's building atlas with a picture one pixel wider
// and taller than the largest texture: the program says so once, naming the
// file and its size, with no box, and runs on with its town.
#include "support/Journey.h"
#include "support/OversizedPictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

using testsupport::JourneyProgram;

int LinesWith(const std::string& log, const std::string& part)
{
    int n = 0;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos)
            end = log.size();
        n += log.substr(start, end - start).find(part) != std::string::npos ? 1 : 0;
        start = end + 1;
    }
    return n;
}

TEST(OversizedAtlasJourney, anAtlasTooLargeIsSaidOnceWithItsFileAndSizeAndTheProgramRunsOn)
{
    JourneyProgram program;
    std::ofstream(program.DemoFile("Building.tga"), std::ios::binary | std::ios::trunc)
        << testsupport::RunLengthTga(4097, 4097);
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();
    const std::string said = "Building.tga is not read: its 4097 x 4097 pixels are more than the program can use";
    const std::optional<std::string> log = program.WaitForLog(said);
    ASSERT_TRUE(log) << program.Log();
    // The town's frames go on: the program was not held by a box a building.
    ASSERT_TRUE(program.WaitForFrames(3)) << program.Log();
    const std::string after = program.Log();
    EXPECT_EQ(1, LinesWith(after, "Building.tga")) << after;
    EXPECT_EQ(0, LinesWith(after, "Loading texture")) << after;
    EXPECT_TRUE(program.FindWindows("CBuilding").empty());

    program.Close(program.MainWindow());
    EXPECT_EQ(0, program.WaitForExit().value_or(-1)) << program.Log();
}

} // namespace
