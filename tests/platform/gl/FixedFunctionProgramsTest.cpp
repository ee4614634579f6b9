// The fixed-function stages drawn by a program made for each state: the
// same pixels as the single program that reads every state from uniforms,
// each state compiled once, and the programs kept across a device reset.
#include "EffectTestSupport.h"

#include "platform/gfx/Direct3DDevice9.h"
#include "platform/gfx/gl/GlBackend.h"

#include <functional>
#include <string>

using namespace gltest;
using platform::gfx::DeviceTestHooks;
using platform::gfx::FloatBits;

namespace {

// The fields must stay in the order that Direct3D fixes for the flags of kFullFVF: position,
// normal, diffuse, specular, then the two coordinate pairs. The vertices are handed over as raw
// memory with the size of this struct as the stride, so a field moved or added here shifts what
// the device reads.
struct FullVertex {
    float x, y, z;
    float nx, ny, nz;
    D3DCOLOR diffuse, specular;
    float u0, v0, u1, v1;
};
constexpr DWORD kFullFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2;

// Texels of every colour and alpha, so that each operation shows.
IDirect3DTexture9* PatternTexture(IDirect3DDevice9* device, DWORD seed)
{
    IDirect3DTexture9* texture = nullptr;
    device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    // Texel i goes to row i / 4, column i % 4. The pitch is in bytes and may exceed the row's
    // width, hence the division by four. The product wraps at 32 bits, which is harmless here, and
    // the OR keeps every channel at 0x10 or more. With the seed 0x01234567 the first texel is
    // 0x11335577.
    for (DWORD i = 0; i < 16; ++i)
        static_cast<D3DCOLOR*>(locked.pBits)[(i / 4) * (locked.Pitch / 4) + i % 4] = (i * 0x3B17A5C9u + seed) | 0x10101010u;
    texture->UnlockRect(0);
    // The caller owns this reference and has to release it.
    return texture;
}

// A lit, coloured, textured quad tilted away from the eye, so that depth,
// fog, light direction and every interpolant vary over it.
void DrawTiltedQuad(IDirect3DDevice9* device)
{
    D3DXMATRIX projection, world;
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 1.0f, 1.0f, 100.0f);
    // Turning the quad by 0.6 about x takes its depth of 8 to about 10 along the edge at y = 6 and
    // about 3.2 along the edge at y = -6. The fog cases choose their range to suit these depths.
    D3DXMatrixRotationX(&world, 0.6f);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->SetTransform(D3DTS_WORLD, &world);
    // The four alphas, 0xFF, 0x80, 0x20 and 0xC0, lie on both sides of the alpha reference 0x80
    // used below, so a comparison can pass over part of the quad and fail over the rest.
    const FullVertex quad[4] = {{-6, 6, 8, -0.3f, 0.2f, -1, 0xFFFF2040, 0x00104080, 0, 0, 0, 1},
        {6, 6, 8, 0.3f, 0.2f, -1, 0x8020FF40, 0x00803010, 1, 0, 1, 1},
        {6, -6, 8, 0.3f, -0.2f, -1, 0x204020FF, 0x00202020, 1, 1, 1, 0},
        {-6, -6, 8, -0.3f, -0.2f, -1, 0xC0FFFFFF, 0x00FF0000, 0, 1, 0, 0}};
    device->SetFVF(kFullFVF);
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(FullVertex));
}

// Takes vertices already in screen space, so the transforms play no part. Its alphas run from 0x40
// to 0xFF, on both sides of the reference 0x60 in the case that uses it.
void DrawScreenQuadOfColours(IDirect3DDevice9* device)
{
    const ScreenVertex quad[4] = {{4, 4, 0.5f, 1, 0xFFFF0000, 0, 0}, {60, 4, 0.5f, 1, 0x8000FF00, 1, 0},
        {60, 60, 0.5f, 1, 0x400000FF, 1, 1}, {4, 60, 0.5f, 1, 0xFFFFFFFF, 0, 1}};
    device->SetFVF(kScreenFVF);
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ScreenVertex));
}

