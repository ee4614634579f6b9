// Particle systems as scene objects: their life, their binding to types
// across device resets, the scene element, picking, and what they leave set
// on the device when drawn (on the recording null device).
#include "ParticleFolder.h"

#include "platform/NullDevice.h"
#include "platform/gfx/effects/D3DXEffect.h"
#include "scene/objects/GameObject.h"
#include "support/LogLines.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

namespace {

using particletest::OneParticle;
using particletest::ParticleFolder;

// Sets up a working folder with two types and a null device, with the clock at 10, so systems made
// by a test are born at time 10. Puff ends after one second; Fire is cyclical and stays. Systems
// are made with bare new and found again through the program's own lists, which TearDown empties.
class ParticleSystemTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Types must be on disk before the static restore below, which reads the folder. A test
        // that adds a file later has to invalidate and restore again.
        m_folder.WritePar("Puff.par", "NumParticles=\"3\" MaxLifespan=\"1\" Cyclical=\"0\"");
        // The wide random range makes the drawn velocity differ from zero, which the device reset
        // test relies on.
        m_folder.WritePar("Fire.par", "NumParticles=\"5\" MaxLifespan=\"2\" Cyclical=\"1\" "
                                      "MinRandomVelocity=\"-3,-3,-3\" MaxRandomVelocity=\"3,3,3\"");
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        CParticleSystem::RestoreStaticDeviceObjects(m_device.Get());
        Step(10.0f);
    }
    void TearDown() override
    {
        // Systems and cameras go first, then the device objects, and the device is detached last,
        // while the member that owns it still exists.
        CParticleSystem::DeleteAll();
        CCamera::DeleteAll();
        CGameObject::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CGameObject::SetGameMode(0);
    }
    // Takes an absolute time, not a step length: passing 10 again updates everything with no time
    // gone by, and a smaller value turns the clock back.
    static void Step(float fTime) { CGameObject::FrameMoveAll(fTime, 0.0f, 1.0f); }
    static CParticleSystem* Make(const char* pszType, D3DXVECTOR3 position = {1, 2, 3})
    {
        const D3DXVECTOR3 still(0, 0, 0);
        return new CParticleSystem(&position, &still, 1.0f, pszType);
    }
    // Tests ask this about systems that may already be deleted, so the pointer is handed on for
    // lookup and must not be dereferenced here.
    static bool Alive(CParticleSystem* p) { return CGameObject::IsAlive(p) != 0; }

    // Must stay declared before the folder: members are destroyed in reverse, and the folder's
    // destructor releases the particle types' device objects, which needs the device to exist.
    nulltest::NullDevice m_device;
    ParticleFolder m_folder;
};

TEST_F(ParticleSystemTest, aNonCyclicalSystemEndsAtItsFirstUpdateOneLifespanAfterBirth)
{
    CParticleSystem* puff = Make("Puff.par");
    CParticleSystem* fire = Make("FIRE.PAR");
    for (float t : {10.5f, 10.5f, 10.999f}) {
        Step(t);
        EXPECT_TRUE(Alive(puff)) << t;
    }
    Step(11.0f);
    EXPECT_FALSE(Alive(puff));
    Step(1000.0f);
    EXPECT_TRUE(Alive(fire));
}

TEST_F(ParticleSystemTest, anUnknownTypeIsLoggedAndTheSystemGoesAtItsFirstUpdate)
{
    // Emptied first, so that a matching line can only come from the constructor call below.
    testsupport::StartEmptyLog();
    CParticleSystem* lost = Make("Nothing.par");
    EXPECT_EQ(nullptr, lost->GetParticleType());
    const auto lines = testsupport::LogLines();
    EXPECT_NE(lines.end(), std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
                  return line.find("FAILURE: Cannot find particle system Nothing.par") != std::string::npos;
              }));
    EXPECT_TRUE(Alive(lost));
    // Still the time of birth, so the system goes for lack of a type and not because of its age.
    Step(10.0f);
    EXPECT_FALSE(Alive(lost));
}

