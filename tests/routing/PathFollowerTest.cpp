/*
 * Tests the convoy's path follower, which turns a distance along a route into a position and
 * heading and keeps the convoy's speed. Geometry tests feed it hand-made legs and compare the
 * matrix with points worked out on paper. Speed tests pass no route at all and move a stepped
 * clock, so each ramp value is exact. The remaining tests cover the list of followers with its
 * selection, the name buffer, and the tie to a mission, which counts its followers and deletes
 * them with itself.
 */
#include "ConvoyFixture.h"

namespace {

using namespace routingtest;

// A follower over hand-made segments: only the geometry counts.
PATHSEGMENT Leg(D3DXVECTOR2 start, D3DXVECTOR2 direction, float length)
{
    // The direction has to be a unit vector, so that start plus length times direction is where
    // the next leg begins.
    PATHSEGMENT s;
    s.vStart = start;
    s.vDirection = direction;
    s.fLength = length;
    return s;
}

struct Pose {
    D3DXVECTOR2 position;
    float heading;
};

Pose PoseAt(const CPathFollower& follower, float d, float r = 3.0f)
{
    D3DXMATRIX m;
    EXPECT_EQ(1, follower.GetMatrixAtDistance(d, &m, r)) << "at " << d;
    // The matrix works on row vectors: its fourth row is the position, and its first row is where
    // the x axis points, which gives the heading.
    return {D3DXVECTOR2(m._41, m._42), std::atan2(m._12, m._11)};
}

class PathFollowerTest : public ConvoyTest {};

// East from (10, 10) for 20, then north for 20: a right-angle junction at
// (30, 10), rounded on a circle of radius 3 about (27, 13).
TEST_F(PathFollowerTest, aRightAngleJunctionIsRoundedOnAQuarterCircle)
{
    const std::vector<PATHSEGMENT> route = {Leg({10, 10}, {1, 0}, 20), Leg({30, 10}, {0, 1}, 20)};
    CPathFollower follower(route.data(), 2, 1.0f, nullptr);
    EXPECT_FLOAT_EQ(40, follower.GetLength());
    EXPECT_STREQ("Convoy", follower.GetNameText());
    // The arc replaces the last 3 units before the junction and the first 3 after it, so d runs
    // from 17 to 23 while the angle about C goes from -90 degrees to 0. At d = 18.5 a quarter is
    // done: the angle is -3/8 pi and the heading pi/8. The arc is only about 4.71 long but takes 6
    // units of d.
    const D3DXVECTOR2 C(27, 13);
    struct Case {
        float d;
        float angle; // on the circle about C; NAN for the straight
        D3DXVECTOR2 straight;
        float heading;
    } cases[] = {
        {5, NAN, {15, 10}, 0},                          // on the straight
        {17, NAN, {27, 10}, 0},                         // where the arc starts
        {18.5f, -3 * kPi / 8, {}, kPi / 8},             // a quarter into the arc
        {20, -kPi / 4, {}, kPi / 4},                    // half-way, at the junction
        {21.5f, -kPi / 8, {}, 3 * kPi / 8},             // after the junction
        {23, NAN, {30, 13}, kPi / 2},                   // the arc has ended
        {39.9f, NAN, {30, 29.9f}, kPi / 2},
    };
    for (const Case& c : cases) {
        const Pose pose = PoseAt(follower, c.d);
        // NAN equals nothing, not even itself, so isnan is needed to pick the straight cases.
        const D3DXVECTOR2 expected = std::isnan(c.angle) ? c.straight
                                                         : C + 3.0f * D3DXVECTOR2(std::cos(c.angle), std::sin(c.angle));
        EXPECT_NEAR(expected.x, pose.position.x, 1e-4) << "at " << c.d;
        EXPECT_NEAR(expected.y, pose.position.y, 1e-4) << "at " << c.d;
        EXPECT_NEAR(c.heading, pose.heading, 1e-4) << "at " << c.d;
    }
}

TEST_F(PathFollowerTest, belowZeroAndFromTheLengthOnTheMatrixIsLeftAlone)
{
    const std::vector<PATHSEGMENT> route = {Leg({0, 0}, {1, 0}, 10)};
    CPathFollower follower(route.data(), 1, 1.0f, "One");
    // Valid distances run from 0 up to but not including the length, so 10.0 on a route of 10 is
    // already refused.
    for (float d : {-0.001f, 10.0f, 11.0f}) {
        D3DXMATRIX m;
        // A scaling by 7 is a matrix that no route pose would produce, so any write to it would
        // show.
        D3DXMatrixScaling(&m, 7, 7, 7);
        const D3DXMATRIX before = m;
        EXPECT_EQ(0, follower.GetMatrixAtDistance(d, &m, 3)) << d;
        EXPECT_EQ(before, m) << d;
    }
    // One segment never takes an arc, not even near its ends.
    EXPECT_NEAR(9.5f, PoseAt(follower, 9.5f).position.x, 1e-5);
    EXPECT_NEAR(0, PoseAt(follower, 9.5f).position.y, 1e-6);
}

TEST_F(PathFollowerTest, onlyJunctionsWithinATenthOfARightAngleAreRounded)
{
    // The dot product of the two directions must lie strictly between -0.1 and 0.1: 0.0999 is
    // rounded, while 0.1 and -0.1 are not.
    struct Case {
        float dot;
        bool rounded;
    } cases[] = {{0.0999f, true}, {0.1f, false}, {-0.1f, false}, {1.0f, false}};
    for (const Case& c : cases) {
        // The second component makes the direction a unit vector for the given dot product with
        // (1, 0).
        const D3DXVECTOR2 turned(c.dot, std::sqrt(1 - c.dot * c.dot));
        const std::vector<PATHSEGMENT> route = {Leg({0, 0}, {1, 0}, 10), Leg({10, 0}, turned, 10)};
        CPathFollower follower(route.data(), 2, 1.0f, nullptr);
        const Pose pose = PoseAt(follower, 10);
        // At d = 10 an unrounded route is exactly on the junction (10, 0). A rounded one cuts the
        // corner, near (9.12, 0.88) for a right angle.
        const bool onJunction = std::fabs(pose.position.x - 10) < 1e-4 && std::fabs(pose.position.y) < 1e-4;
        EXPECT_EQ(!c.rounded, onJunction) << "dot " << c.dot;
    }
}

TEST_F(PathFollowerTest, aNewConvoyRunsAtFullSpeedAndStartAndStopRampOverASecond)
{
    // Speed does not depend on the route, so a null pointer with no segments will do.
    CPathFollower follower(nullptr, 0, 8.0f, "Ramp");
    EXPECT_FLOAT_EQ(8, follower.GetSpeed());
    follower.Stop();
    EXPECT_FLOAT_EQ(8, follower.GetSpeed());
    platform::SteppedClock::AdvanceMilliseconds(500);
    // Half of the one-second ramp has passed: 8 * (1 - 0.5) = 4.
    EXPECT_NEAR(4, follower.GetSpeed(), 1e-3);
    platform::SteppedClock::AdvanceMilliseconds(500);
    EXPECT_FLOAT_EQ(0, follower.GetSpeed());
    // A second Stop keeps the standing convoy standing.
    follower.Stop();
    // If the second Stop began a new ramp from full speed, the first quarter second would show 6
    // instead of 0.
    for (int i = 0; i < 4; ++i) {
        platform::SteppedClock::AdvanceMilliseconds(250);
        EXPECT_FLOAT_EQ(0, follower.GetSpeed());
    }
    follower.Start();
    EXPECT_FLOAT_EQ(0, follower.GetSpeed());
    platform::SteppedClock::AdvanceMilliseconds(250);
    EXPECT_NEAR(2, follower.GetSpeed(), 1e-3);
    // A second Start while it speeds up carries on from where it is.
    follower.Start();
    EXPECT_NEAR(2, follower.GetSpeed(), 1e-3);
    platform::SteppedClock::AdvanceMilliseconds(750);
    // 250 + 750 milliseconds complete the ramp. Had the second Start begun it again, the speed
    // would be only 6 here.
    EXPECT_FLOAT_EQ(8, follower.GetSpeed());
    // Stopping half-way up comes down from there.
    follower.Stop();
    follower.Start();
    platform::SteppedClock::AdvanceMilliseconds(2000);
    EXPECT_FLOAT_EQ(8, follower.GetSpeed());
}

TEST_F(PathFollowerTest, fasterTwiceAndSlowerTwiceMultiplyTheFactor)
{
    CPathFollower follower(nullptr, 0, 2.0f, nullptr);
    follower.ScaleSpeed(CPathFollower::kFasterFactor);
    follower.ScaleSpeed(CPathFollower::kFasterFactor);
    follower.ScaleSpeed(CPathFollower::kSlowerFactor);
    follower.ScaleSpeed(CPathFollower::kSlowerFactor);
    // 1.25 and 0.8 are reciprocal, so two steps up and two down bring the factor back to 1 and the
    // speed to its base of 2.
    EXPECT_FLOAT_EQ(1.25f * 1.25f * 0.8f * 0.8f, follower.GetSpeedFactor());
    EXPECT_FLOAT_EQ(2.0f * 1.25f * 1.25f * 0.8f * 0.8f, follower.GetSpeed());
}

TEST_F(PathFollowerTest, theNewestIsSelectedAndDeletingTheSelectedSelectsTheHead)
{
    auto* a = new CPathFollower(nullptr, 0, 1, "A");
    auto* b = new CPathFollower(nullptr, 0, 1, "B");
    auto* c = new CPathFollower(nullptr, 0, 1, "C");
    // Each new follower takes over the selection.
    EXPECT_EQ(c, CPathFollower::GetSelected());
    EXPECT_EQ(3, CPathFollower::GetCount());
    CPathFollower::Select(b);
    delete b;
    // The head is the oldest follower left, A, so new ones are added at the tail. Once A is gone
    // too, C is the head.
    EXPECT_EQ(a, CPathFollower::GetSelected());
    delete a;
    EXPECT_EQ(c, CPathFollower::GetSelected());
    // Something that is no follower of the list leaves the selection.
    CPathFollower::Select(reinterpret_cast<CPathFollower*>(&m_time));
    // That pointer is good only as an address to compare with the list's entries; reading through
    // it as a follower would be invalid.
    EXPECT_EQ(c, CPathFollower::GetSelected());
    CPathFollower::Select(nullptr);
    EXPECT_EQ(nullptr, CPathFollower::GetSelected());
    delete c;
    EXPECT_EQ(0, CPathFollower::GetCount());
}

TEST_F(PathFollowerTest, aLongNameIsCutToTheBuffer)
{
    CPathFollower follower(nullptr, 0, 1, "Trucks 1:02:05");
    char buf[7];
    // The name has 14 characters, so 15 is the size needed with the terminator. The buffer of 7
    // keeps six characters and its own terminator.
    EXPECT_EQ(15, follower.GetName(buf, sizeof buf));
    EXPECT_STREQ("Trucks", buf);
    char whole[32];
    // A return of 0 means that the whole name fitted.
    EXPECT_EQ(0, follower.GetName(whole, sizeof whole));
    EXPECT_STREQ("Trucks 1:02:05", whole);
}

TEST_F(PathFollowerTest, aMissionConvoyUsesItsMissionAndGoesWithIt)
{
    CMission* mission = MissionThrough({{10, 10}, {60, 10}});
    auto* follower = new CPathFollower(mission, 2.0f, "On mission");
    // The constructor registers the follower with the mission, and the delete below takes the
    // count back to 0.
    EXPECT_EQ(1, mission->GetUserCount());
    EXPECT_EQ(mission, follower->GetParent());
    EXPECT_FLOAT_EQ(mission->GetLength(), follower->GetLength());
    D3DXMATRIX fromFollower, fromMission;
    ASSERT_EQ(1, follower->GetMatrixAtDistance(20, &fromFollower, 3));
    ASSERT_TRUE(mission->GetMatrixAtDistance(20, &fromMission));
    // The matrices must be equal bit for bit, so the follower has to give the mission's own result
    // and not a second calculation.
    EXPECT_EQ(fromMission, fromFollower);
    delete follower;
    EXPECT_EQ(0, mission->GetUserCount());
    // Nobody keeps this pointer: deleting the mission deletes the follower, and a second delete
    // here would be an error.
    new CPathFollower(mission, 2.0f, "Again");
    delete mission;
    EXPECT_EQ(0, CPathFollower::GetCount());
}

} // namespace
