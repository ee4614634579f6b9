/*
 * Checks how the drones of a flight agree on a common route distance by bidding. Some tests feed
 * one aircraft made-up position reports and read back the distance it derives from them and its
 * own fix, together with a quality. That quality is then set against a threshold that falls with
 * time to decide when a phase closes. Others step whole flights through simulated time and watch
 * phases start and end. The jamming level, the selected aircraft and the random generator are
 * shared by the whole program, so the fixture sets or restores them around each test.
 */
#include "FlightFixture.h"

#include "aircraft/PositionReport.h"
#include "aircraft/PositionSample.h"
#include "platform/math/Random.h"
#include "support/LogLines.h"

namespace {

using namespace flighttest;

class BiddingTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        // A fixed seed makes the random draws the same on every run.
        platform::SRand(1);
    }

    void TearDown() override
    {
        // The selection is cleared first, while the aircraft still exist; the base class then
        // deletes them.
        CDroneAircraft::SetSelectedAircraft(nullptr);
        // Some tests set the jamming to 0, and the static value would otherwise carry over into
        // the next test.
        CDroneAircraft::SetComJammingLevel(0.02f);
        FlightTest::TearDown();
    }

    // Unlike the base fixture's Launch with its defaults, this leaves the formation unlocked and
    // the aircraft independent, and passes a bidding mode.
    CFlight* LaunchBidding(int mode, int aircraft = 4)
    {
        CMission* mission = Straight(Formation{CWaypoint::kFormationFront, 100, aircraft});
        return new CFlight(mission, 0, 0, 1, mode, 0, 0, 1.0f);
    }

    // The receiver hears each other aircraft of its flight at the given
    // route distance, with no progress, aged `age` seconds.
    static void Hear(CDroneAircraft* receiver, const std::vector<CDroneAircraft*>& senders,
                     const std::vector<double>& distances, float age = 0)
    {
        // Distances are handed out in sender order and the receiver uses none up, so three values
        // serve a flight of four. Senders beyond the end of the list stay silent.
        const D3DXVECTOR3 p(0, 0, 0), v(0, 0, 0), r(1, 1, 1);
        size_t k = 0;
        for (CDroneAircraft* s : senders)
            if (s != receiver && k < distances.size())
                receiver->ReceivePositionReport(s, receiver->GetFlightTime() - age, &p, &v, &r, distances[k++], 0);
    }
};

struct ConsensusCase {
    const char* name;
    int mode;
    // Relative to the receiver's own distance.
    std::vector<double> others;
    // Also relative to the own distance, which bids as 0. Extremes take the midpoint of lowest and
    // highest: (-60 + 0) / 2 = -30. The average counts every bid: (3 x -60 + 0) / 4 = -45.
    double consensus;
};

class ConsensusTest : public BiddingTest, public testing::WithParamInterface<ConsensusCase> {};

TEST_P(ConsensusTest, theModeTurnsTheBidsIntoOneDistance)
{
    const ConsensusCase& c = GetParam();
    CFlight* flight = LaunchBidding(c.mode);
    // The step gives the aircraft a first fix; without one it would have no bid of its own.
    Step(0.5);
    const std::vector<CDroneAircraft*> aircraft = AircraftOf(flight);
    CDroneAircraft* a = aircraft[0];
    ASSERT_NE(nullptr, a->GetTrail().pNewest);
    const double own = a->GetRouteDistance();
    std::vector<double> others;
    for (double d : c.others)
        others.push_back(own + d);
    Hear(a, aircraft, others);
    double consensus = -1;
    a->ComputeConsensusDistance(&consensus);
    EXPECT_NEAR(own + c.consensus, consensus, 1e-4);
}

// The own distance counts as 120 (or 160) of the classic examples.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsensusTest,
    testing::Values(ConsensusCase{"extremes", CFlight::kBiddingExtremes, {-20, -10, 10}, -5},
                    ConsensusCase{"average", CFlight::kBiddingAll, {-20, -10, 10}, -5},
                    ConsensusCase{"extremesOfOneOutlier", CFlight::kBiddingExtremes, {-60, -60, -60}, -30},
                    ConsensusCase{"averageOfOneOutlier", CFlight::kBiddingAll, {-60, -60, -60}, -45}),
    [](const testing::TestParamInfo<ConsensusCase>& info) { return info.param.name; });

TEST_F(BiddingTest, freshnessWeighsTheQualityAndOldReportsStillBid)
{
    CFlight* flight = LaunchBidding(CFlight::kBiddingAll);
    Step(0.5);
    const std::vector<CDroneAircraft*> aircraft = AircraftOf(flight);
    CDroneAircraft* a = aircraft[0];
    // Makes the own fix half a second old. Quality falls by a twentieth per second: 1 - 0.5 / 20 =
    // 0.975 here, and 1 - 2 / 20 = 0.9 for the reports.
    new CPositionSample(a, a->GetFlightTime() - 0.5f);
    Hear(a, aircraft, {a->GetRouteDistance(), a->GetRouteDistance(), a->GetRouteDistance()}, 2.0f);
    double consensus = 0;
    EXPECT_NEAR(0.91875f, a->ComputeConsensusDistance(&consensus), 1e-5) << "(3 x 0.9 + 0.975) / 4";
    // Reports 25 s old weigh nothing but still bid.
    Hear(a, aircraft, {1000, 1000, 1000}, 25.0f);
    // The newly received reports replace the earlier ones although their time stamps are older. At
    // 25 s their quality stops at 0 instead of going negative, yet their distances count in full.
    EXPECT_NEAR(0.975f / 4, a->ComputeConsensusDistance(&consensus), 1e-5);
    EXPECT_NEAR((3 * 1000 + a->GetRouteDistance()) / 4, consensus, 1e-3);
}

