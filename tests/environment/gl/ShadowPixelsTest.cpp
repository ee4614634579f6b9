// Stencil shadows drawn on OpenGL, read back pixel by pixel: a white ground
// seen from above, floating boxes casting onto it from the sun, from a shadow-
// casting lamp and from two spotlights of different angles. Each picture is
// kept when the test fails.
#include "environment/Light.h"
#include "environment/Lighting.h"
#include "environment/ShadowCaster.h"
#include "environment/ShadowVolume.h"
#include "platform/gl/GlTestDevice.h"
#include "platform/win/MessageBox.h"
#include "scene/markers/Ellipsoid.h"
#include "scene/objects/GameObject.h"
#include "view/Camera.h"
#include "support/KeptPictures.h"

#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using gltest::GlDevice;
using shadowtest::CCaster;

// Draws a white ground from straight above through an OpenGL-backed device, lets the shadow pass
// darken it, and compares single ground points with 255 or with the shadowed grey. Each test
// places boxes and lights, calls Render and then asks GroundAt, which reads the pixels the last
// Render stored. The casting boxes are not drawn, so a ground point right under a box can still be
// read. Sun direction, fog setting, lights, cameras and device objects are global state, so the
// fixture restores or deletes them after each test.
constexpr UINT kShadowWidth = 160;
constexpr UINT kShadowHeight = 120;
constexpr float kPi = 3.14159265f;
// White under the darkening: 255 x (1 - 80/255).
constexpr int kShadowed = 175;

// The layout must match D3DFVF_XYZ | D3DFVF_DIFFUSE: three floats, then the packed colour. Its
// size is also the stride given to DrawPrimitiveUP.
struct GroundVertex {
    float x, y, z;
    D3DCOLOR color;
};

class ShadowPixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::MessageBoxService::SetScripted(true);
        m_device = std::make_unique<GlDevice>(kShadowWidth, kShadowHeight);
        ASSERT_NE(nullptr, m_device->Get());
        m_backBuffer.Width = kShadowWidth, m_backBuffer.Height = kShadowHeight;
        CGameObject::SetBackBufferDesc(&m_backBuffer);
        // The light direction is shared by the whole program and SetSun overwrites it, so it is
        // copied here for TearDown to put back. The fog setting on the next line is kept the same
        // way, from the value that SetDistanceFog returns.
        m_savedSun = *GetLightDirectionMatrix();
        m_fog = CGameObject::SetDistanceFog(0);
        CGameObject::RestoreAllDeviceObjects(m_device->Get());
        CEllipsoid::RestoreStaticDeviceObjects(m_device->Get());
        m_camera = new CCamera;
        const D3DXVECTOR3 eye(0, 0, 70), at(0, 0, 0), up(0, 1, 0);
        D3DXMATRIX view, world;
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        // The camera takes its own placement in the world, not a view matrix, so the look-at
        // matrix is inverted first. Looking down -z with +y up makes view-space +x the world's -x:
        // a shadow falling toward world +x runs the other way in the picture.
        D3DXMatrixInverse(&world, nullptr, &view);
        m_camera->SetMatrix(&world);
        m_camera->UpdateProjectionMatrix();
    }
    void TearDown() override
    {
        SetLightDirectionMatrix(&m_savedSun);
        CGameObject::SetDistanceFog(m_fog);
        CLight::DeleteAll();
        CCamera::DeleteAll();
        CGameObject::DeleteAll();
        // Static device objects are released while the device still exists. The shared device
        // pointer is then set to null, and the device itself is destroyed only after that.
        CShadowVolume::InvalidateStaticDeviceObjects();
        CLight::InvalidateStaticDeviceObjects();
        CEllipsoid::InvalidateStaticDeviceObjects();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CGameObject::SetBackBufferDesc(nullptr);
        m_device.reset();
        platform::gfx::DeviceTestHooks::Reset();
        platform::MessageBoxService::SetScripted(false);
    }
    static void SetSun(D3DXVECTOR3 dir)
    {
        D3DXVec3Normalize(&dir, &dir);
        D3DXMATRIX m = *GetLightDirectionMatrix();
        // Only the third row, the direction in which the light travels, is replaced; the other
        // rows keep their old values. A negative z shines down: (0.5, 0, -1) becomes about (0.447,
        // 0, -0.894), which moves a shadow 0.5 toward +x for each unit of height.
        m._31 = dir.x, m._32 = dir.y, m._33 = dir.z;
        SetLightDirectionMatrix(&m);
    }
    // A box placed at its centre. Each volume is extruded along one
    // direction, from its centre towards the light.
    void AddBox(const D3DXVECTOR3& centre, const D3DXVECTOR3& half)
    {
        std::vector<D3DXVECTOR3> v;
        std::vector<WORD> i;
        // The corners run from -half to half about the origin and the world matrix carries them to
        // the centre: centre z 5 with half 2 spans z 3 to 7.
        shadowtest::MakeBox(-half, half, &v, &i);
        auto* caster = new CCaster(m_device->Get(), v, i);
        D3DXMatrixTranslation(caster->GetWorldMatrix(), centre.x, centre.y, centre.z);
        new CShadowVolume(caster->GetWorldMatrix(), caster->VertexCount(), caster->FaceCount(), caster,
                          D3DXVec3Length(&half), CShadowVolume::kMaskOwnGeometry);
    }
    CLight* AddDownLight(float x, float y, float z, int type, float range, float angle)
    {
        D3DXMATRIX down;
        // Half a turn about x points the light's z row straight down, (0, 0, -1). The rotation
        // leaves the translation row at zero, so the position can be written into it afterwards.
        D3DXMatrixRotationX(&down, kPi);
        down._41 = x, down._42 = y, down._43 = z;
        return new CLight(&down, type, 0xFFFFFF, range, angle, 0x1FF, CLight::kFalloffSquared);
    }
    // The white ground, then the shadow pass.
    void Render(const std::string& picture)
    {
        IDirect3DDevice9* device = m_device->Get();
        m_camera->BeginRender();
        device->SetTransform(D3DTS_VIEW, m_camera->GetViewMatrix());
        device->SetTransform(D3DTS_PROJECTION, m_camera->GetProjectionMatrix());
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        device->SetTransform(D3DTS_WORLD, &identity);
        // The vertices have no normals; with lighting, fog and texture off their colour reaches
        // the target unchanged, which is why lit ground can be compared with exactly 255.
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_FOGENABLE, FALSE);
        device->SetVertexShader(nullptr);
        device->SetTexture(0, nullptr);
        device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        const float s = 200;
        const GroundVertex ground[4] = {{-s, -s, 0, 0xFFFFFFFF}, {-s, s, 0, 0xFFFFFFFF}, {s, s, 0, 0xFFFFFFFF},
                                        {s, -s, 0, 0xFFFFFFFF}};
        // Without culling the ground shows whichever way its fan winds. Counter-clockwise culling
        // is put back before the shadow pass.
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, ground, sizeof(GroundVertex));
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        for (CLight* p = CLight::GetFirstLight(); p; p = p->GetNext())
            p->FrameMove();
        for (CShadowVolume* p = CShadowVolume::GetFirst(); p; p = p->GetNextVolume())
            p->FrameMove();
        // The ground must be in the target by now: the pass darkens pixels already drawn, and
        // stencil shadows are found against the depth the ground has left.
        CShadowVolume::RenderAll(device);
        device->EndScene();
        m_pixels = m_device->Read();
        std::vector<std::uint8_t> rgba;
        // A D3DCOLOR packs alpha, red, green, blue from the top byte down, while the PNG writer
        // wants the bytes in the order red, green, blue, alpha. Alpha is set to 255 so that the
        // picture is opaque.
        for (D3DCOLOR c : m_pixels)
            rgba.insert(rgba.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), 255});
        stbi_write_png(testsupport::PictureFile("shadow_" + picture + ".png").c_str(), int(kShadowWidth),
                       int(kShadowHeight), 4, rgba.data(), int(kShadowWidth) * 4);
    }
    // The red channel of the ground point (x, y).
    int GroundAt(float x, float y) const
    {
        const D3DXVECTOR3 p(x, y, 0);
        D3DXVECTOR3 v, c;
        D3DXVec3TransformCoord(&v, &p, m_camera->GetViewMatrix());
        D3DXVec3TransformCoord(&c, &v, m_camera->GetProjectionMatrix());
        // Clip coordinates run from -1 to 1 with y upward, pixel rows downward, hence 1 - c.y. The
        // clip point (0, 0) gives px 80 and py 60, which is index 60 x 160 + 80 = 9680.
        const int px = int((c.x + 1) / 2 * kShadowWidth), py = int((1 - c.y) / 2 * kShadowHeight);
        EXPECT_TRUE(px >= 0 && px < int(kShadowWidth) && py >= 0 && py < int(kShadowHeight)) << x << ", " << y;
        return int((m_pixels[size_t(py) * kShadowWidth + size_t(px)] >> 16) & 0xFF);
    }

    std::unique_ptr<GlDevice> m_device;
    D3DSURFACE_DESC m_backBuffer{};
    CCamera* m_camera = nullptr;
    D3DXMATRIX m_savedSun;
    int m_fog = 0;
    std::vector<D3DCOLOR> m_pixels;
};

TEST_F(ShadowPixelsTest, theSunDarkensWhiteTo175WhereTheBoxShadowsAndNowhereElse)
{
    // Floating 3 to 7 up; the sun slants towards +x: the shadow falls from
    // x = -0.5 to 5.5 between y = -2 and 2.
    AddBox(D3DXVECTOR3(0, 0, 5), D3DXVECTOR3(2, 2, 2));
    SetSun(D3DXVECTOR3(0.5f, 0, -1));
    Render("sun");
    // The bottom edge at z = 3 is shifted by 1.5 and the top edge at z = 7 by 3.5, so the shadow
    // spans -2 + 1.5 to 2 + 3.5. Both dark points lie inside it; the white ones lie before it,
    // beside it and past its end.
    EXPECT_NEAR(kShadowed, GroundAt(2.5f, 0), 2);
    EXPECT_NEAR(kShadowed, GroundAt(4.5f, 1), 2);
    EXPECT_EQ(255, GroundAt(-4, 0));
    EXPECT_EQ(255, GroundAt(2.5f, 5));
    EXPECT_EQ(255, GroundAt(8, 0));
}

