/*
 * Checks SelectAdditionalLights, which fills an array with the lights that reach an object and
 * returns how many it took. A light has to be switched on, of a suitable kind and meant for the
 * camera's view mode, and it must reach the sphere given by position and radius; a spotlight must
 * also reach it with its cone. A street passed as owner replaces the sphere with a test of its
 * own. The lights join a list when constructed, and the order of that list decides which ones are
 * taken and where they land in the array.
 */
#include "scene/objects/SceneProbe.h"

#include "environment/Light.h"
#include "routing/Street.h"
#include "scene/render/ShaderParameters.h"
#include "view/Camera.h"

#include <cmath>

namespace {

using namespace scenetest;

class LightSelectionTest : public SceneTest {
protected:
    CLight* MakeLight(float x, float y, float z, int kind = 0, DWORD flags = CLight::kFlagOn,
                      float range = 100, int falloff = CLight::kFalloffSquared)
    {
        D3DXMATRIX world;
        D3DXMatrixTranslation(&world, x, y, z);
        CLight* light = new CLight(&world, kind, 0x00FFFFFF, range, D3DX_PI / 2, flags, CLight::kFalloffSquared);
        light->SetFalloffType(falloff);
        return light;
    }

    // Only the translation of the matrix is set, so the object is a sphere of the given radius
    // about (x, y, z). Entries of lights are read only below the returned count.
    int Select(float x, float y, float z, float radius, CGameObject* owner = nullptr)
    {
        D3DXMATRIX world;
        D3DXMatrixTranslation(&world, x, y, z);
        return SelectAdditionalLights(&world, radius, owner, lights);
    }

