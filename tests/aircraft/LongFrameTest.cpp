// A slow machine decides what a fast one does: each mover whose step decides
// an outcome from where the step ends runs the same span of simulated time
// (two seconds, or what its story takes) in frames of a thirtieth of a
// second, a quarter, one and two seconds, and ends with the same outcome,
// near where the quick run ends; a race's computer drivers keep lapping in
// frames of a sixtieth of a second to two, and count the same laps.
#include "CASAircraftFixture.h"
#include "FlightFixture.h"

#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "mission/PhotoOp.h"
#include "routing/ConvoyFixture.h"
#include "vehicles/DemoRaceFixture.h"
#include "view/CountdownTimer.h"
#include "wheelchair/Apple.h"
#include "wheelchair/WheelchairFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using missiletest::kGround;

// What a run decides, and where its mover ends.
struct Outcome {
    bool decided = false; // struck, fired, picked, photographed
    int count = 0;        // rounds fired, apples scored, photos
    D3DXVECTOR3 end{0, 0, 0};
    float clock = 0; // the round's clock left
};

// The quick run's outcome, and the same from every slower frame.
void ExpectTheSameInLongFrames(const std::function<Outcome(float frame)>& run, bool decides, int count,
                               float tolerance)
{
    const Outcome quick = run(1.0f / 30.0f);
    ASSERT_EQ(decides, quick.decided);
    ASSERT_EQ(count, quick.count);
    for (const float frame : {0.25f, 1.0f, 2.0f}) {
        SCOPED_TRACE("frames of " + std::to_string(frame) + " s");
        const Outcome slow = run(frame);
        EXPECT_EQ(quick.decided, slow.decided);
        EXPECT_EQ(quick.count, slow.count);
        const D3DXVECTOR3 apart = slow.end - quick.end;
        EXPECT_LE(D3DXVec3Length(&apart), tolerance)
            << "ends at " << slow.end.x << ", " << slow.end.y << ", " << slow.end.z << " against " << quick.end.x
            << ", " << quick.end.y << ", " << quick.end.z;
        EXPECT_NEAR(quick.clock, slow.clock, 0.01f);
    }
}

class LongFrameTest : public castest::CASAircraftTest {
protected:
    static constexpr float kRunSeconds = 2.0f;

    // The run's frames, and the collision pass after each as the program
    // runs it.
    static void RunFrames(float frame)
    {
        const int frames = int(std::lround(kRunSeconds / frame));
        for (int i = 1; i <= frames; ++i) {
            Step(10.0f + float(i) * frame, frame);
            CGameObject::CollideAll();
        }
    }

    // An empty scene at the start time, with the same random numbers to
    // come; the ground goes with the scene's objects, so it comes back too.
    void StartOver()
    {
        CGameObject::DeleteAll();
        OpenTerrain(400, 400, [](int, int) { return kGround; });
        Step(10.0f, 0.0f);
        platform::SRand(1234);
    }

    // The fastest missile the physics dialog makes: full thrust, least
    // drag; a trail that outlasts the run, so the missile is there to be
    // measured.
    static MissilePhysics FastestMissile()
    {
        MissilePhysics physics;
        physics.Acceleration = 250;
        physics.Friction = 0.00001f;
        physics.VoxelLifespan = 10;
        return physics;
    }
    static CMeshObject* Hut()
    {
        CMeshProperties::GetByMeshName("Hideout_00")->m_dwFlags |=
            CMeshProperties::kReactsToCollisions | CMeshProperties::kTakesDamage;
        return Place("Hideout_00", {150, 100, kGround});
    }
    static D3DXVECTOR3 PositionOf(CGameObject* p)
    {
        const D3DXMATRIX& m = *p->GetWorldMatrix();
        return {m._41, m._42, m._43};
    }

public:
    // The movers' runs, one a row of the table.

