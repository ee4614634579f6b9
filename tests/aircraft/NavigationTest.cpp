/*
 * Checks how an aircraft estimates its own position and what it believes about the others. GPS
 * fixes go into a trail for each aircraft, from which position, velocity, uncertainty and turn
 * radius are derived. An aircraft broadcasts its estimate as a report, and a receiver keeps it
 * under the sender's serial number unless a failure or jamming breaks the link. The ellipsoids
 * then show either an aircraft's own estimate or what the selected aircraft believes. Some tests
 * plant fixes on aircraft without a flight, others step a whole flight; hazards, jamming,
 * turbulence and display switches are class-wide and are reset after each test.
 */
#include "FlightFixture.h"

#include "aircraft/PositionReport.h"
#include "aircraft/PositionSample.h"
#include "mission/RFSource.h"
#include "platform/math/Random.h"
#include "scene/markers/Ellipsoid.h"

#include <cmath>
#include <vector>

namespace {

using namespace flighttest;

// D3DX matrices work on row vectors, so the position is in the fourth row.
D3DXVECTOR3 At(const D3DXMATRIX& m) { return D3DXVECTOR3(m._41, m._42, m._43); }

void ExpectNear(const D3DXVECTOR3& want, const D3DXVECTOR3& got, float tolerance = 1e-4f)
{
    EXPECT_NEAR(want.x, got.x, tolerance);
    EXPECT_NEAR(want.y, got.y, tolerance);
    EXPECT_NEAR(want.z, got.z, tolerance);
}

class NavigationTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        // Fixes and reports get lost at random. A fixed seed gives each test the same sequence,
        // whichever tests ran before it.
        platform::SRand(1);
    }

    void TearDown() override
    {
        // These settings belong to the classes and not to a flight, so a value left behind would
        // change the next test. The jamming level goes back to 0.02, not to 0.
        CRFSource::DeleteAll();
        CDroneAircraft::SetSelectedAircraft(nullptr);
        CDroneAircraft::SetShowAircraftEllipsoids(0);
        CDroneAircraft::SetShowVirtualLeaderEllipsoids(0);
        CDroneAircraft::SetHazardFlags(0);
        CDroneAircraft::SetComJammingLevel(0.02f);
        CDroneAircraft::SetTurbulenceIntensity(0);
        FlightTest::TearDown();
    }

    // A fix at time t at x = position, flying +x at the given speed.
    static CPositionSample* Fix(CDroneAircraft* a, float t, D3DXVECTOR3 position, float speed = 0,
                                D3DXVECTOR3 radii = D3DXVECTOR3(1, 1, 1))
    {
        // The constructor itself links the fix into the aircraft's trail and drops the fixes that
        // have become too old, so fixes must be planted in order of time. The returned pointer
        // serves just to adjust the fix.
        auto* fix = new CPositionSample(a, t);
        fix->vPosition = position;
        fix->fSpeed = speed;
        fix->vRadii = radii;
        return fix;
    }

    // Flies until every aircraft holds a fix.
    void FlyUntilFixed(CFlight* flight)
    {
        // Gives up after 100 steps, which is 50 s of flight.
        for (int step = 0; step < 100; ++step) {
            bool all = true;
            for (CDroneAircraft* a : AircraftOf(flight))
                all = all && a->GetTrail().pNewest;
            if (all)
                return;
            Step(0.5);
        }
        // FAIL returns from this helper and not from the test that called it, which goes on
        // without fixes.
        FAIL() << "no fixes";
    }
};

