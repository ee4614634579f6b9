#include "VehicleFixture.h"

#include "app/audio/Sound.h"
#include "app/audio/WaveBuilder.h"
#include "platform/audio/DirectSound.h"
#include "platform/time/Clock.h"
#include "scene/meshes/DrivingDynamics.h"
#include "environment/DustVoxel.h"
#include "vehicles/NetworkRole.h"
#include "vehicles/Player.h"
#include "vehicles/TireTrack.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vehicletest {
namespace {

using DrivingPhysics = VehicleTest;

TEST_F(DrivingPhysics, aVehicleOnLevelGroundWithItsWheelsAtRestStaysAtRest)
{
    CVehicle* v = Place(VehicleRecord(), 50, 50);
    const float fRest = 1.0f / v->GetDrivingDynamics()->SpringStrength;
    for (int i = 0; i < CVehicle::kWheelCount; ++i)
        EXPECT_NEAR(fRest, v->GetWheel(i)->GetCompression(), 1e-4f) << "wheel " << i;
    const D3DXVECTOR3 start = Position(v);
    for (int n = 0; n < 600; ++n)
        Step(v, 0);
    const D3DXVECTOR3 moved = Position(v) - start;
    EXPECT_LT(D3DXVec3Length(&moved), 1e-3f);
    EXPECT_LT(Speed(v), 1e-3f);
    EXPECT_LT(D3DXVec3Length(v->GetAngularVelocity()), 1e-3f);
    EXPECT_NEAR(1.0f, v->GetWorldMatrix()->_33, 1e-5f);
    EXPECT_FALSE(v->IsAirborne());
    EXPECT_EQ(0, v->GetGear());
    EXPECT_EQ(0.0f, v->GetSkid());
}

// The slope force ignores an axle height difference of up to a twentieth
// of the wheelbase: a vehicle left on gentler ground stands, one left on a
// hillside steep enough to beat the tyres' rolling resistance too rolls down
// it, forward or backward, and nothing else holds it there.
TEST_F(DrivingPhysics, aVehicleLeftOnAHillsideRollsDownItOnlyWhereTheSlopeIsOutsideTheDeadZone)
{
    struct HillCase {
        const char* what;
        float rise;    // metres per ten-metre cell, downhill along +x
        float heading; // 0 faces downhill
        float throttle;
        bool staysPut;
    };
    const HillCase cases[] = {
        {"16 degrees, facing downhill, no pedal", 2.9f, 0, 0, false},
        {"16 degrees, facing uphill, no pedal", 2.9f, 3.1415927f, 0, false},
        {"16 degrees, facing across the slope, no pedal", 2.9f, 1.5707964f, 0, true},
        {"2 degrees, facing downhill, no pedal", 0.35f, 0, 0, true},
        {"2 degrees, facing uphill, no pedal", 0.35f, 3.1415927f, 0, true},
        {"2 degrees, facing uphill, half throttle", 0.35f, 3.1415927f, 0.5f, false},
        {"16 degrees, facing uphill, full throttle", 2.9f, 3.1415927f, 1, false},
    };
    for (const HillCase& c : cases) {
        OpenGround(400, 10, [&c](int x, int) { return 2000 - c.rise * float(x); });
        CVehicle* v = Place(VehicleRecord(), 200, 200, c.heading);
        const D3DXVECTOR3 start = Position(v);
        for (int n = 0; n < 5 * 60; ++n)
            Step(v, c.throttle);
        const D3DXVECTOR3 moved = Position(v) - start;
        const float distance = std::hypot(moved.x, moved.y);
        if (c.staysPut) {
            EXPECT_LT(distance, 0.05f) << c.what;
            EXPECT_LT(Speed(v), 0.01f) << c.what;
        } else {
            EXPECT_GT(distance, 5.0f) << c.what;
        }
        CVehicle::DeleteAll();
        CMeshProperties::DeleteAll();
    }
}

// Let go with no key held, a vehicle comes to rest in a hollow, on a gentle
// slope and on level ground, from a roll or from speed, where the drag alone,
// which fades with the square of the speed, let it swing or roll for ever;
// on a steep slope it still rolls down.
TEST_F(DrivingPhysics, aCoastingVehicleComesToRestUnlessTheSlopeIsSteep)
{
    constexpr float kKmh = 1.0f / 3.6f; // on ground of 1 m cells
    constexpr float kSettle = 15.0f;    // seconds after it is let go
    constexpr float kWatched = 3.0f;    // then watched for this long
    constexpr float kAtRest = 0.01f;    // moving less than 1 cm in it
    struct Ground {
        const char* what;
        std::function<float(int, int)> metres; // 1 m cells, the middle at x = 150
        float startX;                          // let go here, heading toward -x
        bool rests;                            // or still rolls, watched from the start
    };
    const Ground grounds[] = {
        {"a hollow", [](int x, int) { return 0.015f * float((x - 150) * (x - 150)); }, 158, true},
        {"a gentle slope", [](int x, int) { return 0.08f * float(x); }, 280, true},
        {"level ground", [](int, int) { return 0.0f; }, 280, true},
        {"a steep slope", [](int x, int) { return 0.3f * float(x); }, 280, false},
    };
    for (const Ground& g : grounds) {
        OpenGround(301, 1, g.metres);
        for (float speed : {0.0f, 10 * kKmh, 40 * kKmh}) {
            for (float frame : {kDt, 0.2f}) {
                const std::string what = std::string(g.what) + " at " + std::to_string(speed) + " m/s, frame " +
                                         std::to_string(frame);
                CVehicle* v = Place(VehicleRecord(), g.startX, 150, 3.1415927f);
                *v->GetVelocity() = D3DXVECTOR3(-speed, 0, 0);
                for (float t = 0; g.rests && t < kSettle; t += frame)
                    Step(v, 0, 0, 0, false, frame);
                const D3DXVECTOR3 settled = Position(v);
                for (float t = 0; t < kWatched; t += frame)
                    Step(v, 0, 0, 0, false, frame);
                const D3DXVECTOR3 moved = Position(v) - settled;
                if (g.rests)
                    EXPECT_LT(D3DXVec3Length(&moved), kAtRest) << what << ": still moving";
                else
                    EXPECT_GT(D3DXVec3Length(&moved), 1.0f) << what << ": it stopped on the slope";
                CVehicle::DeleteAll();
                CMeshProperties::DeleteAll();
            }
        }
    }
}

// With the brake held, a vehicle comes to rest on any slope its brake can
// hold, facing down or up it, from a standstill or from speed, at any frame
// rate. A brake that only took the speed a step began with let the slope's
// pull of each step through, so a braked vehicle crept down the hillside.
TEST_F(DrivingPhysics, aBrakedVehicleComesToRestOnASlopeItsBrakeCanHold)
{
    constexpr float kKmh = 1.0f / 3.6f; // on ground of 1 m cells
    constexpr float kSettle = 8.0f;     // seconds of braking
    constexpr float kWatched = 3.0f;    // then watched for this long
    constexpr float kAtRest = 0.01f;    // moving less than 1 cm in it
    struct Slope {
        const char* what;
        float rise; // metres per metre along +x
    };
    const Slope slopes[] = {{"level ground", 0}, {"a gentle slope", 0.08f}, {"a hillside", 0.25f}};
    for (const Slope& g : slopes) {
        OpenGround(301, 1, [&](int x, int) { return g.rise * float(x); });
        for (float heading : {0.0f, 3.1415927f}) {
            for (float speed : {0.0f, 10 * kKmh, 40 * kKmh}) {
                for (float frame : {kDt, 0.2f}) {
                    const std::string what = std::string(g.what) + (heading == 0 ? ", facing up" : ", facing down") +
                                             " at " + std::to_string(speed) + " m/s, frame " + std::to_string(frame);
                    CVehicle* v = Place(VehicleRecord(), 150, 150, heading);
                    *v->GetVelocity() = Forward(v) * speed;
                    for (float t = 0; t < kSettle; t += frame)
                        Step(v, -1, 0, 0, false, frame);
                    const D3DXVECTOR3 settled = Position(v);
                    for (float t = 0; t < kWatched; t += frame)
                        Step(v, -1, 0, 0, false, frame);
                    const D3DXVECTOR3 moved = Position(v) - settled;
                    EXPECT_LT(D3DXVec3Length(&moved), kAtRest) << what << ": still moving";
                    CVehicle::DeleteAll();
                    CMeshProperties::DeleteAll();
                }
            }
        }
    }
}

struct TopSpeedCase {
    const char* what;
    bool flatPowerCurve;
    float atLeast, atMost; // of ForwardSpeed, after 40 s
};

TEST_F(DrivingPhysics, fullThrottleOnLevelGroundSettlesAtTheTopSpeedOnlyWithFullPowerAndNeverPassesIt)
{
    const TopSpeedCase cases[] = {
        {"power curve of 1", true, 0.98f, 1.0f},
        {"default power curve", false, 0.5f, 0.97f},
    };
    // Level ground long enough for forty seconds at the top speed: the
    // terrain's edge would stop the vehicle.
    OpenGround(1000, 10, [](int, int) { return 2000.0f; });
    for (const TopSpeedCase& c : cases) {
        CMeshProperties* record = VehicleRecord(std::string("Quad") + (c.flatPowerCurve ? "1" : "2") + ".x");
        if (c.flatPowerCurve)
            SetFlatPowerCurve(record->GetDrivingDynamics());
        CVehicle* v = Place(record, 20, 50);
        const float top = v->GetDrivingDynamics()->ForwardSpeed;
        float highest = 0;
        for (int n = 0; n < 40 * 60; ++n) {
            Step(v, 1);
            highest = std::max(highest, Speed(v));
        }
        EXPECT_LE(highest, top * 1.0001f) << c.what;
        EXPECT_GE(Speed(v), c.atLeast * top) << c.what;
        EXPECT_LE(Speed(v), c.atMost * top) << c.what;
        EXPECT_GT(ForwardSpeed(v), 0) << c.what;
        delete v;
    }
}

struct NeverAboveCase {
    const char* what;
    float slopePerCell; // metres of fall per 10-metre cell along +x
    bool reverse;
    float heading;
};

TEST_F(DrivingPhysics, noSpeedAboveTheForwardSpeedIsKeptDownhillOrInReverse)
{
    const NeverAboveCase cases[] = {
        {"downhill, forward", 2, false, 0},
        {"downhill, reversing down the slope", 2, true, 3.1415927f},
        {"level, reverse", 0, true, 3.1415927f},
    };
    for (const NeverAboveCase& c : cases) {
        OpenGround(400, 10, [&](int x, int) { return 2000 - c.slopePerCell * x; });
        CMeshProperties* record = VehicleRecord();
        SetFlatPowerCurve(record->GetDrivingDynamics());
        CVehicle* v = Place(record, 40, 200, c.heading);
        const DRIVINGDYNAMICS& dd = *v->GetDrivingDynamics();
        float highest = 0;
        for (int n = 0; n < 20 * 60; ++n) {
            Step(v, 1, 0, 0, c.reverse);
            highest = std::max(highest, Speed(v));
            if (c.reverse) {
                ASSERT_EQ(-1, v->GetGear()) << c.what;
            }
        }
        EXPECT_LE(highest, dd.ForwardSpeed * 1.0001f) << c.what;
        if (c.reverse) {
            EXPECT_LT(ForwardSpeed(v), 0) << c.what << ": a positive throttle backs up";
        }
        if (c.slopePerCell == 0) {
            EXPECT_NEAR(dd.ReverseSpeed, Speed(v), 0.05f * dd.ReverseSpeed) << c.what;
        } else {
            EXPECT_GT(highest, dd.ForwardSpeed * 0.9f) << c.what << ": the slope drives it to the cap";
        }
        CVehicle::DeleteAll();
        CMeshProperties::DeleteAll();
    }
}

TEST_F(DrivingPhysics, brakingStopsButNeverReversesTheVehicleWithinOneStep)
{
    const float speeds[] = {0.01f, 0.05f, 0.3f, 1.0f, 5.0f, 20.0f};
    const float steps[] = {1.0f / 120, 1.0f / 60, 0.1f, 0.25f};
    CVehicle* v = Place(VehicleRecord(), 50, 50);
    const D3DXMATRIX rest = *v->GetWorldMatrix();
    for (float dt : steps) {
        for (float speed : speeds) {
            *v->GetWorldMatrix() = rest;
            *v->GetAngularVelocity() = D3DXVECTOR3(0, 0, 0);
            const D3DXVECTOR3 axis = Forward(v);
            *v->GetVelocity() = axis * speed;
            Step(v, -1, 0, 0, false, dt);
            // Along the heading it braked on: the nose dives meanwhile.
            const float forward = D3DXVec3Dot(v->GetVelocity(), &axis);
            EXPECT_GE(forward, -1e-5f) << "speed " << speed << ", dt " << dt;
            EXPECT_LT(forward, speed) << "speed " << speed << ", dt " << dt;
        }
    }
}

struct SkidCase {
    float lateral;
    bool overTheLimit;
};

TEST_F(DrivingPhysics, tyresRemoveSidewaysSpeedUpToTheGripLimitAndReportTheRestAsSkid)
{
    const SkidCase cases[] = {{0.005f, false}, {0.1f, false}, {-0.3f, false}, {2.0f, true}, {-6.0f, true}};
    CVehicle* v = Place(VehicleRecord(), 50, 50);
    const D3DXMATRIX rest = *v->GetWorldMatrix();
    for (const SkidCase& c : cases) {
        *v->GetWorldMatrix() = rest;
        *v->GetAngularVelocity() = D3DXVECTOR3(0, 0, 0);
        *v->GetVelocity() = Lateral(v) * c.lateral;
        float grip = 0;
        for (int i = 0; i < CVehicle::kWheelCount; ++i)
            grip += v->GetWheel(i)->GetTraction() / 4;
        const float m = grip * v->GetDrivingDynamics()->SkidFactor * kDt;
        ASSERT_EQ(c.overTheLimit, std::fabs(c.lateral) > m) << c.lateral;
        Step(v, 0);
        const float left = LateralSpeed(v);
        if (c.overTheLimit) {
            EXPECT_NEAR(1 - m / std::fabs(c.lateral), v->GetSkid(), 1e-4f) << c.lateral;
            // The air's drag takes its own share of the sideways speed.
            const float ratio = std::fabs(c.lateral) / v->GetDrivingDynamics()->ForwardSpeed;
            const float drag = ratio * ratio * v->GetDrivingDynamics()->Acceleration * kDt;
            EXPECT_NEAR(c.lateral - std::copysign(m + drag, c.lateral), left, 1e-4f) << c.lateral;
        } else {
            EXPECT_EQ(0.0f, v->GetSkid()) << c.lateral;
            EXPECT_NEAR(0.0f, left, 1e-4f) << c.lateral;
        }
    }
}

struct GearCase {
    const char* what;
    int forwardGears;
    float ratio; // of ForwardSpeed, along the forward axis (negative: backwards)
    float throttle;
    bool reverse;
    int gear;
};

TEST_F(DrivingPhysics, gearsFollowTheShiftTablesAndASixthGearReadsTheFullSpeedFactor)
{
    const GearCase cases[] = {
        {"speeding up, slow", 3, 0.2f, 1, false, 0},
        {"speeding up, past the first upshift", 3, 0.5f, 1, false, 1},
        {"speeding up, past the second upshift", 3, 0.9f, 1, false, 2},
        {"coasting, fast", 3, 0.9f, 0, false, 2},
        {"coasting, below the second downshift", 3, 0.5f, 0, false, 1},
        {"coasting, below the first downshift", 3, 0.2f, 0, false, 0},
        {"rolling backwards", 3, -0.2f, 0, false, 0},
        {"reverse", 3, -0.1f, 1, true, -1},
        {"six gears, speeding up at the top", 6, 0.95f, 1, false, 5},
        {"six gears, coasting at the top", 6, 0.95f, 0, false, 5},
        {"six gears, coasting in the middle", 6, 0.35f, 0, false, 3},
    };
    for (const GearCase& c : cases) {
        CMeshProperties* record = VehicleRecord();
        DRIVINGDYNAMICS* dd = record->GetDrivingDynamics();
        SetFlatPowerCurve(dd);
        dd->ForwardGears = c.forwardGears;
        if (c.forwardGears == 6) {
            for (int i = 0; i < DRIVINGDYNAMICS::kGearSlots; ++i)
                dd->UpshiftSpeedFactor[i] = dd->DownshiftSpeedFactor[i] = 0.1f * float(i + 1);
        }
        CVehicle* v = Place(record, 50, 50);
        *v->GetVelocity() = Forward(v) * (c.ratio * dd->ForwardSpeed);
        Step(v, c.throttle, 0, 0, c.reverse);
        EXPECT_EQ(c.gear, v->GetGear()) << c.what;
        // The next step drives in that gear.
        Step(v, c.throttle, 0, 0, c.reverse);
        EXPECT_TRUE(std::isfinite(Speed(v))) << c.what;
        EXPECT_LE(Speed(v), dd->ForwardSpeed * 1.0001f) << c.what;
        CVehicle::DeleteAll();
        CMeshProperties::DeleteAll();
    }
}

struct SteerCase {
    float steer;
    float speed;
};

TEST_F(DrivingPhysics, withTheFrontWheelsDownTheVehicleTurnsHalfTheSteerAngleTimesTravelOverWheelbase)
{
    const SteerCase cases[] = {{1, 10}, {-1, 10}, {0.5f, 3}, {1, -2}, {0, 10}};
    CMeshProperties* record = VehicleRecord();
    const DRIVINGDYNAMICS& dd = *record->GetDrivingDynamics();
    const float L = (dd.FrontAxlePos + dd.RearAxlePos) * 8 / 2;
    for (const SteerCase& c : cases) {
        CVehicle* v = Place(record, 50, 50, 0.3f);
        *v->GetVelocity() = Forward(v) * c.speed;
        const D3DXVECTOR3 forward = Forward(v);
        const float before = Heading(v);
        Step(v, 0, c.steer);
        const float travel = D3DXVec3Dot(&forward, v->GetVelocity()) * kDt;
        EXPECT_TRUE(v->IsFrontOnGround());
        EXPECT_NEAR(c.steer * dd.SteeringAngle / 2 * travel / L, Heading(v) - before, 2e-5f)
            << "steer " << c.steer << ", speed " << c.speed;
        EXPECT_FLOAT_EQ(c.steer * dd.SteeringAngle, v->GetSteerAngle());
        delete v;
    }
}

TEST_F(DrivingPhysics, aZeroWheelbaseNeverDividesByZero)
{
    CMeshProperties* record = VehicleRecord();
    record->GetDrivingDynamics()->FrontAxlePos = 0;
    record->GetDrivingDynamics()->RearAxlePos = 0;
    OpenGround(100, 1, [](int x, int) { return x < 50 ? 0.0f : float(x - 50) / 4; });
    CVehicle* v = Place(record, 40, 50);
    for (int n = 0; n < 300; ++n) {
        Step(v, 1, 1);
        const D3DXMATRIX& m = *v->GetWorldMatrix();
        for (int k = 0; k < 16; ++k)
            ASSERT_TRUE(std::isfinite(m.m[k / 4][k % 4])) << "step " << n;
        ASSERT_TRUE(std::isfinite(Speed(v))) << "step " << n;
    }
}

TEST_F(DrivingPhysics, aKerbHigherThanTheSpringTravelIsLiftedOutOfTheGroundInOneStep)
{
    // 2-metre cells: the kerb's metre is half a grid unit, beyond the 0.36
    // of spring travel.
    OpenGround(100, 2, [](int, int) { return 0.0f; });
    CVehicle* v = Place(VehicleRecord(), 50, 50);
    const float kerb = 0.5f;
    ASSERT_GT(kerb, v->GetWheel(0)->GetSuspensionTravel());
    // The ground under the front wheels rises by the kerb, the rear stays.
    OpenGround(100, 2, [](int x, int) { return x >= 53 ? 1.0f : 0.0f; });
    Step(v, 0);
    for (int i = 0; i < 2; ++i) {
        CWheel* w = v->GetWheel(i);
        EXPECT_GE(w->GetContactHeight(), kerb - 0.011f) << "front wheel " << i << " rests on the kerb";
        EXPECT_TRUE(w->HasContact());
    }
    for (int i = 2; i < 4; ++i)
        EXPECT_LT(v->GetWheel(i)->GetContactHeight(), 0.1f) << "rear wheel " << i << " stays below";
    EXPECT_GT(Forward(v).z, 0.0f) << "the nose is up";
    EXPECT_GT(v->GetAngularVelocity()->y, 0.0f) << "and keeps pitching up";
}

TEST_F(DrivingPhysics, aVehicleOffTheGroundIsAirborneAndItsLandingThumpsOncePerWheel)
{
    std::filesystem::create_directory("Sounds");
    testsupport::WaveSpec tone;
    testsupport::WriteBytes("Sounds/thump.wav", testsupport::MakeWave(tone));
    platform::audio::SetOutputDeviceAvailable(false);
    platform::SteppedClock::Enable();
    ASSERT_EQ(S_OK, CSound::InitDirectSound(nullptr));
    auto* camera = new CCamera;
    const D3DXMATRIX eye(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 50, 30, 5, 1);
    camera->SetMatrix(&eye);

    CVehicle* v = Place(VehicleRecord(), 50, 50);
    v->GetWorldMatrix()->_43 += 0.5f;
    *v->GetVelocity() = D3DXVECTOR3(0, 0, 2); // a jump
    int airborne = 0, landedAt = -1;
    for (int n = 0; n < 120 && landedAt < 0; ++n) {
        Step(v, 0);
        airborne += v->IsAirborne() ? 1 : 0;
        if (airborne > 0 && !v->IsAirborne())
            landedAt = n;
    }
    ASSERT_GT(airborne, 10);
    ASSERT_GE(landedAt, 0) << "it comes down";
    float touchdown[CVehicle::kWheelCount];
    int thumping = 0;
    for (int i = 0; i < CVehicle::kWheelCount; ++i) {
        touchdown[i] = v->GetWheel(i)->GetTouchdownTime();
        thumping += v->GetWheel(i)->GetThumpSound()->IsPlaying() ? 1 : 0;
        v->GetWheel(i)->GetThumpSound()->Stop();
    }
    EXPECT_GT(thumping, 0);
    for (int n = 0; n < 60; ++n) {
        Step(v, 0);
        ASSERT_FALSE(v->IsAirborne()) << "no bounce off the ground";
        for (int i = 0; i < CVehicle::kWheelCount; ++i) {
            ASSERT_FALSE(v->GetWheel(i)->GetThumpSound()->IsPlaying()) << "wheel " << i << ", step " << n;
            ASSERT_EQ(touchdown[i], v->GetWheel(i)->GetTouchdownTime()) << "wheel " << i;
        }
    }
    CSound::ShutdownDirectSound();
    platform::SteppedClock::Disable();
    platform::audio::SetOutputDeviceAvailable(true);
}

TEST_F(DrivingPhysics, theStepLaysTyreTracksOnlyWhileTheirLifetimeIsAboveZero)
{
    const float lifetimes[] = {1.95f, 0.0f};
    for (float lifetime : lifetimes) {
        CTireTrack::SetLifetime(lifetime);
        CVehicle* v = Place(VehicleRecord(), 30, 50);
        *v->GetVelocity() = Forward(v) * 10.0f;
        int laid = 0;
        for (int n = 0; n < 30; ++n) {
            Step(v, 1);
            laid += CTireTrack::GetCount();
        }
        EXPECT_EQ(lifetime > 0, laid > 0) << "lifetime " << lifetime;
        CVehicle::DeleteAll();
        CMeshProperties::DeleteAll();
    }
    CTireTrack::SetLifetime(1.95f);
}

// While tracks are off the wheels still follow the ground, so that the first
// mark after "Tire tracks" is raised from 0 starts where the wheel is, not
// where the last mark ended: whether the physics drives the vehicle or a
// network client mirrors the server's states.
TEST_F(DrivingPhysics, marksLaidAfterTracksAreSwitchedOnAreNoLongerThanAStep)
{
    auto longestTrack = [] {
        float longest = 0;
        for (CGameObject* p = CGameObject::GetFirst(); p; p = p->GetNext())
            if (dynamic_cast<CTireTrack*>(p)) {
                const D3DXMATRIX& m = *p->GetWorldMatrix();
                longest = std::max(longest, std::hypot(m._11, m._12, m._13));
            }
        return longest;
    };
    for (const bool mirrored : {false, true}) {
        SetNetworkRole(mirrored ? kNetworkClient : kNetworkStandalone);
        CVehicle* v = Place(VehicleRecord(), 30, 50);
        CPlayer* owner = mirrored ? new CPlayer("Nine", v, 9, 0) : nullptr;
        const D3DXMATRIX start = *v->GetWorldMatrix();
        const float t0 = m_time;
        const D3DXVECTOR3 velocity = Forward(v) * 10.0f, still(0, 0, 0);
        *v->GetVelocity() = velocity;
        for (const float lifetime : {0.0f, 1.95f}) {
            CTireTrack::SetLifetime(lifetime);
            for (int n = 0; n < 30; ++n) {
                if (owner) {
                    D3DXMATRIX at = start;
                    at._41 += velocity.x * (m_time - t0), at._42 += velocity.y * (m_time - t0);
                    owner->SetVehicleState(m_time, at, velocity, still, 0, 0, 0);
                    CGameObject::IncrementFrameCount();
                    m_time += kDt;
                    CGameObject::FrameMoveAll(m_time, kDt, 1);
                } else {
                    Step(v, 1);
                }
            }
            EXPECT_EQ(lifetime > 0, CTireTrack::GetCount() > 0) << (mirrored ? "mirrored" : "driven");
        }
        EXPECT_LT(longestTrack(), 1.0f) << (mirrored ? "mirrored" : "driven");
        CVehicle::DeleteAll();
        CGameObject::DeleteAll();
        CMeshProperties::DeleteAll();
    }
    SetNetworkRole(kNetworkStandalone);
}

// A mirrored vehicle is laid on the ground as the server's states give it:
// at the height and along the normal of the ground under its centre, not on
// a fit through its four corners.
TEST_F(DrivingPhysics, aMirroredVehicleLiesOnTheGroundUnderItsCentre)
{
    // A hump under the centre that the corners do not reach.
    OpenGround(100, 1, [](int x, int y) { return std::max(0.0f, 3.0f - std::hypot(float(x - 50), float(y - 50))); });
    SetNetworkRole(kNetworkClient);
    CVehicle* v = Place(VehicleRecord(), 20, 20);
    auto* owner = new CPlayer("Nine", v, 9, 0);
    D3DXMATRIX at;
    D3DXMatrixRotationZ(&at, 0.4f);
    at._41 = 51.3f, at._42 = 49.6f, at._43 = 4;
    owner->SetVehicleState(m_time, at, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0), 0, 0, 0);
    CGameObject::IncrementFrameCount();
    CGameObject::FrameMoveAll(m_time, kDt, 1);
    D3DXVECTOR3 normal;
    const float height = CTerrain::GetElevation(at._41, at._42, &normal);
    const D3DXMATRIX& rest = *v->GetRestMatrix();
    EXPECT_FLOAT_EQ(height, rest._43);
    EXPECT_NEAR(normal.x, rest._31, 1e-5f);
    EXPECT_NEAR(normal.y, rest._32, 1e-5f);
    EXPECT_NEAR(normal.z, rest._33, 1e-5f);
    const D3DXVECTOR3 forward(rest._11, rest._12, rest._13), lateral(rest._21, rest._22, rest._23);
    EXPECT_NEAR(0, D3DXVec3Dot(&forward, &normal), 1e-5f);
    EXPECT_NEAR(0, D3DXVec3Dot(&lateral, &normal), 1e-5f);
    const D3DXVECTOR3 ahead(at._11, at._12, at._13);
    EXPECT_GT(D3DXVec3Dot(&forward, &ahead), 0.7f) << "it still faces where it drove";
    SetNetworkRole(kNetworkStandalone);
}