    // The test missile: launched slowly along its nose, as from the camera,
    // and homing on the hut 70 units ahead.
    Outcome MissileAtTheHut(float frame)
    {
        CMeshObject* hut = Hut();
        CMissile* missile = Fire({80, 100, kGround + 1}, {1, 0, 0}, FastestMissile(), hut);
        RunFrames(frame);
        return {hut->GetOpacity() < 1.0f, 0, PositionOf(missile)};
    }
    // Fast, with no target, ten units beside the hut: it strikes nothing.
    Outcome MissileBesideTheHut(float frame)
    {
        CMeshObject* hut = Hut();
        CMissile* missile = Fire({80, 110, kGround + 1}, {100, 0, 0}, FastestMissile());
        RunFrames(frame);
        return {hut->GetOpacity() < 1.0f, 0, PositionOf(missile)};
    }
    // Fired down at the ground from 5 units up: it bursts on the ground.
    Outcome MissileIntoTheGround(float frame)
    {
        CMissile* missile = Fire({80, 100, kGround + 5}, {30, 0, -30}, FastestMissile());
        RunFrames(frame);
        return {missile->IsExploded() && !missile->IsHit(), 0, PositionOf(missile)};
    }
    // Thrown from a hit: it bounces to rest within the run.
    Outcome BrickFromAHit(float frame)
    {
        const D3DXMATRIX at = At({100, 100, kGround + 1});
        const D3DXVECTOR3 v(2, 0, 0);
        auto* brick = new CBrick(&at, CMeshProperties::GetByMeshName("Brick0"), &v, 0.1f, 0.2f);
        RunFrames(frame);
        return {brick->IsResting(), 0, PositionOf(brick)};
    }
    // At 60 units a second the flagged leg (50 to 100 units along) takes
    // less than a second: it fires the missile however long the frame.
    Outcome StrikeAircraftOverAShortLaunchLeg(float frame)
    {
        CCASAircraft* aircraft = Launch(Route({0, CWaypoint::kFlagLaunchMissile, 0, 0, 0}), 60);
        RunFrames(frame);
        return {Count(false) == 1, 0, PositionOf(aircraft)};
    }
    // Fired 0.8 s into the run, as the aircraft enters the flagged leg: the
    // missile flies from there, not from the start of the frame.
    Outcome StrikeAircraftsMissile(float frame)
    {
        Launch(Route({0, CWaypoint::kFlagLaunchMissile, 0, 0, 0}), 60);
        // Not the last object, so what it fires is stepped in the same frame.
        Place("Hideout_01", {300, 300, kGround});
        RunFrames(frame);
        CMissile* missile = FirstMissile();
        return {missile != nullptr, 0, missile ? PositionOf(missile) : D3DXVECTOR3(0, 0, 0)};
    }
    // A burst of a second and a half fires a round every quarter second,
    // however few frames it spans.
    Outcome StrikeAircraftStrafing(float frame)
    {
        CCASAircraft* aircraft = Launch(Route({CWaypoint::kFlagFireBullets, 0, 0, 0}), 10);
        RunFrames(frame);
        return {Count(false) == 0, Count(true), PositionOf(aircraft)};
    }
};

struct Mover {
    const char* name;
    Outcome (LongFrameTest::*run)(float frame);
    bool decides; // what the quick run decides
    int count;
    float tolerance; // units from where the quick run ends
};

TEST_F(LongFrameTest, everyMoverDecidesTheSameInFramesOfAThirtiethAQuarterOneAndTwoSeconds)
{
    const Mover movers[] = {
        {"the test missile at the hut", &LongFrameTest::MissileAtTheHut, true, 0, 2.0f},
        {"a missile beside the hut", &LongFrameTest::MissileBesideTheHut, false, 0, 5.0f},
        {"a missile into the ground", &LongFrameTest::MissileIntoTheGround, true, 0, 2.0f},
        {"a brick from a hit", &LongFrameTest::BrickFromAHit, true, 0, 1.0f},
        {"a strike aircraft over a short launch leg", &LongFrameTest::StrikeAircraftOverAShortLaunchLeg, true, 0, 1.0f},
        {"a strike aircraft's missile", &LongFrameTest::StrikeAircraftsMissile, true, 0, 2.0f},
        {"a strike aircraft strafing", &LongFrameTest::StrikeAircraftStrafing, true, 6, 1.0f},
    };
    for (const Mover& mover : movers) {
        SCOPED_TRACE(mover.name);
        ExpectTheSameInLongFrames(
            [&](float frame) {
                StartOver();
                return (this->*mover.run)(frame);
            },
            mover.decides, mover.count, mover.tolerance);
    }
}

