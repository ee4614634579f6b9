// Sky objects on the recording device: where the sun and the markers stand
// and when they show, the markers' pulse in real time, their additive
// drawing with the states put back, and the shared texture's lifetime.
#include "environment/Lighting.h"
#include "environment/SkyObject.h"
#include "platform/NullDevice.h"
#include "platform/math/Random.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// Creates one sun and four markers on a recording null device, renders them and reads back the
// draws, render states, material and world matrices. Light direction, terrain colour scheme and
// distance fog are process-wide, so SetUp saves them before setting its own and TearDown writes
// them back. A test usually calls MakeAll first, then changes the light, scheme, camera or clock,
// and calls Render before it looks at the result.
constexpr float kDistance = 270;

class SkyObjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_light = *GetLightDirectionMatrix();
        m_scheme = CTerrain::GetColorScheme();
        m_fog = CGameObject::SetDistanceFog(1);
        // A fixed seed for every test makes the random sequence repeat from run to run.
        platform::SRand(7);
        D3DXMATRIX world;
        D3DXMatrixRotationZ(&world, 0.7f);
        // The camera stands away from the origin and is turned, so mixing up a world position with
        // an offset from the camera would show in the checks.
        world._41 = 100, world._42 = -50, world._43 = 20;
        m_camera = new CCamera;
        m_camera->SetMatrix(&world);
        m_camera->BeginRender();
        SetLightFromAbove(0.3f, 0.4f);
        CTerrain::SetColorScheme(0);
    }
    void TearDown() override
    {
        // The device is a member and outlives TearDown, so cameras, objects and shared resources
        // are dropped while it still exists. The restore with a null device comes last, after
        // everything made on it is gone.
        CCamera::DeleteAll();
        CGameObject::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        SetLightDirectionMatrix(&m_light);
        CTerrain::SetColorScheme(m_scheme);
        CGameObject::SetDistanceFog(m_fog);
    }
    // Light travelling along (x, y, z); z below 0 is light from above.
    static void SetLight(float x, float y, float z)
    {
        D3DXMATRIX m;
        D3DXMatrixIdentity(&m);
        const float length = std::sqrt(x * x + y * y + z * z);
        // The third row carries the unit direction; the other rows stay as in the identity, so the
        // matrix is generally no true rotation. SetLightFromAbove(0.3, 0.4) has length 1.118 and
        // gives a row of about (0.268, 0.358, -0.894). A zero vector would divide by zero, so
        // callers must pass a direction.
        m._31 = x / length, m._32 = y / length, m._33 = z / length;
        SetLightDirectionMatrix(&m);
    }
    static void SetLightFromAbove(float x, float y) { SetLight(x, y, -1); }
    // The objects are created before the restore call so that it reaches them. Those a test
    // doesn't delete itself are left to DeleteAll in TearDown.
    void MakeAll()
    {
        m_sun = new CSkyObject(CSkyObject::kSun, kDistance);
        for (int i = 0; i < 4; ++i)
            m_markers.push_back(new CSkyObject(CSkyObject::kMarker, kDistance));
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
    }
    // The result refers to the recorder's own list, which the next call clears, so read it before
    // rendering again.
    const std::vector<platform::gfx::RecordedDraw>& Render()
    {
        m_device.Recorder().ClearRecords();
        CGameObject::RenderAll(m_device.Get());
        return m_device.Recorder().Draws();
    }
    // Offset of the object from the camera in its last placement.
    D3DXVECTOR3 Offset(CSkyObject* p)
    {
        const D3DXMATRIX* w = p->GetWorldMatrix();
        const D3DXMATRIX* c = m_camera->GetWorldMatrix();
        return {w->_41 - c->_41, w->_42 - c->_42, w->_43 - c->_43};
    }

    nulltest::NullDevice m_device;
    CCamera* m_camera = nullptr;
    CSkyObject* m_sun = nullptr;
    // Plain pointers that own nothing: after a test deletes an object its entry dangles, and
    // TearDown doesn't touch the entries.
    std::vector<CSkyObject*> m_markers;
    D3DXMATRIX m_light;
    int m_scheme = 0;
    int m_fog = 0;
};

