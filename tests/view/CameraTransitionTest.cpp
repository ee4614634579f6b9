// The camera's timed moves on the stepped clock: the eased flight between
// two frames and where it comes to rest, the overhead flight, and the swing
// aside after an impact.
#include "view/CameraFixture.h"

#include "aircraft/Snapshot.h"
#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using namespace cameratest;

constexpr float kPi = 3.14159265f;
// A step the durations divide into without rounding.
constexpr float kStep = 1.0f / 64;

// At (x, y, z), looking along the heading (radians from +x towards +y)
// and pitch, without roll.
D3DXMATRIX Frame(float x, float y, float z, float heading, float pitch = 0)
{
    // BuildLookMatrix takes two points, so the direction is turned into a target one unit ahead of
    // the eye. A positive pitch looks up.
    const D3DXVECTOR3 eye(x, y, z);
    const D3DXVECTOR3 ahead(std::cos(heading) * std::cos(pitch), std::sin(heading) * std::cos(pitch), std::sin(pitch));
    const D3DXVECTOR3 target = eye + ahead;
    D3DXMATRIX m;
    BuildLookMatrix(&m, &eye, &target);
    return m;
}

// The reverse of the heading given to Frame, in the range from -pi to pi. Its sign flips at 180
// degrees, so a heading near there is compared by its absolute value.
float Heading(const D3DXVECTOR3& ahead) { return std::atan2(ahead.y, ahead.x); }

// Flies the fixture's camera between frames given by the test. Time passes only in the steps a
// test asks for, so the place of the eye after a number of steps can be worked out.
class CameraTransitionTest : public CameraControlsTest {
protected:
    // The two frames are handed over before the mode is switched, so that the flight has its ends
    // and its duration by the first step.
    void Fly(const D3DXMATRIX& from, const D3DXMATRIX& to)
    {
        m_camera->BeginTransition(&from, &to);
        m_camera->SetMode(CCamera::kModeTransition, nullptr);
    }
    // Steps until the flight has ended; its length in seconds.
    float FlyToTheEnd(float dt = kStep)
    {
        float seconds = 0;
        // The limit makes a flight that does not end fail its test instead of hanging it. At the
        // default step it allows 15.6 seconds, against 3 for the longest flight.
        for (int i = 0; i < 1000 && m_camera->GetMode() == CCamera::kModeTransition; ++i) {
            Step(dt);
            seconds += dt;
        }
        return seconds;
    }
};

// The expected times fit 0.5 + sqrt(length / 50), held at 3: a length of 200 gives 0.5 + 2 = 2.5,
// and 312.5 gives 0.5 + 2.5, exactly the limit, so 1000 takes no longer.
TEST_F(CameraTransitionTest, aFlightLastsLongerTheFurtherItGoesUpToThreeSeconds)
{
    struct Case {
        float length;
        float seconds;
    };
    for (const Case& c : {Case{0, 0.5f}, Case{50, 1.5f}, Case{200, 2.5f}, Case{312.5f, 3}, Case{1000, 3}}) {
        SCOPED_TRACE(c.length);
        // The factors 0.6 and 0.8 make the straight distance equal to the length, as with (30, 40)
        // for 50, so a duration taken from one axis alone would fail.
        Fly(Frame(0, 0, 10, 0), Frame(c.length * 0.6f, c.length * 0.8f, 10, 0));
        EXPECT_NEAR(c.seconds, m_camera->GetTransitionDuration(), 1e-5f);
        // The step that would pass the end is the one that lands there.
        EXPECT_NEAR(c.seconds + kStep, FlyToTheEnd(), 1e-4f);
    }
}

// The way covered follows half a cosine wave. After a quarter of the time the eye is at 200 * (1 -
// 0.7071) / 2 = 29.3, and after half of it at 100.
TEST_F(CameraTransitionTest, theEyeEasesInAndOutAndLandsExactlyOnTheEndFrame)
{
    const D3DXMATRIX from = Frame(0, 0, 10, 0.3f, -0.1f), to = Frame(200, 0, 10, 1.2f, -0.5f);
    Fly(from, to);
    // Each step places the eye for the time before it: eleven steps show
    // the quarter of 2.5 s.
    for (int i = 0; i < 11; ++i)
        Step(kStep * 4);
    EXPECT_NEAR(200 * (1 - std::cos(kPi / 4)) / 2, Eye(m_camera).x, 1e-3f) << "about 14.6 % of the way";
    for (int i = 0; i < 10; ++i)
        Step(kStep * 4);
    EXPECT_NEAR(100, Eye(m_camera).x, 1e-3f) << "half way";
    // Steps of 0.3 s do not meet the end of the flight, so the landing has to take over the end
    // frame itself. All 16 elements are compared exactly, which a frame rebuilt from heading and
    // pitch could miss by rounding.
    FlyToTheEnd(0.3f);
    EXPECT_EQ(CCamera::kModeRest, m_camera->GetMode());
    const D3DXMATRIX& world = *m_camera->GetWorldMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(to[i], world[i]) << "element " << i;
}

