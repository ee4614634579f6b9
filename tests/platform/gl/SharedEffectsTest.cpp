// The looks of the shared effects, read back from the target.
#include "EffectTestSupport.h"

using namespace gltest;

namespace {

// Draws with the shared effects and checks the colours, alpha or sprite width that come out. Most
// of the work follows one path: load an effect, set its parameters, draw a quad or a point through
// a named technique, and compare pixels read back by GlDevice. SetUp gives each test a black 64 by
// 64 target with fog and depth testing off; a test that needs other states or a larger target
// arranges them itself.
class SharedEffectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use the
        // device unchecked.
        ASSERT_NE(nullptr, device.Get());
        device->SetRenderState(D3DRS_FOGENABLE, FALSE);
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
    }

    GlDevice device{64, 64};
};

} // namespace

TEST_F(SharedEffectsTest, NightVisionTurnsWhiteGreenAndKeepsUnlitFacesHalfBright)
{
    struct Case {
        float diffuse;
        D3DCOLOR expected;
    };
    // With no diffuse light the green is still 0x80, or 128 of 255, and ColorNear accepts 125 to
    // 131. The second quad is drawn over the first without a clear.
    for (const Case& c : {Case{1.0f, 0xFF00FF00}, Case{0.0f, 0xFF008000}}) {
        ID3DXEffect* effect = LoadEffect(device.Get(), 960);
        SetVector(effect, "TotalDiffuse", c.diffuse, c.diffuse, c.diffuse, 1);
        IDirect3DTexture9* white = SolidTexture(device.Get(), 0xFFFFFFFF);
        device->SetTexture(0, white);
        EffectVertex quad[4];
        FillQuad(quad, -1, 1, 1, -1, 0.5f);
        DrawWithEffect(device.Get(), effect, "Default_2_0", quad, 4);
        EXPECT_TRUE(ColorNear(device.At(32, 32), c.expected)) << "diffuse " << c.diffuse;
        device->SetTexture(0, nullptr);
        white->Release();
        effect->Release();
    }
}

TEST_F(SharedEffectsTest, MudShowsWhereItsAlphaScaledByTheIntensityIsAboveOneHalf)
{
    struct Case {
        float intensity;
        D3DCOLOR expected;
    };
    // The mud texel has alpha 0.8: 0.8 shows mud, 0.4 the surface.
    for (const Case& c : {Case{1.0f, 0xFF0000FF}, Case{0.5f, 0xFFFF0000}}) {
        ID3DXEffect* effect = LoadEffect(device.Get(), 962);
        SetVector(effect, "TotalDiffuse", 1, 1, 1, 1);
        effect->SetFloat("fMudIntensity", c.intensity);
        IDirect3DTexture9* surface = SolidTexture(device.Get(), 0xFFFF0000);
        // 0xCC is 204, and 204 / 255 = 0.8. The expected colours are pure: blending at 0.8 would
        // leave about 51 of the surface's red, far outside the tolerance of 3.
        IDirect3DTexture9* mud = SolidTexture(device.Get(), 0xCC0000FF);
        device->SetTexture(0, surface);
        device->SetTexture(1, mud);
        EffectVertex quad[4];
        FillQuad(quad, -1, 1, 1, -1, 0.5f);
        DrawWithEffect(device.Get(), effect, "Default_2_0", quad, 4);
        EXPECT_TRUE(ColorNear(device.At(32, 32), c.expected)) << "intensity " << c.intensity;
        device->SetTexture(0, nullptr);
        device->SetTexture(1, nullptr);
        surface->Release();
        mud->Release();
        effect->Release();
    }
}

