// The main camera riding a real vehicle: the driver's eye at three quarters
// of the box's height, the inertia chase that swings round behind the
// vehicle some time after it turns, and keeps its way while the vehicle
// stands with reverse held.
#include "vehicles/VehicleFixture.h"

#include "scene/math/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vehicletest {
namespace {

class VehicleCameraTest : public VehicleTest {
protected:
    void SetUp() override
    {
        VehicleTest::SetUp();
        m_camera = new CCamera();
    }
    // One frame for every object and then every camera, without driving.
    void Frame(float dt = kDt)
    {
        CGameObject::IncrementFrameCount();
        m_time += dt;
        CGameObject::FrameMoveAll(m_time, dt, 1);
        CCamera::FrameMoveAll();
    }
    // One frame in the program's order: objects, cameras, then the player
    // vehicle's physics step from the throttle and the reverse flag.
    void Drive(CVehicle* v, float throttle, bool reverse)
    {
        Frame();
        v->UpdateDrivingPhysics(throttle, 0, 0, reverse);
    }
    D3DXVECTOR3 Eye() const { return MatrixRow(*m_camera->GetWorldMatrix(), 3); }
    // The direction from the vehicle to the eye, as a heading.
    float EyeBearing(CVehicle* v) const
    {
        const D3DXVECTOR3 away = MatrixRow(*m_camera->GetWorldMatrix(), 3) - Position(v);
        return std::atan2(away.y, away.x);
    }
    static float Difference(float a, float b) { return std::remainder(a - b, 2 * 3.14159265f); }

    CCamera* m_camera = nullptr;
};

TEST_F(VehicleCameraTest, theDriverSitsAtThreeQuartersOfTheBoxHeightLookingAhead)
{
    CVehicle* v = Place(VehicleRecord(), 30, 30, 0.5f);
    m_camera->SetMode(CCamera::kModeDriverFirstPerson, v);
    Frame();
    const D3DXMATRIX& world = *m_camera->GetWorldMatrix();
    const D3DXVECTOR3 expected = Position(v) + MatrixRow(*v->GetWorldMatrix(), 2) * (0.75f * 3);
    const D3DXVECTOR3 eye = MatrixRow(world, 3), ahead = MatrixRow(world, 2), forward = Forward(v);
    EXPECT_NEAR(expected.x, eye.x, 1e-3f);
    EXPECT_NEAR(expected.y, eye.y, 1e-3f);
    EXPECT_NEAR(expected.z, eye.z, 1e-3f);
    EXPECT_NEAR(1, D3DXVec3Dot(&ahead, &forward), 1e-5f);
}

TEST_F(VehicleCameraTest, theInertiaChaseSwingsBehindAVehicleThatTurnedSomeTimeLater)
{
    CVehicle* v = Place(VehicleRecord(), 50, 50, 0);
    m_camera->SetMode(CCamera::kModeFixedChase, v);
    ASSERT_EQ(CCamera::kModeDriverThirdPerson, m_camera->GetMode()) << "a vehicle has its own chase frame";
    Frame();
    const float behindBefore = EyeBearing(v);
    // Turned a quarter to the left at once.
    D3DXMATRIX turned = *v->GetWorldMatrix();
    MatrixRotateWorldAxes(&turned, 0, 0, 3.14159265f / 2);
    *v->GetWorldMatrix() = turned;
    Frame();
    EXPECT_LT(std::fabs(Difference(EyeBearing(v), behindBefore)), 0.1f) << "still where it was a frame on";
    for (int i = 0; i < 180; ++i)
        Frame();
    EXPECT_NEAR(0, Difference(EyeBearing(v), behindBefore + 3.14159265f / 2), 0.02f) << "round behind it after 3 s";
}

// Keypad 2 alone sets reverse with no throttle: the vehicle stands, and the
// chase has no velocity to trail. Held with 8 the vehicle backs away and
// the chase swings round smoothly to trail it.
TEST_F(VehicleCameraTest, reverseAtAStandstillKeepsTheChaseWhereItIsAndBackingAwaySwingsItSmoothly)
{
    struct Hold {
        float throttle;
        bool reverse;
        float seconds;
    };
    struct Case {
        const char* what;
        std::vector<Hold> holds;
        bool bStandsStill;
    };
    const Case cases[] = {
        {"2 pressed and released", {{0, true, 3}, {0, false, 2}}, true},
        {"2 pressed twice", {{0, true, 1}, {0, false, 1}, {0, true, 1}, {0, false, 1}}, true},
        {"2 and 8 together, then let go", {{1, true, 3}, {0, false, 4}}, false},
    };
    constexpr float kVehicleLength = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVehicle* v = Place(VehicleRecord(), 50, 50, 2.0f);
        m_camera->SetMode(CCamera::kModeFixedChase, v);
        // Past the first seconds, in which the chase holds to the heading.
        for (int i = 0; i < 60 * 11; ++i)
            Drive(v, 0, false);
        const D3DXVECTOR3 start = Eye(), placed = Position(v), ahead = Forward(v);
        D3DXVECTOR3 last = start;
        float furthest = 0, biggestStep = 0;
        for (const Hold& hold : c.holds)
            for (int i = 0; i < std::lround(hold.seconds * 60); ++i) {
                Drive(v, hold.throttle, hold.reverse);
                const D3DXVECTOR3 step = Eye() - last, fromStart = Eye() - start;
                biggestStep = std::max(biggestStep, D3DXVec3Length(&step));
                furthest = std::max(furthest, D3DXVec3Length(&fromStart));
                last = Eye();
            }
        EXPECT_LT(biggestStep, kVehicleLength) << "the eye jumped between frames";
        const D3DXVECTOR3 moved = Position(v) - placed;
        if (c.bStandsStill) {
            EXPECT_LT(furthest, 0.5f) << "the eye moved round a vehicle that stood still";
            EXPECT_LT(D3DXVec3Length(&moved), 0.1f) << "2 alone moved the vehicle";
        } else {
            EXPECT_LT(D3DXVec3Dot(&moved, &ahead), -kVehicleLength) << "2 with 8 did not back the vehicle away";
        }
        m_camera->SetMode(CCamera::kModeDefault, nullptr);
        CVehicle::DeleteAll();
    }
}

} // namespace
} // namespace vehicletest