// The wheelchair: the forward key held for two seconds from rest, then the
// grab key as the chair rolls on, a good apple hanging within reach of where
// the reach ends and a rotten one beyond it; the round's clock running
// throughout. The apple flies to the hand and scores 1.75 s later.
class ChairLongFrameTest : public wheelchairtest::WheelchairTest {
protected:
    static constexpr float kRunSeconds = 8.0f;
    static constexpr float kAppleX = 130.0f;
    static constexpr float kAppleZ = 10.0f;

    Outcome DriveUpAndGrab(float frame)
    {
        // A scene of its own: a new main camera, an empty row.
        CGameObject::DeleteAll();
        CCamera::DeleteAll();
        m_camera = new CCamera(CCamera::kKindMain, CCamera::kModeDefault, nullptr, 0, nullptr, nullptr, nullptr, 0.0f);
        m_camera->UpdateProjectionMatrix();
        m_camera->MakeCurrent();
        CWheelchairHUD::ClearEntries();
        CWheelchair::ResetClassState();
        Step(0, 0);
        const D3DXVECTOR3 start(100, 100, 0);
        CWheelchair* chair = CWheelchair::Create(&start, 0);
        new CWheelchairHUD();
        auto* clock = new CCountdownTimer();
        CCountdownTimer::StartRunning();
        const D3DXVECTOR3 good(kAppleX, 100, kAppleZ), rotten(kAppleX + 40, 100, kAppleZ);
        CApple::Create(&good, CApple::kGood);
        CApple::Create(&rotten, CApple::kRotten);
        const int frames = int(std::lround(kRunSeconds / frame));
        for (int i = 1; i <= frames; ++i) {
            const float t = float(i) * frame;
            s_axes[0] = t <= 2.0f + 1e-4f ? 1.0f : 0.0f;
            // Pressed once, in the first frame after the key is let go.
            s_flags = t > 2.0f + 1e-4f && t <= 2.0f + frame + 1e-4f ? INPUT_RESET_VEHICLE : 0;
            Step(t, frame);
        }
        s_axes[0] = 0;
        s_flags = 0;
        const D3DXMATRIX& m = *chair->GetWorldMatrix();
        return {CApple::GetCount() == 1, CWheelchairHUD::GetEntryCount(), {m._41, m._42, m._43},
                clock->GetRemaining()};
    }
};

TEST_F(ChairLongFrameTest, theChairDrivesGrabsAndScoresTheSameInFramesOfAThirtiethAQuarterOneAndTwoSeconds)
{
    ExpectTheSameInLongFrames([this](float frame) { return DriveUpAndGrab(frame); }, true, 1, 0.5f);
}

// An aircraft crossing a narrow bearing window inside one step is
// photographed from where it met the window, not from where the step ended.
class PhotoLongFrameTest : public flighttest::FlightTest {
protected:
    Outcome AcrossANarrowWindow(float frame)
    {
        CFlight* flight = Launch(Straight({CWaypoint::kFormationFront, 100.0f, 1}));
        // Twenty units beside the route, a fortieth of a radian straight
        // across it: crossed in a sixth of a second, 1.6 s after the launch.
        auto* photoOp = new CPhotoOp(56, 180, CPhotoOp::kUnlimitedDistance | CPhotoOp::kBearingWindow, 1.5583f,
                                     1.5833f, 1, 0);
        Outcome outcome;
        CMessageService::SetRecording(true);
        for (int i = 0; i < int(std::lround(4.0f / frame)); ++i) {
            CMessageService::ClearRecorded();
            Step(frame);
            for (const AppMessage& m : CMessageService::GetRecorded())
                if (m.uMsg == WM_APP_TAKE_PHOTO && m.lParam == reinterpret_cast<LPARAM>(photoOp)) {
                    ++outcome.count;
                    reinterpret_cast<CDroneAircraft*>(m.wParam)->GetPhotoPlace(&outcome.end);
                    outcome.decided = photoOp->IsSatisfiedFrom(&outcome.end);
                }
        }
        CMessageService::SetRecording(false);
        CMessageService::ClearRecorded();
        delete flight;
        delete photoOp;
        return outcome;
    }
};