TEST_F(NavigationTest, aFixIsDroppedOnlyOnceItIsStrictlyOlderThanThirtySeconds)
{
    CDroneAircraft a(1);
    Fix(&a, 100, D3DXVECTOR3(0, 0, 0));
    Fix(&a, 130, D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(2, CPositionSample::CountFixes(&a)) << "exactly 30 s old stays";
    Fix(&a, 130.5f, D3DXVECTOR3(0, 0, 0));
    // The fix of time 100 is now 30.5 s old and goes, while those of 130 and 130.5 remain.
    EXPECT_EQ(2, CPositionSample::CountFixes(&a));
    EXPECT_EQ(130.0f, a.GetTrail().pOldest->fTime);
}

TEST_F(NavigationTest, oneFixDeadReckonsAlongItsHeadingAtItsSpeed)
{
    CDroneAircraft a(1);
    CPositionSample* fix = Fix(&a, 5, D3DXVECTOR3(1, 2, 3), 2.0f);
    fix->vHeading = D3DXVECTOR3(0, 1, 0);
    D3DXVECTOR3 position, velocity;
    // The return value is the number of fixes used. Three seconds at speed 2 along +y add 6 to y,
    // from 2 to 8.
    EXPECT_EQ(1, CPositionSample::PredictPositionAndVelocity(&position, &velocity, &a, 8));
    ExpectNear(D3DXVECTOR3(1, 8, 3), position);
    ExpectNear(D3DXVECTOR3(0, 2, 0), velocity);
    D3DXMATRIX m;
    ASSERT_TRUE(CPositionSample::PredictMatrix(&m, &a, 8));
    // Turned to the velocity.
    ExpectNear(D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(m._11, m._12, m._13));
    ExpectNear(position, At(m));
}

TEST_F(NavigationTest, theLineThroughTheFixesOfTheLastTenSecondsPredicts)
{
    CDroneAircraft a(1);
    D3DXVECTOR3 position, velocity;
    // Without a fix nothing can be predicted, and the count of 0 says so.
    EXPECT_EQ(0, CPositionSample::PredictPositionAndVelocity(&position, &velocity, &a, 0));
    // An outlier just before the window must not bend the line.
    Fix(&a, -0.5f, D3DXVECTOR3(100, 100, 100));
    for (float t : {0.0f, 5.0f, 10.0f})
        Fix(&a, t, D3DXVECTOR3(t, 2 * t, 7));
    EXPECT_EQ(3, CPositionSample::PredictPositionAndVelocity(&position, &velocity, &a, 10))
        << "a fix exactly 10 s before the newest is used";
    ExpectNear(D3DXVECTOR3(10, 20, 7), position);
    ExpectNear(D3DXVECTOR3(1, 2, 0), velocity);
}

TEST_F(NavigationTest, theUncertaintyIsTheSmallestOfTheGrownFixRadii)
{
    CDroneAircraft a(1);
    D3DXVECTOR3 radii;
    EXPECT_FALSE(CPositionSample::GetUncertaintyRadii(&radii, &a, 0.1f, 0));
    Fix(&a, 0, D3DXVECTOR3(0, 0, 0), 0, D3DXVECTOR3(1, 1, 1));
    // Smaller along two axes only: not smaller as a whole.
    Fix(&a, 1, D3DXVECTOR3(0, 0, 0), 0, D3DXVECTOR3(0.5f, 0.5f, 3));
    Fix(&a, 4, D3DXVECTOR3(0, 0, 0), 0, D3DXVECTOR3(1, 1, 1));
    // Radii grow by 0.1 a second. At time 5 the first fix has grown to 1.5, the second to 0.9, 0.9
    // and 3.4, and the newest to 1.1.
    ASSERT_TRUE(CPositionSample::GetUncertaintyRadii(&radii, &a, 0.1f, 5));
    // The newest, grown for 1 s.
    ExpectNear(D3DXVECTOR3(1.1f, 1.1f, 1.1f), radii);
}

TEST_F(NavigationTest, aboutNineFixesInTenArriveAndTheTrailKeepsThirtySeconds)
{
    CFlight* flight = Launch(Straight());
    for (int step = 0; step < 120; ++step)
        Step(0.5);
    for (CDroneAircraft* a : AircraftOf(flight)) {
        const int n = CPositionSample::CountFixes(a);
        // With a fix due each second, 30 s hold at most 31 of them, counting both ends. Nine in
        // ten would be about 28, and the lower bound of 22 leaves room for chance.
        EXPECT_GE(n, 22);
        EXPECT_LE(n, 31);
        // Pruned at each GPS time, so a fix outlives 30 s by at most a period.
        for (const CPositionSample* p = a->GetTrail().pNewest; p; p = p->GetOlder())
            EXPECT_GE(p->fTime, flight->GetTimerReading() - 31.0f);
    }
}

TEST_F(NavigationTest, aGpsJammedAircraftEmptiesItsTrailAndFallsSilentAfterThirtySeconds)
{
    CFlight* flight = Launch(Straight());
    FlyUntilFixed(flight);
    CDroneAircraft::SetHazardFlags(CDroneAircraft::kHazardGpsJamming);
    // These 64 steps make 32 s, just over the life of a fix. The trail has to empty although no
    // new fix comes in to push the old ones out.
    for (int step = 0; step < 64; ++step)
        Step(0.5);
    const std::vector<CDroneAircraft*> aircraft = AircraftOf(flight);
    for (CDroneAircraft* a : aircraft) {
        EXPECT_EQ(nullptr, a->GetTrail().pNewest);
        D3DXVECTOR3 radii;
        EXPECT_FALSE(a->GetUncertaintyRadii(&radii));
    }
    // Nothing new is heard from then on.
    const CPositionReport* heard = CPositionReport::Find(aircraft[1], aircraft[0]->GetSerialNumber(), false);
    // The pointer is kept across the next 20 s, time enough for two more reports at one every 8 s,
    // so a new report would show as a changed time in this record.
    ASSERT_NE(nullptr, heard);
    const float last = heard->fTime;
    for (int step = 0; step < 40; ++step)
        Step(0.5);
    EXPECT_EQ(last, heard->fTime);
}

struct LinkCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    int senderFailures, receiverFailures;
    // A COM jammer of radius 5 at the sender's or the receiver's position.
    bool jamSender, jamReceiver;
    // The share of reports lost to jamming at large: 0 loses none and 1 loses all, which keeps
    // chance out of these cases.
    float level;
    bool delivered;
};

