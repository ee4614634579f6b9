/*
 * Checks the life of a flight from launch to deletion: where it starts, how fast its leader
 * advances, where its aircraft sit, how it pauses and what ends it. Launched flights have a timer
 * and move with Step, while scripted ones are built directly from a mission, have no timer and are
 * placed by SetTimeOffset. Positions are expected from the leader's distance along the route plus
 * slot offsets in spacings of ten grid units. A flight can be deleted by the very step or time
 * offset that ends it, so the tests ask Alive before they use its pointer again.
 */
#include "FlightFixture.h"

#include "app/shell/SceneFile.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

using namespace flighttest;

// The translation stands in the fourth row of a Direct3D matrix.
D3DXVECTOR3 Position(const D3DXMATRIX& m) { return D3DXVECTOR3(m._41, m._42, m._43); }

// One formation and the depth expected of it. The depth is how far the rearmost slot trails the
// leader's route point, so that a flight starting there has its last aircraft on the route.
struct DepthCase {
    const char* name;
    int type;
    int aircraft;
    // Depth beyond the first grid unit, in spacings.
    float spacings;
};

class FormationDepthTest : public FlightTest, public testing::WithParamInterface<DepthCase> {};

TEST_P(FormationDepthTest, aFlightStartsBehindNoSlotOfItsFormation)
{
    const DepthCase& c = GetParam();
    CMission* mission = Straight({c.type, 100.0f, c.aircraft});
    // The formation's spacing of 100 m is ten grid units. Array5 thus starts at 1 + 1 * 10 = 11
    // and Defilade4 at 1 + 3 * 10 = 31.
    const float s = 10.0f;
    EXPECT_FLOAT_EQ(1.0f + c.spacings * s, CFlight::GetFormationDepth(mission));
    CFlight* flight = Launch(mission);
    EXPECT_FLOAT_EQ(1.0f + c.spacings * s, flight->GetDistance()) << "launched from the first waypoint";
    EXPECT_EQ(c.aircraft, static_cast<int>(AircraftOf(flight).size()));
}

// An array of four has its rows half a spacing ahead of and behind the leader, hence 0.5, while
// odd counts need a whole spacing. A front is level at any size, and an unknown type counts as
// having no depth.
INSTANTIATE_TEST_SUITE_P(Types, FormationDepthTest,
                         testing::Values(DepthCase{"Array5", CWaypoint::kFormationArray, 5, 1.0f},
                                         DepthCase{"Array4", CWaypoint::kFormationArray, 4, 0.5f},
                                         DepthCase{"Array3", CWaypoint::kFormationArray, 3, 1.0f},
                                         DepthCase{"Flock4", CWaypoint::kFormationFlock, 4, 1.0f},
                                         DepthCase{"Defilade4", CWaypoint::kFormationDefilade, 4, 3.0f},
                                         DepthCase{"Front7", CWaypoint::kFormationFront, 7, 0.0f},
                                         DepthCase{"UnknownType", 9, 4, 0.0f},
                                         // An empty flight has no rows to divide into.
                                         DepthCase{"ArrayOfNone", CWaypoint::kFormationArray, 0, 0.0f}),
                         [](const testing::TestParamInfo<DepthCase>& info) { return info.param.name; });

TEST_F(FlightTest, aLaunchFromALaterWaypointStartsThereAndKeepsItsStopDistance)
{
    CMission* mission = Load({{50, 200}, {150, 200}, {250, 200}, {350, 200}});
    const float second = mission->GetWaypoint(1)->GetDistance();
    const float fourth = mission->GetWaypoint(3)->GetDistance();
    // A start distance other than zero takes the place of the formation's depth, from which the
    // other launches start.
    CFlight* flight = Launch(mission, 1, 1.0f, second, fourth);
    EXPECT_FLOAT_EQ(second, flight->GetDistance());
    EXPECT_FLOAT_EQ(second, flight->GetStartDistance());
    EXPECT_FLOAT_EQ(fourth, flight->GetStopDistance());
    EXPECT_EQ(1, mission->GetUserCount());
    delete flight;
    EXPECT_EQ(0, mission->GetUserCount()) << "the flight gives its mission back";
}

