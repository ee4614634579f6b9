/*
 * Checks when aircraft in flight send take-photo requests for the photo-ops they can see, and what
 * becomes of a flight when one of its aircraft is sent on a secondary mission. The photo tests
 * launch a flight, place photo-ops beside or on its route and let Fly step the simulation. Fly
 * gathers the requests of each frame into m_requests, which the tests then check for number,
 * order, time and sender. That list grows over successive Fly calls, so the expected counts are
 * totals since the test began or last cleared it.
 */
#include "FlightFixture.h"

#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "mission/PhotoOp.h"

#include <cmath>
#include <vector>

namespace {

using namespace flighttest;

// One photo request: when (flight time), by whom and of what.
struct Request {
    float time;
    CGameObject* aircraft;
    CGameObject* photoOp;
};

class PhotoOpCheckTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        CMessageService::ClearRecorded();
        CMessageService::SetRecording(true);
    }
    void TearDown() override
    {
        // The recording switch and the recorded messages are static, so left alone they would
        // carry over into whichever test runs next.
        CMessageService::SetRecording(false);
        CMessageService::ClearRecorded();
        FlightTest::TearDown();
    }

    // Steps the flight for seconds in frames of half a second, or as
    // given, collecting the take-photo requests with the flight time they
    // were made at.
    void Fly(CFlight* flight, double seconds, double frame = 0.5)
    {
        // Rounding matters for frames such as 1/30 s: 4 / (1/30) should give 120 steps, and
        // truncating a quotient a hair below that would lose one.
        for (int i = 0; i < int(std::lround(seconds / frame)); ++i) {
            // Emptied before each step so that a message is gathered once; otherwise every later
            // frame would add it again.
            CMessageService::ClearRecorded();
            Step(frame);
            for (const AppMessage& m : CMessageService::GetRecorded())
                if (m.uMsg == WM_APP_TAKE_PHOTO) {
                    EXPECT_FALSE(m.bPosted) << "sent, so the photo is taken before the aircraft moves on";
                    // The time is read after the step, so it is only as fine as the frame: a
                    // request made during a half-second step carries the time at which that step
                    // ended.
                    m_requests.push_back({flight->GetTimerReading(), reinterpret_cast<CGameObject*>(m.wParam),
                                          reinterpret_cast<CGameObject*>(m.lParam)});
                }
        }
    }

    std::vector<Request> m_requests;
};

TEST_F(PhotoOpCheckTest, anAircraftInViewAsksOnEntryThenJustAfterEachThirtySeconds)
{
    // The route runs along y = 200, 19.5 units above the photo-op at x 200:
    // the aircraft comes within 120 units at x ~ 82, some 10 s after the
    // launch, and stays within them for about 76 s at 3.087 units a second.
    CFlight* flight = Launch(Straight({CWaypoint::kFormationFront, 100.0f, 1}));
    auto* photoOp = new CPhotoOp(200, 200, 0, 0, 0, 1, 120);
    // At 80 s the aircraft is still in view, with requests near 10, 40 and 71 s. A fourth would
    // fall due after 100 s, so exactly three are expected.
    Fly(flight, 80);
    ASSERT_EQ(3u, m_requests.size());
    const std::vector<CDroneAircraft*> aircraft = AircraftOf(flight);
    for (const Request& r : m_requests) {
        EXPECT_EQ(aircraft[0], r.aircraft);
        EXPECT_EQ(photoOp, r.photoOp);
    }
    EXPECT_NEAR(10.0f, m_requests[0].time, 0.6f) << "on entry";
    for (int i = 1; i < 3; ++i) {
        const float gap = m_requests[i].time - m_requests[i - 1].time;
        EXPECT_GT(gap, 30.0f) << "never twice within 30 s";
        EXPECT_LE(gap, 30.5f) << "at the first step after the 30 s";
    }
}

