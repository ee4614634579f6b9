/*
 * Checks the dry run that flies a formation along a mission's route and records where it breaks
 * the flight limits. CFlight::AnalyzeMission works on the current mission: it writes the violation
 * bits chosen by the dialog's mask into the coverage along the route, then sets or clears the
 * covered flag of the waypoints. Two tests build the flight themselves instead, switch it to
 * analysis and call AnalyzeStep to watch single steps. The mask and the current mission are
 * class-wide, so they are reset after each test.
 */
#include "FlightFixture.h"

#include "aircraft/AnalyzeMissionDialog.h"

namespace {

using namespace flighttest;

// Either bit means out of synchronization, so the two are masked out together and finding one of
// them is enough.
constexpr int kSyncBits = CDroneAircraft::kViolationTooFast | CDroneAircraft::kViolationTooSlow;

class MissionAnalysisTest : public FlightTest {
protected:
    void TearDown() override
    {
        CAnalyzeMissionDialog::SetMask(CAnalyzeMissionDialog::kDefaultMask);
        CMission::MakeCurrent(nullptr);
        FlightTest::TearDown();
    }

    static std::vector<bool> CoveredFlags(CMission* mission)
    {
        std::vector<bool> covered;
        for (CWaypoint* w = mission->GetFirstWaypoint(); w; w = w->GetNext())
            covered.push_back((w->GetFlags() & CWaypoint::kFlagCovered) != 0);
        return covered;
    }

    static bool AnyCoverage(CMission* mission)
    {
        for (float d = 0; d <= mission->GetLength(); d += 1.0f)
            if (mission->GetCoverage(d))
                return true;
        return false;
    }
};

TEST_F(MissionAnalysisTest, onlyTheLegsAtATurnTooSharpForTheFormationAreFlagged)
{
    // Straight to W2, a sharp turn back there, then straight on through W3
    // to W4: the outer slots of a wide front cannot keep up in that turn.
    CMission* mission = Load({{40, 100}, {140, 100}, {240, 100}, {160, 160}, {80, 220}},
                             Formation{CWaypoint::kFormationFront, 150.0f, 4});
    CMission::MakeCurrent(mission);
    CFlight::AnalyzeMission();
    EXPECT_FALSE(CFlight::AnyFlights()) << "the analysis flight lives only for the run";
    // The turn of about 143 degrees is at W2, the third waypoint. It marks that waypoint and its
    // neighbour on either side, while both ends of the route stay clear.
    EXPECT_EQ((std::vector<bool>{false, true, true, true, false}), CoveredFlags(mission));
    EXPECT_TRUE(CMission::GetShowMissions());
    // Only the chosen kinds of violation are written.
    bool sawSync = false;
    for (float d = 0; d <= mission->GetLength(); d += 1.0f) {
        EXPECT_EQ(0, mission->GetCoverage(d) & ~CAnalyzeMissionDialog::kDefaultMask);
        sawSync |= (mission->GetCoverage(d) & kSyncBits) != 0;
    }
    EXPECT_TRUE(sawSync);

    // Without "Out of synchronization" the same turn passes.
    CAnalyzeMissionDialog::SetMask(CAnalyzeMissionDialog::kDefaultMask & ~kSyncBits);
    // The second run works on the same mission, so it must also clear the flags that the first one
    // left.
    CFlight::AnalyzeMission();
    EXPECT_EQ((std::vector<bool>(5, false)), CoveredFlags(mission));
}

TEST_F(MissionAnalysisTest, aRouteShorterThanTheFormationDepthIsNotSteppedButIsStillReflagged)
{
    // Four aircraft 100 m apart in defilade stand 31 units deep.
    CMission* mission = Load({{40, 100}, {60, 100}}, Formation{CWaypoint::kFormationDefilade, 100.0f, 4});
    // The flag is set by hand so that its absence afterwards proves that the run rewrote it,
    // although a route of 20 units leaves no room for a step.
    mission->GetFirstWaypoint()->SetFlags(mission->GetFirstWaypoint()->GetFlags() | CWaypoint::kFlagCovered);
    CMission::MakeCurrent(mission);
    CMission::SetShowMissions(false);
    CFlight::AnalyzeMission();
    EXPECT_FALSE(mission->ClearCoverage()) << "no coverage entry was written";
    EXPECT_EQ((std::vector<bool>{false, false}), CoveredFlags(mission));
    EXPECT_TRUE(CMission::GetShowMissions());
}

TEST_F(MissionAnalysisTest, withoutACurrentMissionNothingHappens)
{
    CMission::MakeCurrent(nullptr);
    CFlight::AnalyzeMission();
    EXPECT_FALSE(CFlight::AnyFlights());
}

TEST_F(MissionAnalysisTest, inDefiladeEachStepExaminesTheFirstAircraftOnly)
{
    CMission* mission = Load({{40, 100}, {340, 100}}, Formation{CWaypoint::kFormationDefilade, 100.0f, 4});
    auto* flight = new CFlight(mission, 0, 1, 0, CFlight::kBiddingNone, 0, 0, 1.0f);
    flight->SetAnalysis(1);
    std::vector<CDroneAircraft*> aircraft = AircraftOf(flight);
    ASSERT_EQ(4u, aircraft.size());
    std::vector<D3DXMATRIX> before;
    for (CDroneAircraft* a : aircraft)
        before.push_back(*a->GetWorldMatrix());
    const float start = flight->GetDistance();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(flight->AnalyzeStep());
    // A step advances the flight by one grid unit, whatever its speed.
    EXPECT_FLOAT_EQ(start + 5, flight->GetDistance());
    EXPECT_NE(before[0]._41, aircraft[0]->GetWorldMatrix()->_41) << "the first one flies";
    for (size_t k = 1; k < aircraft.size(); ++k)
        EXPECT_EQ(before[k]._41, aircraft[k]->GetWorldMatrix()->_41) << "aircraft " << k << " was not examined";
    delete flight;
}

TEST_F(MissionAnalysisTest, stepsStopOneGridUnitBeforeTheRoutesEnd)
{
    CMission* mission = Straight(Formation{CWaypoint::kFormationFront, 100.0f, 2});
    auto* flight = new CFlight(mission, 0, 1, 0, CFlight::kBiddingNone, 0, 0, 1.0f);
    flight->SetAnalysis(1);
    int steps = 0;
    while (flight->AnalyzeStep())
        ++steps;
    EXPECT_GT(flight->GetDistance(), mission->GetLength() - 1);
    EXPECT_LE(flight->GetDistance(), mission->GetLength());
    // The flight starts at the formation's depth and may step while it is at most the length less
    // 1. With a length of 100 and a depth of 10.5 that is floor(88.5) + 1 = 89 steps, ending at
    // 99.5.
    EXPECT_EQ(int(std::floor(mission->GetLength() - 1 - CFlight::GetFormationDepth(mission))) + 1, steps);
    delete flight;
}

} // namespace