TEST_F(FlightTest, theLeaderAdvancesAtTheStandardSpeedTimesTheMultiplier)
{
    // Half a second covers 1.54 units at the single speed and 15.4 at ten times. The second step
    // has another length, and its result is still measured from the start, so an error in either
    // step would show.
    for (float speed : {1.0f, 3.0f, 10.0f}) {
        SCOPED_TRACE(speed);
        CFlight* flight = Launch(Straight(), 1, speed);
        const double start = flight->GetExactDistance();
        Step(0.5);
        EXPECT_NEAR(start + CTerrain::MetersToGrid(30.87f) * 0.5 * speed, flight->GetExactDistance(), 1e-3);
        Step(0.25);
        EXPECT_NEAR(start + CTerrain::MetersToGrid(30.87f) * 0.75 * speed, flight->GetExactDistance(), 1e-3);
        // Removes this round's flight, so that the next speed is tried with one flight alone.
        CFlight::DeleteAll();
    }
}

// One formation type with the slots expected of its four aircraft.
struct SlotCase {
    const char* name;
    int type;
    // Offsets from the leader's route point: ahead and to the side (+y),
    // in spacings, per index.
    float ahead[4];
    float side[4];
};

class SlotTest : public FlightTest, public testing::WithParamInterface<SlotCase> {};

TEST_P(SlotTest, eachAircraftSitsInItsSlotAtTheRoutesHeight)
{
    const SlotCase& c = GetParam();
    CFlight* flight = Launch(Straight({c.type, 100.0f, 4}));
    Step(1.0);
    // The straight route begins at x = 50 and runs along +x at y = 200 and a height of 30, so
    // distance along it adds directly to x.
    const float leaderX = 50.0f + flight->GetDistance();
    std::vector<CDroneAircraft*> aircraft = AircraftOf(flight);
    ASSERT_EQ(4u, aircraft.size());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(i, aircraft[i]->GetIndex());
        const D3DXVECTOR3 p = Position(*aircraft[i]->GetWorldMatrix());
        // In an array, aircraft 0 has the offsets 0.5 and -0.5: five units ahead of the leader's
        // point, and at y = 195.
        EXPECT_NEAR(leaderX + c.ahead[i] * 10.0f, p.x, 1e-2);
        EXPECT_NEAR(200.0f + c.side[i] * 10.0f, p.y, 1e-2);
        EXPECT_NEAR(30.0f, p.z, 1e-2);
        EXPECT_EQ(0, aircraft[i]->GetViolationFlags()) << "a straight leg in formation breaks nothing";
    }
    // The flight stands in the middle of its aircraft.
    EXPECT_NEAR(leaderX + (c.ahead[0] + c.ahead[3]) * 5.0f, flight->GetWorldMatrix()->_41, 1e-2);
}

// In defilade the first and last aircraft are 0 and 3 spacings back, which puts the flight's
// middle 15 units behind the leader's point.
INSTANTIATE_TEST_SUITE_P(Types, SlotTest,
                         testing::Values(SlotCase{"Front", CWaypoint::kFormationFront, {0, 0, 0, 0},
                                                  {-1.5f, -0.5f, 0.5f, 1.5f}},
                                         SlotCase{"Array", CWaypoint::kFormationArray, {0.5f, 0.5f, -0.5f, -0.5f},
                                                  {-0.5f, 0.5f, -0.5f, 0.5f}},
                                         SlotCase{"Defilade", CWaypoint::kFormationDefilade, {0, -1, -2, -3},
                                                  {0, 0, 0, 0}}),
                         [](const testing::TestParamInfo<SlotCase>& info) { return info.param.name; });

TEST_F(FlightTest, aDefiladeFlightsOwnDistancesTrailTheLeaderBySpacings)
{
    CFlight* flight = Launch(Straight({CWaypoint::kFormationDefilade, 100.0f, 4}));
    // The flight has not been stepped, so d is the launch distance of 31 and the aircraft stand at
    // 31, 21, 11 and 1: the last is just on the route.
    const double d = flight->GetExactDistance();
    std::vector<CDroneAircraft*> aircraft = AircraftOf(flight);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(d - 10.0 * i, aircraft[i]->GetRouteDistance(), 1e-4) << i;
}

