// Dust voxels: their life and end, where their colour comes from, the ground
// mask, the technique each case draws with, and the colour picture being
// read anew (on the recording null device).
#include "VoxelFixture.h"

#include "environment/DustVoxel.h"
#include "terrain/TerrainLayerProfile.h"

#include <cmath>
#include <cstring>
#include <fstream>

namespace {

using voxeltest::VoxelTest;

// Dust voxels keep their device objects in static members that are restored and released by
// explicit calls, not by the first and last voxel. The fixture therefore makes them after the
// device is set up and releases them before the base fixture is taken down.
class DustVoxelTest : public VoxelTest {
protected:
    void SetUp() override
    {
        VoxelTest::SetUp();
        CDustVoxel::RestoreStaticDeviceObjects(m_device.Get());
    }
    void TearDown() override
    {
        CDustVoxel::InvalidateStaticDeviceObjects();
        VoxelTest::TearDown();
    }
    static CDustVoxel* Dust(D3DXVECTOR3 at, VoxelDesc desc = VoxelDesc()) { return new CDustVoxel(&at, &desc); }
    // Takes a pointer whose object may already have been deleted, so tests ask this before they
    // touch a voxel again.
    static bool Alive(CGameObject* p) { return CGameObject::IsAlive(p) != 0; }
};

TEST_F(DustVoxelTest, aFinalOpacityOfZeroEndsWithTheLifeAndANegativeOneEarlier)
{
    VoxelDesc fading;
    fading.LifeSpan = 2;
    fading.OpacityWeight = 1;
    fading.InitialOpacity = 1;
    fading.FinalOpacity = 0;
    CDustVoxel* whole = Dust({5, 5, 50}, fading);
    // With a weight of 1 the opacity falls linearly: 1 - u for the first voxel and 1 - 2u for this
    // one, where u is the share of life passed. This one reaches 0 at u = 0.5, one second into its
    // life of two.
    fading.FinalOpacity = -1;
    CDustVoxel* early = Dust({5, 5, 50}, fading);
    Step(10.9f, 0.9f);
    EXPECT_TRUE(Alive(whole));
    EXPECT_TRUE(Alive(early));
    Step(11.1f, 0.2f);
    EXPECT_TRUE(Alive(whole));
    EXPECT_FALSE(Alive(early)) << "its opacity reached 0 at half its life";
    Step(11.99f, 0.89f);
    EXPECT_TRUE(Alive(whole));
    // The first voxel's opacity and its life run out together at 12.0, and it is gone in that very
    // update, not in the one after.
    Step(12.0f, 0.01f);
    EXPECT_FALSE(Alive(whole));
}

TEST_F(DustVoxelTest, theSquareGrowsFromTheInitialToTheFinalRadiusWithoutAFadeIn)
{
    VoxelDesc desc;
    desc.LifeSpan = 10;
    desc.InitialRadius = 1;
    desc.FinalRadius = 11;
    desc.OpacityWeight = 1;
    CDustVoxel* dust = Dust({5, 5, 50}, desc);
    Step(10.1f, 0.1f);
    // A hundredth of the life has passed, so the opacity is 0.8 x 0.99 = 0.792. A fade-in over the
    // first second, as cloud puffs have, would have cut it to a tenth of that.
    EXPECT_NEAR(0.8f * 0.99f, dust->GetOpacity(), 1e-4f);
    Step(15.0f, 4.9f);
    // Halfway through its life, the radius is 1 + 10 x 0.5 = 6.
    EXPECT_NEAR(6.0f, dust->GetRadius(), 1e-4f);
    EXPECT_NEAR(6.0f, dust->GetScaleMatrix()->_33, 1e-4f) << "uniform scaling by the radius";
}

TEST_F(DustVoxelTest, theColourCoordinatesRunAcrossColumnsAndRowsOfANonSquareTerrain)
{
    // The sides differ so that swapped axes would show: dividing x by the number of rows would
    // give about 2 instead of 0.5.
    OpenTerrain(200, 50, [](int, int) { return 0.0f; });
    CDustVoxel* dust = Dust({100, 25, 3});
    const D3DXVECTOR2 uv = dust->GetDustUV();
    EXPECT_NEAR(100.0f / float(CTerrain::GetDEMcolumns()), uv.x, 1e-6f);
    EXPECT_NEAR(25.0f / float(CTerrain::GetDEMrows()), uv.y, 1e-6f);
    EXPECT_NEAR(0.5f, uv.x, 0.01f);
    // The tolerance is wider than for x because one row more or less weighs more among 50 than one
    // column among 200.
    EXPECT_NEAR(0.5f, uv.y, 0.03f);
}

TEST_F(DustVoxelTest, aPuffHighAboveTheGroundIsNotMaskedAndOneOnTheGroundIs)
{
    Camera({50, 0, 2});
    OpenTerrain(100, 100, [](int, int) { return 0.0f; });
    VoxelDesc desc;
    // With a radius of 2 no corner is further than about 2.83 from the centre. The voxel at 20
    // therefore stays clear of the ground, while the one at 0.5 reaches below it.
    desc.InitialRadius = 2;
    CDustVoxel* high = Dust({50, 50, 20}, desc);
    CDustVoxel* low = Dust({50, 50, 0.5f}, desc);
    // Drawing turns each square to face the camera.
    high->RenderTransparent(m_device.Get());
    // Drawing has to come before ComputeMask, which works from the way the square is turned. An
    // undrawn square would still lie flat.
    low->RenderTransparent(m_device.Get());
    EXPECT_FALSE(high->ComputeMask());
    EXPECT_TRUE(low->ComputeMask());
    // However the square is spun, the mask coordinate starts at 0 on the
    // highest corner and reaches the mask's middle at the ground line.
    const D3DXVECTOR3 masking = low->GetMaskingConstants();
    // The first constant is the height of the highest corner, 2 above the centre when the square
    // stands on an edge and about 2.83 when it stands on a corner.
    EXPECT_GE(masking.x, 0.5f + 2.0f - 1e-3f);
    EXPECT_LE(masking.x, 0.5f + 2.0f * std::sqrt(2.0f) + 1e-3f);
    EXPECT_NEAR(0.0f, masking.y, 1e-5f);
    // The mask coordinate at a height is y + (x - height) times z, and the ground is at 0. For a
    // square on its edge x is 2.5, so a slope of 0.2 gives 0.5 at the ground.
    EXPECT_NEAR(0.5f, masking.y + (masking.x - 0.0f) * masking.z, 1e-4f);
}

TEST_F(DustVoxelTest, aPuffLyingFlatOnTheGroundGetsNoMaskSlope)
{
    OpenTerrain(100, 100, [](int, int) { return 1.0f; });
    // All four corners share the height 0.5, under the ground at 1. The voxel counts as masked,
    // yet there is no difference in height for a mask to run along.
    CDustVoxel* flat = Dust({50, 50, 0.5f});
    // Identity rows: the square lies in the ground's plane.
    EXPECT_TRUE(flat->ComputeMask());
    EXPECT_EQ(0.0f, flat->GetMaskingConstants().z);
}

TEST_F(DustVoxelTest, eachCaseDrawsWithItsTechnique)
{
    // Black smoke is decided first and has no variants for colour or shader version. Otherwise a
    // missing colour picture adds NoColor, the shader version picks the ending, and Mask is added
    // for a masked voxel in every family.
    const struct {
        bool black, colour, vs20, masked;
        const char* technique;
    } cases[] = {
        {true, true, true, false, "SmokeVoxel"},
        {true, false, false, true, "SmokeVoxelMask"},
        {false, true, true, false, "DustVoxel_2_0"},
        {false, true, true, true, "DustVoxelMask_2_0"},
        {false, true, false, false, "DustVoxel_1_1"},
        {false, true, false, true, "DustVoxelMask_1_1"},
        {false, false, true, false, "DustVoxelNoColor_2_0"},
        {false, false, true, true, "DustVoxelMaskNoColor_2_0"},
        {false, false, false, false, "DustVoxelNoColor_1_1"},
        {false, false, false, true, "DustVoxelMaskNoColor_1_1"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.technique, CDustVoxel::ChooseTechnique(c.black, c.colour, c.vs20, c.masked));
}

TEST_F(DustVoxelTest, blackSmokeSubtractsInTheEffectAndInTheFixedFunctionPath)
{
    Camera({50, 0, 2});
    VoxelDesc desc;
    desc.Flags = CDustVoxel::kBlackSmokeFlag;
    // Set high up, so the technique expected is the one without a mask.
    CDustVoxel* smoke = Dust({50, 50, 30}, desc);
    platform::gfx::RecordedDraw draw = DrawOnce(smoke);
    EXPECT_EQ("Dust", draw.effect);
    EXPECT_EQ("SmokeVoxel", draw.technique);
    EXPECT_EQ(1.0f, draw.material.Emissive.r);
    // No dust effect: the fixed-function path, the puff texture alone.
    CDustVoxel::InvalidateStaticDeviceObjects();
    // The shader version is changed between releasing and restoring, because the restore is what
    // decides whether the effect is loaded.
    platform::gfx::DeviceTestHooks::Get().shaderVersion = 0;
    CDustVoxel::RestoreStaticDeviceObjects(m_device.Get());
    ASSERT_EQ(nullptr, CDustVoxel::GetDustEffect());
    draw = DrawOnce(smoke);
    EXPECT_EQ("", draw.effect);
    EXPECT_EQ(DWORD(D3DTOP_SUBTRACT), draw.colorOp[0]);
    // Stage 1 is switched off, so only the puff texture takes part.
    EXPECT_EQ(DWORD(D3DTOP_DISABLE), draw.colorOp[1]);
    EXPECT_EQ(DWORD(FALSE), draw.renderState[D3DRS_ZWRITEENABLE]);
    DWORD op = 0;
    m_device->GetTextureStageState(0, D3DTSS_COLOROP, &op);
    EXPECT_EQ(DWORD(D3DTOP_MODULATE), op);
}

TEST_F(DustVoxelTest, nightVisionUsesItsTransparencyAndInfraredTheDustEffectAndViewModeOneNothing)
{
    CCamera* camera = Camera({50, 0, 2});
    CDustVoxel* dust = Dust({50, 50, 30});
    camera->SetViewMode(CCamera::kViewModeNightVision);
    platform::gfx::RecordedDraw draw = DrawOnce(dust);
    EXPECT_EQ("NightVision", draw.effect);
    // Only the beginning of the name is compared, so the test does not depend on which shader
    // version the ending names.
    EXPECT_EQ(0u, draw.technique.find("DefaultTransparency_"));
    camera->SetViewMode(CCamera::kViewModeInfrared);
    draw = DrawOnce(dust);
    EXPECT_EQ("Dust", draw.effect);
    camera->SetViewMode(CCamera::kViewModeLowResolution);
    m_device.Recorder().ClearRecords();
    CGameObject::RenderAll(m_device.Get());
    // Other objects may still draw in this mode, so the test looks for the dust effect and does
    // not ask for an empty record.
    for (const auto& d : m_device.Recorder().Draws())
        EXPECT_NE("Dust", d.effect);
}

TEST_F(DustVoxelTest, aNewColourPictureRecoloursLivingPuffsAndTheirCoordinatesStay)
{
    Camera({50, 0, 2});
    CDustVoxel* dust = Dust({50, 50, 30});
    EXPECT_EQ(nullptr, CDustVoxel::GetDustColorTexture()) << "no picture named: sandy puffs";
    EXPECT_STREQ("DustVoxelNoColor_2_0", DrawOnce(dust).technique.c_str());
    const D3DXVECTOR2 uv = dust->GetDustUV();
    // A 2 x 2 picture named by the layer profile, read at the next restore.
    const std::string picture = m_folder.File("dust.tga");
    {
        const unsigned char tga[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0x28,
                                     0, 128, 0, 255, 0, 128, 0, 255, 0, 128, 0, 255, 0, 128, 0, 255};
        std::ofstream(picture, std::ios::binary).write(reinterpret_cast<const char*>(tga), sizeof tga);
    }
    // Copied by value, so the terrain's own profile can be put back after the test has swapped in
    // one that names its picture.
    const CTerrainLayerProfile kept = *CTerrain::GetLayerProfile();
    CTerrainLayerProfile profile = kept;
    std::strncpy(profile.DustColorTexture, picture.c_str(), sizeof profile.DustColorTexture - 1);
    CTerrain::SetLayerProfile(&profile);
    // The picture is read during this call, without an invalidate before it and while the voxel is
    // alive.
    CDustVoxel::RestoreStaticDeviceObjects(m_device.Get());
    // The profile is put back at once, as the texture is already loaded and later tests share the
    // terrain's static profile.
    CTerrain::SetLayerProfile(&kept);
    ASSERT_NE(nullptr, CDustVoxel::GetDustColorTexture());
    const platform::gfx::RecordedDraw draw = DrawOnce(dust);
    EXPECT_EQ("DustVoxel_2_0", draw.technique);
    // The colour picture is bound to stage 2, and the living voxel picks it up at its next draw.
    EXPECT_EQ(CDustVoxel::GetDustColorTexture(), draw.textures[2]);
    // The coordinates must match exactly: a new picture changes what is looked up, not where the
    // voxel looks.
    EXPECT_EQ(uv, dust->GetDustUV());
}

} // namespace
