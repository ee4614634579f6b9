// The camera over real terrain: the chase eye rises over a ridge that would
// hide what it looks at, and the keyboard flies at least 600 metres a
// second over small grid cells.
#include "view/CameraTerrainFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace cameratest;

class CameraTerrainTest : public CameraTerrainFixture {
protected:
    // The main camera in the fixed chase of a crate at (x, 50, z), looking
    // from +x along a level chase direction at the given distance.
    CStandIn* ChaseFromEast(float x, float fDistance, float z = 5)
    {
        const D3DXMATRIX chase(0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1);
        m_camera = new CCamera(CCamera::kKindMain, CCamera::kModeDefault, nullptr, 0, nullptr, nullptr, &chase,
                               fDistance);
        auto* crate = new CStandIn(OBJTYPE_NONE, false);
        D3DXMatrixTranslation(crate->GetWorldMatrix(), x, 50, z);
        m_camera->SetMode(CCamera::kModeFixedChase, crate);
        Step();
        return crate;
    }
    // True when the straight line from the look point to the eye stays
    // above the ground.
    static bool SeesOver(const D3DXVECTOR3& look, const D3DXVECTOR3& eye)
    {
        for (int i = 1; i < 200; ++i) {
            const D3DXVECTOR3 p = look + (eye - look) * (i / 200.0f);
            if (p.z < CTerrain::GetElevation(p.x, p.y))
                return false;
        }
        return true;
    }
};

TEST_F(CameraTerrainTest, theChaseEyeRisesOverARidgeAtTheSameDistance)
{
    // 20 units high at column 50, falling a unit a column on each side.
    OpenGround(100, 1, [](int column) { return std::fmax(0.0f, 20.0f - std::fabs(column - 50.0f)); });
    ASSERT_NEAR(20, CTerrain::GetElevation(49.5f, 50), 1e-3f);
    const D3DXVECTOR3 look(29, 50, 5);
    for (float distance : {40.0f, 60.0f}) {
        SCOPED_TRACE(distance);
        ChaseFromEast(look.x, distance);
        const D3DXVECTOR3 eye = Eye(m_camera), reach = eye - look;
        EXPECT_NEAR(distance, D3DXVec3Length(&reach), 1e-3f);
        EXPECT_GT(eye.z, look.z + 5) << "raised";
        EXPECT_TRUE(SeesOver(look, eye));
    }
}

// At 100 units the ten samples lie 9.09 units apart: a spike between two of
// them goes unseen, which twenty samples would have met. Closer than 5 units
// nothing is sampled. The look point is high enough for the clearance that
// grows with the distance (9.1 units at the last sample).
TEST_F(CameraTerrainTest, theLineOfSightTakesNoMoreThanTenSamplesAndNoneUnderFiveUnits)
{
    OpenGround(200, 1, [](int column) { return column == 68 ? 50.0f : 0.0f; });
    ASSERT_NEAR(50, CTerrain::GetElevation(67.5f, 50), 1e-3f);
    ChaseFromEast(20, 100, 12);
    EXPECT_NEAR(12, Eye(m_camera).z, 1e-3f);
    EXPECT_NEAR(120, Eye(m_camera).x, 1e-3f);

    ChaseFromEast(65, 4.9f, 12);
    EXPECT_NEAR(12, Eye(m_camera).z, 1e-3f);
    EXPECT_NEAR(69.9f, Eye(m_camera).x, 1e-3f);
    ChaseFromEast(65, 5, 12);
    EXPECT_GT(Eye(m_camera).z, 12) << "one sample, on the spike";
}

// A chase direction swung below the target puts the eye under the ground;
// lifted out of it, the camera still looks at its target, not at the sky:
// close by, where the line of sight is not sampled, and further out.
TEST_F(CameraTerrainTest, aChaseEyeLiftedOutOfTheGroundStillLooksAtItsTarget)
{
    OpenGround(100, 1, [](int) { return 0.0f; });
    // Right along y; the chase direction 64 degrees below the level, east.
    const D3DXMATRIX under(0, 1, 0, 0, 0.9f, 0, 0.43589f, 0, 0.43589f, 0, -0.9f, 0, 0, 0, 0, 1);
    for (float distance : {4.0f, 10.0f}) {
        SCOPED_TRACE(distance);
        m_camera =
            new CCamera(CCamera::kKindMain, CCamera::kModeDefault, nullptr, 0, nullptr, nullptr, &under, distance);
        auto* crate = new CStandIn(OBJTYPE_NONE, false);
        D3DXMatrixTranslation(crate->GetWorldMatrix(), 30, 50, 2);
        m_camera->SetMode(CCamera::kModeFixedChase, crate);
        Step();
        const D3DXVECTOR3 look(30, 50, 2), eye = Eye(m_camera);
        EXPECT_GE(eye.z, 1 - 1e-3f) << "at least a unit above the ground";
        D3DXVECTOR3 toLook = look - eye;
        D3DXVec3Normalize(&toLook, &toLook);
        const D3DXVECTOR3 view = MatrixRow(*m_camera->GetWorldMatrix(), 2);
        EXPECT_GT(D3DXVec3Dot(&toLook, &view), 0.999f) << "looks along " << view.x << " " << view.y << " " << view.z;
    }
}

TEST_F(CameraTerrainTest, theKeysFlyAtLeastSixHundredMetresASecond)
{
    struct Case {
        float cellSize;
        float units; // in one second with Up held
    };
    for (const Case& c : {Case{10, 60}, Case{30, 20}, Case{60, 20}}) {
        SCOPED_TRACE(c.cellSize);
        CTerrain::CloseDEMfile();
        OpenGround(65, c.cellSize, [](int) { return 0.0f; });
        D3DXMATRIX frame(-1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 10, 0, 10, 1);
        m_camera->SetMatrix(&frame);
        Hold({VK_UP});
        StepFor(1);
        Hold({});
        EXPECT_NEAR(c.units, Eye(m_camera).y, 1e-2f);
    }
}

} // namespace
