/*
 * Checks how the turbulence hazard shakes aircraft in flight, and how its settings are stored.
 * While the hazard flag is set, stepping the flights ramps up one intensity, and each aircraft in
 * a formation draws gust targets that its six values run up to and then decay from. Flags,
 * intensity and settings are static and shared by all aircraft, so the fixture resets them around
 * each test. Some tests call the update functions directly with chosen numbers, and others let
 * Step drive the whole chain.
 */
#include "FlightFixture.h"

#include "app/services/RegistrySettings.h"
#include "platform/math/Random.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace flighttest;

class TurbulenceTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        // Gusts are drawn at random, so a fixed seed makes each run meet the same ones.
        platform::SRand(1);
        CDroneAircraft::GetTurbulenceSettings() = CDroneAircraft::TurbulenceSettings();
    }

    void TearDown() override
    {
        CDroneAircraft::SetHazardFlags(0);
        CDroneAircraft::SetTurbulenceIntensity(0);
        CDroneAircraft::GetTurbulenceSettings() = CDroneAircraft::TurbulenceSettings();
        FlightTest::TearDown();
    }

    // One aircraft whose flight's last step is dt.
    CDroneAircraft* AircraftSteppedBy(float dt)
    {
        // ApproachTurbulenceTarget has no time argument and goes by the flight's last step, so a
        // test picks its time by stepping a fresh flight once. The check catches a step that was
        // cut up or limited on the way.
        CFlight* flight = Launch(Straight(Formation{CWaypoint::kFormationFront, 100, 1}));
        Step(dt);
        EXPECT_NEAR(dt, flight->GetLastStep(), 1e-6);
        return AircraftOf(flight)[0];
    }
};

// The intensity moves by the time passed: three quarters make 0.75, and 0.5 more is held at 1
// instead of reaching 1.25. Going down it stops at 0 in the same way. Quarters and halves are
// exact in binary, so the ends can be compared exactly.
TEST_F(TurbulenceTest, theIntensityRampsInOneSecondEachWay)
{
    CDroneAircraft::SetHazardFlags(CDroneAircraft::kHazardTurbulence);
    for (int k = 0; k < 3; ++k)
        CDroneAircraft::UpdateTurbulenceIntensity(0.25f);
    EXPECT_FLOAT_EQ(0.75f, CDroneAircraft::GetTurbulenceIntensity());
    CDroneAircraft::UpdateTurbulenceIntensity(0.5f);
    EXPECT_EQ(1.0f, CDroneAircraft::GetTurbulenceIntensity());
    CDroneAircraft::SetHazardFlags(0);
    for (int k = 0; k < 4; ++k)
        CDroneAircraft::UpdateTurbulenceIntensity(0.25f);
    EXPECT_EQ(0.0f, CDroneAircraft::GetTurbulenceIntensity());
    CDroneAircraft::UpdateTurbulenceIntensity(0.25f);
    EXPECT_EQ(0.0f, CDroneAircraft::GetTurbulenceIntensity());
}

TEST_F(TurbulenceTest, aValueAttacksItsTargetThenDecaysWithTheHalfLife)
{
    struct Case {
        const char* name;
        float dt, value, target, maximum;
        float wantValue, wantTarget;
    };
    // The default settings, in seconds: the time to climb from 0 to the maximum, and the time in
    // which a value halves. SetUp restored the defaults, so these numbers have to change along
    // with them.
    const float attack = 0.353294f, decay = 0.527589f;
    const Case cases[] = {
        {"fullScaleInTheAttackTime", attack, 0, 0.1f, 0.1f, 0.1f, 0},
        {"halfwayInHalfOfIt", attack / 2, 0, 0.1f, 0.1f, 0.05f, 0.1f},
        {"downwardToo", attack / 2, 0, -0.1f, 0.1f, -0.05f, -0.1f},
        {"halvesInTheHalfLife", decay, 0.08f, 0, 0.1f, 0.04f, 0},
        {"aTinyValueSnapsToZero", decay, 1e-6f, 0, 0.1f, 0, 0},
        {"aLittleMoreHalves", decay, 2e-6f, 0, 0.1f, 1e-6f, 0},
    };
    for (const Case& c : cases) {
        CDroneAircraft* a = AircraftSteppedBy(c.dt);
        float value = c.value, target = c.target;
        // With a target set, the value moves by maximum * dt / attack, so half the attack time
        // gives 0.05 of 0.1. Reaching the target sets it to 0, which starts the decay, and one
        // half-life then takes 0.08 to 0.04.
        a->ApproachTurbulenceTarget(&value, &target, c.maximum);
        EXPECT_NEAR(c.wantValue, value, 1e-6f) << c.name;
        EXPECT_NEAR(c.wantTarget, target, 1e-6f) << c.name;
        // Each case launches its own flight, so the last one has to go first.
        CFlight::DeleteAll();
    }
}