TEST_F(ParticleSystemTest, aDeviceResetRedrawsTheParticlesAndKeepsTheSystemsClock)
{
    CParticleSystem* fire = Make("Fire.par");
    CParticleSystem* puff = Make("Puff.par");
    // A copy taken before the reset; the restored system must show the same velocity and birth
    // time instead of drawing new ones.
    const D3DXVECTOR4 random = fire->GetRandomVelocity();
    EXPECT_NE(D3DXVECTOR4(0, 0, 0, 1), random);
    m_device->Reset(&m_device.Parameters());
    // Called on one system, yet Puff loses its type as well: the type records are shared and are
    // dropped for all systems together.
    fire->InvalidateDeviceObjects();
    // No system keeps a record that is gone.
    EXPECT_EQ(nullptr, fire->GetParticleType());
    EXPECT_EQ(nullptr, puff->GetParticleType());
    // Removed between invalidate and restore, so the folder is read again without Puff and its
    // system finds no type to bind to.
    std::filesystem::remove(m_folder.Particle() / "Puff.par");
    fire->RestoreDeviceObjects(m_device.Get());
    // A buffer of its own again (its address may be the old one's: the
    // allocator hands freed memory out again).
    ASSERT_NE(nullptr, fire->GetParticleType());
    EXPECT_NE(nullptr, fire->GetParticleType()->pVB);
    EXPECT_EQ(10.0f, fire->GetBirthTime());
    EXPECT_EQ(random, fire->GetRandomVelocity());
    // A type no longer in the folder: the system goes at its next update.
    EXPECT_EQ(nullptr, puff->GetParticleType());
    Step(10.1f);
    EXPECT_TRUE(Alive(fire));
    EXPECT_FALSE(Alive(puff));
}

TEST_F(ParticleSystemTest, theSceneElementPlacesTheSystemUprightAndWritesItBack)
{
    CXmlDocument doc;
    XMLNODE root = doc.AddElement(nullptr, "Scene", nullptr);
    XMLNODE element = doc.AddElement(root, "ParticleSystem", nullptr);
    // A quarter turn about z with a translation to (500, 512, 24). Loading keeps the translation
    // and drops the turn, so the expected matrix is a pure translation.
    doc.SetAttribute(element, "Matrix", "0,1,0,0,-1,0,0,0,0,0,1,0,500,512,24,1");
    doc.SetAttribute(element, "Filename", "Fire.par");
    // Creates the system and leaves it in the program's list, from which the test fetches it.
    CParticleSystem::LoadFromFile(&doc, element);
    CParticleSystem* fire = CParticleSystem::GetFirstParticleSystem();
    ASSERT_NE(nullptr, fire);
    D3DXMATRIX expected;
    D3DXMatrixTranslation(&expected, 500, 512, 24);
    EXPECT_EQ(expected, *fire->GetWorldMatrix());
    EXPECT_STREQ("Fire.par", fire->GetTypeName());

    CXmlDocument saved;
    XMLNODE scene = saved.AddElement(nullptr, "Scene", nullptr);
    fire->SaveToFile(&saved, scene);
    XMLNODE written = saved.FindChild(scene, "ParticleSystem");
    char name[32] = "";
    saved.CopyStringAttribute(written, "Filename", name, sizeof name);
    EXPECT_STREQ("Fire.par", name);
    EXPECT_EQ(expected, saved.GetMatrixAttribute(written, "Matrix"));

    // Without "Filename" the name is empty: a system that goes at once.
    doc.RemoveNode(element);
    XMLNODE bare = doc.AddElement(root, "ParticleSystem", nullptr);
    CParticleSystem::LoadFromFile(&doc, bare);
    CParticleSystem* unnamed = fire->GetNextParticleSystem();
    ASSERT_NE(nullptr, unnamed);
    EXPECT_STREQ("", unnamed->GetTypeName());
    // Time has not moved since birth, so the missing type alone ends the unnamed system.
    Step(10.0f);
    EXPECT_FALSE(Alive(unnamed));
    for (XMLNODE n : {root, element, bare, scene, written}) {
        doc.ReleaseNode(n);
        saved.ReleaseNode(n);
    }
}

// The ray starts at the origin and the centre lies 20 along y. Direction (0.24, 0.97) passes about
// 4.8 from the centre and hits; (0.26, 0.966) passes about 5.2 away and misses. The opposite
// direction misses because the centre lies behind the start.
TEST_F(ParticleSystemTest, aRayPicksTheSystemWithinFiveUnitsOfItsCentre)
{
    CParticleSystem* fire = Make("Fire.par", {0, 20, 0});
    D3DXMATRIX from;
    D3DXMatrixIdentity(&from);
    const struct {
        D3DXVECTOR3 direction;
        bool hit;
    } cases[] = {{{0, 1, 0}, true}, {{0.24f, 0.97f, 0}, true}, {{0.26f, 0.966f, 0}, false}, {{0, -1, 0}, false}};
    for (const auto& c : cases) {
        D3DXVECTOR3 d;
        D3DXVec3Normalize(&d, &c.direction);
        // A hit returns the distance to the centre, 20 even for the slanted ray, and not to the
        // point where the ray enters the sphere. A miss returns FLT_MAX, so the nearest pick can
        // be found by comparing.
        const float distance = fire->Pick(&from, &d);
        EXPECT_EQ(c.hit, distance == 20.0f) << d.x;
        EXPECT_EQ(!c.hit, distance == FLT_MAX) << d.x;
    }
}

