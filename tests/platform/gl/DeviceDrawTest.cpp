/*
 * Clears the device to dark blue, draws a red quad of 32 by 16 pixels given in screen coordinates,
 * and reads the image back to check that row zero is the top one and where the quad's edges fall.
 */
#include "GlTestDevice.h"

using gltest::ColorNear;
using gltest::DrawScreenQuad;
using gltest::GlDevice;

TEST(GlDevice, ClearsAndDrawsScreenQuadsWithRowZeroAtTheTop)
{
    GlDevice device;
    ASSERT_NE(nullptr, device.Get());
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000080, 1.0f, 0);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    DrawScreenQuad(device.Get(), 0, 0, 32, 16, 0xFFFF0000);
    const auto pixels = device.Read();
    EXPECT_TRUE(ColorNear(pixels[0], 0xFFFF0000));
    // Rows are 64 pixels long, so this is row 15, column 31, the quad's last pixel.
    EXPECT_TRUE(ColorNear(pixels[15 * 64 + 31], 0xFFFF0000));
    // Edges follow the pixel-centre rule: the quad ends before row 16 and column 32.
    EXPECT_TRUE(ColorNear(pixels[16 * 64], 0xFF000080));
    EXPECT_TRUE(ColorNear(pixels[32], 0xFF000080));
}
