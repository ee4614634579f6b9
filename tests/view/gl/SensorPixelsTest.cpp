#include "platform/gl/GlTestDevice.h"
#include "view/Camera.h"
#include "view/Romad.h"
#include "support/ColorChannels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using testsupport::Red, testsupport::Green, testsupport::Blue;

// The main camera's sensor views on a real device: a scene that is only a
// clear colour, the noise over it, and the screen effects onto a black back
// buffer.
class SensorPixelsTest : public testing::Test {
protected:
    static constexpr UINT kWidth = 320;
    static constexpr UINT kHeight = 240;

    void SetUp() override
    {
        ASSERT_NE(nullptr, device.Get());
        CGameObject::RestoreAllDeviceObjects(device.Get());
        // The application's standing state: blending by source alpha, and
        // stage 0 modulating the texture by the vertex colour.
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        camera = new CCamera;
        ASSERT_EQ(S_OK, CCamera::RestoreStaticDeviceObjects(device.Get()));
    }
    void TearDown() override
    {
        CGameObject::DeleteAll();
        CCamera::InvalidateStaticDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
    }

    // Frames of the main camera, as the application's render draws them.
    void RenderFrames(int nViewMode, D3DCOLOR scene, int frames)
    {
        camera->SetViewMode(nViewMode);
        IDirect3DSurface9* pBackBuffer = nullptr;
        device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer);
        device->SetRenderTarget(0, pBackBuffer);
        pBackBuffer->Release();
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        for (int frame = 0; frame < frames; ++frame) {
            CCamera::BeginRender(camera);
            device->BeginScene();
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, scene, 1.0f, 0);
            if (sceneTakesAlphaFromTexture)
                device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
            camera->RenderSensorNoise(device.Get());
            device->EndScene();
            device->BeginScene();
            CCamera::RenderScreenEffects(device.Get());
            device->EndScene();
        }
        pixels = device.Read();
        WriteShotWhenAsked(nViewMode);
    }
    D3DCOLOR At(UINT x, UINT y) const { return pixels[y * kWidth + x]; }

    // BRELMORA_SHOT_DIR names a folder for a picture of each view to look at.
    void WriteShotWhenAsked(int nViewMode) const
    {
        const char* folder = std::getenv("BRELMORA_SHOT_DIR");
        if (!folder)
            return;
        std::ofstream out(std::string(folder) + "/sensor" + std::to_string(nViewMode) + ".ppm", std::ios::binary);
        out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
        for (D3DCOLOR c : pixels)
            out << char(Red(c)) << char(Green(c)) << char(Blue(c));
    }

    gltest::GlDevice device{kWidth, kHeight};
    CCamera* camera = nullptr;
    // What the terrain and the sky leave on stage 0 after drawing.
    bool sceneTakesAlphaFromTexture = false;
    std::vector<D3DCOLOR> pixels;
};

TEST_F(SensorPixelsTest, nightVisionStaticIsGreenAndInfraredStaticGrey)
{
    struct {
        int viewMode;
        bool green;
    } cases[] = {{CCamera::kViewModeNightVision, true}, {CCamera::kViewModeInfrared, false}};
    for (const auto& c : cases) {
        // Fresh targets, so no picture of the other view lies underneath.
        camera->InvalidateDeviceObjects();
        ASSERT_EQ(S_OK, camera->RestoreDeviceObjects(device.Get()));
        RenderFrames(c.viewMode, 0xFF000000, 2);
        int lit = 0;
        for (D3DCOLOR p : pixels) {
            if (Red(p) + Green(p) + Blue(p) == 0)
                continue;
            ++lit;
            if (c.green) {
                ASSERT_GE(Green(p), 2 * std::max(Red(p), Blue(p))) << std::hex << p;
                ASSERT_GT(Green(p), 0) << std::hex << p;
            } else {
                ASSERT_NEAR(Red(p), Green(p), 3) << std::hex << p;
                ASSERT_NEAR(Blue(p), Green(p), 3) << std::hex << p;
            }
        }
        // The speckle covers part of every cell; the rest stays the scene's.
        EXPECT_GT(lit, int(kWidth * kHeight / 10)) << "view mode " << c.viewMode;
        EXPECT_LT(lit, int(kWidth * kHeight)) << "view mode " << c.viewMode;
    }
}

TEST_F(SensorPixelsTest, theStaticKeepsItsTransparencyInEverySensorViewWhateverTheSceneLeftOnStageZero)
{
    // At the default transparency of 64 the static lays at most a quarter of
    // its colour over a black scene, and the persistence no more. Night
    // vision adds its saturated specks, single opaque pixels, a few hundred
    // at most over the frames the persistence keeps.
    sceneTakesAlphaFromTexture = true;
    for (int viewMode : {CCamera::kViewModeNightVision, CCamera::kViewModeInfrared}) {
        camera->InvalidateDeviceObjects();
        ASSERT_EQ(S_OK, camera->RestoreDeviceObjects(device.Get()));
        RenderFrames(viewMode, 0xFF000000, 3);
        int lit = 0, brighter = 0;
        for (D3DCOLOR p : pixels) {
            lit += Green(p) > 0 ? 1 : 0;
            brighter += Green(p) > 64 + 8 ? 1 : 0;
        }
        EXPECT_GT(lit, int(kWidth * kHeight / 10)) << "view mode " << viewMode;
        EXPECT_LT(brighter, int(kWidth * kHeight / 100)) << "view mode " << viewMode;
    }
}

TEST_F(SensorPixelsTest, theSensorPictureFillsTheScreenWithPersistenceAndDarkCorners)
{
    // A white scene. The first frame after a restore shows the new picture
    // alone, at half strength over the black back buffer; from then on the
    // previous picture lies under it: 1/2 + 1/4 of white.
    RenderFrames(CCamera::kViewModeInfrared, 0xFFFFFFFF, 1);
    EXPECT_NEAR(128, Green(At(kWidth / 2, kHeight / 2)), 12);
    RenderFrames(CCamera::kViewModeInfrared, 0xFFFFFFFF, 1);
    const int centre = Green(At(kWidth / 2, kHeight / 2));
    EXPECT_NEAR(191, centre, 12);
    for (UINT x : {1u, kWidth - 2})
        for (UINT y : {1u, kHeight - 2})
            EXPECT_LT(Green(At(x, y)), centre / 2) << "corner " << x << ", " << y;
}

TEST_F(SensorPixelsTest, theObserversLampLightsTheTopRightCornerInNightVision)
{
    D3DXMATRIX pose;
    D3DXMatrixIdentity(&pose);
    CRomad::Create(&pose)->ToggleNodIndicator();
    RenderFrames(CCamera::kViewModeNightVision, 0xFF000000, 2);
    // The lamp is a square of a twentieth of the height: 12 pixels here.
    const D3DCOLOR lamp = At(kWidth - 6, 6);
    EXPECT_GT(Red(lamp), 100) << std::hex << lamp;
    EXPECT_GT(Red(lamp), Green(lamp));
    const D3DCOLOR left = At(6, 6);
    EXPECT_LT(Red(left), 40) << "only the right corner";
}

} // namespace