class LinkTest : public NavigationTest, public testing::WithParamInterface<LinkCase> {};

TEST_P(LinkTest, aReportArrivesOnlyOverAnUnbrokenLink)
{
    const LinkCase& c = GetParam();
    CDroneAircraft sender(1), receiver(2);
    // The two stand about 141 units apart, so a jammer of radius 5 at one of them cannot reach the
    // other.
    D3DXMatrixTranslation(sender.GetWorldMatrix(), 100, 100, 30);
    D3DXMatrixTranslation(receiver.GetWorldMatrix(), 200, 200, 30);
    sender.SetFailureFlags(c.senderFailures);
    receiver.SetFailureFlags(c.receiverFailures);
    if (c.jamSender)
        new CRFSource(100, 100, 25, CRFSource::kComJammer);
    if (c.jamReceiver)
        new CRFSource(200, 200, 25, CRFSource::kComJammer);
    // A GPS jammer does nothing to the link.
    new CRFSource(100, 100, 50, CRFSource::kGpsJammer);
    CDroneAircraft::SetComJammingLevel(c.level);
    // A report is drawn from the sender's trail; without a fix there would be nothing to
    // broadcast, and even the open link would seem broken.
    Fix(&sender, 0, D3DXVECTOR3(100, 100, 30), 3);
    sender.BroadcastPositionReport();
    EXPECT_EQ(c.delivered, CPositionReport::Find(&receiver, sender.GetSerialNumber(), false) != nullptr);
    EXPECT_EQ(nullptr, CPositionReport::Find(&sender, sender.GetSerialNumber(), false)) << "never to itself";
}

