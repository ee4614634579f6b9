// The fixed-function conventions and states: face culling by winding on the
// target, flat shading, wireframe, placed lights and scaled point sprites.
#include "EffectTestSupport.h"

#include <cmath>

using namespace gltest;

namespace {

// Draws a few hand-placed primitives through the Direct3D 9 interface of a GlDevice, reads pixels
// back and compares them with values worked out beforehand. Each test makes its own device, so no
// render state passes from one test to the next, but within a test the states persist. Every loop
// over cases therefore sets again what it varies and clears the target before it draws. Vertices
// come straight from the arrays by DrawPrimitiveUP, so the member order of a vertex struct must
// match the FVF set for it: position, normal, diffuse, specular.
struct ColoredVertex {
    float x, y, z;
    D3DCOLOR color;
};

struct NormalVertex {
    float x, y, z;
    float nx, ny, nz;
};

// Makes the vertex colour the pixel colour. Lighting is on by default in Direct3D 9 and would
// replace the vertex colour with a lit one, and selecting argument 2 keeps the texture argument
// out of the result. The alpha operation is left as it was.
void UseDiffuseOnly(IDirect3DDevice9* device)
{
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
}

} // namespace

TEST(FixedFunctionStates, CullingFollowsTheWindingAsSeenOnTheTarget)
{
    // Identity transforms: x right, y up on the target.
    const ColoredVertex clockwise[3] = {{-1, -1, 0.5f, 0xFFFFFFFF}, {-1, 1, 0.5f, 0xFFFFFFFF}, {1, -1, 0.5f, 0xFFFFFFFF}};
    // Swapping the last two corners reverses the winding but covers the same pixels, so one probe
    // serves both triangles.
    const ColoredVertex counterClockwise[3] = {clockwise[0], clockwise[2], clockwise[1]};
    struct Case {
        DWORD cull;
        bool clockwiseShown, counterClockwiseShown;
    };
    // The cull mode names the winding that is thrown away, so D3DCULL_CCW leaves the clockwise
    // triangle visible.
    const Case cases[] = {{D3DCULL_CCW, true, false}, {D3DCULL_CW, false, true}, {D3DCULL_NONE, true, true}};
    GlDevice device;
    UseDiffuseOnly(device.Get());
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    for (const Case& c : cases) {
        device->SetRenderState(D3DRS_CULLMODE, c.cull);
        for (bool isClockwise : {true, false}) {
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
            device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, isClockwise ? clockwise : counterClockwise,
                sizeof(ColoredVertex));
            // Pixel (10, 54) lies at about (-0.67, -0.70) with y up, well inside the lower left
            // half that both triangles cover.
            const bool shown = ColorNear(device.At(10, 54), 0xFFFFFFFF);
            EXPECT_EQ(isClockwise ? c.clockwiseShown : c.counterClockwiseShown, shown)
                << "cull " << c.cull << (isClockwise ? " clockwise" : " counter-clockwise");
        }
    }
}

TEST(FixedFunctionStates, FlatShadingTakesTheFirstVertexColourAndWireframeLeavesTheInsideEmpty)
{
    GlDevice device;
    UseDiffuseOnly(device.Get());
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // On the 64-pixel target the corners land near (6.4, 6.4), (57.6, 6.4) and (6.4, 57.6), since
    // (-0.8 + 1) / 2 x 64 = 6.4.
    const ColoredVertex triangle[3] = {{-0.8f, 0.8f, 0.5f, 0xFFFF0000}, {0.8f, 0.8f, 0.5f, 0xFF00FF00},
        {-0.8f, -0.8f, 0.5f, 0xFF0000FF}};
    struct Case {
        DWORD shade, fill;
    };
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    // The wireframe case has to stay last: the edge check after the loop reads the picture that
    // the final draw left on the target.
    for (const Case& c : {Case{D3DSHADE_FLAT, D3DFILL_SOLID}, Case{D3DSHADE_GOURAUD, D3DFILL_SOLID},
             Case{D3DSHADE_FLAT, D3DFILL_WIREFRAME}}) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->SetRenderState(D3DRS_SHADEMODE, c.shade);
        device->SetRenderState(D3DRS_FILLMODE, c.fill);
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(ColoredVertex));
        // Near the green second vertex and near the blue third one.
        const D3DCOLOR nearSecond = device.At(50, 8), nearThird = device.At(10, 50);
        if (c.fill == D3DFILL_WIREFRAME) {
            // Pixel (20, 20) is inside the triangle and far from its three edges, so a filled
            // triangle would colour it.
            EXPECT_TRUE(ColorNear(device.At(20, 20), 0xFF000000));
        } else if (c.shade == D3DSHADE_FLAT) {
            // Red at both probes shows that the first vertex supplies the colour. OpenGL's default
            // convention takes the last vertex of a triangle, which would give blue here.
            EXPECT_TRUE(ColorNear(nearSecond, 0xFFFF0000));
            EXPECT_TRUE(ColorNear(nearThird, 0xFFFF0000));
        } else {
            // Interpolated colours are compared by channel and not by exact value. At (50, 8) the
            // green vertex weighs about 0.86 and the red one about 0.10.
            EXPECT_GT((nearSecond >> 8) & 0xFF, (nearSecond >> 16) & 0xFF);
            EXPECT_GT(nearThird & 0xFF, (nearThird >> 16) & 0xFF);
        }
    }
    // The wireframe still draws the edges: the left one lies near column 6.
    const auto pixels = device.Read();
    bool edge = false;
    // Five columns are scanned because the edge at about 6.4 may be rasterised into a neighbouring
    // column.
    for (int x = 4; x <= 8; ++x)
        edge = edge || !ColorNear(pixels[20 * 64 + x], 0xFF000000);
    EXPECT_TRUE(edge);
}