TEST_F(FlightTest, aSecondFlightsAircraftContinueTheSerialNumbers)
{
    CFlight* first = Launch(Straight());
    CFlight* second = Launch(Straight());
    const int last = AircraftOf(first).back()->GetSerialNumber();
    std::vector<CDroneAircraft*> aircraft = AircraftOf(second);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(last + 1 + i, aircraft[i]->GetSerialNumber());
    // Flights are numbered apart from aircraft: the second flight's number is one higher, although
    // each flight brought four aircraft.
    EXPECT_EQ(first->GetSerialNumber() + 1, second->GetSerialNumber());
    EXPECT_EQ(aircraft[2], CDroneAircraft::FindBySerialNumber(last + 3));
}

TEST_F(FlightTest, aPausedFlightDoesNotMoveAndResumesWhereItStopped)
{
    CFlight* flight = Launch(Straight());
    Step(0.5);
    const double before = flight->GetExactDistance();
    CFlight::TogglePause();
    EXPECT_TRUE(CFlight::IsPaused());
    // A copy, because the pointer would show the matrix as it is after the steps.
    const D3DXMATRIX where = *AircraftOf(flight)[0]->GetWorldMatrix();
    for (int i = 0; i < 5; ++i)
        Step(0.5);
    // Compared exactly, without a tolerance: a paused flight must not creep even by a rounding
    // error.
    EXPECT_EQ(before, flight->GetExactDistance());
    EXPECT_EQ(0, memcmp(&where, AircraftOf(flight)[0]->GetWorldMatrix(), sizeof where));
    CFlight::TogglePause();
    EXPECT_FALSE(CFlight::IsPaused());
    Step(0.5);
    // The 2.5 s spent paused are not made up afterwards; only the last half second counts.
    EXPECT_NEAR(before + kCruise * 0.5, flight->GetExactDistance(), 1e-3);
}

TEST_F(FlightTest, aFlightLaunchedWhilePausedWaitsAndOneToggleResumesEveryFlightWithoutABox)
{
    CFlight* first = Launch(Straight());
    CFlight::TogglePause();
    CFlight* second = Launch(Straight());
    EXPECT_TRUE(CFlight::IsPaused());
    const double firstAt = first->GetExactDistance(), secondAt = second->GetExactDistance();
    Step(0.5);
    EXPECT_EQ(secondAt, second->GetExactDistance()) << "the new flight joins the pause";
    // The toggle acts on all flights together. Both must advance by the same half second, whether
    // they were paused in flight or launched into the pause.
    CFlight::TogglePause();
    Step(0.5);
    EXPECT_NEAR(firstAt + kCruise * 0.5, first->GetExactDistance(), 1e-3);
    EXPECT_NEAR(secondAt + kCruise * 0.5, second->GetExactDistance(), 1e-3);
    EXPECT_TRUE(platform::MessageBoxService::History().empty());
    CFlight::TogglePause();
    EXPECT_TRUE(CFlight::IsPaused()) << "and the next toggle pauses them all again";
    Step(0.5);
    // Still the distance of a single half second, since the last step fell into the new pause.
    EXPECT_NEAR(secondAt + kCruise * 0.5, second->GetExactDistance(), 1e-3);
}

TEST_F(FlightTest, pausingSkipsFlightsWithoutATimer)
{
    CMission* mission = Straight();
    new CFlight(mission); // scripted: no timer, and first in the list
    EXPECT_FALSE(CFlight::IsPaused());
    // This toggle must leave no pause behind. If it did, the flight launched next would join it
    // and the second toggle would resume it instead of pausing it.
    CFlight::TogglePause(); // nothing to pause yet
    CFlight* launched = Launch(mission);
    CFlight::TogglePause();
    EXPECT_TRUE(CFlight::IsPaused());
    const double at = launched->GetExactDistance();
    Step(0.5);
    EXPECT_EQ(at, launched->GetExactDistance());
    EXPECT_TRUE(platform::MessageBoxService::History().empty());
}

// One way for a flight to end, or not to, with the times between which the end must come.
struct EndCase {
    const char* name;
    bool loop;
    // Stop after this many grid units of route; 0 for none.
    float stop;
    // Seconds flown before the flight must still be there, and after which
    // it must be gone (0: never).
    double aliveAfter;
    double goneAfter;
};