TEST_F(SkyObjectTest, markersStandLowAboveTheHorizonAtTheirDistance)
{
    float lowest = 90, highest = 0;
    for (int i = 0; i < 200; ++i) {
        CSkyObject marker(CSkyObject::kMarker, kDistance);
        const D3DXMATRIX* o = marker.GetOrientation();
        // The third row points from the object back to the camera, hence the minus signs. A _33 of
        // -0.25 gives a height of 67.5 at distance 270, an elevation of about 14.5 degrees.
        const D3DXVECTOR3 offset(-o->_31 * kDistance, -o->_32 * kDistance, -o->_33 * kDistance);
        const float elevation = std::asin(offset.z / kDistance) * 180 / 3.1415927f;
        EXPECT_NEAR(kDistance, D3DXVec3Length(&offset), 0.01f);
        ASSERT_GE(elevation, -0.001f);
        ASSERT_LE(elevation, 27.001f);
        lowest = std::min(lowest, elevation), highest = std::max(highest, elevation);
        EXPECT_GE(marker.GetPhase(), 0.0f);
        EXPECT_LT(marker.GetPhase(), 1.0f);
    }
    // The limits alone would also pass if every marker stood at one height. Coming near both ends
    // in 200 tries shows that the heights are spread over the range.
    EXPECT_LT(lowest, 3.0f);
    EXPECT_GT(highest, 24.0f);
}

TEST_F(SkyObjectTest, theSunStandsWhereTheLightComesFromAndFacesTheCamera)
{
    MakeAll();
    for (float turn : {0.0f, 1.3f, 3.0f}) {
        D3DXMATRIX world;
        D3DXMatrixRotationYawPitchRoll(&world, 0.2f, 0.4f, turn);
        world._41 = 30, world._42 = 40, world._43 = 5;
        m_camera->SetMatrix(&world);
        // No FrameMoveAll follows the camera's move, so the sun has to take its new place from the
        // camera during rendering.
        m_camera->BeginRender();
        ASSERT_EQ(1u, Render().size()) << turn;
        const D3DXVECTOR3 offset = Offset(m_sun);
        const D3DXMATRIX* light = GetLightDirectionMatrix();
        // The sun stands against the light's travel: with the fixture's light the offset is about
        // -72.4 in x and 241.5 in z.
        EXPECT_NEAR(-light->_31 * kDistance, offset.x, 0.01f);
        EXPECT_NEAR(-light->_33 * kDistance, offset.z, 0.01f);
        // Turned as the camera is, so the quad faces it.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_FLOAT_EQ(world.m[i][j], m_sun->GetWorldMatrix()->m[i][j]);
    }
}

TEST_F(SkyObjectTest, whichObjectsShowDependsOnTheSchemeAndTheLight)
{
    MakeAll();
    struct Case {
        int scheme;
        float lightZ;
        size_t draws;
    };
    // Scheme 0 shows the sun alone and scheme 3 the four markers alone. Light that is level (z of
    // 0) or comes from below hides them all, while a slight downward slope is enough to show them.
    // Returning to scheme 0 checks that the markers disappear again.
    for (const Case& c : {Case{0, -1, 1}, Case{3, -1, 4}, Case{0, -1, 1}, Case{5, 0.2f, 0}, Case{3, 0.0f, 0},
                          Case{3, -0.1f, 4}}) {
        CTerrain::SetColorScheme(c.scheme);
        SetLight(0.3f, 0.4f, c.lightZ);
        const auto& draws = Render();
        EXPECT_EQ(c.draws, draws.size()) << "scheme " << c.scheme << " light z " << c.lightZ;
        for (const auto& draw : draws)
            EXPECT_EQ(CSkyObject::GetSharedTexture(), draw.textures[0]);
    }
}

TEST_F(SkyObjectTest, drawsAdditivelyWithoutFogAndPutsTheStatesBack)
{
    MakeAll();
    const auto& draws = Render();
    ASSERT_EQ(1u, draws.size());
    const auto& state = draws[0].renderState;
    EXPECT_EQ(DWORD(FALSE), state[D3DRS_FOGENABLE]);
    EXPECT_EQ(DWORD(TRUE), state[D3DRS_ALPHABLENDENABLE]);
    // ONE with ONE adds the texture to what is already drawn, so black texels leave the background
    // unchanged.
    EXPECT_EQ(DWORD(D3DBLEND_ONE), state[D3DRS_SRCBLEND]);
    EXPECT_EQ(DWORD(D3DBLEND_ONE), state[D3DRS_DESTBLEND]);
    EXPECT_EQ(DWORD(FALSE), state[D3DRS_ZWRITEENABLE]);
    EXPECT_NE(DWORD(FALSE), state[D3DRS_ZENABLE]) << "terrain in front hides it";
    EXPECT_EQ(D3DPT_TRIANGLEFAN, draws[0].type);
    EXPECT_EQ(2u, draws[0].primitiveCount);
    // The recorded state above is from the moment of the draw; these values are read from the
    // device after the pass has ended.
    DWORD value = 0;
    for (auto [rs, expected] : {std::pair{D3DRS_FOGENABLE, DWORD(TRUE)}, {D3DRS_ALPHABLENDENABLE, DWORD(FALSE)},
                                {D3DRS_ZWRITEENABLE, DWORD(TRUE)}, {D3DRS_SRCBLEND, DWORD(D3DBLEND_SRCALPHA)},
                                {D3DRS_DESTBLEND, DWORD(D3DBLEND_INVSRCALPHA)}}) {
        m_device->GetRenderState(rs, &value);
        EXPECT_EQ(expected, value) << rs;
    }
}

