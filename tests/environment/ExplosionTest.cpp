// Explosions: when their glow, sparks, smoke and flames are released and
// within which bounds, the flash light's reach and colour over time, the
// end, the sound, and a scene load taking the explosion and its light while
// its voxels live on.
#include "VoxelFixture.h"

#include "app/audio/Sound.h"
#include "app/audio/WaveBuilder.h"
#include "app/shell/SceneFile.h"
#include "environment/Explosion.h"
#include "environment/ExplosionVoxel.h"
#include "environment/Light.h"
#include "platform/audio/DirectSound.h"

#include <cmath>
#include <filesystem>
#include <vector>

namespace {

using voxeltest::VoxelTest;

class ExplosionTest : public VoxelTest {
protected:
    static CExplosion* Boom(float fSize = 10, D3DXVECTOR3 at = {100, 100, 5}) { return new CExplosion(&at, fSize); }
    // Walks the whole object list and keeps the voxels of one kind. Each call is a snapshot: a
    // later Step may end voxels, and pointers taken before it can then dangle.
    static std::vector<CExplosionVoxel*> Voxels(int nKind)
    {
        std::vector<CExplosionVoxel*> found;
        for (CGameObject* p = CGameObject::GetFirst(); p; p = p->GetNext())
            if (auto* v = dynamic_cast<CExplosionVoxel*>(p); v && v->GetKind() == nKind)
                found.push_back(v);
        return found;
    }
    // Tests call this with pointers to objects that may be gone already, so the pointer is only
    // handed on for lookup and not dereferenced here.
    static bool Alive(CGameObject* p) { return CGameObject::IsAlive(p) != 0; }
};

TEST_F(ExplosionTest, theGlowComesAtOnceAndTheRestOnceFromATenthOfASecond)
{
    CExplosion* boom = Boom();
    // The clock stands at 10 when the explosion is made, and Step takes the new time and the
    // frame's length: 10.05 is an age of 0.05 s, short of the 0.1 s that releases the rest.
    Step(10.05f, 0.05f);
    EXPECT_EQ(CExplosion::kGlowReleased, boom->GetSpawned());
    ASSERT_EQ(1u, Voxels(CExplosionVoxel::kGlow).size());
    EXPECT_EQ(D3DXVECTOR2(3, 3), Voxels(CExplosionVoxel::kGlow)[0]->GetSizes());
    EXPECT_NEAR(0.1f, Voxels(CExplosionVoxel::kGlow)[0]->GetLife(), 1e-5f);
    EXPECT_TRUE(Voxels(CExplosionVoxel::kSmoke).empty());
    Step(10.1f, 0.05f);
    EXPECT_EQ(CExplosion::kAllReleased, boom->GetSpawned());
    Step(10.16f, 0.06f);
    EXPECT_TRUE(Voxels(CExplosionVoxel::kGlow).empty()) << "the glow lived its tenth of a second";
    const std::size_t sparks = Voxels(CExplosionVoxel::kSpark).size();
    EXPECT_EQ(7u, Voxels(CExplosionVoxel::kSmoke).size());
    EXPECT_EQ(5u, Voxels(CExplosionVoxel::kFlame).size());
    // The number of sparks varies between explosions, so it is compared with the count noted
    // before this step. The step is short because sparks live at least 0.2 s: none released at
    // 10.1 can have ended by 10.18.
    Step(10.18f, 0.02f);
    EXPECT_EQ(sparks, Voxels(CExplosionVoxel::kSpark).size()) << "released once";
    EXPECT_EQ(7u, Voxels(CExplosionVoxel::kSmoke).size());
}

TEST_F(ExplosionTest, oneLongFrameReleasesEverythingOnceAndTheExplosionEndsAfterItsTime)
{
    CExplosion* boom = Boom();
    // One frame of 0.5 s jumps over both release times. Smoke and flames, which live at least 1.5
    // s and 1.2 s, can still be counted after it; sparks last 0.3 s at most and are left out.
    Step(10.5f, 0.5f);
    EXPECT_EQ(CExplosion::kAllReleased, boom->GetSpawned());
    EXPECT_EQ(7u, Voxels(CExplosionVoxel::kSmoke).size());
    EXPECT_EQ(5u, Voxels(CExplosionVoxel::kFlame).size());
    Step(12.25f, 1.75f);
    EXPECT_TRUE(Alive(boom)) << "gone only after 2.25 s";
    CLight* light = boom->GetFlashLight();
    Step(12.26f, 0.01f);
    EXPECT_FALSE(Alive(boom));
    EXPECT_FALSE(Alive(light));
    EXPECT_EQ(nullptr, CExplosion::GetFirst());
    // The last smoke ends at most 2.5 s after its release.
    Step(13.0f, 0.74f);
    EXPECT_EQ(0, CountObjects<CExplosionVoxel>());
}

TEST_F(ExplosionTest, sparksSmokeAndFlamesKeepWithinTheirBounds)
{
    for (int round = 0; round < 20; ++round) {
        // Voxels outlive their explosion, so deleting the explosions alone would leave the last
        // round's voxels in the counts below.
        CExplosion::DeleteAll();
        CGameObject::DeleteAll();
        const float t0 = 10.0f + 10.0f * float(round);
        Step(t0, 0.0f);
        Boom(10, {0, 0, 0});
        Step(t0 + 0.11f, 0.11f);
        const auto sparks = Voxels(CExplosionVoxel::kSpark);
        EXPECT_GE(sparks.size(), 6u);
        EXPECT_LE(sparks.size(), 10u);
        for (CExplosionVoxel* s : sparks) {
            EXPECT_GE(s->GetLife(), 0.2f - 1e-5f);
            EXPECT_LE(s->GetLife(), 0.3f);
            // Half-length 1 to 3, half-width a tenth of it.
            EXPECT_GE(s->GetSizes().x, 1.0f - 1e-5f);
            EXPECT_LE(s->GetSizes().x, 3.0f);
            EXPECT_NEAR(0.1f * s->GetSizes().x, s->GetSizes().y, 1e-5f);
            // Speed is tied to life so that a spark covers 7.5 units however long it lasts: 37.5
            // units a second over 0.2 s, 25 over 0.3 s.
            const D3DXVECTOR3 travel = *s->GetVelocity() * s->GetLife();
            EXPECT_NEAR(7.5f, D3DXVec3Length(&travel), 1e-3f);
            EXPECT_GT(s->GetVelocity()->z, 0);
        }
        for (CExplosionVoxel* v : Voxels(CExplosionVoxel::kSmoke)) {
            const D3DXVECTOR2 sizes = v->GetSizes();
            EXPECT_GE(sizes.x, 0.7f - 1e-5f);
            EXPECT_LE(sizes.x, 2.5f);
            EXPECT_GE(sizes.y, 1.2f * sizes.x - 1e-4f);
            EXPECT_LE(sizes.y, 3.0f * sizes.x);
            EXPECT_GE(v->GetLife(), 1.5f - 1e-5f);
            EXPECT_LE(v->GetLife(), 2.5f);
            EXPECT_NEAR(sizes.x / 2, v->GetStartPosition().z, 1e-5f);
            EXPECT_NEAR(sizes.y / v->GetLife(), v->GetVelocity()->z, 1e-4f);
            EXPECT_LE(std::fabs(v->GetSpinRate()), 0.4f);
        }
        for (CExplosionVoxel* v : Voxels(CExplosionVoxel::kFlame)) {
            EXPECT_GE(v->GetSizes().x, 0.5f - 1e-5f);
            EXPECT_LE(v->GetSizes().x, 2.0f);
            EXPECT_GE(v->GetLife(), 1.2f - 1e-5f);
            EXPECT_LE(v->GetLife(), 2.0f);
        }
        // At most 1 glow, 10 sparks, 7 puffs of smoke and 5 flames, 23 in all.
        EXPECT_LE(CountObjects<CExplosionVoxel>(), 23);
    }
}

TEST_F(ExplosionTest, theFlashShrinksSwellsAndDiesWhileItReddens)
{
    // The points lie on three stretches: 75 down to 25 by 0.25 s, up to 50 by 1.25 s, and down to
    // 0 by 2.25 s. The entries at 0.125 s and 0.75 s are the midpoints of the first two, 50 and
    // 37.5.
    const struct {
        float age, range;
    } ranges[] = {{0, 75}, {0.125f, 50}, {0.25f, 25}, {0.75f, 37.5f}, {1.25f, 50}, {2.25f, 0}};
    for (const auto& r : ranges)
        EXPECT_NEAR(r.range, CExplosion::FlashRange(r.age), 1e-4f) << r.age;
    EXPECT_EQ(0x00FFFFFFu, CExplosion::FlashColor(0));
    // Red is the lowest byte, so this is full red with green and blue at 64. The colour has
    // settled there by 0.19 s.
    EXPECT_EQ(0x004040FFu, CExplosion::FlashColor(0.19f));
    EXPECT_EQ(0x004040FFu, CExplosion::FlashColor(2.0f));
    EXPECT_GT(CExplosion::FlashColor(0.18f) >> 8 & 0xFF, 64u) << "still whitish just before";

    CExplosion* boom = Boom();
    ASSERT_NE(nullptr, boom->GetFlashLight());
    const D3DXMATRIX* light = boom->GetFlashLight()->GetWorldMatrix();
    EXPECT_EQ(D3DXVECTOR3(100, 100, 10), D3DXVECTOR3(light->_41, light->_42, light->_43)) << "5 above";
    Step(10.1f, 0.1f);
    // The lamp itself follows: it lights the scene with the flash's reach and colour.
    EXPECT_NE(50.0f, boom->GetFlashRange());
    EXPECT_EQ(boom->GetFlashRange(), boom->GetFlashLight()->GetRange());
    EXPECT_EQ(boom->GetFlashColor(), boom->GetFlashLight()->GetColor());
    Step(11.25f, 1.15f);
    EXPECT_NEAR(50.0f, boom->GetFlashRange(), 1e-3f);
    EXPECT_EQ(0x004040FFu, boom->GetFlashColor());
    EXPECT_NEAR(50.0f, boom->GetFlashLight()->GetRange(), 1e-3f);
}

TEST_F(ExplosionTest, aSceneLoadTakesTheExplosionAndItsLightButNotItsVoxels)
{
    CExplosion* boom = Boom();
    Step(10.2f, 0.2f);
    CLight* light = boom->GetFlashLight();
    // Counted before the clear and required to be above zero, as two empty counts would match and
    // prove nothing.
    const int voxels = CountObjects<CExplosionVoxel>();
    ASSERT_GT(voxels, 0);
    CSceneFile::Clear();
    EXPECT_FALSE(Alive(boom));
    EXPECT_FALSE(Alive(light));
    EXPECT_EQ(voxels, CountObjects<CExplosionVoxel>());
    // A light deleted before its explosion is not deleted again.
    CExplosion* second = Boom();
    CLight::DeleteAll();
    // The explosion runs a frame with its light already gone and is then deleted. No value is
    // compared, so the check is that both come through without a crash.
    Step(10.3f, 0.1f);
    delete second;
}

TEST_F(ExplosionTest, viewModeOneDrawsNoVoxelAndTheSensorViewsUseTheNightVisionTechniques)
{
    CCamera* camera = Camera({100, 50, 5});
    CExplosionVoxel::RestoreStaticDeviceObjects(m_device.Get());
    Boom();
    Step(10.1f, 0.1f);
    const struct {
        int viewMode;
        const char* effect;
        const char* technique;
    } cases[] = {{0, "", ""}, {2, "NightVision", "DefaultTransparency_2_0"}, {3, "NightVision", "ExplosionInfrared"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewMode);
        camera->SetViewMode(c.viewMode);
        for (int kind : {CExplosionVoxel::kSpark, CExplosionVoxel::kSmoke, CExplosionVoxel::kFlame}) {
            const platform::gfx::RecordedDraw draw = DrawOnce(Voxels(kind)[0]);
            EXPECT_EQ(c.effect, draw.effect);
            EXPECT_EQ(c.technique, draw.technique);
        }
    }
    // In view mode 1 a voxel is not even moved to its place.
    CExplosionVoxel* spark = Voxels(CExplosionVoxel::kSpark)[0];
    // Time moves on without a draw. The current position is worked out in Render, so the same
    // spark at the same moment is still at its start after a mode 1 render and away from it after
    // a mode 0 one.
    Step(10.15f, 0.05f);
    camera->SetViewMode(CCamera::kViewModeLowResolution);
    spark->Render(m_device.Get());
    EXPECT_EQ(spark->GetStartPosition(), spark->GetCurrentPosition());
    camera->SetViewMode(0);
    spark->Render(m_device.Get());
    EXPECT_NE(spark->GetStartPosition(), spark->GetCurrentPosition());
    CExplosionVoxel::InvalidateStaticDeviceObjects();
}

TEST_F(ExplosionTest, smokeIsBlackAndFlamesKeepTheirColoursInTheNormalView)
{
    Camera({100, 50, 5});
    CExplosionVoxel::RestoreStaticDeviceObjects(m_device.Get());
    const D3DXVECTOR3 at(100, 100, 5), up(0, 0, 1);
    // The two constructors take the same values and differ in where the up vector stands, second
    // for smoke and fourth for a flame, so the argument order decides the kind.
    CExplosionVoxel* smoke = new CExplosionVoxel(&at, &up, 1.0f, 2.0f, 2.0f, 0.0f, 0.0f);
    CExplosionVoxel* flame = new CExplosionVoxel(&at, 1.0f, 2.0f, &up, 2.0f, 0.0f, 0.0f);
    for (auto [voxel, op] : {std::pair{smoke, D3DTOP_SUBTRACT}, std::pair{flame, D3DTOP_MODULATE}}) {
        voxel->Advance();
        const platform::gfx::RecordedDraw draw = DrawOnce(voxel);
        EXPECT_EQ(DWORD(op), draw.colorOp[0]);
        EXPECT_EQ(CExplosionVoxel::GetAtlas(), draw.textures[0]);
    }
    CExplosionVoxel::InvalidateStaticDeviceObjects();
}

// The explosion's sound plays where it goes off, heard from the camera.
class ExplosionSoundTest : public ExplosionTest {
protected:
    // The sound's path is relative, so the whole process is moved into the temporary folder and
    // the file written there before a test loads it. The output device is switched off first, and
    // InitDirectSound must still succeed without it.
    void SetUp() override
    {
        ExplosionTest::SetUp();
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
        std::filesystem::create_directory("Sounds");
        testsupport::WriteBytes("Sounds/Explosion.wav", testsupport::MakeWave({}));
        platform::audio::SetOutputDeviceAvailable(false);
        ASSERT_EQ(S_OK, CSound::InitDirectSound(nullptr));
    }
    // Sounds go before DirectSound is shut down, and the process leaves the temporary folder
    // before the base fixture takes down the rest.
    void TearDown() override
    {
        CSound::DeleteAll();
        CSound::ShutdownDirectSound();
        platform::audio::SetOutputDeviceAvailable(true);
        std::filesystem::current_path(m_previous);
        ExplosionTest::TearDown();
    }
    std::filesystem::path m_previous;
};

TEST_F(ExplosionSoundTest, theSoundIsMadeOnceAndPlaysAtEachExplosion)
{
    Camera({100, 50, 5});
    CExplosion::LoadSound();
    CSound* sound = CExplosion::GetSound();
    ASSERT_NE(nullptr, sound);
    CExplosion::LoadSound();
    EXPECT_EQ(sound, CExplosion::GetSound());
    EXPECT_STREQ(".\\Sounds\\Explosion.wav", sound->GetPath());
    EXPECT_EQ(0, sound->IsPlaying());
    Boom();
    EXPECT_EQ(1, sound->IsPlaying());
    // Once the sound list is emptied, the next load makes it anew.
    CSound::DeleteAll();
    // This explosion goes off while the sound list is empty, so it must get by without a sound.
    Boom();
    CExplosion::LoadSound();
    EXPECT_NE(nullptr, CExplosion::GetSound());
}

} // namespace
