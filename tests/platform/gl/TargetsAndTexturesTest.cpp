// Render-target textures, texture formats as sampled, viewports and a
// multisampled back buffer, read back from OpenGL.
#include "EffectTestSupport.h"

#include <cstring>

using namespace gltest;

namespace {

// Covers the top-left size by size pixels with the whole texture and leaves the rest of the target
// alone. Stage 0 takes its first argument, by default the texture, so the quad's white vertex
// colour has no say in the result. The SELECTARG1 settings stay on the device afterwards.
void ShowTexture(IDirect3DDevice9* device, IDirect3DTexture9* texture, float size)
{
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    DrawScreenQuad(device, 0, 0, size, size, 0xFFFFFFFF);
    // Unbound here, so that a caller can release the texture or render into it without the stage
    // still naming it.
    device->SetTexture(0, nullptr);
}

} // namespace

TEST(RenderTargets, ATextureTargetKeepsRowZeroAtTheTopWhenDrawnAgain)
{
    GlDevice device;
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &target,
                          nullptr));
    IDirect3DSurface9* backBuffer = nullptr;
    IDirect3DSurface9* surface = nullptr;
    device->GetRenderTarget(0, &backBuffer);
    target->GetSurfaceLevel(0, &surface);
    // Setting a target also sets the viewport to its full size, so the quads below are placed in
    // the texture's own 32 by 32 pixels.
    device->SetRenderTarget(0, surface);
    // Its own depth-stencil: a depth test inside the target works.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
    // No texture is bound while the target is filled: the colour comes straight from the vertices.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // The nearer stripe, depth 0.5, goes first. Only a depth test can then keep the green one at
    // 0.7 from painting over it.
    DrawScreenQuad(device.Get(), 0, 0, 32, 8, 0xFFFF0000, 0.5f);   // red stripe along the top
    DrawScreenQuad(device.Get(), 0, 0, 32, 8, 0xFF00FF00, 0.7f);   // behind it: hidden
    const auto inside = device.Read(surface);
    // Pixels are indexed row * width + column: row 2 lies in the 8-row stripe, row 20 below it.
    EXPECT_TRUE(ColorNear(inside[2 * 32 + 2], 0xFFFF0000));
    EXPECT_TRUE(ColorNear(inside[20 * 32 + 2], 0xFF0000FF));

    device->SetRenderTarget(0, backBuffer);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    // The 32 rows are stretched over 64, so the stripe fills rows 0 to 15. Screen row 5 shows
    // texel row 2, red, and row 50 shows texel row 25, blue; upside down the two would change
    // places.
    ShowTexture(device.Get(), target, 64);
    EXPECT_TRUE(ColorNear(device.At(5, 5), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(device.At(5, 50), 0xFF0000FF));
    // GetSurfaceLevel and GetRenderTarget each handed out a reference, which the test gives back
    // along with the texture's own.
    surface->Release();
    backBuffer->Release();
    target->Release();
}

TEST(Textures, FormatsAreSampledAsTheirBitsSay)
{
    GlDevice device;
    // In A4R4G4B4 each four-bit channel widens by repeating its digit: 0xF84C holds F, 8, 4 and C
    // and is expected as 0xFF8844CC.
    struct Case {
        D3DFORMAT format;
        DWORD bits;
        D3DCOLOR expected;
    };
    // X8R8G8B8 has no alpha: whatever its top byte, it samples opaque.
    const Case cases[] = {{D3DFMT_A8R8G8B8, 0x80C04020, 0x80C04020}, {D3DFMT_X8R8G8B8, 0x00C04020, 0xFFC04020},
        {D3DFMT_A4R4G4B4, 0xF84C, 0xFF8844CC}};
    for (const Case& c : cases) {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(D3D_OK, device->CreateTexture(2, 2, 1, 0, c.format, D3DPOOL_MANAGED, &texture, nullptr));
        D3DLOCKED_RECT locked;
        texture->LockRect(0, &locked, nullptr, 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                // Rows lie Pitch bytes apart, which may be more than the two texels need. A 16-bit
                // texel takes the low two bytes of bits, which come first in memory on a
                // little-endian machine.
                BYTE* texel = static_cast<BYTE*>(locked.pBits) + y * locked.Pitch + x * (c.format == D3DFMT_A4R4G4B4 ? 2 : 4);
                std::memcpy(texel, &c.bits, c.format == D3DFMT_A4R4G4B4 ? 2 : 4);
            }
        texture->UnlockRect(0);
        // Cleared to zero in all four channels, so an alpha of 0xFF in the X8R8G8B8 case cannot be
        // left over from the clear.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000, 1.0f, 0);
        ShowTexture(device.Get(), texture, 64);
        EXPECT_TRUE(ColorNear(device.At(32, 32), c.expected, 3, true)) << "format " << c.format;
        texture->Release();
    }
}

