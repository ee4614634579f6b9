// The main camera riding a real vehicle: the driver's eye at three quarters
// of the box's height, and the inertia chase that swings round behind the
// vehicle some time after it turns.
#include "vehicles/VehicleFixture.h"

#include "scene/math/MathUtil.h"

#include <cmath>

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

} // namespace
} // namespace vehicletest
