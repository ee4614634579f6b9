// Terrain shading: fog and skyline colours by scheme, daylight and view
// mode; the material of the schemes; which technique a tile draws with;
// and the layer parameters handed to the effect.
#include "TerrainFixture.h"

#include "environment/Lighting.h"
#include "platform/gfx/effects/D3DXEffect.h"
#include "scene/meshes/Mesh.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/meshes/ModelsFolder.h"
#include "platform/win/FileDialog.h"
#include "support/LogLines.h"
#include "terrain/TerrainLayerFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class TerrainShadingTest : public terraintest::TerrainFixture {
protected:
    void TearDown() override
    {
        // Scheme, daylight, sky colour and the shader switch are static and would leak into the
        // next test, so they are put back before the base class takes the objects and the device
        // down.
        CTerrain::SetColorScheme(CTerrain::kColorSchemeDefault);
        SetDaylight(1.0f);
        SetSkyColor(0);
        CGameObject::SetUseVertexShaders(1);
        TerrainFixture::TearDown();
    }

    // A 2 x 2 texture file, for layer profiles that must find theirs.
    std::string WriteTexture(const std::string& name)
    {
        const std::string path = m_folder.File(name);
        // Binary mode keeps the bytes from being changed by newline translation. The stream closes
        // when the function returns, before the path is used.
        std::ofstream out(path, std::ios::binary);
        const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0x28};
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        // Four texels of four bytes each, 16 bytes after the header, fill the 2 x 2 image.
        for (int i = 0; i < 4; ++i)
            out.write("\x40\x80\xC0\xFF", 4);
        return path;
    }

    // A stand-in profile over the open terrain whose textures exist.
    void UseProfile(CTerrainLayerProfile profile)
    {
        // The profile came in by value, so the caller's copy keeps its own names. Full paths are
        // written, one file for each layer.
        for (int i = 0; i < CTerrainLayerProfile::kLayerCount; ++i)
            std::snprintf(profile.TextureFile[i], MAX_PATH, "%s",
                          WriteTexture("layer" + std::to_string(i) + ".tga").c_str());
        std::snprintf(profile.SEMFilename, MAX_PATH, "%s", "ground.sem");
        const std::string tlp = m_folder.File("ground.tlp");
        // The profile goes through a real file, as a user's would. Call this only after OpenFlat,
        // which writes and opens the ground.sem named here. A failed ASSERT leaves this helper but
        // not the test that called it.
        ASSERT_TRUE(WriteTerrainLayerProfile(&profile, tlp.c_str()));
        ASSERT_TRUE(CTerrain::LoadLayerProfile(tlp.c_str()));
        // Loading can succeed with the profile still off, as when a texture is missing, so the
        // switch is checked separately.
        ASSERT_EQ(1, CTerrain::IsLayerProfileOn());
    }

    std::string DrawnTechnique()
    {
        // Older records are dropped so that Draws()[0] belongs to this frame. "(none)" keeps a
        // frame without draws apart from a draw that names no technique.
        Recorder().ClearRecords();
        CGameObject::RenderAll(m_device);
        return Recorder().Draws().empty() ? "(none)" : Recorder().Draws()[0].technique;
    }
};

struct FogCase {
    const char* name;
    int scheme;
    float daylight;
    int viewMode;
    D3DCOLOR fog;
    D3DCOLOR skyline;
};

class FogColourTest : public TerrainShadingTest, public testing::WithParamInterface<FogCase> {};

TEST_P(FogColourTest, fogAndSkylineFollowTheSchemeTheDaylightAndTheView)
{
    const FogCase& c = GetParam();
    // There is no delete here; the fixture's TearDown calls CGameObject::DeleteAll.
    CCamera* camera = new CCamera;
    camera->SetViewMode(c.viewMode);
    // The sky colour has red in its low byte, while the colours read back have blue there. The
    // monochrome case therefore turns 0x00302010 into 0xFF102030.
    SetSkyColor(0x00302010); // red 0x10, green 0x20, blue 0x30
    SetDaylight(c.daylight);
    CTerrain::SetColorScheme(c.scheme);
    EXPECT_EQ(c.fog, CTerrain::GetFogColor());
    EXPECT_EQ(c.skyline, CTerrain::GetSkylineColor());
}