TEST(Viewports, ScreenVerticesArePixelsOfTheTargetAndClearsStayInTheViewport)
{
    GlDevice device;
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // The right half of the 64 by 64 target: x from 32 to 63, full height.
    const D3DVIEWPORT9 right = {32, 0, 32, 64, 0.0f, 1.0f};
    device->SetViewport(&right);
    // A clear without rectangles fills the viewport, not the whole target, so the left half must
    // stay black.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // The quad names target pixels 40-48; the viewport does not shift it.
    DrawScreenQuad(device.Get(), 40, 10, 48, 20, 0xFFFF0000);
    const auto pixels = device.Read();
    // Column 10 is outside the viewport, column 40 inside it but above the quad. Were the
    // viewport's 32 added to the quad's x, it would start at 72, off the target, and column 44
    // would stay blue. Column 39 pins the quad's left edge.
    EXPECT_TRUE(ColorNear(pixels[5 * 64 + 10], 0xFF000000));
    EXPECT_TRUE(ColorNear(pixels[5 * 64 + 40], 0xFF0000FF));
    EXPECT_TRUE(ColorNear(pixels[15 * 64 + 44], 0xFFFF0000));
    EXPECT_TRUE(ColorNear(pixels[15 * 64 + 39], 0xFF0000FF));
}

TEST(MultiSampling, AMultisampledBackBufferResolvesOnReadBackAndSurvivesAReset)
{
    GlDevice device;
    device.Parameters().MultiSampleType = D3DMULTISAMPLE_NONMASKABLE;
    device.Parameters().MultiSampleQuality = 3;
    // Multisampling belongs to the back buffer and changes only with a Reset. The stage states are
    // set after it, because a Reset puts device states back to their defaults.
    ASSERT_EQ(D3D_OK, device->Reset(&device.Parameters()));
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // A triangle whose slanted edge crosses pixels: edge pixels come out mixed.
    const ScreenVertex triangle[3] = {{0, 0, 0, 1, 0xFFFFFFFF, 0, 0}, {64, 0, 0, 1, 0xFFFFFFFF, 0, 0},
        {0, 64, 0, 1, 0xFFFFFFFF, 0, 0}};
    device->SetFVF(kScreenFVF);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(ScreenVertex));
    const auto pixels = device.Read();
    EXPECT_TRUE(ColorNear(pixels[10 * 64 + 10], 0xFFFFFFFF));
    EXPECT_TRUE(ColorNear(pixels[60 * 64 + 60], 0xFF000000));
    // The slanted edge runs from (64, 0) to (0, 64) and cuts through the pixels whose x and y add
    // up to 63. With one sample per pixel each would be plain black or white and the count would
    // be 0.
    int mixed = 0;
    for (D3DCOLOR pixel : pixels)
        mixed += ((pixel & 0xFF) > 10 && (pixel & 0xFF) < 245) ? 1 : 0;
    EXPECT_GT(mixed, 10);
}

TEST(RenderTargets, ManagedTexturesKeepTheirTexelsAcrossAReset)
{
    GlDevice device;
    IDirect3DTexture9* texture = SolidTexture(device.Get(), 0xFF20A060);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ShowTexture(device.Get(), texture, 64);
    ASSERT_TRUE(ColorNear(device.At(32, 32), 0xFF20A060));
    // The new size differs in both directions, so the back buffer has to be made anew, while the
    // texture is neither created nor filled again.
    device.Parameters().BackBufferWidth = 96;
    device.Parameters().BackBufferHeight = 48;
    ASSERT_EQ(D3D_OK, device->Reset(&device.Parameters()));
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ShowTexture(device.Get(), texture, 40);
    const auto pixels = device.Read();
    // Stops the test before the indexing below, which counts on rows of 96 pixels. Column 20 is
    // inside the 40-pixel quad, column 60 beside it.
    ASSERT_EQ(96u * 48u, pixels.size());
    EXPECT_TRUE(ColorNear(pixels[20 * 96 + 20], 0xFF20A060));
    EXPECT_TRUE(ColorNear(pixels[20 * 96 + 60], 0xFF000000));
    texture->Release();
}
