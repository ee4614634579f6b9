/*
 * Drives convoy trucks along routes frame by frame and checks position, wheels, headlight, drawing
 * and lifetime. A truck is built on a follower at a starting distance and takes a reference to it;
 * Step then advances the clocks and moves the objects. The wheels are made while the truck is
 * constructed, so the shared wheel record has to be registered first. Follower and trucks end
 * together: the last release deletes the follower, and deleting the follower deletes its trucks,
 * after which the test's pointers to them are dead.
 */
#include "ConvoyFixture.h"

#include "app/log/Log.h"
#include "environment/Light.h"
#include "routing/DynamicConvoyVehicle.h"
#include "terrain/GroundEdge.h"
#include "view/Camera.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace routingtest;

class ConvoyVehicleTest : public ConvoyTest {
protected:
    // Along y = 10 from x = 10 to x = 30: 20 units.
    CPathFollower* Straight(float speed = 10.0f)
    {
        // Also fills m_x and m_y, so a test must call Straight before it uses those streets.
        MakeGrid(3, &m_x, &m_y);
        return Follower({PATHSEGMENT(m_x[0], 0, 2)}, speed);
    }
    static int CountLogged(const std::string& line)
    {
        const std::vector<std::string> lines = testsupport::LogLines();
        return int(std::count(lines.begin(), lines.end(), line));
    }
    static int WheelCount(CConvoyVehicle* truck)
    {
        // Adds 1 for a slot that holds a wheel and 0 for an empty one.
        int n = 0;
        for (int i = 0; i < CConvoyVehicle::kWheelCount; ++i)
            n += truck->GetWheel(i) != nullptr;
        return n;
    }
    // The main camera high above the point, looking down on it.
    static void LookDownAt(const D3DXMATRIX& at)
    {
        auto* camera = new CCamera(CCamera::kKindMain, CCamera::kModeDefault, nullptr, 0, nullptr, nullptr, nullptr, 0);
        // The rows are the camera's axes: y and z are both flipped, which keeps it a pure rotation
        // and points the view axis straight down from 60 units above.
        D3DXMATRIX frame(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, at._41, at._42, at._43 + 60, 1);
        camera->UpdateProjectionMatrix();
        camera->SetMatrix(&frame);
        camera->MakeCurrent();
    }
    // How many draws the truck and its wheels make.
    int DrawsOf(CConvoyVehicle* truck)
    {
        // The recorder's count runs on from earlier draws, so the result is the difference. Wheels
        // are objects of their own and are rendered separately from the body.
        const size_t before = m_device.Recorder().DrawCount();
        truck->Render(m_device.Get());
        for (int i = 0; i < CConvoyVehicle::kWheelCount; ++i)
            if (CConvoyVehicleWheel* wheel = truck->GetWheel(i))
                wheel->Render(m_device.Get());
        return int(m_device.Recorder().DrawCount() - before);
    }

    std::vector<CStreet*> m_x, m_y;
};

TEST_F(ConvoyVehicleTest, aTruckDrivesAlongItsRouteOnTheStreetSurface)
{
    CPathFollower* follower = Straight();
    WheelRecord();
    auto* truck = new CConvoyVehicle(TruckRecord(), follower, 0);
    EXPECT_EQ(follower, truck->GetPathFollower());
    EXPECT_EQ(1, follower->GetRefCount());
    EXPECT_EQ(4, WheelCount(truck));
    ASSERT_NE(nullptr, truck->GetHeadlight());
    // Half a second at speed 10 is 5 units, and the street starts at x = 10, so the truck stands
    // at x = 15.
    Step(0.5f);
    EXPECT_NEAR(5, truck->GetDistance(), 1e-4);
    EXPECT_NEAR(15, Where(truck).x, 1e-3);
    EXPECT_NEAR(10, Where(truck).y, 1e-3);
    EXPECT_NEAR(CStreet::kSurfaceHeight, truck->GetWorldMatrix()->_43, 1e-3) << "on the street, flat ground";
    // The headlight shines forward from the front of the cab.
    const D3DXMATRIX& light = *truck->GetHeadlight()->GetWorldMatrix();
    // The Headlight frame is 2 ahead of the truck's origin and 1 up: 15 + 2 = 17.
    EXPECT_NEAR(17, light._41, 1e-3);
    EXPECT_NEAR(1 + CStreet::kSurfaceHeight, light._43, 1e-3);
    EXPECT_NEAR(1, light._31, 1e-4) << "its z axis is the truck's x axis";
    // Each wheel sits on its hub and turned by distance / radius.
    CConvoyVehicleWheel* wheel = truck->GetWheel(1);
    ASSERT_NE(nullptr, wheel);
    // The radius is the hub's height above the ground reference, 0.5. The wheel mesh is 1 across,
    // which already fits, so its scale is 1.
    EXPECT_FLOAT_EQ(0.5f, wheel->GetRadius());
    EXPECT_FLOAT_EQ(1.0f, wheel->GetScale());
    const float spin = wheel->GetSpinAngle();
    Step(0.1f);
    // A tenth of a second moves the truck 1 unit, and 1 / 0.5 is 2 radians.
    EXPECT_NEAR(spin + 1.0f / 0.5f, wheel->GetSpinAngle(), 1e-4);
    EXPECT_NEAR(6 + 10 + 1.5f, Where(wheel).x, 1e-3) << "RightFrontHub";
    EXPECT_NEAR(11, Where(wheel).y, 1e-3);
}