TEST_F(ShadowPixelsTest, nothingIsDarkenedInNightVisionNorFromASunBelowTheGround)
{
    AddBox(D3DXVECTOR3(0, 0, 5), D3DXVECTOR3(2, 2, 2));
    SetSun(D3DXVECTOR3(0.5f, 0, -1));
    m_camera->SetViewMode(CCamera::kViewModeNightVision);
    Render("night");
    EXPECT_EQ(255, GroundAt(2.5f, 0));
    // The normal view must be back before the second picture, or night vision alone would explain
    // the white ground and the rising sun would go untested.
    m_camera->SetViewMode(0);
    SetSun(D3DXVECTOR3(0.5f, 0, 1));
    Render("sun_below");
    EXPECT_EQ(255, GroundAt(2.5f, 0));
}

TEST_F(ShadowPixelsTest, aShadowCastingLampDarkensOnlyInsideItsSphere)
{
    SetSun(D3DXVECTOR3(0, 0, 1)); // no sun shadows
    // A lamp 10 up with range 12 reaches the ground within 6.6 of its foot;
    // the slab under it shadows 12 each way.
    AddBox(D3DXVECTOR3(0, 0, 7), D3DXVECTOR3(12, 1.5f, 0.5f));
    // The reach on the ground is sqrt(12 x 12 - 10 x 10), about 6.6. The point (4, 4) is 5.7 from
    // the foot and so within reach. It stays white because the volume runs straight down, giving a
    // strip only 1.5 to each side; rays spreading from the lamp would have covered it.
    AddDownLight(0, 0, 10, CLight::kKindPoint, 12, kPi / 2);
    Render("lamp");
    EXPECT_NEAR(kShadowed, GroundAt(4, 0), 2);
    EXPECT_NEAR(kShadowed, GroundAt(-4, 1), 2);
    EXPECT_EQ(255, GroundAt(9, 0)) << "under the slab, beyond the lamp's reach";
    EXPECT_EQ(255, GroundAt(4, 4)) << "beside the slab";
    EXPECT_EQ(255, GroundAt(14, 14));
}

TEST_F(ShadowPixelsTest, aLampWithoutTheShadowFlagCastsNothing)
{
    SetSun(D3DXVECTOR3(0, 0, 1));
    AddBox(D3DXVECTOR3(0, 0, 7), D3DXVECTOR3(12, 1.5f, 0.5f));
    CLight* lamp = AddDownLight(0, 0, 10, CLight::kKindPoint, 12, kPi / 2);
    // AddDownLight sets 0x1FF, so 0xFF takes away just bit 0x100. The point (4, 0) is dark in the
    // test above with the same slab and lamp, so the bit alone makes the difference.
    lamp->SetFlags(0xFF);
    Render("lamp_off");
    EXPECT_EQ(255, GroundAt(4, 0));
    EXPECT_EQ(255, GroundAt(0, 0));
}

TEST_F(ShadowPixelsTest, twoSpotlightsOfDifferentAnglesEachDarkenOnlyInsideTheirOwnCone)
{
    SetSun(D3DXVECTOR3(0, 0, 1));
    // 60 degrees reaches 5.8 from its foot on the ground, 90 degrees 10;
    // the slabs under them shadow 9 each way.
    AddBox(D3DXVECTOR3(-15, 0, 7), D3DXVECTOR3(9, 1.5f, 0.5f));
    AddBox(D3DXVECTOR3(15, 0, 7), D3DXVECTOR3(9, 1.5f, 0.5f));
    // The angle is the full opening of the cone: 10 x tan 30 is about 5.8 and 10 x tan 45 is 10.
    // At 7.5 from the foot the ground is 12.5 from the lamp, well within range 30, so the cone
    // alone decides between the two slabs.
    AddDownLight(-15, 0, 10, CLight::kKindSpot, 30, kPi / 3);
    AddDownLight(15, 0, 10, CLight::kKindSpot, 30, kPi / 2);
    Render("spots");
    EXPECT_NEAR(kShadowed, GroundAt(-15 + 4, 0), 2);
    EXPECT_EQ(255, GroundAt(-15 + 7.5f, 0)) << "shadowed, but outside the narrow cone";
    EXPECT_NEAR(kShadowed, GroundAt(15 + 4, 0), 2);
    EXPECT_NEAR(kShadowed, GroundAt(15 + 7.5f, 0), 2) << "inside the wide cone";
    EXPECT_EQ(255, GroundAt(0, 0));
}

} // namespace