TEST_F(SharedEffectsTest, ShadowVolumesEndAtTheFogDistance)
{
    struct Case {
        float occluderDepth;
        float fogEnd;
        // True when the shadow's depth, the smaller of 500 and fogEnd, is less than the
        // occluder's: 300 is in front of 400 but behind 250, and with fog ending at 600 the shadow
        // stays at 500, behind 400.
        bool shadowInFront;
    };
    // The shadow vertex is 500 units away; with fog ending at 300 it is drawn at 300.
    const Case cases[] = {{400, 300, true}, {250, 300, false}, {400, 600, false}};
    D3DXMATRIX projection;
    // At a 90 degree angle and aspect 1, the view at depth d reaches from -d to d, so the occluder
    // below fills it at any depth.
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 1.0f, 1.0f, 1000.0f);
    for (const Case& c : cases) {
        // Depth must be cleared for each case, or the occluder left at 250 would hide the next one
        // at 400.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        struct Colored {
            float x, y, z;
            D3DCOLOR color;
        };
        const float d = c.occluderDepth;
        const Colored occluder[4] = {{-d, d, d, 0xFFFF0000}, {d, d, d, 0xFFFF0000}, {d, -d, d, 0xFFFF0000},
            {-d, -d, d, 0xFFFF0000}};
        device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, occluder, sizeof(Colored));

        ID3DXEffect* effect = LoadEffect(device.Get(), 981);
        effect->SetMatrix("matProj", &projection);
        effect->SetFloat("fFogEnd", c.fogEnd);
        EffectVertex quad[4];
        FillQuad(quad, -500, 500, 500, -500, 500.0f);
        DrawWithEffect(device.Get(), effect, "Shadow_1_1", quad, 4);
        EXPECT_TRUE(ColorNear(device.At(32, 32), c.shadowInFront ? 0xFFFFFFFF : 0xFFFF0000))
            << "occluder " << c.occluderDepth << " fog end " << c.fogEnd;
        effect->Release();
    }
}

TEST_F(SharedEffectsTest, PointSpritesGrowWithTheViewportAndStopAt300PixelsOrTheDeviceMaximum)
{
    // The fixture's 64 pixels cannot hold a sprite of up to 300, and this device needs its own
    // render states.
    GlDevice big(400, 400);
    D3DCAPS9 caps;
    big->GetDeviceCaps(&caps);
    // Mesa's software rasteriser stops at 255 pixels; the effect at 300.
    const int cap = int(std::min(300.0f, caps.MaxPointSize));
    struct Case {
        float viewportHeight;
        int expected;
    };
    for (const Case& c : {Case{60, 60}, Case{600, cap}}) {
        big->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        big->SetRenderState(D3DRS_ZENABLE, FALSE);
        big->SetRenderState(D3DRS_FOGENABLE, FALSE);
        big->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
        ID3DXEffect* effect = LoadEffect(big.Get(), 981);
        SetVector(effect, "TotalAmbient", 1, 1, 1, 1);
        effect->SetFloat("fViewportHeight", c.viewportHeight);
        // One unit in front of the eye, at the default view angle.
        const EffectVertex point = {0, 0, 1, 0, 0, -1, 0, 0, 0, 0};
        DrawWithEffect(big.Get(), effect, "Dirt_2_0", &point, 1, D3DPT_POINTLIST);
        const auto pixels = big.Read();
        int lit = 0;
        // The point projects to the centre, so the lit pixels of row 200 measure the sprite's
        // width. Alpha is masked off because the black background has alpha 0xFF and would count
        // as lit.
        for (int x = 0; x < 400; ++x)
            lit += (pixels[200 * 400 + x] & 0xFFFFFF) != 0 ? 1 : 0;
        EXPECT_NEAR(c.expected, lit, 2) << "viewport height " << c.viewportHeight;
        effect->Release();
    }
}

TEST_F(SharedEffectsTest, MissionTubeIsLitJustAheadOfTheProgressAndFaintBlueElsewhere)
{
    struct Case {
        float distance;
        // Alpha tells the white cases apart: 0xB3 at 210, 10 units ahead of the progress, 0x66 at
        // 180, 20 behind, and 0x33 at 100. Beyond the 15 units, 230 and 250 are blue.
        D3DCOLOR expected;  // with alpha
    };
    // Progress 200 of a mission 1000 long: lit up to 15 units ahead.
    const Case cases[] = {{180, 0x66FFFFFF}, {100, 0x33FFFFFF}, {210, 0xB3FFFFFF}, {230, 0x330000FF},
        {250, 0x330000FF}};
    ID3DXEffect* effect = LoadEffect(device.Get(), 961);
    effect->SetFloat("fMissionProgress", 200);
    effect->SetFloat("fMissionLength", 1000);
    for (const Case& c : cases) {
        // Alpha is cleared to zero too, because this test compares it.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000, 1.0f, 0);
        EffectVertex quad[4];
        FillQuad(quad, -1, 1, 1, -1, 0.5f, c.distance);
        DrawWithEffect(device.Get(), effect, "MissionTube", quad, 4);
        EXPECT_TRUE(ColorNear(device.At(32, 32), c.expected, 3, true)) << "distance " << c.distance;
    }
    effect->Release();
}