TEST_F(ConvoyVehicleTest, aStoppedConvoyTurnsNoWheel)
{
    CPathFollower* follower = Straight();
    WheelRecord();
    auto* truck = new CConvoyVehicle(TruckRecord(), follower, 2);
    follower->Stop();
    // Lets the stopping ramp run out on the clock without moving a frame, so the truck is still at
    // 2 when the steps begin.
    platform::SteppedClock::AdvanceMilliseconds(1000);
    std::vector<float> spins;
    for (int i = 0; i < 4; ++i)
        spins.push_back(truck->GetWheel(i)->GetSpinAngle());
    for (int k = 0; k < 5; ++k)
        Step();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(spins[size_t(i)], truck->GetWheel(i)->GetSpinAngle());
    EXPECT_FLOAT_EQ(2, truck->GetDistance());
}

TEST_F(ConvoyVehicleTest, wheelsNeedTheGroundReferenceTheWheelMeshAndHeightAboveTheGround)
{
    CPathFollower* follower = Straight();
    TruckFrames noGround;
    noGround.groundReference = false;
    EXPECT_EQ(0, WheelCount(new CConvoyVehicle(TruckRecord("NoGround.x", noGround), follower, 0)))
        << "hub frames alone make no wheels";
    // Emptied after the first truck, so the four errors counted below, one for each wheel, belong
    // to the second.
    testsupport::StartEmptyLog();
    auto* withoutMesh = new CConvoyVehicle(TruckRecord(), follower, 0);
    EXPECT_EQ(0, WheelCount(withoutMesh));
    EXPECT_EQ(4, CountLogged("ERROR: Can't find mesh for convoy vehicle wheel"));
    WheelRecord();
    TruckFrames flat;
    // Hubs level with the ground reference give a radius of 0, by which the distance could not be
    // divided.
    flat.hubHeight = 0;
    auto* flatHubs = new CConvoyVehicle(TruckRecord("Flat.x", flat), follower, 0);
    EXPECT_EQ(0, WheelCount(flatHubs)) << "a wheel without radius could not turn";
    Step();
    EXPECT_TRUE(flatHubs->IsActive()) << "the truck drives without wheels";
}

// On the 20 unit route the front truck goes 12, 17, 22 and the rear one 0, 5, 10 in the first two
// steps. Nine short steps bring the rear truck to 19, still driving, and the last 0.2 seconds to
// 21, which ends the convoy.
TEST_F(ConvoyVehicleTest, theRearTrucksEndEndsTheConvoyWhileTrucksAheadWaitInvisible)
{
    CPathFollower* follower = Straight();
    WheelRecord();
    auto* front = new CConvoyVehicle(TruckRecord(), follower, 12);
    auto* rear = new CConvoyVehicle(TruckRecord(), follower, 0);
    EXPECT_EQ(2, follower->GetRefCount());
    Step(0.5f);
    EXPECT_TRUE(front->IsActive());
    LookDownAt(*front->GetWorldMatrix());
    EXPECT_EQ(5, DrawsOf(front)) << "the body and its four wheels";
    Step(0.5f);
    EXPECT_FALSE(front->IsActive()) << "past the end at 22";
    EXPECT_FALSE(front->IsChildVisible(nullptr));
    // Its wheels wait unseen with it, not standing on the street by themselves.
    EXPECT_EQ(0, DrawsOf(front));
    // The front truck is past the end but keeps its reference, and the follower lives on for the
    // rear one.
    EXPECT_EQ(1, CPathFollower::GetCount());
    for (int i = 0; i < 9; ++i)
        Step(0.1f);
    EXPECT_TRUE(rear->IsActive());
    Step(0.2f);
    EXPECT_EQ(0, CPathFollower::GetCount());
    EXPECT_EQ(0, CConvoyVehicle::GetCount());
}

