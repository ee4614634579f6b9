/*
 * Flies launched flights in their different modes and checks the speeds, violation flags and
 * markers of their aircraft as simulated time advances. Each test launches a flight, moves it on
 * with Step and reads the aircraft afterwards. The second argument of Launch locks the aircraft in
 * formation and the last makes them independent; these choices decide which violation bits may
 * appear. The display switches belong to the class, not to one aircraft, so the tests that change
 * them put them back at their end.
 */
#include "FlightFixture.h"

#include "view/Crosshairs.h"

#include <cmath>
#include <map>

namespace {

using namespace flighttest;

constexpr int kSpeedBits = CDroneAircraft::kViolationTooFast | CDroneAircraft::kViolationTooSlow;
constexpr int kPlaceBits = CDroneAircraft::kViolationAhead | CDroneAircraft::kViolationBehind;

class FlightModesTest : public FlightTest {
protected:
    // A 100-unit square flown anticlockwise, closed back to its first corner.
    CMission* Square(Formation formation = {})
    {
        return Load({{50, 50}, {150, 50}, {150, 150}, {50, 150}}, formation, CMission::kFlagLoop);
    }
};

TEST_F(FlightModesTest, inFormationLockTheSpeedFollowsTheTurnRatioAndSetsTheSpeedBits)
{
    CFlight* flight = Launch(Square(), 1);
    int seen = 0;
    // 400 quarter-second steps make 100 s, or about 309 units at 3.087 a second, which takes the
    // flight past three corners of the square.
    for (int step = 0; step < 400; ++step) {
        Step(0.25);
        for (CDroneAircraft* a : AircraftOf(flight)) {
            const int flags = a->GetViolationFlags();
            // A ratio of 1.12 gives 34.57 and sets the fast bit, 0.88 gives 27.17 and sets the
            // slow one, and 1 sets neither.
            ASSERT_NEAR(a->GetRatio() * 30.87f, a->GetSpeed(), 1e-3);
            ASSERT_EQ(a->GetSpeed() > 34.5f, (flags & CDroneAircraft::kViolationTooFast) != 0) << a->GetSpeed();
            ASSERT_EQ(a->GetSpeed() < 27.3f, (flags & CDroneAircraft::kViolationTooSlow) != 0) << a->GetSpeed();
            ASSERT_EQ(0, flags & (CDroneAircraft::kViolationAhead | CDroneAircraft::kViolationBehind))
                << "a locked aircraft is never ahead of or behind its slot";
            seen |= flags;
        }
    }
    // The outer slots of a corner fly faster than the route, the inner ones slower.
    EXPECT_EQ(CDroneAircraft::kViolationTooFast | CDroneAircraft::kViolationTooSlow,
              seen & (CDroneAircraft::kViolationTooFast | CDroneAircraft::kViolationTooSlow));
}

TEST_F(FlightModesTest, withoutFormationLockTheSpeedStaysWithinItsLimitsAndNoSpeedBitIsSet)
{
    CFlight* flight = Launch(Square(), 0);
    for (int step = 0; step < 400; ++step) {
        Step(0.25);
        for (CDroneAircraft* a : AircraftOf(flight)) {
            ASSERT_EQ(0, a->GetViolationFlags() & kSpeedBits);
            ASSERT_NEAR(a->GetRouteDistance() - flight->GetExactDistance(), a->GetLeadLag(), 1e-3);
            // Both limits are strict: a lead of 1.2 counts as ahead and -1.2 as behind, while
            // exactly 1 is still in place.
            const bool ahead = a->GetLeadLag() > 1.0f, behind = a->GetLeadLag() < -1.0f;
            ASSERT_EQ(ahead, (a->GetViolationFlags() & CDroneAircraft::kViolationAhead) != 0);
            ASSERT_EQ(behind, (a->GetViolationFlags() & CDroneAircraft::kViolationBehind) != 0);
        }
    }
}

TEST_F(FlightModesTest, anInsFailureDriftsTheErrorFactorUpToItsCapAndBack)
{
    CFlight* flight = Launch(Straight());
    CDroneAircraft* aircraft = AircraftOf(flight)[0];
    aircraft->SetFailureFlags(CDroneAircraft::kFailureIns);
    Step(2.0);
    // The factor grows by 0.17 a second from 1, so two seconds give 1.34. Three more would give
    // 1.85, but it stops at 1.7.
    EXPECT_NEAR(1.34f, aircraft->GetInsErrorFactor(), 1e-4);
    Step(3.0);
    EXPECT_FLOAT_EQ(1.7f, aircraft->GetInsErrorFactor());
    aircraft->SetFailureFlags(0);
    Step(1.0);
    // It shrinks at the same rate, 1.7 - 0.17 = 1.53, and stops at 1 however long the repaired
    // aircraft flies on.
    EXPECT_NEAR(1.53f, aircraft->GetInsErrorFactor(), 1e-4);
    Step(5.0);
    EXPECT_FLOAT_EQ(1.0f, aircraft->GetInsErrorFactor());
}

TEST_F(FlightModesTest, anIndependentAircraftReplansOnItsStaggeredPeriod)
{
    CFlight* flight = Launch(Straight(), 1, 1.0f, 0, 0, 1);
    EXPECT_NE(nullptr, flight->GetVirtualLeaderCross());
    std::vector<CDroneAircraft*> aircraft = AircraftOf(flight);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(i * 1.25f, aircraft[i]->GetNextReplanTime()) << "staggered by index";
        EXPECT_LT(1, aircraft[i]->GetLocalPathSampleCount());
    }
    std::map<CDroneAircraft*, int> replans;
    // 390 steps end at 19.5 s, just short of a fifth replan. Aircraft 0 replans at 0, 5, 10 and 15
    // s, aircraft 3 at 3.75, 8.75, 13.75 and 18.75 s.
    for (int step = 1; step <= 390; ++step) {
        std::map<CDroneAircraft*, float> due;
        // The due times are noted before the step, since a replan overwrites them.
        for (CDroneAircraft* a : aircraft)
            due[a] = a->GetNextReplanTime();
        Step(0.05);
        const float t = flight->GetTimerReading();
        for (CDroneAircraft* a : aircraft) {
            if (a->GetNextReplanTime() == due[a])
                continue;
            // In the first step past its time, and five seconds on.
            ASSERT_LT(due[a], t);
            ASSERT_GE(due[a], t - 0.05f - 1e-4f);
            ASSERT_FLOAT_EQ(due[a] + 5.0f, a->GetNextReplanTime());
            ++replans[a];
        }
    }
    ASSERT_TRUE(CFlight::AnyFlights());
    for (CDroneAircraft* a : aircraft)
        EXPECT_EQ(4, replans[a]) << a->GetIndex();