// The pulse runs on real time: a tenth of a second of it takes the phase a
// tenth down whatever the simulation speed, so over one second the brightness
// falls once from 1 towards 0.25 and comes back.
TEST_F(SkyObjectTest, aMarkerPulsesOnceARealSecondAtAnySpeed)
{
    CTerrain::SetColorScheme(3);
    MakeAll();
    CSkyObject* marker = m_markers[0];
    for (float rate : {1.0f, 2.0f, 0.5f}) {
        const float start = marker->GetPhase();
        int wraps = 0;
        float previous = start;
        for (int step = 1; step <= 10; ++step) {
            // The frame length is simulation time, so dividing it by the rate gives 0.1 real
            // seconds each step: 0.2 / 2 as well as 0.05 / 0.5.
            CGameObject::FrameMoveAll(float(step), 0.1f * rate, rate);
            const float phase = marker->GetPhase();
            ASSERT_GE(phase, 0.0f);
            ASSERT_LT(phase, 1.0f);
            // A rising phase can only be the wrap from 0 to 1. Starting at 0.35, ten steps go
            // 0.25, 0.15, 0.05, 0.95 and so on back to 0.35, with one wrap.
            if (phase > previous)
                ++wraps;
            else
                EXPECT_NEAR(previous - 0.1f, phase, 1e-4f) << rate;
            previous = phase;
            Render();
            D3DMATERIAL9 material{};
            m_device->GetMaterial(&material);
            // The last marker drawn leaves its brightness on the device.
            bool fromAMarker = false;
            // Brightness is 0.25 + 0.75 * phase, so a phase of 0.2 gives 0.4. Any marker may
            // match, because the test doesn't rely on the drawing order.
            for (CSkyObject* m : m_markers)
                fromAMarker |= std::fabs(m->GetPhase() * 0.75f + 0.25f - material.Emissive.g) < 1e-5f;
            EXPECT_TRUE(fromAMarker) << material.Emissive.g;
        }
        EXPECT_EQ(1, wraps) << rate;
        EXPECT_NEAR(start, marker->GetPhase(), 1e-4f) << rate;
    }
    const float held = marker->GetPhase();
    // Frame length and rate are both zero here, so a plain division of one by the other would have
    // no usable result.
    CGameObject::FrameMoveAll(20, 0, 0);
    EXPECT_FLOAT_EQ(held, marker->GetPhase()) << "a stopped clock holds the pulse";
}

TEST_F(SkyObjectTest, theSharedTextureLivesWhileAnyObjectDoesAndReturnsAfterAReset)
{
    MakeAll();
    ASSERT_NE(nullptr, CSkyObject::GetSharedTexture());
    // Invalidation releases the texture although all five objects still exist; only the restore
    // brings it back.
    CGameObject::InvalidateAllDeviceObjects();
    EXPECT_EQ(nullptr, CSkyObject::GetSharedTexture());
    CGameObject::RestoreAllDeviceObjects(m_device.Get());
    EXPECT_NE(nullptr, CSkyObject::GetSharedTexture());
    ASSERT_EQ(1u, Render().size());
    delete m_sun;
    for (size_t i = 1; i < m_markers.size(); ++i)
        delete m_markers[i];
    // One marker is left and must keep the texture alive; deleting that last one releases it.
    EXPECT_NE(nullptr, CSkyObject::GetSharedTexture());
    delete m_markers[0];
    EXPECT_EQ(nullptr, CSkyObject::GetSharedTexture());
}

} // namespace