TEST_F(ParticleSystemTest, theCullingRadiusCoversTheFastestParticleAndItsAcceleration)
{
    m_folder.WritePar("Fast.par", "MinVelocity=\"-6,1,0\" MaxVelocity=\"2,3,0\" Acceleration=\"1,-4,2\" "
                                  "MaxLifespan=\"2\"");
    CParticleSystem::InvalidateStaticDeviceObjects();
    CParticleSystem::RestoreStaticDeviceObjects(m_device.Get());
    // Largest velocity component in either sign times the lifespan, plus the largest acceleration
    // component times the lifespan squared: 6 x 2 + 4 x 4 = 28. The maxima may come from different
    // axes and the acceleration is not halved, so the radius errs on the large side.
    EXPECT_FLOAT_EQ(6 * 2 + 4 * 2 * 2, Make("Fast.par")->GetCullingRadius());
}

// Draws one system on the null device and returns its one recorded draw.
class ParticleDrawTest : public ParticleSystemTest {
protected:
    void SetUp() override
    {
        ParticleSystemTest::SetUp();
        // The last two arguments are the cyclical flag and the destination blend: Add is cyclical
        // with blend 2 (one), Over is not cyclical with blend 6 (inverse source alpha).
        m_folder.WritePar("Add.par", OneParticle("0,0,0", 1, 1, 2));
        m_folder.WritePar("Over.par", OneParticle("0,0,0", 1, 0, 6));
        // Reads the folder again so that the two types just written are known.
        CParticleSystem::InvalidateStaticDeviceObjects();
        CParticleSystem::RestoreStaticDeviceObjects(m_device.Get());
        m_camera = new CCamera;
        m_camera->BeginRender();
    }
    platform::gfx::RecordedDraw DrawOnce(CParticleSystem* p)
    {
        m_device.Recorder().ClearRecords();
        // A marker colour: the recorded draw shows it unless the system set a fog colour of its
        // own.
        m_device->SetRenderState(D3DRS_FOGCOLOR, 0x00123456);
        p->RenderTransparent(m_device.Get());
        EXPECT_EQ(1u, m_device.Recorder().Draws().size());
        // The expectation above does not stop the test, so an empty record is returned instead of
        // indexing into an empty list.
        return m_device.Recorder().Draws().empty() ? platform::gfx::RecordedDraw{} : m_device.Recorder().Draws()[0];
    }
    // Reads the device as it stands after the draw, whereas the recorded draw holds the states as
    // they were during it.
    DWORD State(D3DRENDERSTATETYPE state) const
    {
        DWORD value = 0;
        m_device->GetRenderState(state, &value);
        return value;
    }

    CCamera* m_camera = nullptr;
};

TEST_F(ParticleDrawTest, eachViewModeAndKindDrawsWithItsTechnique)
{
    // The cyclical flag picks between the two techniques of a view. Modes 2 and 3 share the
    // NightVision effect, and mode 3 takes its infrared pair.
    const struct {
        const char* type;
        int viewMode;
        const char* effect;
        const char* technique;
    } cases[] = {{"Add.par", 0, "Particle", "CyclicalParticles"},
                 {"Over.par", 0, "Particle", "Particles"},
                 {"Add.par", 2, "NightVision", "CyclicalParticles"},
                 {"Over.par", 2, "NightVision", "Particles"},
                 {"Add.par", 3, "NightVision", "CyclicalParticlesInfrared"},
                 {"Over.par", 3, "NightVision", "ParticlesInfrared"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.viewMode));
        m_camera->SetViewMode(c.viewMode);
        const platform::gfx::RecordedDraw draw = DrawOnce(Make(c.type));
        EXPECT_EQ(c.effect, draw.effect);
        EXPECT_EQ(c.technique, draw.technique);
        EXPECT_EQ(D3DPT_POINTLIST, draw.type);
        EXPECT_EQ(1u, draw.primitiveCount);
    }
}

