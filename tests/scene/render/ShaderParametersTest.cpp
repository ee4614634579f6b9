// The standard shader parameters on an effect and on a constant table.
#include "scene/objects/SceneProbe.h"

#include "environment/Light.h"
#include "environment/Lighting.h"
#include "platform/gfx/effects/D3DXConstantTable.h"
#include "platform/gfx/effects/D3DXEffectFunctions.h"
#include "scene/render/ShaderParameters.h"
#include "app/log/Log.h"
#include "support/LogLines.h"
#include "view/Camera.h"

#include <cfloat>
#include <cmath>

namespace {

using namespace scenetest;

// Absolute and per component, whatever the size of the value. Near 800, the largest number
// compared here, neighbouring floats lie about 6e-5 apart, so there it leaves room for a single
// step of rounding.
constexpr float kTolerance = 1e-4f;

::testing::AssertionResult Near(const D3DXVECTOR4& actual, const D3DXVECTOR4& expected)
{
    // Indexes from the address of x, which relies on x, y, z and w lying next to each other as
    // four floats.
    for (int i = 0; i < 4; ++i) {
        if (std::fabs((&actual.x)[i] - (&expected.x)[i]) > kTolerance)
            return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", "
                                                 << actual.w << ") is not (" << expected.x << ", " << expected.y
                                                 << ", " << expected.z << ", " << expected.w << ")";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Near(const D3DXMATRIX& actual, const D3DXMATRIX& expected)
{
    // The sixteen elements are taken row by row, so a reported index i is row i / 4, column i % 4,
    // both from 0: element 12 is _41, the x of the translation.
    for (int i = 0; i < 16; ++i) {
        if (std::fabs((&actual._11)[i] - (&expected._11)[i]) > kTolerance)
            return ::testing::AssertionFailure() << "element " << i << ": " << (&actual._11)[i] << " is not "
                                                 << (&expected._11)[i];
    }
    return ::testing::AssertionSuccess();
}

// Fixture that gives each test a freshly loaded effect, a camera, a material and separate world
// and scale matrices with known values. The light, daylight and fog settings go through functions
// instead of members and outlast the fixture, so TearDown has to put them back.
class ShaderParametersTest : public SceneDeviceTest {
protected:
    void SetUp() override
    {
        SceneDeviceTest::SetUp();
        testsupport::StartEmptyLog();
        ASSERT_EQ(D3D_OK, D3DXCreateEffectFromResourceA(device.Get(), nullptr, MAKEINTRESOURCEA(981), nullptr,
                                                        nullptr, 0, nullptr, &effect, nullptr));
        D3DXMATRIX eye;
        D3DXMatrixTranslation(&eye, 3, -40, 25);
        // The translation of this matrix is the eye point that vecEyePoint is expected to carry:
        // (3, -40, 25).
        camera.SetMatrix(&eye);
        // With daylight at 0.5 the ambient factor becomes 0.5 x 0.5 = 0.25 and the directional one
        // 0.8 x 0.5 = 0.4. They differ, so swapping the two shows up in the expected colours.
        SetAmbientIntensity(0.5f);
        SetDirectionalIntensity(0.8f);
        SetDaylight(0.5f);
        D3DXMATRIX light;
        D3DXMatrixIdentity(&light);
        // The third row is the light's direction. It has unit length (0.36 + 0.64 = 1) and two
        // unequal parts with opposite signs, so a changed sign or a swapped axis is noticed.
        light._31 = 0;
        light._32 = 0.6f;
        light._33 = -0.8f;
        SetLightDirectionMatrix(&light);

        // Each colour has an alpha unlike its other channels, which lets the tests tell whether
        // alpha was scaled along with them.
        material.Diffuse = {1, 0.5f, 0.25f, 0.75f};
        material.Ambient = {0.2f, 0.4f, 0.6f, 0.5f};
        material.Emissive = {0.1f, 0.2f, 0.3f, 0.4f};
        material.Specular = {0.8f, 0.6f, 0.4f, 1};
        material.Power = 12;
        // Turned and placed, and scaled unevenly: the order of the two
        // matters.
        D3DXMATRIX turn, place;
        D3DXMatrixRotationZ(&turn, 0.5f);
        D3DXMatrixTranslation(&place, 10, 20, 5);
        // D3DX matrices act on row vectors, so the left factor applies first: the object turns
        // about its own origin and is then moved to (10, 20, 5). The light tests place their
        // lights around that point.
        world = turn * place;
        // Kept out of world because SetShaderParameters takes the scale as an argument of its own.
        D3DXMatrixScaling(&scale, 2, 3, 4);
    }
    void TearDown() override
    {
        effect->Release();
        // These values are shared by whatever runs next in the process. Leaving out one of the
        // resets would carry this fixture's dim lighting into other tests.
        SetAmbientIntensity(0.63f);
        SetDirectionalIntensity(0.70f);
        SetDaylight(1.0f);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        SetLightDirectionMatrix(&identity);
        CGameObject::SetDistanceFog(1);
        SceneDeviceTest::TearDown();
    }

    D3DXVECTOR4 Vector(const char* name) const
    {
        // No expected vector contains -7, so a read that writes nothing cannot pass for a match.
        // The check below is an EXPECT because googletest's ASSERT macros need a function that
        // returns void.
        D3DXVECTOR4 v(-7, -7, -7, -7);
        EXPECT_EQ(D3D_OK, effect->GetVector(name, &v)) << name;
        return v;
    }
    float Float(const char* name) const
    {
        float f = -7;
        EXPECT_EQ(D3D_OK, effect->GetFloat(name, &f)) << name;
        return f;
    }
    int Int(const char* name) const
    {
        int n = -7;
        EXPECT_EQ(D3D_OK, effect->GetInt(name, &n)) << name;
        return n;
    }
    // The null fourth argument is the constant table, and without one the values go to the effect.
    // The default radius of 1 is small beside the range of 100 that the lights in these tests
    // have.
    void Bind(float radius = 1) { SetShaderParameters(&material, &world, &scale, nullptr, effect, radius, nullptr); }

    // Made by a member initializer, so the camera exists before SetUp runs and before SetUp gives
    // it a matrix.
    CCamera& camera = *new CCamera;
    ID3DXEffect* effect = nullptr;
    D3DMATERIAL9 material{};
    D3DXMATRIX world;
    D3DXMATRIX scale;
};

// The expected matrices put the scale to the left of the world matrix, so a vertex is stretched
// along its own axes before it is turned and moved. matInverseWorld is the exception: it is the
// inverse of the world matrix alone, without the scale.
TEST_F(ShaderParametersTest, theTransformsScaleBeforeTheWorldAndEndInTheCurrentCamera)
{
    Bind();
    const D3DXMATRIX matWorld = scale * world;
    D3DXMATRIX inverse;
    D3DXMatrixInverse(&inverse, nullptr, &world);
    struct Case {
        const char* name;
        D3DXMATRIX expected;
    } cases[] = {
        {"matWorld", matWorld},
        {"matWorldView", matWorld * *camera.GetViewMatrix()},
        {"matWorldViewProj", matWorld * *camera.GetViewMatrix() * *camera.GetProjectionMatrix()},
        {"matInverseWorld", inverse},
    };
    for (const Case& c : cases) {
        D3DXMATRIX actual;
        // Has to be an ASSERT: after a failed read actual would hold no defined values, and
        // comparing it would mean nothing.
        ASSERT_EQ(D3D_OK, effect->GetMatrix(c.name, &actual));
        EXPECT_TRUE(Near(actual, c.expected)) << c.name;
    }
}

// Ambient red comes out as 0.2 x 0.25 = 0.05 and diffuse red as 1 x 0.4 = 0.4, while the plain
// material diffuse and emissive pass through unscaled. The light position is the direction times
// -1000, so 0.6 becomes -600. Each of the three scene vectors carries 0 in w, even the eye point.
TEST_F(ShaderParametersTest, lightEyeAndMaterialCarryTheScenesIntensities)
{
    Bind();
    struct Case {
        const char* name;
        D3DXVECTOR4 expected;
    } cases[] = {
        {"vecLight", {0, 0.6f, -0.8f, 0}},
        {"vecLightPosition", {0, -600, 800, 0}},
        {"vecEyePoint", {3, -40, 25, 0}},
        // ambient 0.5 x daylight 0.5; alpha untouched
        {"TotalAmbient", {0.05f, 0.1f, 0.15f, 0.5f}},
        // directional 0.8 x daylight 0.5
        {"TotalDiffuse", {0.4f, 0.2f, 0.1f, 0.75f}},
        {"materialDiffuse", {1, 0.5f, 0.25f, 0.75f}},
        {"materialEmissive", {0.1f, 0.2f, 0.3f, 0.4f}},
        // all four components x daylight
        {"materialSpecular", {0.4f, 0.3f, 0.2f, 0.5f}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Vector(c.name), c.expected)) << c.name;
    // The power is an exponent and not a colour, so daylight leaves it at 12.
    EXPECT_FLOAT_EQ(12, Float("fSpecularPower"));
}

TEST_F(ShaderParametersTest, fogDistancesAreSentOnlyWhileFogIsOn)
{
    struct Case {
        const char* name;
        int fogSetting;
        int viewMode;
        // Whether Bind must overwrite the two values planted before it.
        bool sent;
    } cases[] = {
        {"fog on", 1, 0, true},
        {"fog switched off", 0, 0, false},
        {"low-resolution view has no fog", 1, CCamera::kViewModeLowResolution, false},
    };
    // The span is 500 - 100 = 400, so the reciprocal sent to the effect is 1 / 400 = 0.0025.
    CGameObject::SetFogStart(100);
    CGameObject::SetFogEnd(500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An effect keeps its parameters between calls. Without new markers in each round, the 500
        // sent by the first case would still be there in the next two and look like a value just
        // sent.
        effect->SetFloat("fFogEnd", -1);
        effect->SetFloat("fRcpFogEndMinusFogStart", -2);
        CGameObject::SetDistanceFog(c.fogSetting);
        camera.SetViewMode(c.viewMode);
        Bind();
        EXPECT_FLOAT_EQ(c.sent ? 500.0f : -1.0f, Float("fFogEnd"));
        EXPECT_FLOAT_EQ(c.sent ? 1.0f / 400 : -2.0f, Float("fRcpFogEndMinusFogStart"));
    }
    // TearDown resets the fog switch but not the distances, so they are put back here. The checks
    // above are EXPECTs, which means these lines run even after a failed case.
    camera.SetViewMode(0);
    CGameObject::SetFogStart(144.1f);
    CGameObject::SetFogEnd(300);
}

TEST_F(ShaderParametersTest, aConstantTableTakesTheTwelveStandardValuesAndNothingElse)
{
    // The table declares all seventeen names, the five unwanted ones included. A null from Find
    // therefore means that the value was not set, and not that the table lacks the name.
    ID3DXConstantTable* table = new ID3DXConstantTable(
        {"matWorld", "matWorldView", "matWorldViewProj", "matInverseWorld", "vecLight", "vecEyePoint",
         "TotalAmbient", "TotalDiffuse", "materialDiffuse", "materialEmissive", "materialSpecular",
         "fSpecularPower", "vecLightPosition", "fFogEnd", "fRcpFogEndMinusFogStart", "nNumAdditionalLightSources",
         "vecAdditionalLightSourcePos[0]"});
    D3DXMATRIX at;
    D3DXMatrixTranslation(&at, 0, 0, 0);
    // This light is about 23 units from the object at (10, 20, 5), well within its range of 100.
    // Without a light in reach, finding no light values in the table would prove nothing.
    new CLight(&at, 0, 0xFFFFFF, 100, 1, CLight::kFlagOn, CLight::kFalloffSquared);
    // A marker that differs from the material's power of 12, to show whether the effect was
    // written as well.
    effect->SetFloat("fSpecularPower", -3);

    SetShaderParameters(&material, &world, &scale, table, effect, 1000, nullptr);

    for (const char* name : {"matWorld", "matWorldView", "matWorldViewProj", "matInverseWorld", "vecLight",
                             "vecEyePoint", "TotalAmbient", "TotalDiffuse", "materialDiffuse", "materialEmissive",
                             "materialSpecular", "fSpecularPower"})
        EXPECT_NE(nullptr, table->Find(name)) << name;
    for (const char* name : {"vecLightPosition", "fFogEnd", "fRcpFogEndMinusFogStart", "nNumAdditionalLightSources",
                             "vecAdditionalLightSourcePos[0]"})
        EXPECT_EQ(nullptr, table->Find(name)) << name;
    // Exact comparison works because daylight is 0.5, and halving a float loses no bits: 0.8f
    // becomes exactly 0.4f.
    EXPECT_EQ((std::vector<float>{0.4f, 0.3f, 0.2f, 0.5f}), *table->Find("materialSpecular"));
    // The effect given beside a table is left alone.
    EXPECT_FLOAT_EQ(-3, Float("fSpecularPower"));
    table->Release();
}

TEST_F(ShaderParametersTest, theFirstSixteenQualifyingLightsAreCountedAndTheEffectKeepsWhatItHasRoomFor)
{
    // Twenty point lights in a row along x, then one out of reach.
    for (int i = 0; i < 20; ++i) {
        // The x positions run from 10 to 29, at most 19 from the object and far inside the range
        // of 100. All twenty lights qualify, so a count of 16 can only come from the limit.
        D3DXMATRIX at;
        D3DXMatrixTranslation(&at, 10 + static_cast<float>(i), 20, 5);
        new CLight(&at, 0, 0x00112233, 100, 1, CLight::kFlagOn, CLight::kFalloffSquared);
    }
    Bind();
    // The count is not cut down to the room in the effect's arrays: 16 is sent although eight
    // elements can be stored.
    EXPECT_EQ(16, Int("nNumAdditionalLightSources"));
    // The Lights effect has room for eight: the first eight in list order.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const std::string index = "[" + std::to_string(i) + "]";
        EXPECT_TRUE(Near(Vector(("vecAdditionalLightSourcePos" + index).c_str()),
                         {10 + static_cast<float>(i), 20, 5, 0}));
        // The low byte of the light's colour comes first: 0x00112233 gives 0x33, 0x22, 0x11. Three
        // different bytes make a reversed order visible.
        EXPECT_TRUE(Near(Vector(("vecAdditionalLightSourceColor" + index).c_str()),
                         {0x33 / 255.0f, 0x22 / 255.0f, 0x11 / 255.0f, 0}));
        EXPECT_FLOAT_EQ(100, Float(("fAdditionalLightSourceRange" + index).c_str()));
    }
}

TEST_F(ShaderParametersTest, aSpotlightSendsItsAxisAndHalfConeWhileAPointLightPointsDown)
{
    struct Case {
        const char* name;
        int kind;
        int falloff;
        D3DXVECTOR4 direction;
        // Cosine of half the cone. The light is made with a full cone of 0.8, so cos(0.4), about
        // 0.92, is expected; a point light sends 0.
        float angle;
    } cases[] = {
        // Turned a quarter about x: the light's z axis becomes -y.
        {"spotlight", CLight::kKindSpot, CLight::kFalloffOuterEdge, {0, -1, 0, 0}, std::cos(0.4f)},
        {"point light", 0, CLight::kFalloffSquared, {0, 0, -1, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        D3DXMATRIX at, turn;
        D3DXMatrixRotationX(&turn, D3DX_PI / 2);
        D3DXMatrixTranslation(&at, 10, 25, 5);
        // Turning first leaves the position at (10, 25, 5). In the other order the position would
        // be turned too and end at (10, -5, 25).
        at = turn * at;
        new CLight(&at, c.kind, 0xFFFFFF, 100, 0.8f, CLight::kFlagOn, c.falloff);
        Bind();
        // Element 0 is known to be this case's light only when it is the sole one, so the checks
        // below depend on this.
        ASSERT_EQ(1, Int("nNumAdditionalLightSources"));
        EXPECT_TRUE(Near(Vector("vecAdditionalLightSourceDirection[0]"), c.direction));
        EXPECT_NEAR(c.angle, Float("fAdditionalLightSourceAngle[0]"), kTolerance);
        EXPECT_EQ(c.falloff, Int("nFalloffType[0]"));
        // Otherwise the next case would start with two lights and find the spotlight at index 0.
        CLight::DeleteAll();
    }
}

TEST_F(ShaderParametersTest, withoutLightsNearTheCountIsZeroAndNothingNeedsAnEffect)
{
    Bind();
    EXPECT_EQ(0, Int("nNumAdditionalLightSources"));
    // Callers that draw without an effect pass none; nothing is touched.
    SetShaderParameters(&material, &world, &scale, nullptr, nullptr, 1, nullptr);
    // The calls with a null effect have no result to check; the test passes when they return.
    SetAdditionalLightParameters(&world, nullptr, nullptr, 1, nullptr);
    SetMudIntensity(0.5f, nullptr);
}

TEST_F(ShaderParametersTest, mudGoesToTheMeshEffect)
{
    ID3DXEffect* mesh = nullptr;
    // A second effect, apart from the fixture's. TearDown knows nothing of it, so the test
    // releases it itself.
    ASSERT_EQ(D3D_OK, D3DXCreateEffectFromResourceA(device.Get(), nullptr, MAKEINTRESOURCEA(962), nullptr, nullptr,
                                                    0, nullptr, &mesh, nullptr));
    SetMudIntensity(0.35f, mesh);
    float mud = 0;
    EXPECT_EQ(D3D_OK, mesh->GetFloat("fMudIntensity", &mud));
    EXPECT_FLOAT_EQ(0.35f, mud);
    mesh->Release();
}

// The high byte is the major and the low byte the minor version, both printed in decimal: 0x314
// splits into 3 and 0x14, giving "3.20" and not "3.14".
TEST_F(ShaderParametersTest, theShaderVersionsAreLoggedAsMajorDotMinor)
{
    struct Case {
        DWORD shaderVersion;
        const char* text;
    } cases[] = {{0x200, "2.0"}, {0x101, "1.1"}, {0x314, "3.20"}, {0, "0.0"}};
    CGameObject::InitAllDeviceObjects(device.Get());
    for (const Case& c : cases) {
        // The comparison below covers the whole log, so the two lines of the round before have to
        // go first.
        ClearLog();
        platform::gfx::DeviceTestHooks::Get().shaderVersion = c.shaderVersion;
        LogShaderVersions();
        EXPECT_EQ((std::vector<std::string>{std::string("Detected Vertex Shader Version ") + c.text,
                                            std::string("Detected Pixel Shader Version ") + c.text}),
                  testsupport::LogLines());
    }
    ClearLog();
    CGameObject::InitAllDeviceObjects(nullptr);
    LogShaderVersions();
    EXPECT_TRUE(testsupport::LogLines().empty()) << "no device, nothing to tell";
}

} // namespace
