// Effects on the null backend: techniques by name, parameters by name and
// element, validation by shader version, and draws recorded with the pass.
#include "NullDevice.h"

#include "platform/gfx/effects/D3DXEffectFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nulltest::NullDevice;

namespace {

// Loads a built-in effect by its number; the caller owns the result and must release it. A failure
// is recorded with EXPECT because gtest's ASSERT macros cannot be used in a function that returns
// a value, so a caller may then get null.
ID3DXEffect* Load(IDirect3DDevice9* device, int resource)
{
    ID3DXEffect* effect = nullptr;
    EXPECT_EQ(D3D_OK, D3DXCreateEffectFromResourceA(device, nullptr, MAKEINTRESOURCEA(resource), nullptr, nullptr, 0,
                          nullptr, &effect, nullptr));
    return effect;
}

} // namespace

TEST(SharedEffectTechniques, EveryEffectHasTheTechniquesItsUsersAskFor)
{
    NullDevice device;
    struct Case {
        int resource;
        std::vector<const char*> techniques;
    };
    const Case cases[] = {
        {981, {"NormalMap_1_1", "NormalMap_2_0", "Default_2_0", "Default_1_1", "Dirt_2_0", "Dirt_1_1", "Shadow_1_1"}},
        {960, {"TerrainGradient_2_0", "TerrainGradient_1_1", "TerrainCustomBitmap_2_0", "TerrainCustomBitmap_1_1",
                  "Default_2_0", "Default_1_1", "DefaultTransparency_2_0", "DefaultTransparency_1_1", "Blur",
                  "ExhaustEffect", "CyclicalParticles", "Particles", "DirtEffect", "DefaultInfrared",
                  "TerrainGradientInfrared_2_0", "TerrainGradientInfrared_1_1", "TerrainCustomBitmapInfrared_2_0",
                  "TerrainCustomBitmapInfrared_1_1", "ExplosionInfrared", "CyclicalParticlesInfrared",
                  "ParticlesInfrared"}},
        {961, {"CyclicalParticles", "Particles", "ExhaustEffect", "Rotation", "MissionTube"}},
        {962, {"Default_2_0", "Default_1_1"}},
        {955, {"Gradient_2_0", "Gradient_1_1", "CustomBitmap_2_0", "CustomBitmap_1_1",
                  "CustomBitmapWithGradient_2_0", "CustomBitmapWithGradient_1_1"}},
    };
    for (const Case& c : cases) {
        ID3DXEffect* effect = Load(device.Get(), c.resource);
        ASSERT_NE(nullptr, effect);
        // The equal count together with the lookups below makes the list exact: a technique that
        // is missing fails the lookup, and an extra one fails the count until it is listed here.
        EXPECT_EQ(c.techniques.size(), effect->Source().techniques.size()) << c.resource;
        for (const char* name : c.techniques)
            EXPECT_NE(nullptr, effect->GetTechniqueByName(name)) << c.resource << " " << name;
        effect->Release();
    }
    // Starts as a non-null dummy to prove that a failed load clears the output pointer.
    ID3DXEffect* missing = reinterpret_cast<ID3DXEffect*>(1);
    EXPECT_EQ(D3DERR_NOTFOUND, D3DXCreateEffectFromResourceA(device.Get(), nullptr, MAKEINTRESOURCEA(999), nullptr,
                                   nullptr, 0, nullptr, &missing, nullptr));
    EXPECT_EQ(nullptr, missing);
}

TEST(SharedEffectParameters, FogStartsAtItsDefaultsUntilSet)
{
    NullDevice device;
    for (int resource : {981, 960, 961, 962, 955}) {
        ID3DXEffect* effect = Load(device.Get(), resource);
        float end = 0, rcp = 0;
        EXPECT_EQ(D3D_OK, effect->GetFloat("fFogEnd", &end));
        EXPECT_EQ(D3D_OK, effect->GetFloat("fRcpFogEndMinusFogStart", &rcp));
        EXPECT_FLOAT_EQ(300.0f, end) << resource;
        // The reciprocal is stored ready-made: with a fog end of 300 and a start of 144.1 it is 1
        // / 155.9, about 0.00641. It is a parameter of its own, so this also checks that the two
        // defaults agree.
        EXPECT_NEAR(1.0f / (300.0f - 144.1f), rcp, 1e-7f) << resource;
        effect->Release();
    }
}