TEST_F(PhotoOpCheckTest, aNarrowWindowCrossedWithinOneFrameIsStillPhotographedOnce)
{
    // Twenty units beside the route, a window of a fortieth of a radian
    // straight across it: the aircraft crosses it in a sixth of a second,
    // some 1.6 s after the launch.
    for (const double frame : {1.0 / 30.0, 0.25, 1.0, 2.0}) {
        SCOPED_TRACE(frame);
        CFlight* flight = Launch(Straight({CWaypoint::kFormationFront, 100.0f, 1}));
        // The window is 0.025 wide around pi/2, which 20 units away covers 0.5 units of the route.
        // In a frame of 2 s the aircraft moves about 6 units, so a check made only where frames
        // end would step right over it.
        auto* photoOp = new CPhotoOp(56, 180, CPhotoOp::kUnlimitedDistance | CPhotoOp::kBearingWindow, 1.5583f,
                                     1.5833f, 1, 0);
        Fly(flight, 4, frame);
        ASSERT_EQ(1u, m_requests.size());
        EXPECT_EQ(photoOp, m_requests[0].photoOp);
        m_requests.clear();
        // Both must go before the next frame length is tried, or the old aircraft and photo-op
        // would add requests of their own to the count of one.
        delete flight;
        delete photoOp;
    }
}

TEST_F(PhotoOpCheckTest, leavingAndComingBackAsksAgainAtOnce)
{
    CFlight* flight = Launch(Straight({CWaypoint::kFormationFront, 100.0f, 1}));
    // The aircraft starts about 100 units from here, inside the 200, so it asks at once and then
    // not again during the 5 s.
    auto* photoOp = new CPhotoOp(150, 200, 0, 0, 0, 1, 200);
    Fly(flight, 5);
    ASSERT_EQ(1u, m_requests.size());
    // Out of view: the bearings the aircraft flies at are not in its window.
    auto* aside = new CPhotoOp(150, 200, CPhotoOp::kUnlimitedDistance | CPhotoOp::kBearingWindow, 1.0f, 2.0f, 1, 60);
    photoOp->MoveTo(150, 100000);
    Fly(flight, 2);
    EXPECT_EQ(1u, m_requests.size()) << "gone from view, nothing to ask";
    // An entry lasts only while its photo-op is in view. Dropping it also drops the 30 s wait,
    // which is why the return below is asked for at once.
    EXPECT_EQ(0, AircraftOf(flight)[0]->GetPhotoOpEntryCount());
    photoOp->MoveTo(150, 200);
    Fly(flight, 0.5);
    ASSERT_EQ(2u, m_requests.size()) << "back in view well within 30 s";
    EXPECT_EQ(photoOp, m_requests[1].photoOp);
    EXPECT_NE(aside, m_requests[1].photoOp);
}

TEST_F(PhotoOpCheckTest, photoOpsFulfilledTogetherAreAskedForInListOrderByEveryAircraft)
{
    CFlight* flight = Launch(Straight({CWaypoint::kFormationFront, 100.0f, 2}));
    auto* first = new CPhotoOp(300, 200, CPhotoOp::kUnlimitedDistance, 0, 0, 1, 60);
    // Created later but nearer to the aircraft, so the expected order shows that requests follow
    // the list and not the distance.
    auto* second = new CPhotoOp(100, 200, CPhotoOp::kUnlimitedDistance, 0, 0, 1, 60);
    Fly(flight, 0.5);
    const std::vector<CDroneAircraft*> aircraft = AircraftOf(flight);
    ASSERT_EQ(4u, m_requests.size());
    // Requests come grouped by aircraft: numbers 0 and 1 from one, 2 and 3 from the other, each
    // pair in list order.
    for (int a = 0; a < 2; ++a) {
        EXPECT_EQ(first, m_requests[2 * a].photoOp);
        EXPECT_EQ(second, m_requests[2 * a + 1].photoOp);
        EXPECT_EQ(m_requests[2 * a].aircraft, m_requests[2 * a + 1].aircraft);
    }
    EXPECT_NE(m_requests[0].aircraft, m_requests[2].aircraft);
}