TEST_F(PhotoLongFrameTest, aWindowMetInsideALongFrameIsPhotographedFromWhereItWasMet)
{
    ExpectTheSameInLongFrames([this](float frame) { return AcrossANarrowWindow(frame); }, true, 1, 0.5f);
}

// A driven convoy vehicle round the corners of its route: after twenty
// seconds it stands where the quick run puts it, and it reaches the route's
// end, where it leaves, within thirty.
class ConvoyLongFrameTest : public routingtest::ConvoyTest {
protected:
    static constexpr float kRunSeconds = 30.0f;
    static constexpr float kMeasuredAt = 20.0f;

    Outcome RoundTheCorners(float frame)
    {
        CMission* route = MissionThrough({{10, 20}, {50, 20}, {50, 60}, {90, 60}});
        auto* vehicle = new CDynamicConvoyVehicle(DrivenRecord(), new CPathFollower(route, 5.0f, nullptr), 5.0f, 5);
        Outcome outcome;
        const int frames = int(std::lround(kRunSeconds / frame));
        const int measured = int(std::lround(kMeasuredAt / frame));
        for (int i = 1; i <= frames && CDynamicConvoyVehicle::GetCount() > 0; ++i) {
            Step(frame);
            if (i == measured && CDynamicConvoyVehicle::GetCount() > 0) {
                const D3DXVECTOR2 at = Where(vehicle);
                outcome.end = D3DXVECTOR3(at.x, at.y, 0);
            }
        }
        outcome.decided = CDynamicConvoyVehicle::GetCount() == 0;
        CPathFollower::DeleteAll();
        delete route;
        return outcome;
    }
};

TEST_F(ConvoyLongFrameTest, aDrivenConvoyVehicleKeepsToItsRouteInFramesOfAThirtiethAQuarterOneAndTwoSeconds)
{
    ExpectTheSameInLongFrames([this](float frame) { return RoundTheCorners(frame); }, true, 0, 0.5f);
}

// The demo's race as a new user starts it, for three minutes of simulated
// time. A lap takes about fifty seconds, so three minutes end well inside
// the fourth lap. Every driver keeps lapping, however long or uneven the
// frames, and counts the laps it counts in quick frames.
class RaceLongFrameTest : public vehicletest::DemoRaceTest {
protected:
    static constexpr float kRaceSeconds = 180.0f;
    static constexpr int kLaps = 3;
};

TEST_F(RaceLongFrameTest, everyComputerDriverKeepsLappingAndCountsTheSameLapsFromFramesOfASixtiethToTwoSeconds)
{
    struct Pace {
        const char* name;
        std::vector<float> frames;
    };
    const Pace paces[] = {
        {"frames of a sixtieth of a second", {1.0f / 60.0f}},
        {"frames of a quarter second", {0.25f}},
        {"frames of a second", {1.0f}},
        {"frames of two seconds", {2.0f}},
        // A loaded machine's own pace: frames of a fifth of a second to
        // nearly two, never two alike in a row.
        {"uneven frames of a fifth of a second to 1.8 s", {0.2f, 1.5f, 0.45f, 1.0f, 0.3f, 1.8f, 0.6f}},
    };
    std::vector<int> quickLaps;
    for (const Pace& pace : paces) {
        SCOPED_TRACE(pace.name);
        const std::vector<Driver> drivers = Race(m_roster, pace.frames, kRaceSeconds);
        ASSERT_EQ(m_roster.size() - 1, drivers.size());
        if (quickLaps.empty())
            for (const Driver& d : drivers)
                quickLaps.push_back(d.laps);
        for (size_t i = 0; i < drivers.size(); ++i) {
            SCOPED_TRACE("Bot " + std::to_string(i + 1));
            EXPECT_EQ(kLaps, quickLaps[i]);
            EXPECT_EQ(quickLaps[i], drivers[i].laps);
            EXPECT_LT(drivers[i].longestStand, kLongestStand)
                << "stood at " << drivers[i].stoodAt.x << ", " << drivers[i].stoodAt.y;
            EXPECT_LT(drivers[i].longestWithoutProgress, kLongestWithoutProgress)
                << "got nowhere, last at " << drivers[i].heldAt.x << ", " << drivers[i].heldAt.y;
        }
    }
}

} // namespace
