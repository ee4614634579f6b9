// Photo-ops on the null device: the eyeball in the low-resolution view only,
// the symbols on the scene schema, and the shared objects across a reset.
#include "mission/PhotoOp.h"
#include "platform/NullDevice.h"
#include "platform/win/MessageBox.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class PhotoOpDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        m_camera = new CCamera;
        // At (0, -20, 5) looking along +y, level, up +z.
        D3DXMATRIX frame(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, -20, 5, 1);
        m_camera->SetMatrix(&frame);
        m_camera->UpdateProjectionMatrix();
    }
    void TearDown() override
    {
        CGameObject::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::SetMainWindow(nullptr);
    }

    // Draws of the 400-triangle eyeball in one pass over the scene.
    int EyeballDraws()
    {
        m_device.Recorder().ClearRecords();
        m_device->BeginScene();
        CGameObject::RenderAll(m_device.Get());
        m_device->EndScene();
        int n = 0;
        for (const auto& draw : m_device.Recorder().Draws())
            if (draw.indexed && draw.primitiveCount == 400)
                ++n;
        return n;
    }

    nulltest::NullDevice m_device{400, 300};
    CCamera* m_camera = nullptr;
};

TEST_F(PhotoOpDrawTest, theEyeballShowsInTheLowResolutionViewOnlyAndLooksAtTheCamera)
{
    const D3DXVECTOR3 at(0, 0, 5);
    auto* p = new CPhotoOp(&at, 1);
    EXPECT_EQ(0, EyeballDraws()) << "normal view";
    m_camera->SetViewMode(CCamera::kViewModeLowResolution);
    EXPECT_EQ(1, EyeballDraws());
    // Row 1 of the eyeball points from the camera at it.
    const D3DXMATRIX& m = *p->GetWorldMatrix();
    EXPECT_NEAR(1.0f, m._22, 1e-5);
    EXPECT_NEAR(0.0f, m._21, 1e-5);
    EXPECT_EQ(D3DXVECTOR3(0, 0, 5), D3DXVECTOR3(m._41, m._42, m._43)) << "it turns in place";
}

TEST_F(PhotoOpDrawTest, thePhotoOpsComeBackAfterADeviceReset)
{
    const D3DXVECTOR3 at(0, 0, 5);
    new CPhotoOp(&at, 1);
    new CPhotoOp(&at, 1);
    m_camera->SetViewMode(CCamera::kViewModeLowResolution);
    CGameObject::InvalidateAllDeviceObjects();
    ASSERT_EQ(D3D_OK, m_device->Reset(&m_device.Parameters())) << "no default-pool object is left behind";
    CGameObject::RestoreAllDeviceObjects(m_device.Get());
    EXPECT_EQ(2, EyeballDraws());
}

TEST_F(PhotoOpDrawTest, theSchemaSymbolsSetThePickRadiusOfTheMapQuery)
{
    new CPhotoOp(50, 50, 0, 0, 0, 1, 50);
    auto* second = new CPhotoOp(120, 80, 0, 0, 0, 1, 50);
    // 200 world units over 400 pixels: a 10-pixel symbol is 5 units.
    const float view[4] = {0, 0, 200, 200};
    const RECT screen{0, 0, 400, 400};
    m_device.Recorder().ClearRecords();
    CPhotoOp::RenderAllSchema(m_device.Get(), view, &screen);
    EXPECT_EQ(2u, m_device.Recorder().Draws().size());
    const D3DXVECTOR2 near(124.9f, 80), far(125.1f, 80);
    EXPECT_EQ(second, CPhotoOp::FindAtMapPoint(&near));
    EXPECT_EQ(nullptr, CPhotoOp::FindAtMapPoint(&far));
}

} // namespace