TEST_F(PhotoOpCheckTest, aDeletedPhotoOpLeavesNoTimeForTheNextOne)
{
    CFlight* flight = Launch(Straight({CWaypoint::kFormationFront, 100.0f, 1}));
    auto* photoOp = new CPhotoOp(150, 200, CPhotoOp::kUnlimitedDistance, 0, 0, 1, 60);
    Fly(flight, 1);
    ASSERT_EQ(1u, m_requests.size());
    // A request time left behind under this address would make a replacement allocated there wait
    // out the rest of the 30 s.
    delete photoOp;
    // A new photo-op, quite possibly where the old one lay in memory.
    auto* replacement = new CPhotoOp(150, 200, CPhotoOp::kUnlimitedDistance, 0, 0, 1, 60);
    Fly(flight, 0.5);
    ASSERT_EQ(2u, m_requests.size()) << "a new photo-op is photographed at once";
    EXPECT_EQ(replacement, m_requests[1].photoOp);
}

TEST_F(PhotoOpCheckTest, scriptedFlightsAskForNoPhotos)
{
    new CPhotoOp(150, 200, CPhotoOp::kUnlimitedDistance, 0, 0, 1, 60);
    // Built directly and not through Launch. A launched flight asks for a photo-op with these same
    // arguments within its first second, so the silence comes from the kind of flight.
    CFlight* flight = new CFlight(Straight({CWaypoint::kFormationFront, 100.0f, 1}));
    Fly(flight, 2);
    EXPECT_TRUE(m_requests.empty());
}

TEST_F(PhotoOpCheckTest, sendingTheOnlyAircraftAwayEndsItsFlightAndASecondTimeIsRefused)
{
    CFlight* flight = Launch(Straight({CWaypoint::kFormationFront, 100.0f, 1}));
    Step(0.5);
    CDroneAircraft* aircraft = AircraftOf(flight)[0];
    // True means that the old flight ended with the departure, not merely that the mission was
    // assigned: an aircraft leaving others behind gets false, as the last test shows.
    EXPECT_TRUE(aircraft->AssignSecondaryMission());
    EXPECT_FALSE(Alive(flight));
    CFlight* orbit = aircraft->GetFlight();
    ASSERT_NE(nullptr, orbit);
    EXPECT_TRUE(orbit->IsOrbitMission());
    EXPECT_EQ(orbit, aircraft->GetParent());
    EXPECT_EQ(0, aircraft->GetIndex());
    EXPECT_DOUBLE_EQ(1.0, aircraft->GetRouteDistance());
    EXPECT_GT(aircraft->GetBufferedAltitude(0.0f), kGround) << "the orbit's altitude profile is filled";

    // Cleared so that the only box in the history is the one from the refused call.
    platform::MessageBoxService::ClearHistory();
    EXPECT_FALSE(aircraft->AssignSecondaryMission());
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    EXPECT_EQ("Aircraft already has a secondary mission", platform::MessageBoxService::History()[0].text);
    EXPECT_EQ("CDroneAircraft::AssignSecondaryMission()", platform::MessageBoxService::History()[0].caption);
    EXPECT_EQ(orbit, aircraft->GetFlight()) << "nothing changes";
}

TEST_F(PhotoOpCheckTest, anAircraftSentAwayFromAFullerFlightLeavesTheRestFlying)
{
    CFlight* flight = Launch(Straight({CWaypoint::kFormationFront, 100.0f, 3}));
    Step(0.5);
    CDroneAircraft* last = AircraftOf(flight)[2];
    // False here although the aircraft does leave: two others keep the flight alive. A refusal
    // also returns false, but shows a message box and leaves the aircraft in its flight.
    EXPECT_FALSE(last->AssignSecondaryMission());
    EXPECT_TRUE(Alive(flight));
    EXPECT_EQ(2u, AircraftOf(flight).size());
    EXPECT_NE(flight, last->GetFlight());
}

} // namespace