TEST(SharedEffectParameters, ArraysAreSetElementByElementWithinTheirRoom)
{
    NullDevice device;
    struct Case {
        int resource;
        const char* name;
        bool accepted;
    };
    // The Lights effect has room for 8 additional lights, the Mesh effect for 2.
    const Case cases[] = {{981, "vecAdditionalLightSourcePos[0]", true}, {981, "vecAdditionalLightSourcePos[7]", true},
        {981, "vecAdditionalLightSourcePos[8]", false}, {962, "vecAdditionalLightSourcePos[1]", true},
        {962, "vecAdditionalLightSourcePos[2]", false}, {981, "vecAdditionalLightSourcePos[-1]", false},
        {981, "vecAdditionalLightSourcePos[1", false}, {981, "vecNoSuchParameter[0]", false},
        {962, "fMudIntensityX", false}};
    for (const Case& c : cases) {
        ID3DXEffect* effect = Load(device.Get(), c.resource);
        const D3DXVECTOR4 value(1, 2, 3, 4);
        // The index must be below the array's room: for 981, [7] is the last of 8 and [8] is
        // refused; for 962, [1] is the last of 2. A negative index, a missing closing bracket and
        // an undeclared name fail as well, with an error result.
        EXPECT_EQ(c.accepted, SUCCEEDED(effect->SetVector(c.name, &value))) << c.resource << " " << c.name;
        effect->Release();
    }
    ID3DXEffect* effect = Load(device.Get(), 981);
    const D3DXVECTOR4 third(5, 6, 7, 8);
    // Element 2 is written in a vector, a float and an integer array, so the index is tried with
    // each value type.
    effect->SetVector("vecAdditionalLightSourceColor[2]", &third);
    effect->SetFloat("fAdditionalLightSourceRange[2]", 100.0f);
    effect->SetInt("nFalloffType[2]", 1);
    D3DXVECTOR4 read;
    effect->GetVector("vecAdditionalLightSourceColor[2]", &read);
    EXPECT_EQ(third, read);
    // The neighbour was never set and must still read as zeros, which shows that the write touched
    // only its own element.
    effect->GetVector("vecAdditionalLightSourceColor[1]", &read);
    EXPECT_EQ(D3DXVECTOR4(0, 0, 0, 0), read);
    float range = 0;
    int falloff = 0;
    effect->GetFloat("fAdditionalLightSourceRange[2]", &range);
    effect->GetInt("nFalloffType[2]", &falloff);
    EXPECT_EQ(100.0f, range);
    EXPECT_EQ(1, falloff);
    effect->Release();
}

TEST(SharedEffectParameters, ValuesOfEveryKindRoundTrip)
{
    NullDevice device;
    ID3DXEffect* effect = Load(device.Get(), 981);
    D3DXMATRIX world, read;
    D3DXMatrixRotationYawPitchRoll(&world, 0.3f, 0.2f, 0.1f);
    // The rotation with a translation added makes the matrix unsymmetrical, so a transposed copy
    // would not compare equal.
    world._41 = 7;
    EXPECT_EQ(D3D_OK, effect->SetMatrix("matWorld", &world));
    effect->GetMatrix("matWorld", &read);
    EXPECT_EQ(world, read);
    const int lights = 3;
    // SetValue takes raw bytes and their size, while the typed getter reads them back; both ways
    // have to agree on how the value is stored.
    EXPECT_EQ(D3D_OK, effect->SetValue("nNumAdditionalLightSources", &lights, sizeof lights));
    int count = 0;
    effect->GetInt("nNumAdditionalLightSources", &count);
    EXPECT_EQ(3, count);
    const float power = 12.5f;
    EXPECT_EQ(D3D_OK, effect->SetValue("fSpecularPower", &power, sizeof power));
    float readPower = 0;
    effect->GetFloat("fSpecularPower", &readPower);
    EXPECT_EQ(power, readPower);
    // Names the effect does not declare change nothing.
    EXPECT_TRUE(FAILED(effect->SetFloat("fNoSuchThing", 1.0f)));
    // A null name is refused like an unknown one.
    EXPECT_TRUE(FAILED(effect->SetMatrix(nullptr, &world)));
    effect->Release();
}