void DrawPoints(IDirect3DDevice9* device)
{
    // The points lie at depths 2, 4 and 3, so that scaling by distance gives each a different
    // size.
    const FullVertex points[3] = {{-0.5f, 0.5f, 2, 0, 0, -1, 0xFFFF8000, 0, 0, 0, 0, 0},
        {0.5f, 0.0f, 4, 0, 0, -1, 0xFF00FF80, 0, 0, 0, 0, 0}, {-0.2f, -0.5f, 3, 0, 0, -1, 0xFF8080FF, 0, 0, 0, 0, 0}};
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 1.0f, 1.0f, 100.0f);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->SetFVF(kFullFVF);
    device->DrawPrimitiveUP(D3DPT_POINTLIST, 3, points, sizeof(FullVertex));
}

// The mesh effect over a quad whose depth runs from 0.1 at the top to 0.9
// at the bottom: the effect's fog (one minus the depth here) and the texels'
// alpha vary over it.
void DrawWithMeshEffect(IDirect3DDevice9* device)
{
    ID3DXEffect* effect = LoadEffect(device, 962);
    SetVector(effect, "TotalDiffuse", 1, 1, 1, 1);
    effect->SetFloat("fMudIntensity", 1.0f);
    effect->SetFloat("fFogEnd", 1.0f);
    // With an end of 1 and a reciprocal of 1 the factor is (1 - depth) * 1: 0.9 along the top edge
    // and 0.1 along the bottom.
    effect->SetFloat("fRcpFogEndMinusFogStart", 1.0f);
    const EffectVertex quad[4] = {{-0.9f, 0.9f, 0.1f, 0, 0, -1, 0, 0, 0, 0}, {0.9f, 0.9f, 0.1f, 0, 0, -1, 1, 0, 1, 0},
        {0.9f, -0.9f, 0.9f, 0, 0, -1, 1, 1, 1, 1}, {-0.9f, -0.9f, 0.9f, 0, 0, -1, 0, 1, 0, 1}};
    DrawWithEffect(device, effect, "Default_2_0", quad, 4);
    // The effect is loaded anew for each draw and released here, so none is held when the device
    // is reset for the next case.
    effect->Release();
}

void Stage(IDirect3DDevice9* device, DWORD stage, DWORD op, DWORD arg1, DWORD arg2)
{
    device->SetTextureStageState(stage, D3DTSS_COLOROP, op);
    device->SetTextureStageState(stage, D3DTSS_COLORARG1, arg1);
    device->SetTextureStageState(stage, D3DTSS_COLORARG2, arg2);
}

void AlphaStage(IDirect3DDevice9* device, DWORD stage, DWORD op, DWORD arg1, DWORD arg2)
{
    device->SetTextureStageState(stage, D3DTSS_ALPHAOP, op);
    device->SetTextureStageState(stage, D3DTSS_ALPHAARG1, arg1);
    device->SetTextureStageState(stage, D3DTSS_ALPHAARG2, arg2);
}

// One set of values serves all three types, since Direct3D ignores the fields a type does not use:
// a directional light has no position, range or attenuation, and the two cone angles matter to a
// spot light alone. The attenuation is 1 / (0.5 + 0.05 d), which gives full strength at a distance
// of 10 and half at 30.
D3DLIGHT9 MakeLight(D3DLIGHTTYPE type, float r, float g, float b)
{
    D3DLIGHT9 light{};
    light.Type = type;
    light.Diffuse = {r, g, b, 1};
    light.Specular = {1, 1, 1, 1};
    light.Ambient = {0.1f, 0.1f, 0.1f, 1};
    light.Position = {1, 2, 4};
    light.Direction = {0.2f, -0.3f, 1};
    light.Range = 50;
    light.Attenuation0 = 0.5f;
    light.Attenuation1 = 0.05f;
    light.Theta = 0.4f;
    light.Phi = 1.2f;
    light.Falloff = 1;
    return light;
}