// Each case but the first changes one condition of the open link, so a failure points to that
// condition. A GPS failure at both ends must still let the report through.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkTest,
    testing::Values(LinkCase{"open", 0, 0, false, false, 0, true},
                    LinkCase{"senderComFailure", CDroneAircraft::kFailureCom, 0, false, false, 0, false},
                    LinkCase{"receiverComFailure", 0, CDroneAircraft::kFailureCom, false, false, 0, false},
                    LinkCase{"gpsFailureKeepsTheLink", CDroneAircraft::kFailureGps, CDroneAircraft::kFailureGps,
                             false, false, 0, true},
                    LinkCase{"senderJammed", 0, 0, true, false, 0, false},
                    LinkCase{"receiverJammed", 0, 0, false, true, 0, false},
                    LinkCase{"levelOneLosesAll", 0, 0, false, false, 1.0f, false}),
    [](const testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

TEST_F(NavigationTest, theJammingLevelLosesItsShareOfReports)
{
    CDroneAircraft sender(1);
    std::vector<CDroneAircraft*> receivers;
    for (int i = 0; i < 200; ++i)
        receivers.push_back(new CDroneAircraft(10 + i));
    Fix(&sender, 0, D3DXVECTOR3(0, 0, 0), 1);
    CDroneAircraft::SetComJammingLevel(0.25f);
    sender.BroadcastPositionReport();
    int heard = 0;
    for (CDroneAircraft* r : receivers) {
        heard += CPositionReport::Find(r, sender.GetSerialNumber(), false) != nullptr;
        delete r;
    }
    // A quarter of 200 reports lost leaves 150 on average, with a standard deviation of about 6,
    // so a tolerance of 20 is more than three deviations.
    EXPECT_NEAR(150, heard, 20);
}

TEST_F(NavigationTest, aNewAircraftNeverInheritsTheRecordsOfADeletedOne)
{
    CDroneAircraft receiver(1);
    auto* gone = new CDroneAircraft(2);
    const D3DXVECTOR3 p(1, 2, 3), v(1, 0, 0), r(1, 1, 1);
    // The report is handed over directly, so neither jamming nor distance can keep it from
    // arriving.
    receiver.ReceivePositionReport(gone, 0, &p, &v, &r, 5, 1);
    delete gone;
    // Very likely in the same memory.
    auto* next = new CDroneAircraft(3);
    D3DXMATRIX m;
    // Records are looked up by serial number and not by address. Number 3 therefore finds nothing,
    // even where it occupies the memory of number 2.
    EXPECT_FALSE(next->GetReportedMatrix(&m, &receiver));
    EXPECT_NE(nullptr, CPositionReport::Find(&receiver, 2, false)) << "the record of the gone one stays";
    delete next;
}

TEST_F(NavigationTest, reportsBetweenFlightsAreStampedWithTheReceiversClock)
{
    CFlight* early = Launch(Straight());
    for (int step = 0; step < 20; ++step)
        Step(0.5);
    // The first flight is already 10 s old here. At the end its clock reads about 20 and the
    // second one's about 10, so a report stamped with the sender's time would seem to come from
    // the receiver's future.
    CFlight* late = Launch(Straight());
    for (int step = 0; step < 20; ++step)
        Step(0.5);
    CDroneAircraft* receiver = AircraftOf(late)[0];
    for (CDroneAircraft* sender : AircraftOf(early)) {
        const CPositionReport* report = CPositionReport::Find(receiver, sender->GetSerialNumber(), false);
        ASSERT_NE(nullptr, report);
        EXPECT_LE(report->fTime, late->GetTimerReading()) << "an age is never negative";
        EXPECT_GE(report->fTime, 0.0f);
    }
}

TEST_F(NavigationTest, aHeldReportGrowsWithAgeAndTurbulenceInTheSelectedAircraftsView)
{
    CFlight* flight = Launch(Straight(Formation{CWaypoint::kFormationFront, 100, 2}));
    for (int step = 0; step < 20; ++step)
        Step(0.5);
    const std::vector<CDroneAircraft*> aircraft = AircraftOf(flight);
    CDroneAircraft* holder = aircraft[0];
    CDroneAircraft* other = aircraft[1];
    // The holder hears nothing more.
    holder->SetFailureFlags(CDroneAircraft::kFailureCom);
    CDroneAircraft::SetSelectedAircraft(holder);
    CDroneAircraft::SetShowAircraftEllipsoids(1);
    for (int step = 0; step < 10; ++step)
        Step(0.5);
    // Turbulence is raised after the last step and the ellipsoid is brought up to date by a direct
    // call, because another step would also change the report's age.
    CDroneAircraft::SetTurbulenceIntensity(0.5f);
    other->UpdateNavigation(true);
    const CPositionReport* report = CPositionReport::Find(holder, other->GetSerialNumber(), false);
    ASSERT_NE(nullptr, report);
    ASSERT_NE(nullptr, other->GetOwnEllipsoid());
    const float age = holder->GetFlightTime() - report->fTime;
    EXPECT_GT(age, 4.9f);
    D3DXVECTOR3 radii;
    other->GetOwnEllipsoid()->GetRadii(&radii);
    // The growth of 0.1 a second is multiplied by 1 plus the turbulence: a report 6 s old adds 6 *
    // 0.1 * 1.5 = 0.9 to each radius.
    const float r = age * 0.1f * 1.5f;
    ExpectNear(report->vRadii + D3DXVECTOR3(r, r, r), radii);
}

TEST_F(NavigationTest, withAnAircraftSelectedTheOthersShowItsBeliefsThatJumpAtEachReport)
{
    CFlight* flight = Launch(Straight(Formation{CWaypoint::kFormationFront, 100, 3}));
    CDroneAircraft::SetShowAircraftEllipsoids(1);
    FlyUntilFixed(flight);
    const std::vector<CDroneAircraft*> aircraft = AircraftOf(flight);
    CDroneAircraft::SetSelectedAircraft(aircraft[0]);
    int jumps = 0;
    // Lies below any report time, so the first report heard counts as a jump too.
    float lastReport = -1;
    for (int step = 0; step < 60; ++step) {
        Step(0.5);
        for (size_t k = 1; k < aircraft.size(); ++k) {
            CEllipsoid* e = aircraft[k]->GetOwnEllipsoid();
            ASSERT_NE(nullptr, e);
            D3DXMATRIX belief;
            // Until the first report arrives, the selected aircraft believes nothing about this
            // one and there is no position to compare.
            if (!aircraft[k]->GetReportedMatrix(&belief, aircraft[0]))
                continue;
            ExpectNear(At(belief), At(*e->GetWorldMatrix()));
        }
        const CPositionReport* report = CPositionReport::Find(aircraft[0], aircraft[1]->GetSerialNumber(), false);
        if (report && report->fTime != lastReport) {
            ++jumps;
            lastReport = report->fTime;
        }
    }
    // The loop covers 30 s, in which reports 8 s apart arrive at least three times.
    EXPECT_GE(jumps, 3) << "a report every 8 s";
    // The selected aircraft itself shows its own prediction.
    D3DXMATRIX own;
    ASSERT_TRUE(CPositionSample::PredictMatrix(&own, aircraft[0], aircraft[0]->GetFlightTime()));
    ExpectNear(At(own), At(*aircraft[0]->GetOwnEllipsoid()->GetWorldMatrix()));
    CDroneAircraft::SetShowAircraftEllipsoids(0);
    EXPECT_EQ(0, aircraft[1]->GetOwnEllipsoid()->GetEnabled()) << "hidden when switched off";
}

// Switching either kind of ellipsoid off starts the refresh schedule anew;
// switching it off again while off leaves the schedule alone.
TEST_F(NavigationTest, switchingEllipsoidsOffSetsTheNextRefreshToAtOnce)
{
    const struct {
        const char* what;
        void (*show)(int);
    } cases[] = {{"aircraft", CDroneAircraft::SetShowAircraftEllipsoids},
                 {"virtual leader", CDroneAircraft::SetShowVirtualLeaderEllipsoids}};
    CFlight* flight = Launch(Straight(Formation{CWaypoint::kFormationFront, 100, 2}));
    FlyUntilFixed(flight);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.show(1);
        Step(0.5);
        for (CDroneAircraft* a : AircraftOf(flight))
            ASSERT_GT(a->GetNextEllipsoidTime(), 0.0f);
        c.show(0);
        // A next time of -1 lies before any flight time, so the ellipsoids are refreshed at once
        // when they are switched on again.
        for (CDroneAircraft* a : AircraftOf(flight))
            EXPECT_EQ(-1.0f, a->GetNextEllipsoidTime());
        Step(0.5);
        std::vector<float> scheduled;
        for (CDroneAircraft* a : AircraftOf(flight))
            scheduled.push_back(a->GetNextEllipsoidTime());
        // Nothing changes from off to off, so this call must not write -1 over the times just
        // saved.
        c.show(0);
        for (size_t k = 0; k < scheduled.size(); ++k)
            EXPECT_EQ(scheduled[k], AircraftOf(flight)[k]->GetNextEllipsoidTime()) << "already off";
    }
}