TEST(FixedFunctionStates, PlacedLightsFallOffWithRangeAttenuationAndCone)
{
    struct Case {
        const char* name;
        D3DLIGHTTYPE type;
        D3DVECTOR position;
        D3DVECTOR direction;
        float range, attenuation0, attenuation1, theta, phi;
        int expectedGrey;  // of 255, at the centre of the lit face
    };
    const float pi = D3DX_PI;
    // The halved case follows 1 / (attenuation0 + attenuation1 x distance) = 1 / (0.2 x 10) = 0.5,
    // which is 128 of 255. Theta and phi are full cone angles: the first spot is at full strength
    // within 22.5 degrees of its axis, and the face's corners are only about 8 degrees off. The
    // second spot points 90 degrees away from the face. A directional light has no position, so
    // its zero range and attenuation must not darken it.
    const Case cases[] = {
        {"point in front", D3DLIGHT_POINT, {0, 0, 0}, {0, 0, 1}, 100, 1, 0, 0, 0, 255},
        {"point halved by linear attenuation", D3DLIGHT_POINT, {0, 0, 0}, {0, 0, 1}, 100, 0, 0.2f, 0, 0, 128},
        {"point out of range", D3DLIGHT_POINT, {0, 0, 0}, {0, 0, 1}, 5, 1, 0, 0, 0, 0},
        {"spot inside its cone", D3DLIGHT_SPOT, {0, 0, 0}, {0, 0, 1}, 100, 1, 0, pi / 4, pi / 2, 255},
        {"spot pointing away", D3DLIGHT_SPOT, {0, 0, 0}, {0, 1, 0}, 100, 1, 0, pi / 8, pi / 4, 0},
        {"directional", D3DLIGHT_DIRECTIONAL, {0, 0, 0}, {0, 0, 1}, 0, 0, 0, 0, 0, 255},
    };
    GlDevice device;
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 1.0f, 1.0f, 100.0f);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    D3DMATERIAL9 material{};
    material.Diffuse = {1, 1, 1, 1};
    device->SetMaterial(&material);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // A small face 10 units ahead, facing the eye.
    const NormalVertex face[4] = {{-1, 1, 10, 0, 0, -1}, {1, 1, 10, 0, 0, -1}, {1, -1, 10, 0, 0, -1}, {-1, -1, 10, 0, 0, -1}};
    device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
    for (const Case& c : cases) {
        D3DLIGHT9 light{};
        light.Type = c.type;
        light.Diffuse = {1, 1, 1, 1};
        light.Position = c.position;
        light.Direction = c.direction;
        light.Range = c.range;
        light.Attenuation0 = c.attenuation0;
        light.Attenuation1 = c.attenuation1;
        light.Theta = c.theta;
        light.Phi = c.phi;
        // Falloff shapes only the band between the inner and outer cones. Neither spot case puts
        // the face in that band, so this value does not enter the expected greys.
        light.Falloff = 1;
        // Every case overwrites the same slot, so one light is on at a time. Slot 3 with slots 0
        // to 2 unused also checks that an enabled light need not be the first.
        device->SetLight(3, &light);
        device->LightEnable(3, TRUE);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, face, sizeof(NormalVertex));
        const int grey = int(device.At(32, 32) & 0xFF);
        // The tolerance covers lighting computed at the corners, which are about 10.1 units from
        // the light and seen slightly askew. The halved case then gives about 125 instead of 128,
        // and the point in front about 252.
        EXPECT_NEAR(c.expectedGrey, grey, 4) << c.name;
    }
}

