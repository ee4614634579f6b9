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

    // Heading toward the post from downhill, front 3 short of it, moving.
    CVehicle* Launch(const Approach& a)
    {
        const float heading = kPi + a.angle * kPi / 180; // the post lies in -x of the gate's side
        const D3DXVECTOR2 h(std::cos(heading), std::sin(heading)), side(-h.y, h.x);
        const D3DXVECTOR2 at = m_post - h * (4 + 3) - side * a.offset;
        CVehicle* v = Place(VehicleRecord(), at.x, at.y, heading);
        for (int n = 0; n < 30; ++n)
            Step(v, 0);
        *v->GetVelocity() = D3DXVECTOR3(h.x, h.y, 0) * a.speed;
        return v;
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

} // namespace
} // namespace vehicletest
