// The fixed-function emulation: lighting and fog against the effect path,
// texture-stage operations, alpha test and stencil counting.
#include "EffectTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace gltest;

namespace {

// Checks lighting, fog, stage arithmetic, alpha rejection and stencil counts by drawing quads and
// comparing pixels read back with computed colours. The fog test draws the same quad by fixed
// function and by an effect, then holds the results against each other and against the formula.
// The later tests draw in pixel coordinates through DrawScreenQuad. Render states persist on a
// test's device, so the order of the calls matters, above all in the stencil test, where one phase
// builds counts and the next reads them without changing them.
struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

// The normals point back at the eye, so a light shining along +z meets the quad head on and the
// diffuse factor is 1 over the whole of it.
void DrawLitQuad(IDirect3DDevice9* device, float depth)
{
    const float h = depth;  // fills a 90-degree view at that depth
    const LitVertex quad[4] = {{-h, h, depth, 0, 0, -1, 0, 0}, {h, h, depth, 0, 0, -1, 1, 0},
        {h, -h, depth, 0, 0, -1, 1, 1}, {-h, -h, depth, 0, 0, -1, 0, 1}};
    device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(LitVertex));
}

// Works out an expected colour by applying op to each of the four bytes, alpha included, on a 0 to
// 1 scale. The clamp mirrors the saturation of a stage: 200 + 150 gives 255, not 350. Callers mask
// the alpha away where the alpha operation differs from the colour one.
D3DCOLOR Channelwise(D3DCOLOR a, D3DCOLOR b, float (*op)(float, float))
{
    D3DCOLOR out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float v = op(((a >> shift) & 0xFF) / 255.0f, ((b >> shift) & 0xFF) / 255.0f);
        // The cast to the unsigned D3DCOLOR comes before the shift, so that an alpha of 128 or
        // more can move into the top byte without signed overflow.
        out |= D3DCOLOR(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)) << shift;
    }
    return out;
}

} // namespace