TEST_F(ConvoyVehicleTest, theLastReleaseDeletesTheFollowerAndDeletingTheFollowerDeletesItsTrucks)
{
    CPathFollower* follower = Straight();
    CMeshProperties* record = TruckRecord();
    auto* a = new CConvoyVehicle(record, follower, 6);
    new CConvoyVehicle(record, follower, 0);
    delete a;
    EXPECT_EQ(1, CPathFollower::GetCount());
    EXPECT_EQ(1, follower->GetRefCount());
    delete follower;
    EXPECT_EQ(0, CConvoyVehicle::GetCount());
    CPathFollower* second = Follower({PATHSEGMENT(m_x[1], 0, 2)});
    auto* b = new CConvoyVehicle(record, second, 0);
    // The opposite direction from above: here the trucks go first and the follower must follow.
    CConvoyVehicle::DeleteAll(nullptr);
    EXPECT_EQ(0, CPathFollower::GetCount()) << "the last truck's release";
    (void)b;
}

// A route led past the terrain's edge, out through a side or a corner:
// trucks carried along it and members driving it keep their whole body over
// the drawn ground until the convoy ends.
TEST_F(ConvoyVehicleTest, aRouteLedPastTheTerrainsEdgeKeepsTrucksAndDrivenMembersOnTheGround)
{
    WheelRecord();
    float left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(CGroundEdge::GetExtent(&left, &top, &right, &bottom));
    // The terrain is 100 x 100, so these leave it through the high x side, the low y side, the low
    // x side and the corner where both are high.
    const std::vector<std::vector<D3DXVECTOR2>> routes = {
        {{50, 50}, {160, 50}}, {{50, 50}, {50, -60}}, {{50, 50}, {-60, 50}}, {{50, 50}, {130, 130}}};
    for (const std::vector<D3DXVECTOR2>& route : routes) {
        for (bool driven : {false, true}) {
            // Built on a mission, since driven vehicles are refused on street routes.
            auto* follower = new CPathFollower(MissionThrough(route), 10.0f, nullptr);
            CMeshObject* member = nullptr;
            if (driven)
                member = new CDynamicConvoyVehicle(DrivenRecord(), follower, 10.0f, 0);
            else
                member = new CConvoyVehicle(TruckRecord(), follower, 0);
            const std::string what = std::string(driven ? "driven" : "truck") + " toward " +
                                     std::to_string(route[1].x) + ", " + std::to_string(route[1].y);
            // The longest route is about 113 units, some 11 seconds at full speed. The limit of
            // 300 frames, or 30 seconds, ends the loop even if the convoy does not finish.
            for (int n = 0; n < 300; ++n) {
                Step();
                // Must come before the member is read, because it is deleted with its convoy.
                if (CPathFollower::GetCount() == 0)
                    break; // the convoy ended, its members with it
                const D3DXVECTOR2 at = Where(member);
                const float r = member->GetRadius();
                // The nearest of the four edges must be at least a radius away, with 0.01 of
                // slack: with the right edge at 100 and a radius of 2.5, x may reach 97.51.
                ASSERT_GE(std::min({at.x - left, right - at.x, at.y - top, bottom - at.y}), r - 0.01f)
                    << what << ": over the edge after " << n << " frames";
            }
            // Removes a convoy still running at the frame limit; otherwise the count could not
            // drop to 0 in the next pass.
            CPathFollower::DeleteAll();
        }
    }
}

} // namespace
