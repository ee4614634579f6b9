/*
 * Checks the values a DRIVINGDYNAMICS record starts with and what Read changes in them. ReadFrom
 * writes an XML fragment to a temporary file, loads it and reads a fresh record from it, so the
 * later tests differ mainly in the fragment they pass. A default-built record is the yardstick for
 * what a partial or rejected list must leave alone.
 */
#include "scene/meshes/DrivingDynamics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace {

DRIVINGDYNAMICS ReadFrom(const std::string& inner)
{
    CXmlDocument doc;
    // One file per process: ctest runs these tests side by side, and other
    // checkouts of the project may be testing on the same machine.
    const std::string path = testing::TempDir() + "dd-" + std::to_string(getpid()) + ".xml";
    FILE* f = fopen(path.c_str(), "w");
    fputs(("<MeshProperties>" + inner + "</MeshProperties>").c_str(), f);
    fclose(f);
    EXPECT_EQ(S_OK, doc.Load(path.c_str()));
    // Read below works on the loaded document, so the file can go first and no expectation that
    // fails later leaves it behind.
    std::remove(path.c_str());
    DRIVINGDYNAMICS dd;
    dd.Read(&doc, doc.GetRootElement());
    return dd;
}

} // namespace

TEST(DrivingDynamics, DefaultsFollowTheirFormulas)
{
    const DRIVINGDYNAMICS dd;
    EXPECT_EQ(3, dd.ForwardGears);
    // These fit (i + 1) / 3 for the three default gears, capped at 1 from the third entry on.
    const float gears[5] = {1.0f / 3, 2.0f / 3, 1, 1, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(gears[i], dd.UpshiftSpeedFactor[i]);
        EXPECT_FLOAT_EQ(gears[i], dd.DownshiftSpeedFactor[i]);
    }
    // Even entries hold a point's x and odd ones its y: entry 2 is x = 1/9, and entry 3 is 1 -
    // (0.7 - 1/9)^2, about 0.653.
    EXPECT_FLOAT_EQ(1.0f / 9, dd.PowerCurve[2]);
    EXPECT_FLOAT_EQ(float(1 - std::pow(0.7f - 1.0f / 9, 2.0)), dd.PowerCurve[3]);
    EXPECT_FLOAT_EQ(float(1 - std::pow(0.3f - 1.0f, 2.0)), dd.TorqueCurve[19]);
    EXPECT_FLOAT_EQ(float(1 - std::pow(0.8f, 2.0)), dd.MufflerFrequencyCurve[1]);
    EXPECT_STREQ("CourseGate.wav", dd.CourseGateSound);
}

TEST(DrivingDynamics, PartialListsReplaceOnlyTheirStartAndBadListsNothing)
{
    const DRIVINGDYNAMICS defaults;
    struct Case {
        const char* points;
        int replaced; // leading floats taken from the list, 9 each
    } cases[] = {{"9,9,9,9,9,9", 6}, {"9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9", 20}, {"9,9,x,9", 0}};
    // Of 24 values the last four are dropped, while one unreadable value rejects the whole list,
    // the two good numbers before it included.
    for (const Case& c : cases) {
        const DRIVINGDYNAMICS dd =
            ReadFrom(std::string("<DrivingDynamics><Curves><PowerCurve Points=\"") + c.points + "\"/></Curves></DrivingDynamics>");
        for (int i = 0; i < DRIVINGDYNAMICS::kCurveFloats; ++i)
            EXPECT_EQ(i < c.replaced ? 9.0f : defaults.PowerCurve[i], dd.PowerCurve[i]) << c.points << " " << i;
    }
}

TEST(DrivingDynamics, ForwardGearsAreKeptWithinWhatTheGearboxHolds)
{
    const struct {
        const char* gears;
        int expected;
    } cases[] = {{"5", 5}, {"6", 6}, {"0", 1}, {"-3", 1}, {"40", 6}};
    // Counts are clamped to 1 to 6. The fifth upshift factor is read whatever the count, even with
    // one gear.
    for (const auto& c : cases) {
        const DRIVINGDYNAMICS dd = ReadFrom(std::string("<DrivingDynamics><Transmission ForwardGears=\"") + c.gears +
                                            "\"><UpshiftSpeedFactor Values=\"0.1,0.2,0.3,0.4,0.5\"/></Transmission>"
                                            "</DrivingDynamics>");
        EXPECT_EQ(c.expected, dd.ForwardGears) << c.gears;
        EXPECT_FLOAT_EQ(0.5f, dd.UpshiftSpeedFactor[4]);
    }
}

TEST(DrivingDynamics, SoundWithoutFileKeepsItsNameAndMissingElementKeepsEverything)
{
    DRIVINGDYNAMICS dd = ReadFrom("<DrivingDynamics ForwardSpeed=\"33\"><SoundFiles SoundEditorFlags=\"7\">"
                                  "<MotorSound/><SkidSound File=\"Squeal.wav\"/></SoundFiles></DrivingDynamics>");
    EXPECT_EQ(33.0f, dd.ForwardSpeed);
    EXPECT_EQ(5.0f, dd.ReverseSpeed);
    EXPECT_STREQ("Motor.wav", dd.MotorSound);
    EXPECT_STREQ("Squeal.wav", dd.SkidSound);
    EXPECT_EQ(7u, dd.SoundEditorFlags);
    // ReadFrom returns a new record, so the speed is back at the default 20 and not the 33 read
    // before.
    dd = ReadFrom("<Other/>");
    EXPECT_EQ(20.0f, dd.ForwardSpeed);
}