TEST_F(NavigationTest, theVirtualLeaderEllipsoidFollowsTheRouteOrTheReportedDistance)
{
    CFlight* flight = Launch(Straight(Formation{CWaypoint::kFormationFront, 100, 2}));
    CDroneAircraft::SetShowVirtualLeaderEllipsoids(1);
    FlyUntilFixed(flight);
    // One more step lets the leader's ellipsoid be placed with the fixes now at hand.
    Step(0.5);
    CDroneAircraft* a = AircraftOf(flight)[0];
    ASSERT_NE(nullptr, a->GetLeaderEllipsoid());
    const D3DXVECTOR3 leader = At(*a->GetLeaderEllipsoid()->GetWorldMatrix());
    const D3DXVECTOR3 route = At(*flight->GetRouteMatrix(1));
    EXPECT_NEAR(route.x, leader.x, 2.0f) << "near the middle route point, wobbling a little";
    EXPECT_NEAR(route.y, leader.y, 2.0f);
}

TEST_F(NavigationTest, aTurnTighterThan320MetresSetsItsBitOnceTwoFixesExist)
{
    // A U-turn 300 m wide: about 150 m of radius.
    CFlight* flight =
        Launch(Load({{50, 50}, {150, 50}, {150, 80}, {50, 80}}, Formation{CWaypoint::kFormationFront, 100, 1}));
    bool seen = false;
    float tightest = 1e9f;
    // Runs for up to 60 s and stops at the first violation. The tightest radius is kept so that a
    // failure can report how close the turn came.
    for (int step = 0; step < 240 && !seen; ++step) {
        Step(0.25);
        CDroneAircraft* a = AircraftOf(flight)[0];
        tightest = std::min(tightest, a->GetTurnRadius());
        if (CPositionSample::CountFixes(a) < 2) {
            // One million metres stands for a radius not yet measured, since a heading change
            // needs two fixes.
            EXPECT_EQ(1000000.0f, a->GetTurnRadius());
            EXPECT_EQ(0, a->GetViolationFlags() & CDroneAircraft::kViolationTurnRadius);
            continue;
        }
        EXPECT_EQ(a->GetTurnRadius() < 320.0f, (a->GetViolationFlags() & CDroneAircraft::kViolationTurnRadius) != 0);
        seen = (a->GetViolationFlags() & CDroneAircraft::kViolationTurnRadius) != 0;
    }
    EXPECT_TRUE(seen) << tightest;
}