// At half daylight each channel is halved and rounded down while alpha stays: 0xBD is 189, giving
// 94 or 0x5E, and 0xC3 is 195, giving 97 or 0x61. Night vision then keeps only that green,
// 0xFF006100. Infrared clears alpha too. Scheme 9 ignores both daylight and view mode, and returns
// the default colours with red and blue exchanged and no alpha.
INSTANTIATE_TEST_SUITE_P(
    Schemes, FogColourTest,
    testing::Values(FogCase{"Default", 0, 1.0f, 0, 0xFFBDC3D6, 0xFF003800},
                    FogCase{"DefaultAtHalfDaylight", 0, 0.5f, 0, 0xFF5E616B, 0xFF001C00},
                    FogCase{"Desert", 1, 1.0f, 0, 0xFFB1B7BE, 0xFF363322},
                    FogCase{"Mars", 2, 1.0f, 0, 0xFF775222, 0xFF793F1F},
                    FogCase{"MonochromeTakesTheSky", 3, 1.0f, 0, 0xFF102030, 0xFF102030},
                    FogCase{"DefaultNoWater", 4, 1.0f, 0, 0xFFBDC3D6, 0xFF003800},
                    FogCase{"Rockies", 5, 1.0f, 0, 0xFF3F1513, 0xFF032512},
                    FogCase{"Sandstone", 6, 1.0f, 0, 0xFF5B3D2D, 0xFF1E1204},
                    FogCase{"NightVisionKeepsGreen", 0, 0.5f, 2, 0xFF006100, 0xFF001C00},
                    FogCase{"InfraredHasNone", 0, 1.0f, 3, 0x00000000, 0x00000000},
                    FogCase{"UnknownSchemeIsFixed", 9, 0.5f, 2, 0x00D6C3BD, 0x00003800}),
    [](const testing::TestParamInfo<FogCase>& info) { return info.param.name; });

TEST_F(TerrainShadingTest, theMonochromeColourBecomesTheBaseColourOnlyInItsScheme)
{
    // Red is the low byte again: 0x99 red, 0x66 green, 0x33 blue.
    CTerrain::SetMonochromeColor(0x00336699);
    EXPECT_FLOAT_EQ(1.0f, CTerrain::GetMaterial()->Diffuse.r) << "stored, not applied";
    CTerrain::SetColorScheme(CTerrain::kColorSchemeMonochrome);
    const D3DMATERIAL9& m = *CTerrain::GetMaterial();
    EXPECT_FLOAT_EQ(0x99 / 255.0f, m.Diffuse.r);
    EXPECT_FLOAT_EQ(0x66 / 255.0f, m.Diffuse.g);
    EXPECT_FLOAT_EQ(0x33 / 255.0f, m.Diffuse.b);
    // Ambient is a fifth of diffuse: 0x99 is 153, 153 / 255 is 0.6, and the ambient red is 0.12.
    EXPECT_FLOAT_EQ(0.2f * 0x99 / 255.0f, m.Ambient.r);
    CTerrain::SetColorScheme(CTerrain::kColorSchemeDesert);
    // Leaving the scheme brings white back; a leftover monochrome green would read 0.4.
    EXPECT_FLOAT_EQ(1.0f, CTerrain::GetMaterial()->Diffuse.g);
    // The colour is stored apart from the scheme, and TearDown resets only the scheme, so a fixed
    // colour is set here for the tests that follow.
    CTerrain::SetMonochromeColor(0x00FA78A5);
}

struct TechniqueCase {
    const char* name;
    // The major version is in the high byte and the minor in the low one: 0x200 is 2.0 and 0x101
    // is 1.1. It decides the ending of the technique's name.
    DWORD shaderVersion;
    int viewMode;
    int useVertexShaders;
    int profile; // 0 none, 1 layers, 2 two layers with gradient, 3 base as gradient
    const char* technique;
};

class TechniqueTest : public TerrainShadingTest, public testing::WithParamInterface<TechniqueCase> {};