TEST_F(TurbulenceTest, gustsComeAtTheEventRateAndStayWithinTheirBounds)
{
    CFlight* flight = Launch(Straight(Formation{CWaypoint::kFormationFront, 100, 1}));
    CDroneAircraft::SetHazardFlags(CDroneAircraft::kHazardTurbulence);
    const CDroneAircraft::TurbulenceSettings s;
    CDroneAircraft* a = AircraftOf(flight)[0];
    for (int step = 0; step < 200; ++step) {
        Step(0.02);
        // Until the intensity has risen above 0 there is no gust time to check.
        if (CDroneAircraft::GetTurbulenceIntensity() <= 0)
            continue;
        const float ahead = a->GetNextGustTime() - flight->GetTimerReading();
        ASSERT_GT(ahead, 0.0f);
        // The next gust must lie ahead of the flight's clock, at most twice fEventRate away.
        ASSERT_LE(ahead, 2 * s.fEventRate);
        for (int k = 0; k < 6; ++k) {
            // The first three of the six numbers are angles and the last three displacements, each
            // group with its own limit. The values get a little room for rounding, the targets
            // none.
            const float bound = k < 3 ? s.fMaxAngle : s.fMaxDisplacement;
            ASSERT_LE(std::fabs(a->GetTurbulenceTargets()[k]), bound);
            ASSERT_LE(std::fabs(a->GetTurbulenceValues()[k]), bound + 1e-6f);
        }
    }
    // Without this sum the test would also pass if no gust ever came, since zeros are within every
    // bound.
    float shake = 0;
    for (int k = 0; k < 6; ++k)
        shake += std::fabs(a->GetTurbulenceValues()[k]);
    EXPECT_GT(shake, 0.0f);
}

TEST_F(TurbulenceTest, aShakenFormationLeavesItsSlotsButAnIndependentFlightIsNotShaken)
{
    CMission* mission = Straight(Formation{CWaypoint::kFormationFront, 100, 2});
    CFlight* formation = Launch(mission);
    CDroneAircraft::SetHazardFlags(CDroneAircraft::kHazardTurbulence);
    // Two seconds, twice what the ramp needs, so the intensity has to be exactly 1.
    for (int step = 0; step < 40; ++step)
        Step(0.05);
    EXPECT_EQ(1.0f, CDroneAircraft::GetTurbulenceIntensity());
    float moved = 0;
    for (CDroneAircraft* a : AircraftOf(formation))
        for (int k = 0; k < 6; ++k)
            moved += std::fabs(a->GetTurbulenceValues()[k]);
    EXPECT_GT(moved, 0.0f);
    CFlight::DeleteAll();

    // With only an independent flight in the air the intensity stays.
    CDroneAircraft::SetTurbulenceIntensity(0.5f);
    // The last argument makes the flight independent.
    CFlight* independent = Launch(mission, 0, 1.0f, 0, 0, 1);
    for (int step = 0; step < 40; ++step)
        Step(0.05);
    EXPECT_EQ(0.5f, CDroneAircraft::GetTurbulenceIntensity());
    for (CDroneAircraft* a : AircraftOf(independent))
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(0.0f, a->GetTurbulenceValues()[k]);
}

TEST_F(TurbulenceTest, theSettingsRoundTripTheRegistryAndUnusableValuesReadAsDefaults)
{
    // A registry of this test's own, so nothing stored earlier is read.
    const char* shared = std::getenv("BRELMORA_CONFIG_DIR");
    // Copied, because a later setenv may overwrite the text that getenv points to. The test uses
    // EXPECT throughout, as a failed ASSERT would return before the line that puts the variable
    // back.
    const std::string previous = shared ? shared : "";
    testsupport::TempFolder folder;
    setenv("BRELMORA_CONFIG_DIR", folder.Path().c_str(), 1);
    // Something other than the default, so the check below can tell a value that was loaded from
    // one that was just left alone.
    CDroneAircraft::GetTurbulenceSettings().fEventRate = 0.5f;
    CDroneAircraft::LoadTurbulenceSettings();
    const CDroneAircraft::TurbulenceSettings defaults;
    EXPECT_EQ(defaults.fEventRate, CDroneAircraft::GetTurbulenceSettings().fEventRate) << "missing reads as default";

    CDroneAircraft::GetTurbulenceSettings().fAttackRate = 0.25f;
    CDroneAircraft::GetTurbulenceSettings().fMaxAngle = 0.05f;
    CDroneAircraft::SaveTurbulenceSettings();
    // Written after the save, which would otherwise store usable numbers over them. The settings
    // are then reset, so 0.25 and 0.05 can only come back out of the registry.
    WriteRegistryFloat("Turbulence", "DecayRate", 0.0f);
    WriteRegistryFloat("Turbulence", "EventRate", NAN);
    CDroneAircraft::GetTurbulenceSettings() = CDroneAircraft::TurbulenceSettings();
    // The log is emptied just before loading, so the two lines counted come from the two bad
    // values.
    testsupport::StartEmptyLog();
    CDroneAircraft::LoadTurbulenceSettings();
    const CDroneAircraft::TurbulenceSettings& s = CDroneAircraft::GetTurbulenceSettings();
    const std::vector<std::string> lines = testsupport::LogLines();
    EXPECT_EQ(2u, lines.size()) << "each unusable value said: " << testing::PrintToString(lines);
    EXPECT_EQ(0.25f, s.fAttackRate);
    EXPECT_EQ(0.05f, s.fMaxAngle);
    EXPECT_EQ(defaults.fDecayRate, s.fDecayRate) << "a zero half-life would divide by zero";
    EXPECT_EQ(defaults.fEventRate, s.fEventRate) << "no gust interval could be drawn";
    setenv("BRELMORA_CONFIG_DIR", previous.c_str(), 1);
}

} // namespace