TEST(FixedFunctionStates, GlobalAmbientAndSpecularFromTheSecondVertexColour)
{
    GlDevice device;
    struct SpecularVertex {
        float x, y, z;
        float nx, ny, nz;
        D3DCOLOR diffuse, specular;
    };
    const SpecularVertex face[4] = {{-1, 1, 0.5f, 0, 0, -1, 0, 0xFF00FF00}, {1, 1, 0.5f, 0, 0, -1, 0, 0xFF00FF00},
        {1, -1, 0.5f, 0, 0, -1, 0, 0xFF00FF00}, {-1, -1, 0.5f, 0, 0, -1, 0, 0xFF00FF00}};
    // Specular stays zero in the material and diffuse stays zero in the light, so green can come
    // only from the vertices' second colour and red only from the ambient term.
    D3DMATERIAL9 material{};
    material.Ambient = {1, 1, 1, 1};
    material.Power = 1;
    device->SetMaterial(&material);
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Specular = {1, 1, 1, 1};
    light.Direction = {0, 0, 1};
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetRenderState(D3DRS_AMBIENT, 0xFF400000);
    device->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2);
    // A distant viewer: the half vector is the same at every vertex.
    device->SetRenderState(D3DRS_LOCALVIEWER, FALSE);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR);
    struct Case {
        BOOL specular;
        D3DCOLOR expected;
    };
    // Ambient gives red 0x40 in both cases. The light shines straight along the view onto a face
    // turned to the eye, so normal and half vector coincide, the specular factor is 1 and the full
    // green 0xFF is added when specular is enabled.
    for (const Case& c : {Case{FALSE, 0xFF400000}, Case{TRUE, 0xFF40FF00}}) {
        device->SetRenderState(D3DRS_SPECULARENABLE, c.specular);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, face, sizeof(SpecularVertex));
        EXPECT_TRUE(ColorNear(device.At(32, 32), c.expected, 4)) << "specular " << c.specular;
    }
}

TEST(FixedFunctionStates, ScaledPointSpritesShrinkWithDistance)
{
    GlDevice device(128, 128);
    UseDiffuseOnly(device.Get());
    // Only the colour is cleared between distances. With depth testing on, the point at distance 2
    // would be hidden by the depth left by the one at distance 1.
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
    device->SetRenderState(D3DRS_POINTSIZE, platform::gfx::FloatBits(0.25f));
    // The scale divides by the square root of A + B x d + C x d x d. A defaults to 1, which would
    // shrink the point at distance 1 from 32 pixels to about 23, so it is zeroed. B keeps its
    // default of 0.
    device->SetRenderState(D3DRS_POINTSCALE_A, platform::gfx::FloatBits(0.0f));
    device->SetRenderState(D3DRS_POINTSCALE_C, platform::gfx::FloatBits(1.0f));
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 1.0f, 0.1f, 100.0f);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    // Size = viewport height x size / distance: 128 x 0.25 / d.
    for (float distance : {1.0f, 2.0f, 4.0f}) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        const ColoredVertex point = {0, 0, distance, 0xFFFFFFFF};
        device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof(ColoredVertex));
        const auto pixels = device.Read();
        // Row 64 passes through the sprite, which is centred on the target, so the lit pixels
        // along it give its width: 32, 16 and 8 for the three distances.
        int lit = 0;
        for (int x = 0; x < 128; ++x)
            lit += (pixels[64 * 128 + x] & 0xFF) > 128 ? 1 : 0;
        EXPECT_NEAR(32.0f / distance, float(lit), 1.5f) << "distance " << distance;
    }
}

TEST(FixedFunctionStates, StagesWithoutATextureShowTheVertexColour)
{
    GlDevice device;
    // The application's standing stage: texture times diffuse, alpha likewise.
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    struct Case {
        DWORD colorOp;
        D3DCOLOR vertex;
        D3DCOLOR expected;  // over white
    };
    // The shadow darkening: black at alpha 80 over the picture, with SUBTRACT.
    const Case cases[] = {{D3DTOP_SUBTRACT, 0x50000000, 0xFFAFAFAF}, {D3DTOP_MODULATE, 0xFF336699, 0xFF336699}};
    struct QuadVertex {
        float x, y, z, w;
        D3DCOLOR color;
    };
    for (const Case& c : cases) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
        device->SetTextureStageState(0, D3DTSS_COLOROP, c.colorOp);
        // In pixels of the back buffer, z 0 and w 1, drawn without a transform.
        const QuadVertex quad[4] = {{0, 0, 0, 1, c.vertex}, {64, 0, 0, 1, c.vertex}, {64, 64, 0, 1, c.vertex},
            {0, 64, 0, 1, c.vertex}};
        device->SetFVF(D3DFVF_XYZW | D3DFVF_DIFFUSE);
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(QuadVertex));
        const auto pixels = device.Read();
        // The four corner pixels and the centre show that the quad fills the target exactly; a
        // quad shifted by a pixel would leave a white row or column at an edge.
        for (int at : {0, 63, 64 * 63, 64 * 64 - 1, 32 * 64 + 32})
            EXPECT_TRUE(ColorNear(pixels[at], c.expected)) << "operation " << c.colorOp << " pixel " << at;
    }
}