TEST_F(ParticleDrawTest, additiveParticlesBlackTheFogWhileDrawnAndEveryStateIsPutBack)
{
    // With destination blend one, a fogged particle would add the fog colour to the picture, so
    // the fog is black during an additive draw. The alpha blended type keeps the marker colour.
    const struct {
        const char* type;
        DWORD destBlend;
        DWORD fogWhileDrawn;
    } cases[] = {{"Add.par", D3DBLEND_ONE, 0}, {"Over.par", D3DBLEND_INVSRCALPHA, 0x00123456}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const platform::gfx::RecordedDraw draw = DrawOnce(Make(c.type));
        EXPECT_EQ(c.destBlend, draw.renderState[D3DRS_DESTBLEND]);
        EXPECT_EQ(c.fogWhileDrawn, draw.renderState[D3DRS_FOGCOLOR]);
        EXPECT_EQ(DWORD(TRUE), draw.renderState[D3DRS_POINTSPRITEENABLE]);
        EXPECT_EQ(DWORD(FALSE), draw.renderState[D3DRS_ZWRITEENABLE]);
        EXPECT_EQ(DWORD(TRUE), draw.renderState[D3DRS_ALPHABLENDENABLE]);
        // The fog is put back to the terrain's colour, not to the marker that was on the device
        // before the draw.
        EXPECT_EQ(DWORD(CTerrain::GetFogColor()), State(D3DRS_FOGCOLOR));
        EXPECT_EQ(DWORD(FALSE), State(D3DRS_POINTSPRITEENABLE));
        EXPECT_EQ(DWORD(TRUE), State(D3DRS_ZWRITEENABLE));
        EXPECT_EQ(DWORD(FALSE), State(D3DRS_ALPHABLENDENABLE));
        EXPECT_EQ(DWORD(D3DBLEND_INVSRCALPHA), State(D3DRS_DESTBLEND));
    }
}

TEST_F(ParticleDrawTest, theProgramsSeeTheAgeTheGroundAndTheSystemsVelocity)
{
    m_folder.WritePar("Low.par", OneParticle("0,0,0", 1, 0) + " TerrainZ=\"1\"");
    CParticleSystem::InvalidateStaticDeviceObjects();
    CParticleSystem::RestoreStaticDeviceObjects(m_device.Get());
    const struct {
        const char* type;
        float elapsed;
        float ground;
    } cases[] = {{"Add.par", 2.5f + 60, -FLT_MAX}, {"Over.par", 2.5f, -FLT_MAX}, {"Low.par", 2.5f, -3.0f}};
    // The effect keeps its parameters after the draw, so they can be read back as the system left
    // them.
    ID3DXEffect* effect = CGameObject::GetParticleEffect();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const D3DXVECTOR3 at(1, 2, 3), velocity(4, 5, 6);
        auto* p = new CParticleSystem(&at, &velocity, 1.0f, c.type);
        Step(12.5f);
        DrawOnce(p);
        float value = 0;
        effect->GetFloat("fElapsedTime", &value);
        EXPECT_FLOAT_EQ(c.elapsed, value);
        effect->GetFloat("fGroundLevel", &value);
        EXPECT_EQ(c.ground, value);
        D3DXVECTOR4 v;
        effect->GetVector("vecVelocity", &v);
        EXPECT_EQ(D3DXVECTOR4(4, 5, 6, 1), v);
        // Turns the clock back, so that the next system is again born at 10 and the same elapsed
        // times apply.
        Step(10.0f);
    }
}

TEST_F(ParticleDrawTest, thePlannerMovesTurnsAndRaisesSystemsOnlyInTheNormalView)
{
    CParticleSystem* p = Make("Add.par", {1, 2, 3});
    EXPECT_EQ(3, p->GetEditFlags());
    // Moves x and y and leaves the height alone. The next call adds to the height, 3 + 0.5 = 3.5,
    // and turns the system about z.
    p->MoveTo(7, 8);
    p->RotateAndRaise(float(D3DX_PI / 2), 0.5f);
    const D3DXMATRIX& m = *p->GetWorldMatrix();
    EXPECT_FLOAT_EQ(7, m._41);
    EXPECT_FLOAT_EQ(8, m._42);
    EXPECT_FLOAT_EQ(3.5f, m._43);
    // A quarter turn makes this element 1 or -1 depending on the sense of rotation; either is
    // accepted.
    EXPECT_NEAR(1.0f, std::fabs(m._12), 1e-5f);
    m_camera->SetViewMode(CCamera::kViewModeNightVision);
    EXPECT_EQ(0, p->GetEditFlags());
    // With no edit flags the call must change nothing, so the height stays at 3.5 instead of
    // rising to 5.5.
    p->RotateAndRaise(1.0f, 2.0f);
    EXPECT_FLOAT_EQ(3.5f, p->GetWorldMatrix()->_43);
}

TEST_F(ParticleDrawTest, aTypeWithoutTextureOrBufferDrawsNothing)
{
    CParticleSystem* p = Make("Add.par");
    // Frees the type's device objects while the system stays bound to the record, so drawing has
    // to cope with a type that is present but has nothing to draw with.
    p->GetParticleType()->ReleaseDeviceObjects();
    m_device.Recorder().ClearRecords();
    // Called directly, because DrawOnce expects exactly one recorded draw.
    p->RenderTransparent(m_device.Get());
    EXPECT_TRUE(m_device.Recorder().Draws().empty());
}

} // namespace