class FlightEndTest : public FlightTest, public testing::WithParamInterface<EndCase> {};

TEST_P(FlightEndTest, aFlightEndsAtTheRoutesEndOrItsStopDistance)
{
    const EndCase& c = GetParam();
    // On the looped square the distance keeps counting past the 400 units of a lap, so a stop at
    // 500 comes in the second lap: 499 / 3.087 = 161.6 s after the launch.
    CMission* mission = c.loop ? Load({{50, 50}, {150, 50}, {150, 150}, {50, 150}}, {}, CMission::kFlagLoop)
                               : Straight();
    CFlight* flight = Launch(mission, 1, 1.0f, 0, c.stop);
    // Quarter seconds add up exactly in binary, so the loops end precisely at the times in the
    // table.
    double flown = 0;
    while (flown < c.aliveAfter) {
        Step(0.25);
        flown += 0.25;
    }
    ASSERT_TRUE(Alive(flight));
    EXPECT_EQ(4, CDroneAircraft::GetCount());
    // A flight that should never end is flown 200 s more. With the first 100 s that makes some 926
    // units, over two laps of the square.
    const double until = c.goneAfter > 0 ? c.goneAfter : c.aliveAfter + 200;
    while (flown < until) {
        Step(0.25);
        flown += 0.25;
    }
    EXPECT_EQ(c.goneAfter == 0, Alive(flight));
    if (c.goneAfter > 0) {
        EXPECT_EQ(0, CDroneAircraft::GetCount()) << "the aircraft go with their flight";
        EXPECT_EQ(0, mission->GetUserCount());
    }
}

