// The horizon drawn on OpenGL: the sky picture's colour for the heading the
// camera looks at, unchanged by moving and a quarter of the picture further
// after a quarter turn; the skyline in the fog colour with fog and in the
// skyline colour without; the night-vision and infrared tints; the same
// picture after a device reset; and the same picture when the sky is drawn
// behind an opaque scene instead of first. Each picture is kept when the test
// fails.
#include "environment/Horizon.h"
#include "environment/Lighting.h"
#include "environment/SkyImage.h"
#include "platform/gl/GlScenePixels.h"
#include "scene/objects/GameObject.h"
#include "scene/objects/RenderAllOverBackground.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"
#include "support/KeptPictures.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using gltest::GlDevice;

constexpr UINT kHorizonWidth = 160;
constexpr UINT kHorizonHeight = 120;
constexpr unsigned kWhiteSky = 40002;
constexpr float kDegree = 3.1415927f / 180;

using gltest::Channels;
using gltest::Rgb;

// A screen rectangle at a depth, as a scene object: opaque ones draw
// nearest first and write their depth; a translucent one blends with what
// lies behind it in the list order.
class CScreenRectangle : public CGameObject {
public:
    CScreenRectangle(float left, float top, float right, float bottom, float z, D3DCOLOR color, bool opaque)
        : CGameObject(color), m_left(left), m_top(top), m_right(right), m_bottom(bottom), m_z(z), m_color(color),
          m_opaque(opaque)
    {
    }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }
    bool GetOpaqueDrawDistance(float* pfDistance) override
    {
        *pfDistance = m_z;
        return m_opaque;
    }
    void Render(IDirect3DDevice9* pDevice) override
    {
        pDevice->SetTexture(0, nullptr);
        pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, m_opaque ? FALSE : TRUE);
        pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        pDevice->SetRenderState(D3DRS_ZWRITEENABLE, m_opaque ? TRUE : FALSE);
        gltest::DrawScreenQuad(pDevice, m_left, m_top, m_right, m_bottom, m_color, m_z);
        pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    }

private:
    float m_left, m_top, m_right, m_bottom, m_z;
    D3DCOLOR m_color;
    bool m_opaque;
};

class HorizonPixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        skytest::RegisterCodedSky();
        skytest::RegisterSky(kWhiteSky, 16, 8, [](int, int) { return DWORD(0xFFFFFF); });
        m_device = std::make_unique<GlDevice>(kHorizonWidth, kHorizonHeight);
        ASSERT_NE(nullptr, m_device->Get());
        m_backBuffer.Width = kHorizonWidth, m_backBuffer.Height = kHorizonHeight;
        CGameObject::SetBackBufferDesc(&m_backBuffer);
        m_daylight = GetDaylightPercent();
        m_fog = CGameObject::SetDistanceFog(1);
        SetDaylightPercent(100);
        m_camera = new CCamera;
        m_horizon = new CHorizon(skytest::kCodedSky);
        CGameObject::RestoreAllDeviceObjects(m_device->Get());
    }
    void TearDown() override
    {
        CCamera::DeleteAll();
        CGameObject::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CGameObject::SetBackBufferDesc(nullptr);
        CGameObject::SetDistanceFog(m_fog);
        SetDaylightPercent(m_daylight);
        m_device.reset();
        platform::gfx::DeviceTestHooks::Reset();
    }
    // The camera at position, looking at a heading (from +y towards +x) and
    // an elevation, both in degrees.
    void Look(const D3DXVECTOR3& position, float heading, float elevation)
    {
        const float h = heading * kDegree, e = elevation * kDegree;
        const D3DXVECTOR3 at = position + D3DXVECTOR3(std::cos(e) * std::sin(h), std::cos(e) * std::cos(h), std::sin(e));
        const D3DXVECTOR3 up(0, 0, 1);
        D3DXMATRIX view, world;
        D3DXMatrixLookAtLH(&view, &position, &at, &up);
        D3DXMatrixInverse(&world, nullptr, &view);
        m_camera->SetMatrix(&world);
        m_camera->UpdateProjectionMatrix();
        m_camera->BeginRender();
    }
    // The colour at the centre of the view, or rowsDown below it.
    Rgb Probe(const std::string& picture, int rowsDown = 0)
    {
        IDirect3DDevice9* device = m_device->Get();
        device->SetTransform(D3DTS_VIEW, m_camera->GetViewMatrix());
        device->SetTransform(D3DTS_PROJECTION, m_camera->GetProjectionMatrix());
        // Black behind, as below the horizon only the nearly opaque band covers it.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        CHorizon::RenderHorizon();
        device->EndScene();
        const std::vector<D3DCOLOR> pixels = m_device->Read();
        gltest::WritePng(testsupport::PictureFile("horizon_" + picture + ".png"), pixels, kHorizonWidth,
                         kHorizonHeight);
        return Channels(pixels[(kHorizonHeight / 2 + rowsDown) * kHorizonWidth + kHorizonWidth / 2]);
    }

    // The whole view with the scene objects: the sky drawn first, or behind
    // the opaque scene.
    std::vector<D3DCOLOR> DrawScene(const std::string& picture, bool skyBehind)
    {
        IDirect3DDevice9* device = m_device->Get();
        device->SetTransform(D3DTS_VIEW, m_camera->GetViewMatrix());
        device->SetTransform(D3DTS_PROJECTION, m_camera->GetProjectionMatrix());
        // What the last frame left: the sky must cover it wherever the
        // scene does not.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFF00FF, 1.0f, 0);
        device->BeginScene();
        if (skyBehind) {
            EXPECT_TRUE(CHorizon::CanRenderBehindScene());
            device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
            CHorizon::SetSceneStates(device);
            RenderAllOverBackground(device, &CHorizon::RenderHorizonBehindScene);
        } else {
            CHorizon::RenderHorizon();
            device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
            CGameObject::RenderAll(device);
        }
        device->EndScene();
        const std::vector<D3DCOLOR> pixels = m_device->Read();
        gltest::WritePng(testsupport::PictureFile("horizon_" + picture + ".png"), pixels, kHorizonWidth,
                         kHorizonHeight);
        return pixels;
    }

    std::unique_ptr<GlDevice> m_device;
    D3DSURFACE_DESC m_backBuffer{};
    CCamera* m_camera = nullptr;
    CHorizon* m_horizon = nullptr;
    int m_daylight = 0;
    int m_fog = 0;
};

