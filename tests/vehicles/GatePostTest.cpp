// A gate post as an obstacle under the driving step itself: driven into at
// any angle and speed, on level ground and downhill onto it, at a quick and
// at a slow frame rate, it stops the vehicle, which is never held by it: the
// post stands outside the body after every step, a vehicle left against it
// stays where it is, and reversing drives it away.
#include "RaceFixture.h"

#include "platform/math/Pi.h"
#include "vehicles/GateEffect.h"
#include "vehicles/NetworkRole.h"

#include <cmath>
#include <string>

namespace vehicletest {
namespace {

struct Approach {
    float angle;    // heading, degrees from straight at the post
    float offset;   // the post's distance beside the line of travel
    float speed;    // when the front is 3 short of the post
    float slope;    // ground rising per unit away from the post (0: level)
    float frame;    // seconds per frame
};

std::string Describe(const Approach& a)
{
    return "angle " + std::to_string(a.angle) + " offset " + std::to_string(a.offset) + " speed " +
           std::to_string(a.speed) + " slope " + std::to_string(a.slope) + " frame " + std::to_string(a.frame);
}

class GatePostTest : public RaceTest {
protected:
    void SetUp() override
    {
        RaceTest::SetUp();
        CGameObject::SetGameMode(0);
    }

    // The ground of the course below: level, or falling toward the post,
    // which stands at x = 70 + 10.5 across the gate at (70, 30). Laying
    // ground is most of this suite's time, so it is laid again only for
    // another slope.
    void Ground(float slope)
    {
        if (slope != m_slope)
            OpenGround(101, 1, [slope](int c, int) { return 40.0f + slope * float(c - 70); });
        m_slope = slope;
        m_course = Course({{30, 30}, {70, 30}, {50, 70}});
        m_gate = Waypoint(m_course, 1);
        m_post = InGate(m_gate, 0, CGateEffect::kPostOffset);
    }

    // The post's offset from the body's middle, in the body's axes, inside
    // the box on both level axes.
    bool PostInsideBody(CVehicle* v) const
    {
        v->UpdateBoundingSphere(false);
        const D3DXVECTOR3 c = *v->GetWorldCenter();
        const D3DXVECTOR3 d(m_post.x - c.x, m_post.y - c.y, 0);
        const D3DXVECTOR3 half = v->GetBoundingBoxSize() * 0.5f;
        const D3DXVECTOR3 r0 = Forward(v), r1 = Lateral(v);
        return std::fabs(D3DXVec3Dot(&d, &r0)) < half.x - 0.001f && std::fabs(D3DXVec3Dot(&d, &r1)) < half.y - 0.001f;
    }

    float DistanceToPost(CVehicle* v) const
    {
        return std::hypot(Position(v).x - m_post.x, Position(v).y - m_post.y);
    }

    // Moving toward the post from uphill of it, the front 3 short of it, or
    // facing away from it with the back 3 short of it.
    CVehicle* Launch(const Approach& a, bool backwards = false)
    {
        const float toward = kPi + a.angle * kPi / 180; // the post lies in -x of the gate's side
        const D3DXVECTOR2 h(std::cos(toward), std::sin(toward)), side(-h.y, h.x);
        const D3DXVECTOR2 at = m_post - h * (4 + 3) - side * a.offset;
        CVehicle* v = Place(VehicleRecord(), at.x, at.y, backwards ? toward + kPi : toward);
        for (int n = 0; n < 30; ++n)
            Step(v, 0);
        *v->GetVelocity() = D3DXVECTOR3(h.x, h.y, 0) * a.speed;
        return v;
    }

    // The post within the body's reach: touching it or nearly so.
    bool PostNear(CVehicle* v) const
    {
        v->UpdateBoundingSphere(false);
        const D3DXVECTOR3 c = *v->GetWorldCenter();
        return std::hypot(m_post.x - c.x, m_post.y - c.y) < v->GetRadius() + 0.5f;
    }