TEST_P(TechniqueTest, aTileDrawsWithTheTechniqueOfItsViewAndProfile)
{
    const TechniqueCase& c = GetParam();
    // Set before the terrain is opened and drawn; the fixture's TearDown resets the hooks.
    platform::gfx::DeviceTestHooks::Get().shaderVersion = c.shaderVersion;
    OpenFlat(301, 301, 30.0f);
    if (c.profile) {
        CTerrainLayerProfile profile;
        // Both flags are assigned in each profile case, so value 1 means plain layers with neither
        // flag set.
        profile.UseTwoLayersWithGradient = c.profile == 2;
        profile.UseBaseTextureAsGradient = c.profile == 3;
        UseProfile(profile);
    }
    CGameObject::SetUseVertexShaders(c.useVertexShaders);
    // A pitch of 1.5 is almost straight down, from 100 onto ground at 30, so tiles are in view.
    // Camera returns its pointer, which lets the view mode be set on the same line.
    Camera(150, 150, 100, 1.5f)->SetViewMode(c.viewMode);
    EXPECT_EQ(std::string(c.technique), DrawnTechnique());
}

// View mode 2 puts "Terrain" in front of the name and mode 3 also adds "Infrared"; mode 1 draws as
// mode 0 does. Two layers with gradient stay in the Gradient family even though a profile is on.
// NightVision11 has vertex shaders switched off and still gets an effect technique, so the switch
// matters in the normal view but not there.
INSTANTIATE_TEST_SUITE_P(
    Paths, TechniqueTest,
    testing::Values(TechniqueCase{"Gradient20", 0x200, 0, 1, 0, "Gradient_2_0"},
                    TechniqueCase{"Gradient11", 0x101, 0, 1, 0, "Gradient_1_1"},
                    TechniqueCase{"LowResolution", 0x200, 1, 1, 0, "Gradient_2_0"},
                    TechniqueCase{"FixedFunction", 0x200, 0, 0, 0, ""},
                    TechniqueCase{"Layers", 0x200, 0, 1, 1, "CustomBitmap_2_0"},
                    TechniqueCase{"TwoLayersWithGradient", 0x101, 0, 1, 2, "Gradient_1_1"},
                    TechniqueCase{"BaseAsGradient", 0x200, 0, 1, 3, "CustomBitmapWithGradient_2_0"},
                    TechniqueCase{"NightVision", 0x200, 2, 1, 0, "TerrainGradient_2_0"},
                    TechniqueCase{"NightVision11", 0x101, 2, 0, 0, "TerrainGradient_1_1"},
                    TechniqueCase{"NightVisionLayers", 0x200, 2, 1, 1, "TerrainCustomBitmap_2_0"},
                    TechniqueCase{"NightVisionTwoLayersWithGradient", 0x200, 2, 1, 2, "TerrainGradient_2_0"},
                    TechniqueCase{"InfraredTwoLayersWithGradient", 0x101, 3, 1, 2, "TerrainGradientInfrared_1_1"},
                    TechniqueCase{"Infrared", 0x200, 3, 1, 0, "TerrainGradientInfrared_2_0"},
                    TechniqueCase{"InfraredLayers11", 0x101, 3, 1, 1, "TerrainCustomBitmapInfrared_1_1"}),
    [](const testing::TestParamInfo<TechniqueCase>& info) { return info.param.name; });

TEST_F(TerrainShadingTest, aProfileWhoseTextureIsMissingFallsBackToTheRamp)
{
    OpenFlat(301, 301, 30.0f);
    CTerrainLayerProfile profile;
    // Only layer 0 is missing; the other three share one good file. A single absent texture is
    // enough to turn the whole profile off.
    std::snprintf(profile.TextureFile[0], MAX_PATH, "%s", m_folder.File("missing.tga").c_str());
    for (int i = 1; i < CTerrainLayerProfile::kLayerCount; ++i)
        std::snprintf(profile.TextureFile[i], MAX_PATH, "%s", WriteTexture("t.tga").c_str());
    std::snprintf(profile.SEMFilename, MAX_PATH, "%s", "ground.sem");
    const std::string tlp = m_folder.File("ground.tlp");
    ASSERT_TRUE(WriteTerrainLayerProfile(&profile, tlp.c_str()));
    // The load itself reports success, since the profile was read and its elevation file found.
    // Only the switch on the next line shows the fallback.
    EXPECT_TRUE(CTerrain::LoadLayerProfile(tlp.c_str()));
    EXPECT_EQ(0, CTerrain::IsLayerProfileOn());
    Camera(150, 150, 100, 1.5f);
    EXPECT_EQ("Gradient_2_0", DrawnTechnique());
}