    // The virtual leader's cross rides the route and shows on request.
    CCrosshairs* cross = flight->GetVirtualLeaderCross();
    EXPECT_FALSE(cross->IsShown());
    CDroneAircraft::SetShowVirtualLeaderEllipsoids(1);
    Step(0.05);
    EXPECT_TRUE(cross->IsShown());
    EXPECT_NEAR(50.0f + flight->GetDistance(), cross->GetWorldMatrix()->_41, 1e-3);
    CDroneAircraft::SetShowVirtualLeaderEllipsoids(0);
}

TEST_F(FlightModesTest, anIndependentAircraftAccumulatesItsDeviationFromTheSlot)
{
    CFlight* flight = Launch(Square(), 1, 1.0f, 0, 0, 1);
    // A new entry starts at zero, so the first comparison only asks that the deviation is not
    // negative; after that it may never fall.
    std::map<CDroneAircraft*, float> deviation;
    for (int step = 1; step <= 400; ++step) {
        Step(0.05);
        for (CDroneAircraft* a : AircraftOf(flight)) {
            ASSERT_GE(a->GetAccumulatedDeviation(), deviation[a]);
            deviation[a] = a->GetAccumulatedDeviation();
            ASSERT_EQ(0, a->GetViolationFlags() & kSpeedBits);
            const bool wide = std::fabs(a->GetLateralOffset()) > 1.0f;
            ASSERT_EQ(wide, (a->GetViolationFlags() & CDroneAircraft::kViolationLane) != 0);
        }
    }
    for (CDroneAircraft* a : AircraftOf(flight))
        EXPECT_GT(a->GetAccumulatedDeviation(), 0.0f) << "the local path cuts the corners";
}

TEST_F(FlightModesTest, theIdealPointMarksWhereAnAircraftOutOfPlaceShouldBe)
{
    CFlight* flight = Launch(Square(), 0);
    bool shown = false;
    // The loop ends at the first step that leaves an aircraft out of place, so the switch is then
    // turned off while there is a point to hide.
    for (int step = 0; step < 400 && !shown; ++step) {
        Step(0.25);
        for (CDroneAircraft* a : AircraftOf(flight)) {
            const bool out = (a->GetViolationFlags() & kPlaceBits) != 0;
            ASSERT_EQ(out, a->IsIdealPointShown());
            shown = shown || out;
        }
    }
    ASSERT_TRUE(shown) << "someone falls behind in a corner";
    CDroneAircraft::SetShowIdealPoints(0);
    Step(0.25);
    for (CDroneAircraft* a : AircraftOf(flight))
        EXPECT_FALSE(a->IsIdealPointShown());
    CDroneAircraft::SetShowIdealPoints(1);
}

} // namespace
