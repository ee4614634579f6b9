// The strike aircraft: the missile at a "launch missile" waypoint, the
// strafing burst at a "fire bullets" one, each waypoint once, and its end.
#include "CASAircraftFixture.h"

namespace {

using missiletest::kGround;

using castest::CASAircraftTest;

TEST_F(CASAircraftTest, aLaunchWaypointFiresOneMissileThreeUnitsDownAlongTheHeading)
{
    CCASAircraft* aircraft = Launch(Route({CWaypoint::kFlagLaunchMissile, 0, 0, 0}), 10);
    Step(10.1f, 0.1f);
    ASSERT_EQ(1, Count(false));
    EXPECT_EQ(0, Count(true));
    const D3DXMATRIX& a = *aircraft->GetWorldMatrix();
    CMissile* missile = FirstMissile();
    // The missile has flown one step of its own since.
    const D3DXMATRIX& m = *missile->GetWorldMatrix();
    EXPECT_NEAR(a._43 - 3 * a._33, m._43, 0.5f);
    const D3DXVECTOR3 forward(a._11, a._12, a._13);
    const D3DXVECTOR3 v = *missile->GetVelocity();
    EXPECT_GT(D3DXVec3Dot(&v, &forward), 9.0f);
    Step(10.2f, 0.1f);
    EXPECT_EQ(1, Count(false)) << "each waypoint once";
}

TEST_F(CASAircraftTest, aFireWaypointStrafesEveryQuarterSecondForOneAndAHalfSeconds)
{
    Launch(Route({CWaypoint::kFlagFireBullets, 0, 0, 0, 0, 0}), 1);
    RunTo(10.0f, 13.0f, 0.1f);
    // At once, then more than a quarter second apart, in steps of a
    // thirtieth however long the frames: 0, 0.27, 0.53, 0.8, 1.07, 1.33.
    EXPECT_EQ(6, Count(true));
    EXPECT_EQ(0, Count(false));
}

TEST_F(CASAircraftTest, aSecondFireWaypointStartsTheBurstOver)
{
    // At 50 units a second the second flagged leg begins a second later.
    Launch(Route({CWaypoint::kFlagFireBullets, CWaypoint::kFlagFireBullets, 0, 0, 0, 0, 0, 0}), 50);
    RunTo(10.0f, 13.0f, 0.1f);
    EXPECT_GT(Count(true), 5);
}

TEST_F(CASAircraftTest, bothFlagsFireTheMissileAndStartTheBurstInOneFrame)
{
    Launch(Route({CWaypoint::kFlagLaunchMissile | CWaypoint::kFlagFireBullets, 0, 0, 0}), 10);
    Step(10.1f, 0.1f);
    EXPECT_EQ(1, Count(false));
    EXPECT_EQ(1, Count(true));
}

TEST_F(CASAircraftTest, legsSkippedWithinOneStepAreNotHandled)
{
    CCASAircraft* aircraft = Launch(Route({0, CWaypoint::kFlagLaunchMissile, 0, 0, 0}), 3000);
    // A step is a thirtieth of a second at most: from distance 2 to 102, over
    // the second waypoint's whole leg, which starts at it, at once.
    Step(10.0f + 1.0f / 30.0f, 1.0f / 30.0f);
    ASSERT_TRUE(CGameObject::IsAlive(aircraft));
    EXPECT_EQ(0, Count(false));
}

TEST_F(CASAircraftTest, withoutTheMissileRecordTheLaunchIsSilentButEachRoundLogs)
{
    delete CMeshProperties::GetByMeshName("MaverickMissile");
    Launch(Route({CWaypoint::kFlagLaunchMissile | CWaypoint::kFlagFireBullets, 0, 0, 0}), 1);
    // Rounds at 10.03 and 10.3, in steps of a thirtieth.
    RunTo(10.0f, 10.4f, 0.1f);
    EXPECT_EQ(0, Count(false) + Count(true));
    EXPECT_EQ(2, LinesContaining("ERROR: CMeshProperties::GetByMeshName ( \"MaverickMissile\" )"));
}

TEST_F(CASAircraftTest, atTheRoutesEndTheAircraftGoesAndReleasesItsMission)
{
    CMission* mission = Route({0, 0});
    CCASAircraft* aircraft = Launch(mission, 20);
    EXPECT_EQ(1, mission->GetUserCount());
    EXPECT_EQ(-1000.0f, aircraft->GetWorldMatrix()->_41) << "parked until its first step";
    Step(10.1f, 0.1f);
    ASSERT_TRUE(CGameObject::IsAlive(aircraft));
    EXPECT_NEAR(104.0f, aircraft->GetWorldMatrix()->_41, 0.5f);
    RunTo(10.1f, 13.0f, 0.1f);
    EXPECT_FALSE(CGameObject::IsAlive(aircraft));
    EXPECT_EQ(0, mission->GetUserCount());
    // Never hit on the map, never saved.
    CCASAircraft* other = Launch(mission, 20);
    const POINT pixel{0, 0};
    const D3DXVECTOR2 at(-1000, -1000);
    EXPECT_FALSE(other->HitTest(&pixel, &at));
    CXmlDocument doc;
    XMLNODE root = doc.AddElement(nullptr, "Scene", nullptr);
    other->SaveToFile(&doc, root);
    EXPECT_EQ(0, doc.GetChildCount(root));
    doc.ReleaseNode(root);
}

} // namespace