    // A scene object like any other: the fixture's DeleteAll removes it.
    CCamera& camera = *new CCamera;
    ADDITIONALLIGHT lights[kMaxAdditionalLights];
};

TEST_F(LightSelectionTest, aLightCountsOnlyWithinItsReachPlusTheRadius)
{
    // The limit itself is outside. With range 100 and radius 5, squared falloff reaches 0.7 * 100
    // + 5 = 75, so 74 counts and 75 does not; edge falloff reaches 0.95 * 100 + 5 = 100.
    struct Case {
        const char* name;
        int falloff;
        float distance;
        bool counts;
    } cases[] = {
        {"squared falloff reaches 0.7 range", CLight::kFalloffSquared, 74, true},
        {"squared falloff at the limit", CLight::kFalloffSquared, 75, false},
        {"edge falloff reaches 0.95 range", CLight::kFalloffOuterEdge, 99.9f, true},
        {"edge falloff at the limit", CLight::kFalloffOuterEdge, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeLight(0, 0, 0, 0, CLight::kFlagOn, 100, c.falloff);
        EXPECT_EQ(c.counts ? 1 : 0, Select(c.distance, 0, 0, 5));
        // Clears the lights for the next case. CGameObject::DeleteAll would take the fixture's
        // camera as well.
        CLight::DeleteAll();
    }
}

TEST_F(LightSelectionTest, lightsThatAreOffOrNeverAdditionalOrForTheOtherViewModeAreLeftOut)
{
    // The light is only 10 away with a range of 100, so distance never decides here. View mode 1
    // takes just the lights marked for it, and mode 0 refuses those; mode 2 is shown to take an
    // unmarked one.
    struct Case {
        const char* name;
        int kind;
        DWORD flags;
        bool viewModeOneOnly;
        int viewMode;
        bool counts;
    } cases[] = {
        {"on", 0, CLight::kFlagOn, false, 0, true},
        {"off", 0, 0, false, 0, false},
        {"kind 2", CLight::kKindNotAdditional, CLight::kFlagOn, false, 0, false},
        {"low-resolution light in the normal view", 0, CLight::kFlagOn, true, 0, false},
        {"low-resolution light in the low-resolution view", 0, CLight::kFlagOn, true, 1, true},
        {"normal light in the low-resolution view", 0, CLight::kFlagOn, false, 1, false},
        {"normal light in night vision", 0, CLight::kFlagOn, false, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera.SetViewMode(c.viewMode);
        MakeLight(0, 0, 0, c.kind, c.flags)->SetViewModeOneOnly(c.viewModeOneOnly);
        EXPECT_EQ(c.counts ? 1 : 0, Select(10, 0, 0, 1));
        CLight::DeleteAll();
    }
    camera.SetViewMode(0);
}

TEST_F(LightSelectionTest, aSpotlightCountsWhenTheSphereReachesIntoItsCone)
{
    // The cone opens 45 degrees to either side of the axis. (50, 40, 0) lies about 39 degrees off
    // it and is inside. (0, 50, 0) is 50 * sin(45), about 35.4, away from the cone's edge, so a
    // radius of 1 falls short and 40 reaches in. The positions are within the light's range, which
    // leaves the decision to the cone.
    struct Case {
        const char* name;
        D3DXVECTOR3 position;
        float radius;
        bool counts;
    } cases[] = {
        // The spotlight looks along +x with a cone of 90 degrees.
        {"on the axis", {50, 0, 0}, 1, true},
        {"inside the cone", {50, 40, 0}, 1, true},
        {"beside the cone", {0, 50, 0}, 1, false},
        {"beside the cone but large", {0, 50, 0}, 40, true},
        {"behind", {-50, 0, 0}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLight* spot = MakeLight(0, 0, 0, CLight::kKindSpot);
        D3DXMATRIX& world = *spot->GetWorldMatrix();
        // A spotlight looks along the third row of its matrix, so writing that row is enough to
        // aim it.
        world._31 = 1, world._32 = 0, world._33 = 0; // z axis along +x
        EXPECT_EQ(c.counts ? 1 : 0, Select(c.position.x, c.position.y, c.position.z, c.radius));
        CLight::DeleteAll();
    }
}

TEST_F(LightSelectionTest, theFirstSixteenQualifyingLightsInListOrderAreTaken)
{
    MakeLight(0, 0, 0, 0, 0); // off: does not take a place
    for (int i = 0; i < 20; ++i)
        MakeLight(static_cast<float>(i), 0, 0);
    // An assertion that stops the test, since the loop below reads 16 entries. The lights stand at
    // x = 0 to 19, all within reach, so only the array's size limits the count.
    ASSERT_EQ(16, Select(0, 0, 0, 1));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(static_cast<float>(i), lights[i].vPosition.x);
}

TEST_F(LightSelectionTest, anEntryCarriesColourDirectionAndConeAsTheEffectsTakeThem)
{
    D3DXMATRIX world;
    D3DXMatrixRotationY(&world, D3DX_PI / 2); // z axis along +x
    world._41 = 1, world._42 = 2, world._43 = 3;
    new CLight(&world, CLight::kKindSpot, 0x00336699, 40, D3DX_PI / 3, CLight::kFlagOn,
               CLight::kFalloffOuterEdge);
    MakeLight(1, 2, 3);

    // The spotlight was made first and so comes first. The queried point lies 4 in front of it on
    // its axis.
    ASSERT_EQ(2, Select(5, 2, 3, 1));
    const ADDITIONALLIGHT& s = lights[0];
    EXPECT_EQ(D3DXVECTOR4(1, 2, 3, 0), s.vPosition);
    // The colour's bytes from the lowest up.
    EXPECT_FLOAT_EQ(0x99 / 255.0f, s.vColor.x);
    EXPECT_FLOAT_EQ(0x66 / 255.0f, s.vColor.y);
    EXPECT_FLOAT_EQ(0x33 / 255.0f, s.vColor.z);
    EXPECT_EQ(0.0f, s.vColor.w);
    EXPECT_NEAR(1, s.vDirection.x, 1e-6);
    EXPECT_NEAR(0, s.vDirection.z, 1e-6);
    EXPECT_FLOAT_EQ(40, s.fRange);
    // The entry holds the cosine of half the cone: a cone of 60 degrees gives cos(30), about
    // 0.866.
    EXPECT_FLOAT_EQ(std::cos(D3DX_PI / 6), s.fAngle);
    EXPECT_EQ(CLight::kFalloffOuterEdge, s.nFalloffType);

    const ADDITIONALLIGHT& point = lights[1];
    // A light that is not a spotlight gets a fixed direction and a zero angle, so the shape of an
    // entry is the same for both kinds.
    EXPECT_EQ(D3DXVECTOR4(0, 0, -1, 0), point.vDirection);
    EXPECT_EQ(0.0f, point.fAngle);
}

TEST_F(LightSelectionTest, aStreetDecidesByItsOwnTest)
{
    const D3DXVECTOR2 start(0, 0), end(100, 0);
    CStreet* street = new CStreet(&start, &end, 10);
    // With range 30 the street accepts a light 25 beyond its end, more than the 0.7 * 30 = 21 of
    // the sphere test. Across, 34.9 counts and 36 does not, which fits the full range plus half of
    // the street's 10.
    struct Case {
        const char* name;
        D3DXVECTOR3 light;
        bool counts;
    } cases[] = {
        // The object's position (the street's start) is far from most of these.
        {"beside the far end", {100, 20, 0}, true},
        {"beyond the far end within range", {125, 0, 0}, true},
        {"too far beyond the end", {131, 0, 0}, false},
        {"too far across", {50, 36, 0}, false},
        {"just within across", {50, 34.9f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLight* light = MakeLight(c.light.x, c.light.y, c.light.z, 0, CLight::kFlagOn, 30);
        // A radius of FLT_MAX would let the sphere test accept any of these lights, so a refusal
        // must come from the street.
        EXPECT_EQ(c.counts ? 1 : 0, Select(0, 0, 0, FLT_MAX, street));
        // Only the light goes, because the street is shared by all the cases.
        delete light;
    }
}

} // namespace