// A layer texture whose file is a folder or a loop of links is told once,
// by the reader with what the file is, whether the profile names it or the
// user assigns it; the terrain adds no line of other words.
TEST_F(TerrainShadingTest, aLayerTextureRefusedForWhatItIsIsToldOnce)
{
    OpenFlat(301, 301, 30.0f);
    UseProfile(CTerrainLayerProfile());
    const struct {
        const char* what;
        void (*make)(const std::string& path);
        const char* reason;
    } places[] = {
        {"folder", [](const std::string& p) { std::filesystem::create_directories(p + "/made"); }, "it is a folder"},
        {"loop of links",
         [](const std::string& p) {
             // The first link points at a path that does not exist yet, which is allowed; the
             // second link then closes the loop.
             std::filesystem::create_symlink(p + ".other", p);
             std::filesystem::create_symlink(p, p + ".other");
         },
         "it is a loop of symbolic links"},
    };
    const struct {
        const char* how;
        void (*load)(const std::string& path);
    } ways[] = {
        {"named by the profile",
         [](const std::string& path) {
             // Works on a copy, changes one name and hands it back. Setting the profile is
             // followed by an explicit texture load, which is where the refused file is met.
             CTerrainLayerProfile profile = *CTerrain::GetLayerProfile();
             std::snprintf(profile.TextureFile[1], MAX_PATH, "%s", path.c_str());
             CTerrain::SetLayerProfile(&profile);
             CTerrain::LoadGradientTextures();
         }},
        {"assigned",
         [](const std::string& path) {
             CTerrainLayerProfile working = *CTerrain::GetLayerProfile();
             // The assigned way goes through the file dialog, so its answer has to be queued
             // before the call.
             platform::FileDialogService::QueueAnswer(path);
             ChooseLayerTexture(nullptr, &working, 1);
         }},
    };
    // This fixture does not script the dialogs in SetUp, so the test switches that on and off
    // itself.
    platform::FileDialogService::SetScripted(true);
    int n = 0;
    for (const auto& place : places) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(place.what) + ", " + way.how);
            // Each round starts from a profile with good textures, because the round before may
            // have left a refused name in it.
            UseProfile(CTerrainLayerProfile());
            // The counter gives each of the four rounds a new path, from refused1.tga to
            // refused4.tga, so nothing made earlier is in the way.
            const std::string path = m_folder.File("refused" + std::to_string(++n) + ".tga");
            place.make(path);
            // Emptied after the profile has loaded and the place is made, so that the one line
            // counted below comes from the load under test.
            testsupport::StartEmptyLog();
            way.load(path);
            const std::vector<std::string> lines = testsupport::LogLines();
            ASSERT_EQ(1u, lines.size()) << lines[0] << " | " << lines.back();
            // rfind with start 0 can match only at the beginning, so this checks the line's
            // prefix.
            EXPECT_EQ(0u, lines[0].rfind("ERROR: " + path + " is not read: ", 0)) << lines[0];
            EXPECT_NE(std::string::npos, lines[0].find(place.reason)) << lines[0];
        }
    }
    platform::FileDialogService::ClearHistory();
    platform::FileDialogService::SetScripted(false);
}