void UseLights(IDirect3DDevice9* device, std::initializer_list<D3DLIGHTTYPE> types)
{
    // Overrides the unlit state that DrawCase sets up, which is why the set-up function has to run
    // after it.
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    D3DMATERIAL9 material{};
    material.Diffuse = {0.9f, 0.8f, 0.7f, 0.6f};
    material.Ambient = {0.3f, 0.3f, 0.5f, 1};
    material.Specular = {0.6f, 0.6f, 0.6f, 1};
    material.Emissive = {0.05f, 0, 0.1f, 0};
    material.Power = 12;
    device->SetMaterial(&material);
    device->SetRenderState(D3DRS_AMBIENT, 0xFF202830);
    DWORD index = 0;
    for (D3DLIGHTTYPE type : types) {
        // Red rises by 0.2 with each index, 0.3, 0.5, 0.7, so lights that were mixed up or dropped
        // would change the colour.
        const D3DLIGHT9 light = MakeLight(type, 0.3f + 0.2f * index, 0.8f, 0.5f);
        device->SetLight(index, &light);
        device->LightEnable(index++, TRUE);
    }
}

// One row of the table: a name for failure messages, a function that changes the fresh state, and
// the geometry to draw with it. The set-up is a std::function because many of them capture a loop
// variable; a plain function pointer is enough for the drawing.
struct Case {
    std::string name;
    std::function<void(IDirect3DDevice9*)> setUp;
    void (*draw)(IDirect3DDevice9*) = DrawTiltedQuad;
    bool drawsNothing = false;  // an alpha test that never passes
};