// The straight route is 300 units long and the flight starts at 1 (front):
// 97 s to its end at 3.087 units a second. A stop at 100 units comes after 32 s.
INSTANTIATE_TEST_SUITE_P(Ends, FlightEndTest,
                         testing::Values(EndCase{"RouteEnd", false, 0, 95, 97},
                                         EndCase{"StopDistance", false, 100, 31.5, 32.25},
                                         EndCase{"LoopNeverEnds", true, 0, 100, 0},
                                         EndCase{"LoopStopsAtItsStopDistance", true, 500, 161.5, 162}),
                         [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

TEST_F(FlightTest, aStepWithoutTimeMovesNothingAndEndsNothing)
{
    CFlight* flight = Launch(Straight(), 1, 1.0f, 0, 0.5f); // the stop already lies behind
    // The flight starts at 1, past its stop at 0.5, yet a step of no length does not test for the
    // end; the next real step does.
    Step(0);
    EXPECT_TRUE(Alive(flight));
    Step(0.1);
    EXPECT_FALSE(Alive(flight));
}

TEST_F(FlightTest, aScriptedFlightIsPlacedByItsTimeOffsetRigidlyOnItsSlots)
{
    CMission* mission = Straight();
    // Built without Launch, a flight gets no timer but a light of its own.
    auto* flight = new CFlight(mission);
    EXPECT_EQ(nullptr, flight->GetTimer());
    EXPECT_NE(nullptr, flight->GetLight());
    EXPECT_FLOAT_EQ(1.0f, flight->GetStartDistance());
    flight->SetTimeOffset(10.0f);
    ASSERT_TRUE(Alive(flight));
    // Ten seconds at 3.087 units a second put it at 31.87, counted from its start distance of 1.
    EXPECT_NEAR(1.0 + 10 * kCruise, flight->GetExactDistance(), 1e-3);
    const float leaderX = 50.0f + flight->GetDistance();
    std::vector<CDroneAircraft*> aircraft = AircraftOf(flight);
    for (int i = 0; i < 4; ++i) {
        const D3DXVECTOR3 p = Position(*aircraft[i]->GetWorldMatrix());
        EXPECT_NEAR(leaderX, p.x, 1e-2);
        EXPECT_NEAR(200.0f + (i - 1.5f) * 10.0f, p.y, 1e-2);
        EXPECT_NEAR(30.0f, p.z, 1e-2);
        EXPECT_EQ(0, aircraft[i]->GetViolationFlags());
    }
    // Its own steps do nothing: only the script moves it.
    Step(1.0);
    EXPECT_NEAR(1.0 + 10 * kCruise, flight->GetExactDistance(), 1e-3);
    // The light shines along the flight.
    EXPECT_NEAR(1.0f, flight->GetLight()->GetWorldMatrix()->_31, 1e-4);

    // 200 s would put it at about 618 on a route of 300. Setting the offset deletes the flight at
    // once, without a step, and its aircraft with it.
    flight->SetTimeOffset(200.0f); // off the route's end
    EXPECT_FALSE(Alive(flight));
    auto* early = new CFlight(mission);
    // A time before the start ends a flight too, although the distance of about 0.69 would still
    // be above zero.
    early->SetTimeOffset(-0.1f);
    EXPECT_FALSE(Alive(early));
    EXPECT_EQ(0, CDroneAircraft::GetCount());
}

TEST_F(FlightTest, aRayPicksAnAircraftThatItPassesWithinOneAndAHalfUnits)
{
    CFlight* flight = Launch(Straight());
    CDroneAircraft* aircraft = AircraftOf(flight)[0];
    const D3DXVECTOR3 p = Position(*aircraft->GetWorldMatrix());
    D3DXMATRIX ray;
    // The ray starts 20 units straight above the aircraft.
    D3DXMatrixTranslation(&ray, p.x, p.y, p.z + 20);
    for (float miss : {0.0f, 1.49f, 1.6f}) {
        // Aimed so that, 20 units along, the ray is miss units from the aircraft.
        const float dz = miss * miss / 40.0f;
        const D3DXVECTOR3 at(std::sqrt(miss * miss - dz * dz), 0, dz - 20.0f);
        // Dividing by its length of 20 makes the direction a unit vector.
        const D3DXVECTOR3 direction = at / 20.0f;
        // The result is the distance from the ray's start to the aircraft, 20 even for a miss of
        // 1.49, where the ray's nearest point lies at 19.94. A miss gives FLT_MAX.
        const float hit = aircraft->Pick(&ray, &direction);
        if (miss < 1.5f)
            EXPECT_NEAR(20.0f, hit, 1e-3) << miss;
        else
            EXPECT_EQ(FLT_MAX, hit) << miss;
    }
}

TEST_F(FlightTest, deletingAFlightTakesItsAircraftAndReleasesTheChasingCamera)
{
    auto* camera = new CCamera;
    CFlight* flight = Launch(Straight());
    camera->SetMode(1160, flight);
    EXPECT_EQ(CCamera::kModeAnimatedChase, camera->GetMode());
    CFlight::DeleteAll();
    EXPECT_EQ(0, CDroneAircraft::GetCount());
    // The camera outlives the flight it was chasing, so its target must be cleared or it would
    // point at a deleted object.
    EXPECT_EQ(nullptr, camera->GetTarget());
    EXPECT_FALSE(CFlight::AnyFlights());
}

TEST_F(FlightTest, clearingTheSceneTakesTheFlightsWithTheirLightsAndAircraft)
{
    CMission* mission = Straight();
    new CFlight(mission); // scripted: it owns a light
    Launch(mission);
    CSceneFile::Clear();
    EXPECT_FALSE(CFlight::AnyFlights());
    EXPECT_EQ(0, CDroneAircraft::GetCount());
    EXPECT_EQ(nullptr, CLight::GetFirstLight());
    // The mission is still there after the clear; it has merely lost both of its users.
    EXPECT_EQ(0, mission->GetUserCount());
}

// EXPECT_EXIT runs the launch in a child process, so the exit with code 1 does not end the test
// run. The message is matched as a regular expression, which is why its parentheses are escaped.
TEST_F(FlightTest, withoutTheDroneAircraftRecordTheProgramEndsWithItsMessage)
{
    // With every mesh property gone, the launch cannot find the record its aircraft need.
    CMeshProperties::DeleteAll();
    CMission* mission = Straight();
    // The box goes to standard error as well as on the screen.
    EXPECT_EXIT(Launch(mission), testing::ExitedWithCode(1),
                "\"CTalvex::Create\\(\\)\": Can't find mesh properties for Drone Aircraft.\n"
                "The application will now exit.");
}

} // namespace
