#include "FlightFixture.h"

#include <cmath>

namespace {

using namespace flighttest;

// The steepest change of the profile per grid unit: 1.3 m per 30.87 m.
constexpr float kSlope = 1.3f / 30.87f;

class AltitudeProfileTest : public FlightTest {
protected:
    // One aircraft flying along +x at y = 200 from x = 10 to x = 390.
    CDroneAircraft* Fly(float metersAboveTerrain, unsigned flags = 0)
    {
        CMission* mission = Load({{10, 200, metersAboveTerrain, flags}, {390, 200, metersAboveTerrain, flags}},
                                 {CWaypoint::kFormationFront, 100.0f, 1});
        CFlight* flight = Launch(mission);
        return AircraftOf(flight)[0];
    }

    static float GroundAt(float x) { return CTerrain::GetElevation(x, 200.0f); }
};

TEST_F(AltitudeProfileTest, aRiseAheadIsClimbedEarlyAndLeftGraduallyWithinTheSlope)
{
    // A wall 70 m high (7 units) between x = 200 and 220 on ground of 0.
    OpenTerrain([](int c, int) { return c >= 200 && c < 220 ? 70.0f : 0.0f; });
    CDroneAircraft* aircraft = Fly(150.0f); // the route lies level at 15 units
    const ALTITUDEBUFFER* buffer = aircraft->GetAltitudeBuffer();
    ASSERT_EQ(4342, buffer->nEntryCount);
    ASSERT_FLOAT_EQ(0.0f, buffer->fFirstDistance);
    ASSERT_NEAR(379.0f, buffer->fLastDistance, 1.0f);
    for (int d = 0; d < 379; ++d) {
        const float x = 10.0f + static_cast<float>(d);
        const float z = aircraft->GetBufferedAltitude(static_cast<float>(d));
        ASSERT_GE(z, GroundAt(x) + 10.0f - 1e-3f) << "100 m above the ground at " << x;
        ASSERT_GE(z, 15.0f - 1e-3f) << x;
        ASSERT_LE(std::fabs(aircraft->GetBufferedAltitude(static_cast<float>(d + 1)) - z), kSlope + 1e-4f) << x;
    }
    // Over the wall the profile holds 17 units. The climb to it starts
    // (17 - 15) / slope units before the wall and the descent takes as long.
    const float climb = 2.0f / kSlope;
    EXPECT_NEAR(17.0f, aircraft->GetBufferedAltitude(200 - 10 + 5), 1e-3);
    EXPECT_NEAR(15.0f, aircraft->GetBufferedAltitude(200 - 10 - climb - 3), 1e-3);
    EXPECT_GT(aircraft->GetBufferedAltitude(200 - 10 - climb + 3), 15.05f);
    EXPECT_NEAR(15.0f, aircraft->GetBufferedAltitude(220 - 10 + climb + 3), 1e-3);
    EXPECT_GT(aircraft->GetBufferedAltitude(220 - 10 + climb - 5), 15.05f);
}

TEST_F(AltitudeProfileTest, aLowRouteIsLiftedToAHundredMetresAboveTheGround)
{
    CDroneAircraft* aircraft = Fly(40.0f); // 4 units above ground of 10
    for (float d : {0.0f, 100.5f, 378.0f})
        EXPECT_NEAR(kGround + 10.0f, aircraft->GetBufferedAltitude(d), 1e-3) << d;
}

TEST_F(AltitudeProfileTest, readingOutsideTheWindowGivesItsEndsAndExtendingOffTheRouteChangesNothing)
{
    OpenTerrain([](int c, int) { return c < 200 ? 0.0f : 300.0f; });
    CDroneAircraft* aircraft = Fly(150.0f);
    const ALTITUDEBUFFER* buffer = aircraft->GetAltitudeBuffer();
    const float oldest = buffer->Entry(buffer->nStartIndex);
    const float last = buffer->fLastDistance;
    const float newest = aircraft->GetBufferedAltitude(last);
    EXPECT_FLOAT_EQ(oldest, aircraft->GetBufferedAltitude(-50.0f));
    EXPECT_FLOAT_EQ(newest, aircraft->GetBufferedAltitude(last + 500.0f));
    EXPECT_FALSE(aircraft->ExtendAltitudeBuffer(1000.0f));
    EXPECT_FLOAT_EQ(last, buffer->fLastDistance);
    EXPECT_FLOAT_EQ(newest, aircraft->GetBufferedAltitude(last));
}

// A ring of eight heights on its own: the window slides one unit at a time
// and a later rise lifts the heights that are still kept.
TEST(AltitudeBufferTest, aFullRingDropsItsOldestHeight)
{
    ALTITUDEBUFFER window;
    window.nEntryCount = 8;
    ALTITUDEBUFFER buffer;
    buffer.CopyWindow(window);
    for (int d = 0; d < 12; ++d)
        ASSERT_TRUE(buffer.Store(static_cast<float>(d), 5.0f, 1.0f));
    EXPECT_FLOAT_EQ(4.0f, buffer.fFirstDistance);
    EXPECT_FLOAT_EQ(11.0f, buffer.fLastDistance);
    ASSERT_TRUE(buffer.Store(12.0f, 9.0f, 1.0f));
    EXPECT_FLOAT_EQ(5.0f, buffer.fFirstDistance);
    const float expected[] = {5, 5, 5, 5, 6, 7, 8, 9};
    for (int k = 0; k < 8; ++k)
        EXPECT_FLOAT_EQ(expected[k], buffer.Read(5.0f + static_cast<float>(k))) << k;
    EXPECT_FLOAT_EQ(5.5f, buffer.Read(8.5f));
    EXPECT_FALSE(buffer.Store(2.0f, 1.0f, 1.0f)) << "a distance behind the window";
    ALTITUDEBUFFER empty;
    EXPECT_FALSE(empty.Store(0.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(0.0f, empty.Read(3.0f));
}

} // namespace