TEST(FixedFunction, LitTexturedFoggedQuadMatchesTheEffectPathsDefaultTechnique)
{
    GlDevice device;
    ASSERT_NE(nullptr, device.Get());
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 1.0f, 1.0f, 1000.0f);
    IDirect3DTexture9* texture = SolidTexture(device.Get(), 0xFFC86432);
    const float fogStart = 100, fogEnd = 300;
    // Run before both draws of each depth, so that the two paths start from the same texture, fog
    // and stage settings whatever the previous draw left behind.
    auto commonState = [&] {
        device->SetTexture(0, texture);
        device->SetRenderState(D3DRS_FOGENABLE, TRUE);
        device->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FF);
        device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
        device->SetRenderState(D3DRS_FOGSTART, platform::gfx::FloatBits(fogStart));
        device->SetRenderState(D3DRS_FOGEND, platform::gfx::FloatBits(fogEnd));
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    };
    // The fog factor (300 - depth) / 200 is 0.9, 0.5 and 0.1 at these depths, so the blend is
    // checked near both ends and in the middle.
    for (float depth : {120.0f, 200.0f, 280.0f}) {
        // Fixed function: a white material under a 0.6 sun and 0.2 ambient.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        commonState();
        device->SetTransform(D3DTS_PROJECTION, &projection);
        D3DLIGHT9 sun{};
        sun.Type = D3DLIGHT_DIRECTIONAL;
        sun.Diffuse = {0.6f, 0.6f, 0.6f, 1};
        sun.Direction = {0, 0, 1};
        device->SetLight(0, &sun);
        device->LightEnable(0, TRUE);
        D3DMATERIAL9 material{};
        material.Diffuse = material.Ambient = {1, 1, 1, 1};
        device->SetMaterial(&material);
        // 0x33 is 51 of 255, the 0.2 that the effect receives as TotalAmbient.
        device->SetRenderState(D3DRS_AMBIENT, 0xFF333333);
        DrawLitQuad(device.Get(), depth);
        const D3DCOLOR fixed = device.At(32, 32);

        // The same through the effect, with the products the binding makes.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        commonState();
        ID3DXEffect* effect = LoadEffect(device.Get(), 981);
        // World and view are left at identity, so the projection alone is the whole product.
        effect->SetMatrix("matWorldViewProj", &projection);
        SetVector(effect, "TotalDiffuse", 0.6f, 0.6f, 0.6f, 1);
        SetVector(effect, "TotalAmbient", 0.2f, 0.2f, 0.2f, 1);
        effect->SetFloat("fFogEnd", fogEnd);
        effect->SetFloat("fRcpFogEndMinusFogStart", 1.0f / (fogEnd - fogStart));
        effect->SetTechnique("Default_2_0");
        UINT passes = 0;
        // In D3DX, flags of 0 mean that Begin saves the device state and End restores it. The next
        // depth relies on this, because it starts with a fixed-function draw again.
        effect->Begin(&passes, 0);
        effect->BeginPass(0);
        DrawLitQuad(device.Get(), depth);
        effect->EndPass();
        effect->End();
        effect->Release();
        const D3DCOLOR shaded = device.At(32, 32);

        const float f = std::clamp((fogEnd - depth) / (fogEnd - fogStart), 0.0f, 1.0f);
        // The factor 0.8 is 0.6 of sun plus 0.2 of ambient. At depth 200 the red texel 200 becomes
        // 200 x 0.8 x 0.5 = 80, and the blue fog adds half of 255 to the blue channel only.
        auto channel = [&](int texel, int fog) { return int(std::lround((texel / 255.0f * 0.8f * f + fog / 255.0f * (1 - f)) * 255)); };
        const D3DCOLOR expected = D3DCOLOR_XRGB(channel(0xC8, 0), channel(0x64, 0), channel(0x32, 0xFF));
        // Comparing the paths with each other is not enough, since both could be wrong in the same
        // way; the second check ties them to the formula.
        EXPECT_TRUE(ColorNear(fixed, shaded, 3)) << "depth " << depth;
        EXPECT_TRUE(ColorNear(fixed, expected, 4)) << "depth " << depth;
    }
    // Unbinding comes before the release, so the device no longer refers to the texture when the
    // test gives up its own reference.
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST(FixedFunction, TextureStageOperationsCombineTextureAndDiffuse)
{
    GlDevice device;
    IDirect3DTexture9* texture = SolidTexture(device.Get(), 0xC0C8C8C8);
    const D3DCOLOR diffuse = 0x80326496;
    struct Case {
        DWORD colorOp, alphaOp;
        D3DCOLOR expected;
    };
    // Colour and alpha operations differ in the SUBTRACT and ADD rows, so applying one channel
    // group's operation to the other would show. For SUBTRACT, 200 minus 50, 100 and 150 gives
    // 150, 100 and 50, with the texture's alpha 0xC0. For ADD, the green and blue sums pass 255
    // and saturate.
    const Case cases[] = {
        {D3DTOP_MODULATE, D3DTOP_MODULATE, Channelwise(0xC0C8C8C8, diffuse, [](float a, float b) { return a * b; })},
        // Subtracting darkens: texture minus diffuse.
        {D3DTOP_SUBTRACT, D3DTOP_SELECTARG1, (0xC0000000 | (Channelwise(0xC0C8C8C8, diffuse, [](float a, float b) { return a - b; }) & 0xFFFFFF))},
        {D3DTOP_ADD, D3DTOP_SELECTARG2, (0x80000000 | (Channelwise(0xC0C8C8C8, diffuse, [](float a, float b) { return a + b; }) & 0xFFFFFF))},
        {D3DTOP_SELECTARG1, D3DTOP_SELECTARG1, 0xC0C8C8C8},
        {D3DTOP_SELECTARG2, D3DTOP_SELECTARG2, diffuse},
    };
    for (const Case& c : cases) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000, 1.0f, 0);
        device->SetTexture(0, texture);
        device->SetTextureStageState(0, D3DTSS_COLOROP, c.colorOp);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, c.alphaOp);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        DrawScreenQuad(device.Get(), 0, 0, 64, 64, diffuse);
        EXPECT_TRUE(ColorNear(device.At(10, 10), c.expected, 3, true)) << "operation " << c.colorOp;
    }
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST(FixedFunction, AlphaTestAtEightGreaterOrEqualDropsFainterTexels)
{
    GlDevice device;
    // Four texels across: alpha 0, 7, 8 and 255.
    IDirect3DTexture9* texture = nullptr;
    device->CreateTexture(4, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    const D3DCOLOR texels[4] = {0x0000FF00, 0x0700FF00, 0x0800FF00, 0xFF00FF00};
    // One copy is enough because the texture has a single row, so the pitch does not matter.
    std::memcpy(locked.pBits, texels, sizeof texels);
    texture->UnlockRect(0);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // The alpha that is tested must be the texel's own. The quad's vertex colour has alpha 255,
    // with which every texel would pass.
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAREF, 8);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    DrawScreenQuad(device.Get(), 0, 0, 64, 64, 0xFFFFFFFF);
    const D3DCOLOR kept = 0xFF00FF00, dropped = 0xFFFF0000;
    const D3DCOLOR expected[4] = {dropped, dropped, kept, kept};
    // Each texel stretches over 64 / 4 = 16 pixels, so the probes at 8, 24, 40 and 56 sit in the
    // middle of their bands. Alpha 7 and 8 lie on either side of the reference, and 8 itself is
    // kept.
    for (int texel = 0; texel < 4; ++texel)
        EXPECT_TRUE(ColorNear(device.At(texel * 16 + 8, 32), expected[texel])) << "texel " << texel;
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST(FixedFunction, StencilIncrementAndDecrementOnDepthFailCountOverlappingVolumes)
{
    GlDevice device;
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // An occluder over the left half, near the eye.
    DrawScreenQuad(device.Get(), 0, 0, 32, 64, 0xFF808080, 0.2f);
    // Volumes behind it count only where they fail the depth test.
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // Source times zero plus destination times one leaves the colours untouched, so the volumes
    // change the stencil alone.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    // The stencil test passes everywhere, so the depth test alone decides. On the left, 0.5 lies
    // behind the occluder's 0.2 and the count goes up; on the right it passes against the cleared
    // 1.0 and the count stays. The top left goes 1, 2; the bottom left goes 1 and then back to 0
    // with the decrement.
    device->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_INCR);
    DrawScreenQuad(device.Get(), 0, 0, 64, 64, 0xFFFFFFFF, 0.5f);   // everywhere
    DrawScreenQuad(device.Get(), 0, 0, 64, 32, 0xFFFFFFFF, 0.5f);   // top half
    device->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_DECR);
    DrawScreenQuad(device.Get(), 0, 32, 64, 64, 0xFFFFFFFF, 0.5f);  // bottom half
    // From here on the counts are only read. Keeping them on depth failure and switching the depth
    // test off stops the quads below from altering them or being hidden by the occluder.
    device->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    // Counts now: top left 2, bottom left 0, right half 0.
    struct Case {
        DWORD reference, func;
        bool topLeft, bottomLeft, right;
    };
    // The reference stands on the left of the comparison, so LESS passes where reference < count.
    // Passing at 1 and failing at 2 pins the top left to exactly 2, and EQUAL with 0 finds the
    // untouched and the cancelled areas.
    const Case cases[] = {{0, D3DCMP_LESS, true, false, false}, {1, D3DCMP_LESS, true, false, false},
        {2, D3DCMP_LESS, false, false, false}, {0, D3DCMP_EQUAL, false, true, true}};
    for (const Case& c : cases) {
        // The black repaint has to reach every pixel, so the stencil test is off for it. This also
        // leaves the counts intact for the next case.
        device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
        DrawScreenQuad(device.Get(), 0, 0, 64, 64, 0xFF000000);
        device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
        device->SetRenderState(D3DRS_STENCILREF, c.reference);
        device->SetRenderState(D3DRS_STENCILFUNC, c.func);
        DrawScreenQuad(device.Get(), 0, 0, 64, 64, 0xFF00FF00);
        const auto pixels = device.Read();
        auto shown = [&](int x, int y) { return ColorNear(pixels[y * 64 + x], 0xFF00FF00); };
        EXPECT_EQ(c.topLeft, bool(shown(10, 10))) << "reference " << c.reference << " function " << c.func;
        EXPECT_EQ(c.bottomLeft, bool(shown(10, 50))) << "reference " << c.reference << " function " << c.func;
        EXPECT_EQ(c.right, bool(shown(50, 30))) << "reference " << c.reference << " function " << c.func;
    }
}