TEST_F(BiddingTest, theThresholdFallsFromOneToZeroInFiveSeconds)
{
    struct Case {
        float quality, since;
        bool closes;
    };
    // The threshold is 1 - since / 5 and the quality must exceed it. For 0.91875 it is 0.92 at
    // 0.40 s, still too high, and 0.918 at 0.41 s. Equality, as in 1.0 at 0 s or 0.0 at 5 s, does
    // not close.
    const Case cases[] = {{0.91875f, 0.40f, false}, {0.91875f, 0.41f, true}, {1.0f, 0.0f, false},
                          {1.0f, 0.01f, true},      {0.0f, 5.0f, false},     {0.0f, 5.01f, true}};
    for (const Case& c : cases)
        EXPECT_EQ(c.closes, CDroneAircraft::ClosesPhase(c.quality, c.since)) << c.quality << " " << c.since;
}

TEST_F(BiddingTest, theFirstPhaseStartsAfterTwentySecondsAndClosesByTakingTheConsensus)
{
    CDroneAircraft::SetComJammingLevel(0);
    CFlight* flight = LaunchBidding(CFlight::kBiddingExtremes);
    float firstStart = -1;
    int closes = 0;
    bool wasBidding = false;
    while (flight->GetTimerReading() < 40) {
        Step(0.25);
        bool bidding = false;
        for (CDroneAircraft* a : AircraftOf(flight)) {
            bidding = bidding || a->GetBidding();
            if (a->GetBidding() && firstStart < 0)
                firstStart = a->GetBiddingStartTime();
        }
        // A close is counted when the last bidding aircraft of the flight stops, not once per
        // aircraft.
        closes += wasBidding && !bidding;
        wasBidding = bidding;
    }
    EXPECT_GT(firstStart, 20.0f);
    EXPECT_LT(firstStart, 25.0f);
    EXPECT_GE(closes, 1);
}

TEST_F(BiddingTest, aFlightWithoutBiddingIsNeverPulledIntoAnotherFlightsPhase)
{
    CDroneAircraft::SetComJammingLevel(0);
    CFlight* bidding = LaunchBidding(CFlight::kBiddingAll);
    CFlight* quiet = LaunchBidding(CFlight::kBiddingNone);
    bool started = false;
    while (bidding->GetTimerReading() < 40) {
        const double before = quiet->GetExactDistance();
        Step(0.25);
        for (CDroneAircraft* a : AircraftOf(bidding))
            started = started || a->GetBidding();
        for (CDroneAircraft* a : AircraftOf(quiet)) {
            // Both flights fly the same route at the same time, so reports could cross over. The
            // start time of 10 must stay untouched too.
            ASSERT_EQ(0, a->GetBidding());
            ASSERT_EQ(10.0f, a->GetBiddingStartTime());
        }
        // The quiet flight's leader moves at its own pace only.
        ASSERT_NEAR(CTerrain::MetersToGrid(CFlight::kStandardSpeed) * 0.25, quiet->GetExactDistance() - before, 1e-3);
    }
    // Without a phase in the other flight the checks above would prove nothing.
    EXPECT_TRUE(started);
}

TEST_F(BiddingTest, anAircraftWithoutBidsProposesNothingAndClosesNothing)
{
    CFlight* flight = LaunchBidding(CFlight::kBiddingExtremes);
    CDroneAircraft* a = AircraftOf(flight)[0];
    // No fix and no report: the threshold has long fallen below 0.
    CPositionSample::DeleteTrail(a);
    a->SetBidding(1);
    // An arbitrary value that must survive: with no bids the output is left unwritten and the
    // quality is 0.
    double consensus = 42;
    EXPECT_EQ(0.0f, a->ComputeConsensusDistance(&consensus));
    EXPECT_EQ(42, consensus);
}

TEST_F(BiddingTest, bidsAreLoggedAsTimedLines)
{
    testsupport::StartEmptyLog();
    // 3725.5 s is 1 h, 2 min and 5.5 s; the fraction is cut off, not rounded.
    CDroneAircraft::LogBid(2, 3725.5f, 12.5f, 0.5f);
    // Aircraft -1 marks the winning bid, which is logged without a number and followed by a line
    // holding one space.
    CDroneAircraft::LogBid(-1, 59.0f, 100, 1);
    const std::vector<std::string> lines = testsupport::LogLines();
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("01:02:05 aircraft 2 bid:  distance 12.5 quality 0.5", lines[0]);
    EXPECT_EQ("00:00:59 winning bid:  distance 100 quality 1", lines[1]);
    EXPECT_EQ(" ", lines[2]);
}

} // namespace