// The order matters at two places. The test of compile counts takes entry 2 as the modulate
// operation, since the operations start at D3DTOP_SELECTARG1, and takes the last entry as flat
// shading. New cases belong between the operations and that last one.
std::vector<Case> StateTable()
{
    std::vector<Case> cases;
    // Every colour operation on stage 1 (15, which this device lacks, passes
    // the colour on), over a textured stage 0, with its alpha counterpart.
    for (DWORD op = D3DTOP_SELECTARG1; op <= D3DTOP_BLENDCURRENTALPHA; ++op) {
        // The operation is captured by value because the function runs long after this loop has
        // ended.
        cases.push_back({"operation " + std::to_string(op), [op](IDirect3DDevice9* d) {
            Stage(d, 0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
            AlphaStage(d, 0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
            Stage(d, 1, op, D3DTA_TEXTURE, D3DTA_CURRENT);
            AlphaStage(d, 1, op, D3DTA_TEXTURE, D3DTA_CURRENT);
            // The second coordinates have v turned upside down against the first, so a stage that
            // read the wrong set would show other texels.
            d->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
        }});
    }
    struct Arguments {
        const char* name;
        DWORD arg1, arg2;
    };
    // The modifiers are flags added to the source. Complement takes one minus the value and alpha
    // replicate spreads the alpha over the colour; the third case sets both on one argument.
    for (const Arguments& a : {Arguments{"complement", D3DTA_TEXTURE | D3DTA_COMPLEMENT, D3DTA_DIFFUSE},
             Arguments{"alpha replicate", D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE, D3DTA_SPECULAR},
             Arguments{"both modifiers", D3DTA_DIFFUSE | D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE, D3DTA_TFACTOR},
             Arguments{"texture factor", D3DTA_TFACTOR, D3DTA_CURRENT}}) {
        cases.push_back({std::string("arguments ") + a.name, [a](IDirect3DDevice9* d) {
            d->SetRenderState(D3DRS_TEXTUREFACTOR, 0x9060C030);
            Stage(d, 0, D3DTOP_MODULATE2X, a.arg1, a.arg2);
            AlphaStage(d, 0, D3DTOP_ADDSIGNED, a.arg1, a.arg2);
        }});
    }
    cases.push_back({"stage without a texture", [](IDirect3DDevice9* d) {
        // DrawCase has bound a texture here, so it must be taken off again. Stage 1 still names
        // the texture as an argument, and stage 2 works on whatever stage 1 passes on.
        d->SetTexture(1, nullptr);
        Stage(d, 0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
        Stage(d, 1, D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_CURRENT);
        Stage(d, 2, D3DTOP_MODULATE, D3DTA_SPECULAR, D3DTA_CURRENT);
        d->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    }});
    for (DWORD func = D3DCMP_NEVER; func <= D3DCMP_ALWAYS; ++func) {
        cases.push_back({"alpha function " + std::to_string(func), [func](IDirect3DDevice9* d) {
            Stage(d, 0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT);
            AlphaStage(d, 0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT);
            d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
            d->SetRenderState(D3DRS_ALPHAFUNC, func);
            // The reference lies inside the range of the quad's alphas, so D3DCMP_NEVER is the one
            // function marked as drawing nothing.
            d->SetRenderState(D3DRS_ALPHAREF, 0x80);
        }, DrawTiltedQuad, func == D3DCMP_NEVER});
    }
    for (bool range : {false, true}) {
        cases.push_back({range ? "range fog" : "depth fog", [range](IDirect3DDevice9* d) {
            d->SetRenderState(D3DRS_FOGENABLE, TRUE);
            d->SetRenderState(D3DRS_FOGCOLOR, 0xFF3060A0);
            d->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
            d->SetRenderState(D3DRS_RANGEFOGENABLE, range);
            // Render states are DWORDs, so a float is passed as its bit pattern. With fog from 4
            // to 14 the quad's near edge, at depth 3.2, is clear, and its far edge, at depth 10,
            // keeps (14 - 10) / (14 - 4) = 0.4 of its own colour. Range fog measures the distance
            // from the eye instead, which is greater towards the sides.
            d->SetRenderState(D3DRS_FOGSTART, FloatBits(4));
            d->SetRenderState(D3DRS_FOGEND, FloatBits(14));
        }});
    }
    for (D3DLIGHTTYPE type : {D3DLIGHT_POINT, D3DLIGHT_SPOT, D3DLIGHT_DIRECTIONAL}) {
        cases.push_back({"light of type " + std::to_string(type), [type](IDirect3DDevice9* d) { UseLights(d, {type}); }});
    }
    cases.push_back({"three lights, specular, local viewer, colour sources", [](IDirect3DDevice9* d) {
        UseLights(d, {D3DLIGHT_DIRECTIONAL, D3DLIGHT_POINT, D3DLIGHT_SPOT});
        d->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
        d->SetRenderState(D3DRS_LOCALVIEWER, TRUE);
        d->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
        // Diffuse now comes from the vertex's first colour and ambient from its second, in place
        // of the material that UseLights has set.
        d->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
        d->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR2);
        // Switches off the point light in the middle, so the lights in use are 0 and 2 with a gap
        // between them.
        d->LightEnable(1, FALSE);
    }});
    cases.push_back({"pre-transformed with fog and alpha test", [](IDirect3DDevice9* d) {
        d->SetRenderState(D3DRS_FOGENABLE, TRUE);
        d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        d->SetRenderState(D3DRS_ALPHAREF, 0x60);
    }, DrawScreenQuadOfColours});
    cases.push_back({"scaled point sprites", [](IDirect3DDevice9* d) {
        d->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
        d->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
        d->SetRenderState(D3DRS_POINTSIZE, FloatBits(0.4f));
        d->SetRenderState(D3DRS_POINTSCALE_A, FloatBits(0.0f));
        // With A at zero and C at one the size goes as 0.4 / distance, so the point at depth 2
        // comes out nearly twice as large as the one at depth 4.
        d->SetRenderState(D3DRS_POINTSCALE_C, FloatBits(1.0f));
    }, DrawPoints});
    // An effect's programs take the fog and the alpha test from the state too.
    for (DWORD func : {D3DCMP_GREATER, D3DCMP_LESSEQUAL}) {
        cases.push_back({"mesh effect with fog and alpha function " + std::to_string(func), [func](IDirect3DDevice9* d) {
            d->SetRenderState(D3DRS_FOGENABLE, TRUE);
            d->SetRenderState(D3DRS_FOGCOLOR, 0xFF3060A0);
            d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
            d->SetRenderState(D3DRS_ALPHAFUNC, func);
            d->SetRenderState(D3DRS_ALPHAREF, 0x80);
        }, DrawWithMeshEffect});
    }
    cases.push_back({"mesh effect without fog or alpha test", [](IDirect3DDevice9*) {}, DrawWithMeshEffect});
    cases.push_back({"flat shading", [](IDirect3DDevice9* d) { d->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT); }});
    return cases;
}

// Draws one case from a clean start and returns its pixels. The steps depend on their order: the
// reset wipes the states of the case before, the textures and common states follow, and the case's
// own set-up comes last so that it can override them.
std::vector<D3DCOLOR> DrawCase(GlDevice& device, const Case& c, bool singleProgram)
{
    // The switch is global, so it is put back before returning; otherwise later draws would go on
    // using the single program.
    DeviceTestHooks::Get().singleFixedFunctionProgram = singleProgram;
    // A fresh state for every case: the device's defaults, two textures.
    device->Reset(&device.Parameters());
    IDirect3DTexture9* first = PatternTexture(device.Get(), 0x01234567);
    IDirect3DTexture9* second = PatternTexture(device.Get(), 0x89ABCDEF);
    device->SetTexture(0, first);
    device->SetTexture(1, second);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // The same opaque black is what the comparison counts as not drawn, so the two values must
    // change together.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    c.setUp(device.Get());
    c.draw(device.Get());
    std::vector<D3DCOLOR> pixels = device.Read();
    // A bound texture is also held by the device, so it is unbound first and the release below can
    // free it.
    device->SetTexture(0, nullptr);
    device->SetTexture(1, nullptr);
    first->Release();
    second->Release();
    DeviceTestHooks::Get().singleFixedFunctionProgram = false;
    return pixels;
}

platform::gfx::GlBackend& Backend(GlDevice& device)
{
    // An unchecked cast, valid only while the device runs on the OpenGL backend.
    return static_cast<platform::gfx::GlBackend&>(device->Backend());
}

} // namespace