// On a grid of 301 columns and 101 rows a fitted layer runs once over the
// columns in x and once over the rows in y, as does the control layer's
// coordinate; other layers repeat by their scale.
TEST_F(TerrainShadingTest, fittedLayersStretchXOverTheColumnsAndYOverTheRows)
{
    // Unequal sides are needed here: on a square grid, exchanged axes would give the same numbers.
    OpenFlat(301, 101, 30.0f);
    CTerrainLayerProfile profile;
    profile.MapOneToOne[0] = 1;
    profile.ScaleX[1] = 250;
    profile.ScaleY[1] = 100;
    profile.OffsetX[1] = 25;
    UseProfile(profile);
    Camera(150, 50, 100, 1.5f);
    // The frame is drawn before the effect is read, and the check makes sure that the layer
    // technique was the one used.
    ASSERT_EQ("CustomBitmap_2_0", DrawnTechnique());

    void* objects[4];
    CTerrain::GetShadingObjects(objects);
    // GetShadingObjects fills four untyped pointers; the effect is the one at index 2.
    ID3DXEffect* effect = static_cast<ID3DXEffect*>(objects[2]);
    ASSERT_NE(nullptr, effect);
    float value = 0;
    effect->GetFloat("fScaleX[0]", &value);
    EXPECT_FLOAT_EQ(1.0f / 301, value);
    effect->GetFloat("fScaleY[0]", &value);
    EXPECT_FLOAT_EQ(1.0f / 101, value);
    effect->GetFloat("fScaleX[1]", &value);
    // The effect receives the scale divided by 5000: 250 gives 0.05 and 100 gives 0.02. The offset
    // is divided by 100, so 25 gives 0.25.
    EXPECT_FLOAT_EQ(0.05f, value);
    effect->GetFloat("fScaleY[1]", &value);
    EXPECT_FLOAT_EQ(0.02f, value);
    effect->GetFloat("fOffsetX[1]", &value);
    EXPECT_FLOAT_EQ(0.25f, value);
    D3DXVECTOR4 custom;
    effect->GetVector("fCustomUV", &custom);
    EXPECT_FLOAT_EQ(1.0f / 301, custom.x);
    EXPECT_FLOAT_EQ(1.0f / 101, custom.y);
    effect->GetFloat("fMaxElevation", &value);
    // 1000 / 0.85 is about 1176.47.
    EXPECT_NEAR(1000.0f / 0.85f, value, 0.01f) << "the 1000 m normaliser over the ramp's land span";
}

// A terrain-coloured mesh draws with the terrain's effect and, as the
// ground does, has highlights exactly when the "Specular lighting" setting
// is on, whether or not its own record asks for them; they are off again
// for whatever is drawn next.
TEST_F(TerrainShadingTest, aTerrainColouredMeshHasHighlightsWhenTheSettingIsOn)
{
    OpenFlat(101, 101, 30.0f);
    UseProfile(CTerrainLayerProfile{});
    Camera(50, 50, 100, 1.5f);
    scenetest::ModelsFolder models;
    // One triangle is enough for a single draw. Its material has a specular colour of 0.5 and a
    // power of 4, so it has highlights to show.
    models.Write("Tri.x", R"(xof 0303txt 0032
Mesh M {
 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;0.0;1.0;;
 1; 3;0,2,1;;
 MeshMaterialList { 1; 1; 0;; Material { 1.0;1.0;1.0;1.0;; 4.0; 0.5;0.5;0.5;; 0.0;0.0;0.0;; } }
}
)");
    auto* record = new CMeshProperties("Tri.x");
    // The mask takes the record's own request for highlights away, so whatever appears in the draw
    // comes from the global setting.
    record->m_dwFlags = (CMeshProperties::kDefaultFlags | CMeshProperties::kChameleon) &
                        ~CMeshProperties::kSpecularLighting;
    CMesh* mesh = CMesh::Acquire(record);
    ASSERT_EQ(D3D_OK, mesh->RestoreDeviceObjects(m_device));
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 50, 50, 30);
    for (const int setting : {1, 0}) {
        SCOPED_TRACE(setting ? "setting on" : "setting off");
        CGameObject::SetSpecularEnabled(setting);
        Recorder().ClearRecords();
        mesh->Render(m_device, &world, DWORD(setting), 1.0f);
        ASSERT_EQ(1u, Recorder().Draws().size());
        const auto& draw = Recorder().Draws()[0];
        ASSERT_EQ("CustomBitmap_2_0", draw.technique);
        // Read from the recorded draw, which holds the state at that moment; the device itself is
        // asked further down, once Render has returned.
        EXPECT_EQ(DWORD(setting), draw.renderState[D3DRS_SPECULARENABLE]);
        if (setting) {
            EXPECT_EQ(DWORD(D3DMCS_MATERIAL), draw.renderState[D3DRS_SPECULARMATERIALSOURCE]);
        }
        // Starts as TRUE so that a query which wrote nothing would fail the check.
        DWORD after = TRUE;
        m_device->GetRenderState(D3DRS_SPECULARENABLE, &after);
        EXPECT_EQ(DWORD(FALSE), after);
    }
    // The loop ends with the setting off, and TearDown does not touch it.
    CGameObject::SetSpecularEnabled(1);
    // The reference from Acquire is given back first, then the shared device objects and the
    // records go, all while the device still exists; the fixture releases it afterwards.
    mesh->Release();
    CMesh::DeleteStaticDeviceObjects();
    CMeshProperties::DeleteAll();
}

} // namespace