// From 170 to -170 degrees the short way is 20 degrees through 180; blending the plain numbers
// would turn 340 degrees through 0. The eye stays in place, so the flight takes the shortest time,
// and half way through it the heading is 180.
TEST_F(CameraTransitionTest, aTurnFromOneSideOfSouthToTheOtherGoesTheShortWay)
{
    Fly(Frame(0, 0, 10, 170 * kPi / 180), Frame(0, 0, 10, -170 * kPi / 180));
    for (int i = 0; i < 17; ++i) // the turn for 16 of the 32 steps of 0.5 s
        Step(kStep);
    EXPECT_NEAR(kPi, std::fabs(Heading(Ahead(m_camera))), 1e-3f) << "through 180 degrees, not through 0";
}

TEST_F(CameraTransitionTest, aFlightEndsFacingAPhotoWhenOneIsSelectedElseAtRest)
{
    auto* photo = new CSnapshot(0.785f, 1, 0);
    auto* crate = new CStandIn(OBJTYPE_NONE, false);
    struct Case {
        CGameObject* selected;
        int mode;
    };
    for (const Case& c : {Case{photo, CCamera::kModePhotoView}, Case{crate, CCamera::kModeRest}, Case{nullptr, 6}}) {
        SCOPED_TRACE(c.mode);
        // The selection is set before the flight, since it decides the mode in which the camera
        // lands.
        CGameObject::SetSelected(c.selected);
        Fly(Frame(0, 0, 10, 0), Frame(30, 0, 10, 0));
        FlyToTheEnd();
        EXPECT_EQ(c.mode, m_camera->GetMode());
        const D3DXVECTOR3 eye = Eye(m_camera);
        StepFor(1);
        EXPECT_EQ(c.mode, m_camera->GetMode());
        EXPECT_EQ(eye, Eye(m_camera)) << "it rests there";
    }
    // The selection is static and would otherwise carry over into later tests.
    CGameObject::SetSelected(nullptr);
}

TEST_F(CameraTransitionTest, aNewModeEndsTheFlightWhereItIs)
{
    // This flight takes 2.5 s. Left running, it would carry the eye from about 69 to about 181
    // during the second that follows the change of mode, so an eye that stays put shows that the
    // flight was dropped.
    Fly(Frame(0, 0, 10, 0), Frame(200, 0, 10, 0));
    StepFor(1);
    m_camera->SetMode(CCamera::kModeDefault, nullptr);
    const D3DXVECTOR3 eye = Eye(m_camera);
    StepFor(1);
    EXPECT_NEAR(eye.x, Eye(m_camera).x, 1e-4f);
    EXPECT_EQ(CCamera::kModeDefault, m_camera->GetMode());
}

// The back buffer is 800 x 600: a wide rectangle fills the width, a tall
// one the height.
TEST_F(CameraTransitionTest, theOverheadFlightSeesTheWholeRectangleFromStraightAbove)
{
    struct Case {
        const char* name;
        FRECT rect;
        // The larger of width / 800 and height / 600, so that both sides fit. The wide rectangle
        // needs 0.25 across but only 0.167 down; the tall one needs 0.333 down and 0.125 across.
        float unitsPerPixel;
    };
    const Case cases[] = {
        {"wide", {100, 200, 300, 300}, 200.0f / 800},
        {"tall", {100, 200, 200, 400}, 200.0f / 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* crate = new CStandIn(OBJTYPE_NONE, false);
        // The camera starts in a chase with a target, so the checks below can show that the flight
        // lets go of both.
        m_camera->SetMode(CCamera::kModeFixedChase, crate);
        ASSERT_EQ(1, CCamera::FlyToOverheadView(&c.rect));
        EXPECT_EQ(CCamera::kModeTransition, m_camera->GetMode());
        EXPECT_EQ(CCamera::kMoveStateOverhead, m_camera->GetMoveState());
        EXPECT_EQ(nullptr, m_camera->GetTarget());
        // Half the picture is 300 pixels high and spans half the field of view. At 0.25 units a
        // pixel that is 75 units, seen from 181.2 above; the tall rectangle needs 100 units and
        // 241.6.
        const float height = 300 * c.unitsPerPixel / std::tan(0.785f / 2);
        const D3DXMATRIX& overhead = *m_camera->GetOverheadMatrix();
        EXPECT_NEAR((c.rect.left + c.rect.right) / 2, overhead._41, 1e-3f);
        EXPECT_NEAR((c.rect.top + c.rect.bottom) / 2, overhead._42, 1e-3f);
        EXPECT_NEAR(height, overhead._43, 1e-2f);
        EXPECT_LT(overhead._33, -0.9999f) << "looking down";
        EXPECT_LT(overhead._22, -0.9999f) << "the picture's up along -y";
        FlyToTheEnd();
        EXPECT_EQ(CCamera::kModeRest, m_camera->GetMode());
        EXPECT_NEAR(height, Eye(m_camera).z, 1e-2f);
        delete crate;
    }
    CCamera* main = m_camera;
    delete main;
    const FRECT rect{0, 0, 10, 10};
    EXPECT_EQ(0, CCamera::FlyToOverheadView(&rect)) << "without a main camera";
}

// Starts each test in the third-person chase of a vehicle at (100, 100, 0), one step in, so that
// the eye already stands where the chase puts it. An impact swing is accepted from this state.
class CameraSwingTest : public CameraControlsTest {
protected:
    void SetUp() override
    {
        CameraControlsTest::SetUp();
        m_vehicle = new CStandIn(OBJTYPE_VEHICLE, true);
        *m_vehicle->GetWorldMatrix() = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 100, 100, 0, 1);
        m_camera->SetMode(CCamera::kModeDriverThirdPerson, m_vehicle);
        Step();
    }
    CStandIn* m_vehicle = nullptr;
};