TEST(SharedEffectValidation, TechniquesNeedTheShaderVersionTheirNameSays)
{
    struct Case {
        DWORD shaderVersion;
        const char* technique;
        bool valid;
    };
    // The suffix gives the lowest version that will do: 0x200 accepts both techniques, 0x101 only
    // the _1_1 one, and 0 neither. An unknown technique fails even at the highest version.
    const Case cases[] = {{0x200, "Default_2_0", true}, {0x200, "Default_1_1", true}, {0x101, "Default_2_0", false},
        {0x101, "Default_1_1", true}, {0, "Default_1_1", false}, {0x200, "NoSuchTechnique", false}};
    for (const Case& c : cases) {
        NullDevice device;
        // Set after the device is made but before the effect is loaded, so the load and the
        // validation both run under this version.
        platform::gfx::DeviceTestHooks::Get().shaderVersion = c.shaderVersion;
        ID3DXEffect* effect = Load(device.Get(), 962);
        EXPECT_EQ(c.valid, SUCCEEDED(effect->ValidateTechnique(c.technique)))
            << std::hex << c.shaderVersion << " " << c.technique;
        effect->Release();
    }
}

TEST(SharedEffectDrawing, DrawsInsideAPassAreRecordedWithItsTechnique)
{
    NullDevice device;
    ID3DXEffect* effect = Load(device.Get(), 962);
    // Three vertices of eight floats. All zeros will do, because the test looks at what is
    // recorded and not at any pixels.
    const float triangle[3 * 8] = {};
    // 0x112 is position, normal and one texture coordinate pair: 12 + 12 + 8 bytes, the stride of
    // 32 passed to the draws.
    device->SetFVF(0x112);
    effect->SetTechnique("Default_1_1");
    UINT passes = 0;
    ASSERT_EQ(D3D_OK, effect->Begin(&passes, 0));
    ASSERT_EQ(1u, passes);
    // With one pass only index 0 exists. The refused call must not disturb the effect, since pass
    // 0 is begun right after it.
    EXPECT_EQ(D3DERR_INVALIDCALL, effect->BeginPass(1));
    effect->BeginPass(0);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, 32);
    effect->EndPass();
    effect->End();
    // The same draw once more, after EndPass and End, to show that the technique is not left
    // behind on the device.
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, 32);
    const auto& draws = device.Recorder().Draws();
    ASSERT_EQ(2u, draws.size());
    EXPECT_EQ("Default_1_1", draws[0].technique);
    // An empty name marks a draw made outside any effect.
    EXPECT_EQ("", draws[1].technique);
    effect->Release();
}

TEST(EffectText, ErrorsComeBackInTheBuffer)
{
    NullDevice device;
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Each text breaks one rule: a pass before any technique, a pass naming a vertex block that
    // does not exist, a uniform of an unsupported type, and an unknown render state. The second
    // string is the part of the message that points to the culprit.
    const Case cases[] = {{"//! effect Broken 1\n//! pass P0 vertex=V\n", "outside a technique"},
        {"//! effect Broken 1\n//! technique T\n//! pass P0 vertex=Missing\n", "Missing"},
        {"//! effect Broken 1\n//! common\nuniform dmat4 m;\n", "dmat4"},
        {"//! effect Broken 1\n//! vertex V\nvoid VertexMain() {}\n//! technique T\n//! pass P0 vertex=V state=NOPE:1\n",
            "NOPE"}};
    for (const Case& c : cases) {
        ID3DXEffect* effect = nullptr;
        ID3DXBuffer* errors = nullptr;
        // The length leaves out the terminating NUL, so the parser is given just the text.
        EXPECT_TRUE(FAILED(D3DXCreateEffect(device.Get(), c.text, UINT(std::string(c.text).size()), nullptr, nullptr,
            0, nullptr, &effect, &errors)));
        EXPECT_EQ(nullptr, effect);
        // Stops here without a buffer, since the next check reads through it.
        ASSERT_NE(nullptr, errors);
        // The buffer is read as a C string, so the message must end with a NUL. Only a fragment is
        // compared, which leaves the rest of the wording free.
        EXPECT_NE(std::string::npos, std::string(static_cast<const char*>(errors->GetBufferPointer())).find(c.mentions))
            << c.text;
        errors->Release();
    }
}