TEST_F(NavigationTest, theTurnRadiusComesFromTheChordAndTheHeadingChangeOfTheLastTwoFixes)
{
    struct Case {
        float headingChange;
        float chord;
        float metres;
    };
    // A grid unit is ten metres here. Straight on: unmeasured.
    const Case cases[] = {{0.1f, 3.0f, 10 * 1.5f / std::sin(0.05f)}, {-0.1f, 3.0f, 10 * 1.5f / std::sin(0.05f)},
                          {0, 3.0f, 1000000.0f}};
    for (const Case& c : cases) {
        CFlight* flight = Launch(Straight(Formation{CWaypoint::kFormationFront, 100, 1}));
        CDroneAircraft* a = AircraftOf(flight)[0];
        // Clears whatever the launch may have recorded, so that the two planted fixes are the last
        // two.
        CPositionSample::DeleteTrail(a);
        Fix(a, 100, D3DXVECTOR3(0, 0, 0));
        CPositionSample* b = Fix(a, 100.5f, D3DXVECTOR3(c.chord, 0, 0));
        b->vHeading = D3DXVECTOR3(std::cos(c.headingChange), std::sin(c.headingChange), 0);
        // Called directly and not through Step, so no GPS fix can come in between and replace the
        // planted pair.
        a->FlyFormation();
        if (c.metres >= 1000000.0f)
            EXPECT_GE(a->GetTurnRadius(), 1000000.0f) << "straight on is as good as unmeasured";
        else
            EXPECT_NEAR(c.metres, a->GetTurnRadius(), 0.5f) << c.headingChange;
        CFlight::DeleteAll();
    }
}

} // namespace
