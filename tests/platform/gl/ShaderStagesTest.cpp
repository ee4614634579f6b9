// A pixel shader set without a vertex shader runs over the fixed-function
// vertex stage: the vertices are transformed, lit and coloured as without
// shaders, and the shader, with its own constants, colours the pixels.
#include "GlTestDevice.h"

#include "platform/gfx/effects/D3DXShader.h"

#include <cstring>

using gltest::ColorNear;
using gltest::GlDevice;

namespace {

constexpr D3DCOLOR kClear = 0xFF202020;
constexpr D3DCOLOR kRed = 0xFFFF0000;
constexpr D3DCOLOR kGreen = 0xFF00FF00;

// Swaps red and blue, then scales by a constant of its own.
const char* const kSwapPixelShader = R"(uniform vec4 tint;
vec4 Swap()
{
    return vec4(oD0.b, oD0.g, oD0.r, 1.0) * tint;
}
)";
// What the shader makes of red with the tint below.
constexpr D3DCOLOR kSwappedRed = 0xFF000080;

struct StageVertex {
    float x, y, z;
    float nx, ny, nz;
    D3DCOLOR color;
};
constexpr DWORD kLitFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE;

class ShaderStagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, m_device.Get());
        ID3DXBuffer* errors = nullptr;
        ASSERT_EQ(D3D_OK, D3DXCompileShader(kSwapPixelShader, UINT(std::strlen(kSwapPixelShader)), nullptr, nullptr,
                              "Swap", "ps_2_0", 0, &m_code, &errors, &m_table));
        ASSERT_EQ(D3D_OK, m_device->CreatePixelShader(static_cast<const DWORD*>(m_code->GetBufferPointer()), &m_shader));
        const D3DXVECTOR4 tint(1.0f, 1.0f, 0.5f, 1.0f);
        ASSERT_EQ(D3D_OK, m_table->SetVector(m_device.Get(), "tint", &tint));
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        m_device->SetTransform(D3DTS_VIEW, &identity);
        m_device->SetTransform(D3DTS_PROJECTION, &identity);
        m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    }
    void TearDown() override
    {
        if (m_shader)
            m_shader->Release();
        if (m_table)
            m_table->Release();
        if (m_code)
            m_code->Release();
    }

    // A quad over the left half of clip space, moved right by the world
    // matrix, facing the viewer, in the given vertex colour.
    void DrawMovedQuad(D3DCOLOR color)
    {
        const StageVertex quad[4] = {{-1, 1, 0.5f, 0, 0, -1, color}, {0, 1, 0.5f, 0, 0, -1, color},
            {0, -1, 0.5f, 0, 0, -1, color}, {-1, -1, 0.5f, 0, 0, -1, color}};
        D3DXMATRIX world;
        D3DXMatrixTranslation(&world, 1.0f, 0.0f, 0.0f);
        m_device->SetTransform(D3DTS_WORLD, &world);
        m_device->SetFVF(kLitFVF);
        m_device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(StageVertex));
    }

    GlDevice m_device;
    ID3DXBuffer* m_code = nullptr;
    ID3DXConstantTable* m_table = nullptr;
    IDirect3DPixelShader9* m_shader = nullptr;
};

TEST_F(ShaderStagesTest, aPixelShaderColoursWhatTheFixedVertexStageTransformsAndLights)
{
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 1};
    light.Direction = {0, 0, 1};
    m_device->SetLight(0, &light);
    m_device->LightEnable(0, TRUE);
    D3DMATERIAL9 material{};
    material.Diffuse = {1, 0, 0, 1};
    m_device->SetMaterial(&material);
    m_device->SetRenderState(D3DRS_AMBIENT, 0);
    m_device->SetRenderState(D3DRS_COLORVERTEX, FALSE);
    // Without the shader each draw is red on the right half only; with it
    // the red becomes the shader's. Lit, the colour comes from the red
    // material, not from the green vertices.
    struct Case {
        const char* name;
        bool lighting;
        D3DCOLOR vertexColor;
        bool shader;
        D3DCOLOR expected;
    } cases[] = {
        {"fixed function, unlit", false, kRed, false, kRed},
        {"pixel shader, unlit", false, kRed, true, kSwappedRed},
        {"fixed function, lit", true, kGreen, false, kRed},
        {"pixel shader, lit", true, kGreen, true, kSwappedRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
        m_device->SetRenderState(D3DRS_LIGHTING, c.lighting);
        m_device->SetPixelShader(c.shader ? m_shader : nullptr);
        DrawMovedQuad(c.vertexColor);
        const auto pixels = m_device.Read();
        EXPECT_TRUE(ColorNear(pixels[32 * 64 + 48], c.expected));
        EXPECT_TRUE(ColorNear(pixels[32 * 64 + 16], kClear)) << "the world matrix moved the quad";
    }
    m_device->SetPixelShader(nullptr);
}

TEST_F(ShaderStagesTest, aPixelShaderColoursPretransformedVertices)
{
    m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
    m_device->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_device->SetPixelShader(m_shader);
    gltest::DrawScreenQuad(m_device.Get(), 0, 0, 32, 16, kRed);
    m_device->SetPixelShader(nullptr);
    const auto pixels = m_device.Read();
    EXPECT_TRUE(ColorNear(pixels[8 * 64 + 16], kSwappedRed));
    EXPECT_TRUE(ColorNear(pixels[24 * 64 + 16], kClear));
}

} // namespace
