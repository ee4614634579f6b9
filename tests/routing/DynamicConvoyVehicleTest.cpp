/*
 * Tests vehicles that drive themselves along a convoy's route: the two throttle rules as plain
 * functions first, then whole vehicles moved by time steps. A vehicle gets its route from a path
 * follower, starts at an offset along it, and brakes for a vehicle made before it. A collision
 * turns it into a wreck, and nearing the end of the route removes it. Followers are made with new
 * and not deleted by the tests, as a follower goes with its last vehicle.
 */
#include "ConvoyFixture.h"

#include "environment/Light.h"

namespace {

using namespace routingtest;

class DynamicConvoyVehicleTest : public ConvoyTest {
protected:
    void SetUp() override
    {
        ConvoyTest::SetUp();
        m_record = DrivenRecord();
    }
    // A convoy on a straight mission from (10, 50) to (90, 50).
    CDynamicConvoyVehicle* Driven(float offset, float speed = 5.0f, CMission* mission = nullptr)
    {
        if (!mission)
            mission = MissionThrough({{10, 50}, {90, 50}});
        auto* follower = new CPathFollower(mission, speed, nullptr);
        return new CDynamicConvoyVehicle(m_record, follower, speed, offset);
    }
    CMeshProperties* m_record = nullptr;
};

TEST_F(DynamicConvoyVehicleTest, theSpeedControllerHoldsTheTargetSpeed)
{
    const float G = 10;
    // The throttle falls linearly from 1 at 80 percent of the target speed to -1 at 120 percent
    // and is held there. At speed 9 with target 10 it is (10 - 9) / 2 = 0.5.
    struct Case {
        float s, throttle;
    } cases[] = {{0, 1}, {8, 1}, {9, 0.5f}, {10, 0}, {11, -0.5f}, {12, -1}, {20, -1}};
    for (const Case& c : cases)
        EXPECT_NEAR(c.throttle, CDynamicConvoyVehicle::SpeedControlThrottle(c.s, G), 1e-5) << c.s;
    // A wrecked vehicle's target is 0: it brakes while it moves.
    EXPECT_FLOAT_EQ(-1, CDynamicConvoyVehicle::SpeedControlThrottle(0.5f, 0));
}

TEST_F(DynamicConvoyVehicleTest, keepingDistanceBrakesHarderTheCloserItGets)
{
    // Following begins below twice R, here 8. The listed values fit (L - 2R) / R: at L = 6 that is
    // -2 / 4 = -0.5. There is no limit at -1, so L = 0 gives -2.
    const float R = 4;
    struct Case {
        float L;
        bool following;
        float throttle;
    } cases[] = {{9, false, 0}, {8, false, 0}, {7.99f, true, -0.0025f}, {6, true, -0.5f}, {4, true, -1}, {0, true, -2}};
    for (const Case& c : cases) {
        float throttle = 99;
        EXPECT_EQ(c.following, CDynamicConvoyVehicle::KeepDistanceThrottle(c.L, R, &throttle)) << c.L;
        if (c.following) {
            EXPECT_NEAR(c.throttle, throttle, 1e-4) << c.L;
        }
    }
}

TEST_F(DynamicConvoyVehicleTest, aDrivenVehicleStartsOnItsRouteAndDrivesAlongIt)
{
    CDynamicConvoyVehicle* vehicle = Driven(5);
    // The mission starts at x = 10, so an offset of 5 puts the vehicle at 15.
    EXPECT_NEAR(15, Where(vehicle).x, 0.5f);
    EXPECT_NEAR(50, Where(vehicle).y, 0.5f);
    EXPECT_FLOAT_EQ(5, vehicle->GetDistance());
    for (int i = 0; i < 30; ++i)
        Step(0.1f);
    EXPECT_GT(Where(vehicle).x, 16) << "it drove forward";
    EXPECT_NEAR(50, Where(vehicle).y, 0.5f) << "and kept to its route";
    EXPECT_GT(vehicle->GetDistance(), 6);
    EXPECT_EQ(OBJTYPE_DYNAMICCONVOYVEHICLE, vehicle->GetType());
    EXPECT_EQ(0, vehicle->GetEditFlags());
}

TEST_F(DynamicConvoyVehicleTest, theVehicleMadeBeforeItIsKeptAtADistanceWhicheverConvoyItDrives)
{
    CMission* mission = MissionThrough({{10, 50}, {90, 50}});
    CDynamicConvoyVehicle* ahead = Driven(8, 5.0f, mission);
    // A second convoy on the same route, its vehicle just behind.
    CDynamicConvoyVehicle* behind = Driven(4, 5.0f, mission);
    // The vehicles have different followers, so the distance must be kept between vehicles and not
    // just within one convoy.
    ASSERT_NE(ahead->GetPathFollower(), behind->GetPathFollower());
    Step(0.05f);
    EXPECT_LT(behind->GetLastThrottle(), 0) << "it brakes";
    EXPECT_GT(ahead->GetLastThrottle(), 0) << "the first one has nobody ahead";
}

TEST_F(DynamicConvoyVehicleTest, theFirstCollisionWrecksItForGood)
{
    CDynamicConvoyVehicle* vehicle = Driven(5);
    *vehicle->GetVelocity() = D3DXVECTOR3(3, 4, 0);
    EXPECT_EQ(0, vehicle->ApplyCollision(nullptr));
    EXPECT_TRUE(vehicle->IsWrecked());
    EXPECT_FLOAT_EQ(0, vehicle->GetTargetSpeed());
    // Each component has moved by 5, from (3, 4, 0) to (-2, -1, 5). A second kick would therefore
    // show in the checks after the next collision.
    EXPECT_EQ(D3DXVECTOR3(-2, -1, 5), *vehicle->GetVelocity());
    EXPECT_EQ(D3DXVECTOR3(1.5f, 0.5f, -3.5f), *vehicle->GetAngularVelocity());
    EXPECT_EQ(0, vehicle->ApplyCollision(nullptr));
    EXPECT_EQ(D3DXVECTOR3(-2, -1, 5), *vehicle->GetVelocity()) << "later collisions change nothing";
    EXPECT_EQ(D3DXVECTOR3(1.5f, 0.5f, -3.5f), *vehicle->GetAngularVelocity());
    Step(0.05f);
    EXPECT_FLOAT_EQ(0, vehicle->GetLastSteer()) << "a wreck does not steer";
}

TEST_F(DynamicConvoyVehicleTest, itLeavesTenUnitsBeforeTheEndAndTakesItsConvoyWithIt)
{
    // Its distance is estimated between the waypoints in 3-D, a little short
    // of the route's own: 2 units from the end it is well within the 10.
    CDynamicConvoyVehicle* near = Driven(78);
    EXPECT_EQ(1, CDynamicConvoyVehicle::GetCount());
    Step(0.05f);
    // The route is 80 long and the vehicle starts at 78. The step deletes it, so the pointer must
    // not be followed from here on.
    EXPECT_EQ(0, CDynamicConvoyVehicle::GetCount());
    EXPECT_EQ(0, CPathFollower::GetCount());
    (void)near;
    // Its convoy's other members go one by one; the follower with the last.
    CMission* mission = MissionThrough({{10, 50}, {90, 50}});
    auto* follower = new CPathFollower(mission, 5.0f, nullptr);
    new CDynamicConvoyVehicle(m_record, follower, 5.0f, 78);
    new CDynamicConvoyVehicle(m_record, follower, 5.0f, 40);
    Step(0.05f);
    // The vehicle at 78 has left; the one at 40 is still far from the end and keeps the shared
    // follower alive.
    EXPECT_EQ(1, CDynamicConvoyVehicle::GetCount());
    EXPECT_EQ(1, CPathFollower::GetCount());
}

} // namespace
