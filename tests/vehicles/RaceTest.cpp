// The race on a course: the bot driver's control law, the gates (passing,
// laps, posts, flying over), the race progress and the collision response.
#include "RaceFixture.h"

#include "environment/ParticleSystem.h"
#include "platform/math/Pi.h"
#include "scene/meshes/DrivingDynamics.h"
#include "scene/objects/CollisionInfo.h"
#include "vehicles/GateEffect.h"
#include "vehicles/NetworkRole.h"

#include <algorithm>
#include <cmath>

namespace vehicletest {
namespace {

// A triangle of gates round the middle of the 100-unit ground.
const std::vector<CoursePoint> kTriangle = {{30, 30}, {70, 30}, {50, 70}};

// One frame of the whole scene: bots drive themselves in it.
void Frame(float* time, float dt = kDt)
{
    // The caller keeps the clock: time goes forward here and is handed back, so calls in a loop
    // carry on from each other. The objects move with the time at the frame's end, not at its
    // start.
    CGameObject::IncrementFrameCount();
    *time += dt;
    CGameObject::FrameMoveAll(*time, dt, 1);
}

// The target is read after a single ComputeBotControls call, with no frame moved, so each case
// shows the aim for one exact position.
TEST_F(RaceTest, theBotAimsAtAGateItselfButSlidesItsTargetOnPastAHiddenWaypoint)
{
    struct TargetCase {
        const char* what;
        bool hidden;
        float x;        // the vehicle's x on the way from (20, 50) to (60, 50)
        float expectC;  // the share of the next waypoint in the target
    };
    // For a hidden waypoint the share is the way already covered on the leg from 20 to 60: at x 30
    // it is 10 / 40 = 0.25, at x 50 it is 30 / 40 = 0.75. A visible gate keeps the share at 0
    // however near the vehicle is.
    const TargetCase cases[] = {
        {"gate, far", false, 25, 0},
        {"gate, near", false, 55, 0},
        {"hidden, a quarter of the way", true, 30, 0.25f},
        {"hidden, three quarters of the way", true, 50, 0.75f},
    };
    for (const TargetCase& c : cases) {
        CMission* course = Course({{20, 50}, {60, 50, c.hidden}, {60, 90}, {20, 90}});
        CVehicle* v = Place(VehicleRecord(), c.x, 50);
        v->AssignRaceCourse(course);
        // The place is written into the matrix once more because the expected share follows from x
        // exactly.
        D3DXMATRIX& m = *v->GetWorldMatrix();
        m._41 = c.x, m._42 = 50;
        float t, s, l;
        v->ComputeBotControls(&t, &s, &l);
        const D3DXVECTOR3 target = v->GetTargetPoint();
        EXPECT_NEAR(60, target.x, 1e-3f) << c.what;
        // The next leg runs from (60, 50) to (60, 90), so a share of 0.25 puts the target at y 60
        // and 0.75 puts it at y 80, while x stays 60.
        EXPECT_NEAR(50 + 40 * c.expectC, target.y, 1e-2f) << c.what;
        // Only the target slides on; the hidden waypoint itself remains the current one until it
        // is passed.
        EXPECT_EQ(Waypoint(course, 1), v->GetCurrentWaypoint()) << c.what;
        EXPECT_EQ(1.0f, t) << c.what << ": full throttle on the ground";
        CVehicle::DeleteAll();
        delete course;
    }
}

// The expected steering is the heading error divided by the record's steering angle, held within
// -1 and 1. A vehicle turned by a positive heading needs a negative steer to come back to +x.
TEST_F(RaceTest, theBotSteersInProportionToItsHeadingErrorAndFullyBeyondTheSteeringAngle)
{
    CMission* course = Course({{20, 50}, {80, 50}, {80, 80}});
    // The cases are built from the record's own steering angle, so they still hold when that angle
    // is changed.
    const float maxSteer = VehicleRecord()->GetDrivingDynamics()->SteeringAngle;
    struct SteerCase {
        float heading; // of the vehicle; the target lies along +x
        float steer;
    };
    // Half the steering angle gives half steer, twice the angle is cut to full steer. The last
    // heading, just short of a half turn, must still steer back the short way with -1; an error
    // wrapped wrongly would flip the sign.
    const SteerCase cases[] = {
        {0, 0},
        {-maxSteer / 2, 0.5f},
        {maxSteer / 2, -0.5f},
        {-2 * maxSteer, 1},
        {2 * maxSteer, -1},
        {kPi - 0.01f, -1},
    };
    for (const SteerCase& c : cases) {
        CVehicle* v = Place(VehicleRecord(), 40, 50);
        v->AssignRaceCourse(course);
        D3DXMATRIX& m = *v->GetWorldMatrix();
        // D3DXMatrixRotationZ overwrites the whole matrix, its translation included, so the height
        // is saved first and written back with the place.
        const float z = m._43;
        D3DXMatrixRotationZ(&m, c.heading);
        m._41 = 40, m._42 = 50, m._43 = z;
        float t, s, l;
        v->ComputeBotControls(&t, &s, &l);
        EXPECT_NEAR(c.steer, s, 1e-3f) << "heading " << c.heading;
        EXPECT_EQ(0.0f, l);
        delete v;
    }
}

TEST_F(RaceTest, anAirborneBotLetsGoOfTheThrottleAndLevelsBeforeItLands)
{
    CMission* course = Course({{20, 50}, {80, 50}, {80, 80}});
    CVehicle* v = Place(VehicleRecord(), 50, 50);
    v->AssignRaceCourse(course);
    D3DXMATRIX& m = *v->GetWorldMatrix();
    D3DXMATRIX rolled;
    D3DXMatrixRotationX(&rolled, 0.6f);
    rolled._41 = 50, rolled._42 = 50, rolled._43 = 12;
    m = rolled;
    // Being airborne is found out by stepping the vehicle, not by setting its matrix, so it gets
    // up to three steps to notice; the assertion after the loop stops the test if it does not.
    for (int n = 0; n < 3 && !v->IsAirborne(); ++n)
        Step(v, 0);
    ASSERT_TRUE(v->IsAirborne());
    float t, s, l;
    v->ComputeBotControls(&t, &s, &l);
    EXPECT_EQ(0.0f, t);
    EXPECT_NE(0.0f, s) << "it steers against the roll";
    float time = m_time;
    int n = 0;
    // The limit of 600 frames keeps a vehicle that never lands from hanging the test; the
    // assertion below then reports it.
    while (v->IsAirborne() && n++ < 600)
        Frame(&time);
    ASSERT_FALSE(v->IsAirborne()) << "it comes down";
    // For a rotation about x, _23 is the sine of the angle, so the arcsine gives the roll back.
    // The clamp matters because rounding may push the element just past 1, where asin returns NaN.
    // m refers to the live matrix and so shows the landed pose.
    const float roll = std::asin(std::clamp(m._23, -1.0f, 1.0f));
    EXPECT_LT(std::fabs(roll), 0.25f) << "from 0.6 rad of roll";
}

// A move from one place to another, both in the gate's frame: along is the way through the gate,
// across is the way to its posts.
struct GateCase {
    const char* what;
    float fromAlong, fromAcross, toAlong, toAcross;
    bool passes;
};

TEST_F(RaceTest, crossingTheNextGateForwardWithinItsWidthAdvancesItOnceWithOneFlashAndOneChime)
{
    StartSound();
    // The cases close in on each limit from both sides: ending 10.4 past the centre counts and
    // 10.6 does not, and 9 across passes while 10.6 across does not.
    const GateCase cases[] = {
        {"forward through the middle", -1, 0, 1, 0, true},
        {"forward, ending 10.4 from the centre", -1, 0, 10.4f, 0, true},
        {"forward, ending 10.6 from the centre", -1, 0, 10.6f, 0, false},
        {"in reverse", 1, 0, -1, 0, false},
        {"well beside the gate", -1, 14, 1, 14, false},
        {"onto the post, 10.6 across", -1, 10.6f, 1, 10.6f, false},
        {"forward, scraping the post 1.5 beside the body", -1, 9, 1, 9, true},
    };
    for (const GateCase& c : cases) {
        CMission* course = Course(kTriangle);
        CWaypoint* gate = Waypoint(course, 1);
        Listener(gate->GetWorldMatrix()->_41, gate->GetWorldMatrix()->_42);
        CVehicle* v = Place(VehicleRecord(), 50, 50);
        // No race course is assigned to this vehicle: it follows the course that Course() made
        // current, and starts with the second waypoint as its next gate.
        ASSERT_EQ(gate, v->GetNextGate());
        // A crossing shows only between two gate checks, so this first DriveTo sets the side the
        // vehicle comes from and the second one makes the crossing.
        DriveTo(v, gate, InGate(gate, c.fromAlong, c.fromAcross));
        // The counters run on from case to case, so they are read after the approach and compared
        // as differences.
        const int flashes = CGateEffect::GetCount();
        const int nextGateSent = GetSentMessageCount(kMessageNextGate);
        DriveTo(v, gate, InGate(gate, c.toAlong, c.toAcross));
        EXPECT_EQ(c.passes ? Waypoint(course, 2) : gate, v->GetNextGate()) << c.what;
        EXPECT_EQ(flashes + (c.passes ? 1 : 0), CGateEffect::GetCount()) << c.what;
        EXPECT_EQ(nextGateSent + (c.passes ? 1 : 0), GetSentMessageCount(kMessageNextGate)) << c.what;
        // Sound 4 is the gate's chime and sound 3 the collision.
        EXPECT_EQ(c.passes, v->GetSound(4)->IsPlaying() != 0) << c.what;
        // Passing the second waypoint is no lap; only the first waypoint counts one.
        EXPECT_EQ(0, v->GetLapCount()) << c.what;
        // Driving on past the passed gate counts it no second time.
        DriveTo(v, gate, InGate(gate, c.toAlong + 0.5f, c.toAcross));
        EXPECT_EQ(flashes + (c.passes ? 1 : 0), CGateEffect::GetCount()) << c.what;
        CVehicle::DeleteAll();
        delete course;
    }
}

TEST_F(RaceTest, theFlashStandsAtTheGateOnTheGroundWithTheStandardGrowth)
{
    CMission* course = Course(kTriangle);
    CWaypoint* gate = Waypoint(course, 1);
    // The gate is lifted 30 off the ground so that a flash placed at the gate's own height would
    // differ from one placed on the terrain.
    gate->SetMetersAboveTerrain(30);
    course->RebuildSpline();
    CVehicle* v = Place(VehicleRecord(), 50, 50);
    DriveTo(v, gate, InGate(gate, -1, 0));
    DriveTo(v, gate, InGate(gate, 1, 0));
    CGateEffect* flash = nullptr;
    for (CGameObject* p = CGameObject::GetFirst(); p; p = p->GetNext())
        if (auto* e = dynamic_cast<CGateEffect*>(p))
            flash = e;
    ASSERT_NE(nullptr, flash);
    // No frame has moved since the gate was passed, so the flash still has its starting size.
    EXPECT_EQ(1.0f, flash->GetSize());
    EXPECT_EQ(25.0f, flash->GetGrowthRate());
    EXPECT_NEAR(CTerrain::GetElevation(70, 30), flash->GetWorldMatrix()->_43, 1e-3f);
    // The second row of the matrix is the across axis; equal x parts show that the flash is turned
    // like its gate.
    EXPECT_NEAR(gate->GetWorldMatrix()->_21, flash->GetWorldMatrix()->_21, 1e-6f);
}

TEST_F(RaceTest, onlyTheFirstWaypointCountsLapsAndNeverWhenItIsHidden)
{
    struct LapCase {
        bool firstHidden;
        int laps; // after driving the course round twice
    };
    for (const LapCase& c : {LapCase{false, 2}, LapCase{true, 0}}) {
        std::vector<CoursePoint> points = kTriangle;
        points[0].hidden = c.firstHidden;
        CMission* course = Course(points);
        CVehicle* v = Place(VehicleRecord(), 50, 50);
        const int lapsSent = GetSentMessageCount(kMessageGatesPassed);
        for (int round = 0; round < 2; ++round) {
            // The order is 1, 2, 0 because a new vehicle's next gate is the second waypoint; a
            // round thus ends at the first one, where the lap is counted.
            for (int n : {1, 2, 0}) {
                CWaypoint* gate = Waypoint(course, n);
                DriveTo(v, gate, InGate(gate, -1, 0));
                DriveTo(v, gate, InGate(gate, 1, 0));
            }
        }
        EXPECT_EQ(c.laps, v->GetLapCount()) << "first hidden " << c.firstHidden;
        EXPECT_EQ(lapsSent + c.laps, GetSentMessageCount(kMessageGatesPassed));
        // This holds in both cases: with the first waypoint hidden the round leads from the third
        // waypoint straight on to the second.
        EXPECT_EQ(Waypoint(course, 1), v->GetNextGate()) << "round again to the second waypoint";
        CVehicle::DeleteAll();
        delete course;
    }
}

TEST_F(RaceTest, anAirborneVehicleHigherThan25AboveTheGroundPassesOverGatesAndPosts)
{
    struct FlyCase {
        float height;
        bool counts;
    };
    for (const FlyCase& c : {FlyCase{30, false}, FlyCase{20, true}}) {
        CMission* course = Course(kTriangle);
        CWaypoint* gate = Waypoint(course, 1);
        CVehicle* v = Place(VehicleRecord(), 50, 50);
        v->GetWorldMatrix()->_43 += c.height;
        // Both heights must be airborne before the gates are tried, so that the height alone
        // decides the outcome. DriveTo keeps z, and the vehicle stays at that height.
        for (int n = 0; n < 3 && !v->IsAirborne(); ++n)
            Step(v, 0);
        ASSERT_TRUE(v->IsAirborne());
        const int collisions = GetSentMessageCount(kMessageCollision);
        DriveTo(v, gate, InGate(gate, -1, 0));
        DriveTo(v, gate, InGate(gate, 1, 0));
        EXPECT_EQ(c.counts ? Waypoint(course, 2) : gate, v->GetNextGate()) << c.height;
        // Flying on through the gate, at a post.
        const D3DXMATRIX& g = *gate->GetWorldMatrix();
        *v->GetVelocity() += D3DXVECTOR3(g._11, g._12, 0) * 10;
        // The low vehicle has already passed this gate and its next one is the third waypoint, yet
        // the post must still be hit: posts count whether or not their gate is the next.
        DriveTo(v, gate, InGate(gate, -1, CGateEffect::kPostOffset));
        EXPECT_EQ(collisions + (c.counts ? 1 : 0), GetSentMessageCount(kMessageCollision)) << c.height;
        CVehicle::DeleteAll();
        delete course;
    }
}

TEST_F(RaceTest, aHeadOnPostHitStopsTheVehicleAndAGrazingOneKeepsMostOfItsSpeed)
{
    StartSound();
    struct PostCase {
        const char* what;
        float along, across; // the velocity in the gate's frame
        float keptAtLeast, keptAtMost;
    };
    // The grazing velocity has a length of about 10.2. If just the 2 towards the post were lost,
    // 10 would remain, or 0.98 of it, which lies within the bounds. Moving away loses nothing.
    const PostCase cases[] = {
        {"head-on", 10, 0, 0, 1e-4f},
        {"grazing", 2, 10, 0.8f, 0.99f},
        {"moving away", -10, 0, 1, 1},
    };
    for (const PostCase& c : cases) {
        CMission* course = Course(kTriangle);
        CWaypoint* gate = Waypoint(course, 1);
        Listener(gate->GetWorldMatrix()->_41, gate->GetWorldMatrix()->_42);
        CVehicle* v = Place(VehicleRecord(), 50, 50);
        // From 5 behind the gate the post is still beyond the box, which reaches 4 ahead, so
        // nothing is hit before the counts below are read.
        DriveTo(v, gate, InGate(gate, -5, CGateEffect::kPostOffset));
        // The first two rows of the gate's matrix serve as the along and across axes to turn the
        // case's velocity into world directions.
        const D3DXMATRIX& g = *gate->GetWorldMatrix();
        *v->GetVelocity() = D3DXVECTOR3(c.along * g._11 + c.across * g._21, c.along * g._12 + c.across * g._22, 0);
        const float before = Speed(v);
        const int effects = CParticleSystem::GetCount();
        const int collisions = GetSentMessageCount(kMessageCollision);
        const D3DXVECTOR2 centre = InGate(gate, -1, CGateEffect::kPostOffset);
        DriveTo(v, gate, centre); // the post 1 ahead, inside the box
        const float kept = Speed(v) / before;
        EXPECT_GE(kept, c.keptAtLeast) << c.what;
        EXPECT_LE(kept, c.keptAtMost) << c.what;
        // Contact alone makes the effect, the message and the sound, so they are expected even
        // when the vehicle is moving away.
        EXPECT_EQ(effects + 1, CParticleSystem::GetCount()) << c.what;
        EXPECT_EQ(collisions + 1, GetSentMessageCount(kMessageCollision)) << c.what;
        EXPECT_TRUE(v->GetSound(3)->IsPlaying()) << c.what;
        // Pushed back until the post, 1 ahead of the centre, stands at the
        // front of the box (half of 8 ahead) and a little beyond.
        const D3DXVECTOR3 pushed = *v->GetWorldCenter();
        const D3DXVECTOR2 back(pushed.x - centre.x, pushed.y - centre.y);
        // The front is 4 ahead and the post 1 ahead, so the way back is 4 - 1 = 3; the tolerance
        // takes in the little beyond.
        EXPECT_NEAR(3.0f, D3DXVec2Length(&back), 0.05f) << c.what << ": pushed back from the post";
        const int hitsAfter = GetSentMessageCount(kMessageCollision);
        // A second check without moving must find no contact. If the push fell short, a standing
        // vehicle would send a collision in every frame.
        v->UpdateCourseGates();
        EXPECT_EQ(hitsAfter, GetSentMessageCount(kMessageCollision)) << c.what << ": the post is still in the body";
        EXPECT_EQ(gate, v->GetNextGate()) << c.what;
        CVehicle::DeleteAll();
        delete course;
    }
}

TEST_F(RaceTest, twoCollidingVehiclesMakeOneEffectAndOneMessageAndTakeOverEachOthersSpeed)
{
    CVehicle* a = Place(VehicleRecord(), 40, 50);
    CVehicle* b = Place(VehicleRecord(), 47, 50);
    *a->GetVelocity() = D3DXVECTOR3(10, 0, 0);
    const int effects = CParticleSystem::GetCount();
    const int collisions = GetSentMessageCount(kMessageCollision);
    // The response is written into these records, not into the vehicles. That is why b can still
    // take over a's speed of 10 although a was handled first.
    COLLISIONINFO ra(a), rb(b);
    a->OnCollision(b, &ra);
    b->OnCollision(a, &rb);
    EXPECT_EQ(effects + 1, CParticleSystem::GetCount());
    EXPECT_EQ(collisions + 1, GetSentMessageCount(kMessageCollision));
    // With the default reaction of 0.5 each takes over the other's velocity.
    EXPECT_NEAR(0, ra.vVelocity.x, 1e-4f);
    EXPECT_NEAR(10, rb.vVelocity.x, 1e-4f);
    EXPECT_LT(ra.matWorld._41, 40) << "pushed apart";
    EXPECT_GT(rb.matWorld._41, 47);

    const D3DXMATRIX at = At(60, 50, 0);
    auto* crate = new CMeshObject(&at, Cube("Crate.x"));
    COLLISIONINFO rc(a);
    // OnCollision is called directly, so nothing has to find the contact between the two first.
    a->OnCollision(crate, &rc);
    EXPECT_EQ(effects + 2, CParticleSystem::GetCount()) << "against anything else the vehicle makes the effect";
}

// The spin must come from where the hit lies relative to the vehicle. A lever arm measured from
// the world's origin would make the second spin far greater than the first.
TEST_F(RaceTest, aCrashSpinsTheVehicleAlikeAtTheOriginAnd10000UnitsAway)
{
    float spin[2] = {};
    const float offsets[2] = {0, 10000};
    for (int i = 0; i < 2; ++i) {
        CVehicle* a = Place(VehicleRecord(), 50, 50, 0.3f);
        CVehicle* b = Place(VehicleRecord(), 50, 50);
        for (CVehicle* v : {a, b}) {
            v->GetWorldMatrix()->_41 += offsets[i];
            v->GetWorldMatrix()->_42 += offsets[i];
        }
        // The offset of 3 and 4 puts the centres 5 apart and off the line of travel, so the hit is
        // not central and gives a spin.
        b->GetWorldMatrix()->_41 += 3;
        b->GetWorldMatrix()->_42 += 4;
        *a->GetVelocity() = D3DXVECTOR3(8, 2, 0);
        COLLISIONINFO r(a);
        a->OnCollision(b, &r);
        spin[i] = r.vAngularVelocity.z;
        CVehicle::DeleteAll();
    }
    // Without this check two spins of zero would pass the comparison below.
    EXPECT_NE(0.0f, spin[0]);
    EXPECT_NEAR(spin[0], spin[1], 1e-5f);
}

TEST_F(RaceTest, raceProgressRisesAlongTheCourseAndFallsBackToTheLapCountWithoutANextGate)
{
    CMission* course = Course({{20, 20}, {80, 20}, {80, 80}, {20, 80}});
    CVehicle* v = Place(VehicleRecord(), 20, 20);
    float last = v->GetRaceProgress();
    int steps = 0;
    const D3DXVECTOR2 corners[5] = {{20, 20}, {80, 20}, {80, 80}, {20, 80}, {20, 20}};
    // Leg 0 leads to waypoint 1 and so on; the remainder brings leg 3 back to waypoint 0, which
    // closes the lap.
    for (int leg = 0; leg < 4; ++leg) {
        CWaypoint* gate = Waypoint(course, (leg + 1) % 4);
        // The bound lies a little above 1 because the summed steps of 0.02 may round to just over
        // 1, and the last step onto the corner must not be lost.
        for (float u = 0.02f; u <= 1.0001f; u += 0.02f) {
            const D3DXVECTOR2 p = corners[leg] + (corners[leg + 1] - corners[leg]) * u;
            DriveTo(v, gate, p);
            const float now = v->GetRaceProgress();
            ASSERT_GE(now, last - 1e-4f) << "leg " << leg << " at " << u;
            last = now;
            ++steps;
        }
        // The leg ends on the gate itself, so one more unit through it makes the gate count before
        // the next leg begins.
        DriveTo(v, gate, InGate(gate, 1, 0));
    }
    EXPECT_EQ(1, v->GetLapCount());
    // A finished lap is worth 1 in the progress, so it cannot be below the lap count here.
    EXPECT_GE(v->GetRaceProgress(), 1.0f);

    struct LapsOnlyCase {
        const char* what;
        std::vector<CoursePoint> points;
    };
    // Neither course offers a distance to measure against, and dividing by it would give infinity
    // or NaN. The progress must then be exactly the lap count, set to 3 so that it differs from a
    // new vehicle's 0.
    const LapsOnlyCase cases[] = {
        {"no visible waypoint after the first", {{20, 20}, {80, 20, true}, {80, 80, true}}},
        {"a course of no length", {{50, 50}, {50, 50}}},
    };
    for (const LapsOnlyCase& c : cases) {
        CVehicle::DeleteAll();
        Course(c.points);
        CVehicle* w = Place(VehicleRecord(), 40, 40);
        w->SetLapCount(3);
        const float progress = w->GetRaceProgress();
        EXPECT_TRUE(std::isfinite(progress)) << c.what;
        EXPECT_EQ(3.0f, progress) << c.what;
    }
}

TEST_F(RaceTest, threeBotsLapTheCircuit)
{
    // The circle below reaches from 80 to 320 on both axes, far beyond the usual 100-unit ground,
    // so a larger flat one is opened first.
    OpenGround(401, 1, [](int, int) { return 0.0f; });
    CGameObject::SetGameMode(0);
    // The demo circuit's shape: twelve gates on a circle of radius 120.
    std::vector<CoursePoint> circle;
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * 2 * kPi / 12;
        circle.push_back({200 + 120 * std::cos(a), 200 + 120 * std::sin(a)});
    }
    CMission* course = Course(circle);
    std::vector<CVehicle*> bots;
    for (int i = 0; i < 3; ++i) {
        // The grid places are 12 ahead of the first waypoint and at -12, 0 and 12 across, so the
        // bots start side by side.
        const D3DXVECTOR2 grid(12, -12 + 12.0f * float(i));
        bots.push_back(new CVehicle(Waypoint(course, 0)->GetWorldMatrix(), VehicleRecord(), &grid));
        bots.back()->AssignRaceCourse(course);
    }
    float time = m_time;
    float progress[3] = {};
    for (int n = 0; n < 90 * 60; ++n) {
        Frame(&time);
        for (int i = 0; i < 3; ++i) {
            const float now = bots[i]->GetRaceProgress();
            // Straight-line distances to the gates may waver a little as
            // a bot swings through a corner, never by a lap's share.
            ASSERT_GE(now, progress[i] - 0.02f) << "bot " << i << " at frame " << n;
            // The best progress so far is kept, not the last one, so small losses cannot add up
            // unseen. With twelve gates one gap is about 0.083 of a lap, and the allowed 0.02 is a
            // quarter of that.
            progress[i] = std::max(progress[i], now);
        }
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(bots[i]->GetLapCount(), 1) << "bot " << i;
}

} // namespace
} // namespace vehicletest