    float m_slope = -1;
    CMission* m_course = nullptr;
    CWaypoint* m_gate = nullptr;
    D3DXVECTOR2 m_post{0, 0};
};

TEST_F(GatePostTest, aVehicleDrivenIntoAPostIsStoppedNeverHeldAndReversesAway)
{
    std::vector<Approach> approaches;
    for (float slope : {0.0f, 0.15f})
        for (float angle : {0.0f, 25.0f, -25.0f, 60.0f})
            for (float offset : {0.0f, 1.5f})
                for (float speed : {3.0f, 10.0f, 20.0f})
                    for (float frame : {kDt, 0.2f})
                        approaches.push_back({angle, offset, speed, slope, frame});
    for (const Approach& a : approaches) {
        Ground(a.slope);
        CVehicle* v = Launch(a);
        const int hitsBefore = GetSentMessageCount(kMessageCollision);
        float t = 0;
        // Onto the post, driving on into it for a second.
        bool inside = false;
        for (; t < 4 && !inside; t += a.frame) {
            Step(v, t < 1 ? 0.0f : 1.0f, 0, 0, false, a.frame);
            inside = PostInsideBody(v);
        }
        ASSERT_LT(hitsBefore, GetSentMessageCount(kMessageCollision)) << Describe(a) << ": the post was never met";
        ASSERT_FALSE(inside) << Describe(a) << ": the post stayed in the body";
        for (float held = 0; held < 1; held += a.frame) {
            Step(v, 1, 0, 0, false, a.frame);
            ASSERT_FALSE(PostInsideBody(v)) << Describe(a) << ": driving on, the body closed round the post";
        }
        // Left alone for three seconds: the post never ends up inside it,
        // however it bounces.
        for (float left = 0; left < 3; left += a.frame) {
            Step(v, 0, 0, 0, false, a.frame);
            ASSERT_FALSE(PostInsideBody(v)) << Describe(a) << ": left alone, the body closed round the post";
        }
        // Four seconds of reverse drive it off, straight or steering, up the
        // slope too, where reversing is slow.
        const float before = DistanceToPost(v);
        for (float back = 0; back < 4; back += a.frame)
            Step(v, 1, a.angle < 0 ? 1.0f : 0.0f, 0, true, a.frame);
        EXPECT_GT(DistanceToPost(v), before + 2) << Describe(a) << ": reverse did not drive it away";
        CVehicle::DeleteAll();
        delete m_course;
    }
}

TEST_F(GatePostTest, aVehicleStoppedAgainstAPostStaysThereWithNoMoreCrashes)
{
    for (float offset : {0.0f, 1.5f}) {
        for (float frame : {kDt, 0.2f}) {
            const Approach a{0, offset, 10, 0, frame};
            Ground(0);
            CVehicle* v = Launch(a);
            // Into the post, then held against it until it stops.
            for (float t = 0; t < 3; t += frame)
                Step(v, 1, 0, 0, false, frame);
            for (float t = 0; t < 3; t += frame)
                Step(v, -1, 0, 0, false, frame);
            const D3DXVECTOR3 stopped = Position(v);
            const int hits = GetSentMessageCount(kMessageCollision);
            for (float t = 0; t < 5; t += frame)
                Step(v, 0, 0, 0, false, frame);
            const D3DXVECTOR3 moved = Position(v) - stopped;
            EXPECT_LT(std::hypot(moved.x, moved.y), 0.05f) << Describe(a);
            EXPECT_LT(Speed(v), 0.05f) << Describe(a);
            EXPECT_EQ(hits, GetSentMessageCount(kMessageCollision)) << Describe(a) << ": crashes while at rest";
            CVehicle::DeleteAll();
            delete m_course;
        }
    }
}

// How a vehicle comes to a post: driven at it nose first, straight or at
// a slant, rolling back onto it down the slope behind it with no key held
// (slanting, as after a turn up the hillside), or driven backwards into it
// with 2 and 8 held.
enum class Way { kHeadOn, kSlanting, kRollingBack, kReversing };

struct Meeting {
    Way way;
    float speed; // metres a second when let go; 0 just rolls
    float side;  // 1 or -1: the post off the middle line to one side or the other
    float frame; // seconds per frame: the program's quick one, or a slow machine's
};

std::string Describe(const Meeting& m)
{
    const char* ways[] = {"head-on", "slanting", "rolling back", "reversing"};
    return std::string(ways[int(m.way)]) + " at " + std::to_string(m.speed) + " m/s, side " + std::to_string(m.side) +
           ", frame " + std::to_string(m.frame);
}

TEST_F(GatePostTest, aVehicleComingToAPostAnyWayComesToRestAgainstItOrMovesOnPastIt)
{
    constexpr float kSlope = 0.3f;     // a steep hillside falling toward the post
    constexpr float kKmh = 1.0f / 3.6f; // on ground of 1 m cells
    constexpr float kSettle = 5.0f;    // after the last key
    constexpr float kWatched = 3.0f;   // then watched for this long
    constexpr float kAtRest = 0.01f;   // moving less than 1 cm in it
    std::vector<Meeting> meetings;
    for (Way way : {Way::kHeadOn, Way::kSlanting, Way::kRollingBack, Way::kReversing})
        for (float speed : {0.0f, 10 * kKmh, 40 * kKmh})
            for (float side : {1.0f, -1.0f})
                for (float frame : {kDt, 0.2f})
                    meetings.push_back({way, speed, side, frame});
    for (const Meeting& m : meetings) {
        Ground(kSlope);
        const bool backwards = m.way == Way::kRollingBack || m.way == Way::kReversing;
        const bool slanting = m.way == Way::kSlanting || m.way == Way::kRollingBack;
        CVehicle* v = Launch({slanting ? 25.0f * m.side : 0.0f, 0.5f * m.side, m.speed, kSlope, m.frame}, backwards);
        // Reversing: 2 and 8 held until a second after the post is met,
        // then let go; every other way meets it with no key held.
        if (m.way == Way::kReversing) {
            float pressed = 0;
            for (float t = 0; t < 6 && pressed < 1; t += m.frame) {
                Step(v, 1, 0, 0, true, m.frame);
                pressed += PostNear(v) ? m.frame : 0;
            }
        }
        for (float t = 0; t < kSettle; t += m.frame)
            Step(v, 0, 0, 0, false, m.frame);
        const D3DXVECTOR3 settled = Position(v);
        const float before = DistanceToPost(v);
        for (float t = 0; t < kWatched; t += m.frame)
            Step(v, 0, 0, 0, false, m.frame);
        const D3DXVECTOR3 moved = Position(v) - settled;
        const bool atRest = D3DXVec3Length(&moved) < kAtRest;
        const bool passed = !PostNear(v) && DistanceToPost(v) > before;
        EXPECT_TRUE(atRest || passed) << Describe(m) << ": still moving by the post, " << D3DXVec3Length(&moved)
                                      << " in " << kWatched << " s";
        CVehicle::DeleteAll();
        delete m_course;
    }
}

} // namespace
} // namespace vehicletest