// A wheel landing after a whole frame in the air throws up dust in that very
// update, from the touchdown bump alone.
TEST_F(DrivingPhysics, aLandingWheelRaisesDustInTheUpdateItTouchesDown)
{
    auto dust = [] {
        int n = 0;
        for (CDustVoxel* p = CDustVoxel::GetFirst(); p; p = p->GetNextDustVoxel())
            ++n;
        return n;
    };
    CVehicle* v = Place(VehicleRecord(), 50, 50);
    CWheel* w = v->GetWheel(0);
    const float r = w->GetRadius();
    D3DXMATRIX* m = v->GetWorldMatrix();
    m->_43 += 2; // up in the air, rolling on
    CGameObject::IncrementFrameCount();
    w->Update(2 * r);
    ASSERT_EQ(0.0f, w->GetCompression()) << "hanging free";
    CGameObject::IncrementFrameCount();
    CGameObject::IncrementFrameCount();
    const int before = dust();
    m->_43 -= 2;
    w->Update(2 * r);
    EXPECT_GT(dust(), before);
}

TEST_F(DrivingPhysics, aVehicleDrivenOnAgainstTheTerrainsEdgeRidesUprightOnTheGridAtAnyFrameRate)
{
    // The edge stops the vehicle, which is driven on against it for long;
    // a gentle rise across the grid makes the edges differ.
    struct EdgeCase {
        const char* what;
        float x, y, heading;
    };
    const EdgeCase cases[] = {{"east", 60, 50, 0.0f},
                              {"north", 50, 60, 1.5707964f},
                              {"west", 40, 50, 3.1415927f},
                              {"north-east corner", 60, 60, 0.7853982f}};
    OpenGround(100, 2, [](int x, int y) { return 10.0f + 0.02f * float(x + y); });
    for (const EdgeCase& c : cases) {
        // From a fast machine's frame rate down to a struggling one's: long
        // frames are driven in short steps, so the body never tips over.
        for (float dt : {kDt, 1.0f / 15, 0.2f, 0.4f}) {
            CVehicle* v = Place(VehicleRecord(), c.x, c.y, c.heading);
            float lowest = 1e9f, leastUp = 1;
            for (int n = 0; n < int(15 / dt); ++n) {
                Step(v, 1, 0, 0, false, dt);
                const D3DXVECTOR3 p = Position(v);
                lowest = std::min(lowest, p.z - CTerrain::GetElevation(p.x, p.y));
                leastUp = std::min(leastUp, v->GetWorldMatrix()->_33);
            }
            EXPECT_GT(leastUp, 0.9f) << c.what << ", dt " << dt;
            const D3DXVECTOR3 p = Position(v);
            EXPECT_TRUE(p.x > 0 && p.x < 98 && p.y > 0 && p.y < 98) << c.what << ": left the grid";
            EXPECT_GT(lowest, -0.5f) << c.what << ", dt " << dt;
            EXPECT_NEAR(CTerrain::GetElevation(p.x, p.y), p.z, 3.0f) << c.what << ", dt " << dt;
            EXPECT_FALSE(v->IsAirborne()) << c.what << ", dt " << dt;
            delete v;
        }
    }
}