// Red is the picture's column (200 wide), green its row from the top (50
// high); at 36 degrees up the dome shows the row 0.6 x 50 from the top.
void ExpectSkyAt(const Rgb& seen, int column, const char* where)
{
    EXPECT_NEAR(column, seen.r, 2) << where;
    EXPECT_NEAR(30, seen.g, 2) << where;
    EXPECT_EQ(0, seen.b) << where;
}

TEST_F(HorizonPixelsTest, theSkyKeepsItsHeadingWhileTheCameraMovesAndTurns)
{
    Look({0, 0, 0}, 90, 36);
    ExpectSkyAt(Probe("east"), 50, "looking east (+x)");
    Look({5000, -3000, 400}, 90, 36);
    ExpectSkyAt(Probe("east_moved"), 50, "moved far away");
    Look({0, 0, 0}, 180, 36);
    ExpectSkyAt(Probe("south"), 100, "a quarter turn further");
}

TEST_F(HorizonPixelsTest, theSkylineTakesTheFogColourWithFogAndTheSkylineColourWithout)
{
    Look({0, 0, 0}, 90, 0);
    for (int fog : {1, 0, 1}) {
        CGameObject::SetDistanceFog(fog);
        const Rgb expected = Channels(fog ? CTerrain::GetFogColor() : CTerrain::GetSkylineColor());
        const Rgb seen = Probe(fog ? "fog" : "nofog", 6);
        EXPECT_NEAR(expected.r, seen.r, 3) << "fog " << fog;
        EXPECT_NEAR(expected.g, seen.g, 3) << "fog " << fog;
        EXPECT_NEAR(expected.b, seen.b, 3) << "fog " << fog;
    }
}

TEST_F(HorizonPixelsTest, nightVisionTintsTheDomeGreenAtNightAndInfraredBlacksItOut)
{
    CHorizon::SetSkyBitmap(int(kWhiteSky));
    SetDaylightPercent(0);
    Look({0, 0, 0}, 90, 45);
    m_camera->SetViewMode(CCamera::kViewModeNightVision);
    const Rgb green = Probe("night_vision");
    EXPECT_GE(green.g, 126);
    EXPECT_EQ(0, green.r);
    EXPECT_EQ(0, green.b);
    m_camera->SetViewMode(CCamera::kViewModeInfrared);
    const Rgb infrared = Probe("infrared");
    EXPECT_EQ(0, infrared.r + infrared.g + infrared.b);
    m_camera->SetViewMode(0);
}

TEST_F(HorizonPixelsTest, drawnBehindAnOpaqueSceneTheSkyLooksAsIfDrawnFirst)
{
    // Two opaque rectangles, the nearer one drawn first, and a translucent
    // one over both of them and the sky, across the skyline.
    new CScreenRectangle(0, 70, 100, 120, 0.6f, 0xFF208020, true);
    new CScreenRectangle(40, 80, 160, 110, 0.3f, 0xFF806020, true);
    new CScreenRectangle(20, 20, 140, 100, 0.1f, 0x80FF0000, false);
    Look({0, 0, 0}, 90, 5);
    for (int fog : {1, 0}) {
        CGameObject::SetDistanceFog(fog);
        const std::string name = fog ? "fog" : "nofog";
        const std::vector<D3DCOLOR> first = DrawScene("scene_sky_first_" + name, false);
        const std::vector<D3DCOLOR> behind = DrawScene("scene_sky_behind_" + name, true);
        int differing = 0;
        for (std::size_t i = 0; i < first.size(); ++i)
            differing += gltest::ColorNear(first[i], behind[i], 1) ? 0 : 1;
        EXPECT_EQ(0, differing) << "fog " << fog;
        // Not trivially alike: the sky, the rectangles and the blend all show.
        EXPECT_TRUE(gltest::ColorNear(behind[115 * kHorizonWidth + 10], 0xFF208020, 1));
        EXPECT_TRUE(gltest::ColorNear(behind[105 * kHorizonWidth + 150], 0xFF806020, 1));
        EXPECT_FALSE(gltest::ColorNear(behind[10 * kHorizonWidth + 10], 0xFFFF00FF, 40)) << "the sky covers the rest";
        const Rgb blendOverSky = Channels(behind[30 * kHorizonWidth + 80]);
        EXPECT_GE(blendOverSky.r, 128);
    }
}

TEST_F(HorizonPixelsTest, afterADeviceResetTheSkyLooksAsBefore)
{
    Look({0, 0, 0}, 180, 36);
    const Rgb before = Probe("before_reset");
    CGameObject::InvalidateAllDeviceObjects();
    ASSERT_EQ(D3D_OK, m_device->Get()->Reset(&m_device->Parameters()));
    CGameObject::RestoreAllDeviceObjects(m_device->Get());
    Look({0, 0, 0}, 180, 36);
    const Rgb after = Probe("after_reset");
    EXPECT_EQ(before.r, after.r);
    EXPECT_EQ(before.g, after.g);
    ExpectSkyAt(after, 100, "after the reset");
}

} // namespace