// The eye moves for 0.75 s, is still held at 2.15 s and is back in the chase by 2.3 s. The target
// is kept throughout, since the chase needs it again afterwards.
TEST_F(CameraSwingTest, anImpactSwingsTheEyeAsideHoldsItAndHandsBackToTheChase)
{
    const D3DXVECTOR3 start = Eye(m_camera);
    m_camera->BeginImpactSwing(0, 0, 0);
    EXPECT_EQ(CCamera::kModeImpactSwing, m_camera->GetMode());
    EXPECT_EQ(m_vehicle, m_camera->GetTarget());
    m_camera->BeginImpactSwing(0, 0, 0);
    EXPECT_EQ(CCamera::kModeImpactSwing, m_camera->GetMode()) << "a second impact is ignored";
    StepFor(0.75f);
    // The last moving step comes a frame before the end, about 2.3 % short.
    const D3DXVECTOR3 aside = Eye(m_camera);
    // The side is left to chance, so the expected point is chosen by where the eye went: 20 units
    // from the vehicle along y, at 120 or 80, and one unit up.
    const D3DXVECTOR3 side(100, aside.y > 100 ? 120.0f : 80.0f, 1);
    const D3DXVECTOR3 way = side - start, left = side - aside;
    EXPECT_LT(D3DXVec3Length(&left), 0.03f * D3DXVec3Length(&way)) << "20 units to one side";
    StepFor(1.4f);
    EXPECT_EQ(CCamera::kModeImpactSwing, m_camera->GetMode());
    EXPECT_EQ(aside, Eye(m_camera)) << "held";
    D3DXVECTOR3 toVehicle = D3DXVECTOR3(100, 100, 0) - aside;
    D3DXVec3Normalize(&toVehicle, &toVehicle);
    const D3DXVECTOR3 ahead = Ahead(m_camera);
    EXPECT_NEAR(1, D3DXVec3Dot(&ahead, &toVehicle), 1e-5f) << "looking at the vehicle";
    StepFor(0.15f);
    EXPECT_EQ(CCamera::kModeDriverThirdPerson, m_camera->GetMode());
}

TEST_F(CameraSwingTest, theSideIsChanceAndTheImpactCarriesTheEyeAtFirst)
{
    std::set<int> sides;
    // Fixed seeds keep the draws the same in each run. The camera returns to the chase before each
    // impact, because a swing that is still running would ignore the next one.
    for (unsigned seed = 1; seed <= 16; ++seed) {
        platform::SRand(seed);
        m_camera->SetMode(CCamera::kModeDriverThirdPerson, m_vehicle);
        Step();
        m_camera->BeginImpactSwing(0, 0, 0);
        StepFor(0.75f);
        sides.insert(Eye(m_camera).y > 100 ? 1 : -1);
    }
    EXPECT_EQ(2u, sides.size()) << "both sides come up";

    m_camera->SetMode(CCamera::kModeDriverThirdPerson, m_vehicle);
    Step();
    // Read after a step in the chase, so the rise is measured from the chase eye and not from the
    // end of the last swing.
    const D3DXVECTOR3 start = Eye(m_camera);
    m_camera->BeginImpactSwing(0, 0, 60);
    Step();
    Step();
    EXPECT_GT(Eye(m_camera).z, start.z + 0.5f) << "thrown up with the impact";
}

// The two conditions are tried one at a time: first a target in the wrong mode, then the right
// mode with no target. In both cases the mode has to stay as it was.
TEST_F(CameraSwingTest, anImpactOutsideTheInertiaChaseIsIgnored)
{
    auto* crate = new CStandIn(OBJTYPE_NONE, false);
    m_camera->SetMode(CCamera::kModeFixedChase, crate);
    m_camera->BeginImpactSwing(0, 0, 10);
    EXPECT_EQ(CCamera::kModeFixedChase, m_camera->GetMode());
    m_camera->SetMode(CCamera::kModeDriverThirdPerson, nullptr);
    m_camera->BeginImpactSwing(0, 0, 10);
    EXPECT_EQ(CCamera::kModeDriverThirdPerson, m_camera->GetMode()) << "without a target";
}

} // namespace