TEST_F(DrivingPhysics, theSameControlsOnTheSameGroundDriveTheSameCourseBitForBit)
{
    OpenGround(200, 1, [](int x, int y) { return float(std::lround(3 * std::sin(x * 0.07) + 2 * std::cos(y * 0.05))); });
    CMeshProperties* record = VehicleRecord();
    D3DXMATRIX finals[2];
    for (D3DXMATRIX& final : finals) {
        m_time = 0;
        CGameObject::FrameMoveAll(0, 0, 1);
        CVehicle* v = Place(record, 60, 100);
        for (int n = 0; n < 900; ++n)
            Step(v, n % 300 < 200 ? 1.0f : -0.5f, std::sin(n * 0.02f), 0, false);
        final = *v->GetWorldMatrix();
        delete v;
    }
    EXPECT_EQ(0, std::memcmp(&finals[0], &finals[1], sizeof(D3DXMATRIX)));
    const D3DXVECTOR3 moved(finals[0]._41 - 60, finals[0]._42 - 100, 0);
    EXPECT_GT(D3DXVec3Length(&moved), 10.0f) << "it went somewhere";
}

// Whatever a record holds or the editor's trackbars allow, ten seconds of
// driving from rest keep every number of the vehicle's state finite: a
// factor of 0 divides, a stiff spring or a huge wheelie would fling the body
// off to infinity, and one NaN spreads to every value it touches.
TEST_F(DrivingPhysics, anyTuningAtTheEditorsEndsOrBeyondKeepsTheDrivenStateFinite)
{
    using DD = DRIVINGDYNAMICS;
    float DD::*const fields[] = {
        &DD::ForwardSpeed, &DD::ReverseSpeed, &DD::Acceleration, &DD::BrakingDeceleration, &DD::SteeringAngle,
        &DD::FrontAxlePos, &DD::RearAxlePos, &DD::FrontWheelbaseWidth, &DD::RearWheelbaseWidth,
        &DD::FrontWheelWidth, &DD::RearWheelWidth, &DD::FrontWheelDiameter, &DD::RearWheelDiameter,
        &DD::BodyHeight, &DD::SpringStrength, &DD::ShockStrength, &DD::SuspensionTravel, &DD::TireTraction,
        &DD::SkidFactor, &DD::WheelieFactor, &DD::NosediveFactor, &DD::LeanFactor,
        &DD::CollisionVelocityReaction, &DD::CollisionDisplacementReaction};
    // The trackbars' ends, in the order of the fields above.
    const float ends[][2] = {{5, 160}, {1, 30}, {1, 10}, {5, 20}, {0.25f, 0.6f}, {0, 1}, {0, 1},
                             {0.5f, 1.2f}, {0.5f, 1.2f}, {0.1f, 0.4f}, {0.1f, 0.4f}, {0.15f, 0.9f},
                             {0.15f, 0.9f}, {0.15f, 1.2f}, {2, 10}, {0.1f, 1}, {0.1f, 1.5f}, {0.5f, 2},
                             {10, 60}, {0.3f, 2}, {0.05f, 0.75f}, {3, 30}, {0, 1}, {0, 1}};
    struct Row {
        std::string what;
        std::function<void(DD*)> set;
    };
    std::vector<Row> rows;
    for (std::size_t f = 0; f < std::size(fields); ++f) {
        float DD::*field = fields[f];
        for (float value : {ends[f][0], ends[f][1], 0.0f, -1.0f, 1e9f})
            rows.push_back({"field " + std::to_string(f) + " = " + std::to_string(value),
                            [field, value](DD* dd) { dd->*field = value; }});
    }
    for (int gear = 0; gear < DD::kGearSlots; ++gear) {
        for (float value : {0.0f, -1.0f, 1e9f}) {
            rows.push_back({"upshift " + std::to_string(gear) + " = " + std::to_string(value),
                            [gear, value](DD* dd) { dd->UpshiftSpeedFactor[gear] = value; }});
            rows.push_back({"downshift " + std::to_string(gear) + " = " + std::to_string(value),
                            [gear, value](DD* dd) { dd->DownshiftSpeedFactor[gear] = value; }});
        }
    }
    for (int gears : {3, 6})
        rows.push_back({std::to_string(gears) + " gears shifting at 0", [gears](DD* dd) {
                            dd->ForwardGears = gears;
                            std::fill(std::begin(dd->UpshiftSpeedFactor), std::end(dd->UpshiftSpeedFactor), 0.0f);
                            std::fill(std::begin(dd->DownshiftSpeedFactor), std::end(dd->DownshiftSpeedFactor), 0.0f);
                        }});
    for (float value : {0.0f, -1.0f, 1e9f})
        rows.push_back({"power curve at " + std::to_string(value), [value](DD* dd) {
                            for (int i = 0; i < DD::kCurvePoints; ++i)
                                dd->PowerCurve[2 * i + 1] = value;
                        }});

    // The Globals page's ends, for all vehicles at once.
    const struct {
        void (*set)(float);
        float ends[2];
        float standing;
    } globals[] = {{&CMeshProperties::SetGravity, {1, 15}, CMeshProperties::GetGravity()},
                   {&CMeshProperties::SetDustIntensity, {0, 1}, CMeshProperties::GetDustIntensity()},
                   {&CTireTrack::SetLifetime, {0, 2.5f}, CTireTrack::GetLifetime()},
                   {&CMeshProperties::SetTireDebrisFactor, {0, 1200}, CMeshProperties::GetTireDebrisFactor()}};
    for (std::size_t g = 0; g < std::size(globals); ++g)
        for (float value : globals[g].ends)
            rows.push_back({"setting " + std::to_string(g) + " = " + std::to_string(value),
                            [set = globals[g].set, value](DD*) { set(value); }});

    OpenGround(120, 1, [](int x, int y) { return float(std::lround(2 * std::sin(x * 0.1) + std::cos(y * 0.08))); });
    auto finite = [](CVehicle* v) {
        const float* m = &v->GetWorldMatrix()->_11;
        bool ok = std::all_of(m, m + 16, [](float f) { return std::isfinite(f); });
        for (const D3DXVECTOR3* w : {v->GetVelocity(), v->GetAngularVelocity()})
            ok = ok && std::isfinite(w->x) && std::isfinite(w->y) && std::isfinite(w->z);
        ok = ok && std::isfinite(v->GetSkid()) && std::isfinite(v->GetWheelie()) && std::isfinite(v->GetEngineRpm());
        for (int i = 0; i < CVehicle::kWheelCount; ++i)
            ok = ok && std::isfinite(v->GetWheel(i)->GetCompression()) &&
                 std::isfinite(v->GetWheel(i)->GetCompressionRate()) && std::isfinite(v->GetWheel(i)->GetSpinAngle());
        return ok;
    };
    // A coarse step: the physics cuts each frame into steps of its own.
    constexpr float kFrame = 0.1f;
    CMeshProperties* record = VehicleRecord();
    std::size_t driven = 0;
    for (const Row& row : rows) {
        // No dust and no marks but in their own rows: ten seconds of them
        // cost more than the driving.
        CMeshProperties::SetDustIntensity(0);
        CTireTrack::SetLifetime(0);
        *record->GetDrivingDynamics() = DD();
        row.set(record->GetDrivingDynamics());
        CVehicle* v = Place(record, 40, 60, 0.3f);
        const D3DXVECTOR3 start = Position(v);
        bool ok = finite(v);
        for (int n = 0; ok && n < int(10 / kFrame); ++n) {
            Step(v, 1, n < 50 ? 0.4f : -0.4f, 0, false, kFrame);
            ok = finite(v);
        }
        EXPECT_TRUE(ok) << row.what;
        const D3DXVECTOR3 moved = Position(v) - start;
        driven += D3DXVec3Length(&moved) > 10 ? 1 : 0;
        CVehicle::DeleteAll();
        CGameObject::DeleteAll();
    }
    for (const auto& global : globals)
        global.set(global.standing);
    EXPECT_GT(driven, rows.size() * 3 / 4) << "most tunings still drive";
}

} // namespace
} // namespace vehicletest