TEST(FixedFunctionPrograms, EachStateDrawsTheSamePixelsAsTheSingleProgram)
{
    GlDevice device;
    ASSERT_NE(nullptr, device.Get());
    // Both ways of drawing run back to back on one device, so the choice of program is the only
    // thing that differs between the two images.
    for (const Case& c : StateTable()) {
        const std::vector<D3DCOLOR> keyed = DrawCase(device, c, false);
        const std::vector<D3DCOLOR> single = DrawCase(device, c, true);
        int differing = 0, drawn = 0;
        for (std::size_t i = 0; i < keyed.size(); ++i) {
            differing += !ColorNear(keyed[i], single[i], 1, true);
            drawn += keyed[i] != 0xFF000000;
        }
        EXPECT_EQ(0, differing) << c.name;
        // Two blank images would agree perfectly, so this makes sure that the case drew something,
        // or drew nothing where that is what it expects.
        EXPECT_EQ(c.drawsNothing, drawn == 0) << c.name;
    }
}

TEST(FixedFunctionPrograms, EachStateIsCompiledOnceAndKeptAcrossAReset)
{
    GlDevice device;
    ASSERT_NE(nullptr, device.Get());
    const std::vector<Case> table = StateTable();
    // Entry 2 is operation 4, D3DTOP_MODULATE, counting from D3DTOP_SELECTARG1, which is 2.
    const Case& modulate = table[2];
    const Case& flat = table.back();
    auto builds = [&] { return Backend(device).ProgramBuilds(); };

    // Counts are compared with this starting value, since making the device may already have built
    // programs.
    const int before = builds();
    const std::vector<D3DCOLOR> first = DrawCase(device, modulate, false);
    EXPECT_EQ(before + 1, builds());
    DrawCase(device, flat, false);
    // Flat shading needs a program of its own, so the count rises by one more.
    EXPECT_EQ(before + 2, builds());
    // Values that are not in the key (a colour, a matrix) reuse the program.
    device->SetRenderState(D3DRS_TEXTUREFACTOR, 0x12345678);
    // Compared exactly, with no tolerance: the same program with the same inputs has to repeat its
    // pixels.
    EXPECT_EQ(first, DrawCase(device, modulate, false));
    DrawCase(device, flat, false);
    EXPECT_EQ(before + 2, builds());
    // DrawCase resets the device before each draw: the programs outlive it.
    ASSERT_EQ(D3D_OK, device->Reset(&device.Parameters()));
    EXPECT_EQ(first, DrawCase(device, modulate, false));
    EXPECT_EQ(before + 2, builds());
}
