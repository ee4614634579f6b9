// Which way a mesh is drawn on a device with shaders: the effect and
// technique each view mode, flag and shader model choose, the textures of
// the second stage, the material the effect is given, and that a selected
// subset is the only one drawn whichever way is taken.
#include "scene/meshes/Mesh.h"

#include "ModelsFolder.h"
#include "platform/NullDevice.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "platform/gfx/effects/D3DXEffect.h"
#include "platform/gfx/null/NullBackend.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/objects/GameObject.h"
#include "scene/render/TextureCache.h"
#include "support/LogLines.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

// Three faces, one per material (red, green, textured blue); frames A, B and
// C come in that order, so selecting "C" picks subset 2.
const char* const kThreeColours = R"(xof 0303txt 0032
Frame A {
 FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0;; }
 Frame B { FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0;; } }
 Frame C { FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0;; } }
 Mesh M {
  5; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;0.0;1.0;, 1.0;0.0;1.0;, 2.0;0.0;0.0;;
  3; 3;0,2,1;, 3;1,2,3;, 3;1,3,4;;
  MeshMaterialList { 3; 3; 0,1,2;;
   Material { 1.0;0.0;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
   Material { 0.0;1.0;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
   Material { 0.0;0.0;1.0;1.0;; 4.0; 0.5;0.5;0.5;; 0.0;0.0;0.0;; TextureFilename { "Paint.tga"; } }
  }
  MeshTextureCoords { 5; 0.0;0.0;, 1.0;0.0;, 0.0;1.0;, 1.0;1.0;, 0.0;0.0;; }
 }
}
)";

// A 2 x 2 uncompressed true-colour TGA file, for the texture and the normal map.
void WriteTga(const std::filesystem::path& path)
{
    const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0x28};
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    for (int i = 0; i < 4; ++i)
        out.write("\x80\x80\xFF\xFF", 4);
}

// What a case expects on the second texture stage: nothing, the mud texture shared by the meshes,
// or the mesh's own normal map.
enum class Stage1 { None, Mud, NormalMap };

// Gives each test its own null device with the shared effects restored on it, a camera, and a
// model folder holding one mesh of three materials. A test makes its mesh with Restored, renders
// it with Draw, and then checks the recorded draws and the material values left in the effect.
class MeshDrawPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(D3D_OK, nulltest::CreateNullDevice(&m_d3d, &m_device, 320, 240));
        CGameObject::RestoreAllDeviceObjects(m_device);
        // The tests read material values back from the effects, so a missing one ends the test
        // here instead of at a null pointer later.
        ASSERT_NE(nullptr, CGameObject::GetLightsEffect());
        testsupport::StartEmptyLog();
        m_camera = new CCamera;
        // The second row points the camera's up axis along world z and the third its view along
        // +y, so the mesh placed at y = 5 lies ahead of it.
        D3DXMATRIX frame(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1);
        m_camera->SetMatrix(&frame);
        m_models.Write("Three.x", kThreeColours);
        WriteTga(m_models.Models() / "Paint.tga");
        // Absent.tga, which one case names, is deliberately not written: that is how a normal map
        // is asked for but not loaded.
        WriteTga(m_models.Models() / "Bumps.tga");
        D3DXMatrixTranslation(&m_world, 0, 5, 0);
    }
    void TearDown() override
    {
        CMesh::DeleteStaticDeviceObjects();
        CGameObject::DeleteAll();
        // The shared effects belong to this test's device: they go with it.
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CMeshProperties::DeleteAll();
        // By now all owners have been told to let go, so a count above 0 means that a mesh or
        // texture reference was not given back, for example by a test that skipped Release.
        EXPECT_EQ(0, CMesh::GetCount());
        EXPECT_EQ(0, CTextureCache::GetCount());
        // The device is released after the meshes, textures and effects made on it, and before the
        // interface that created it.
        m_device->Release();
        m_d3d->Release();
        // The shader version a test sets here outlives its device, so without the reset the next
        // test would start with it.
        platform::gfx::DeviceTestHooks::Reset();
    }
    // Flags and normal map are put in the record before the mesh is acquired and restored from it.
    // The caller must Release the mesh; the record stays until CMeshProperties::DeleteAll.
    CMesh* Restored(DWORD flags, const char* normalMap = "")
    {
        auto* record = new CMeshProperties("Three.x");
        record->m_dwFlags = flags;
        std::strcpy(record->m_szNormalMap, normalMap);
        CMesh* mesh = CMesh::Acquire(record);
        EXPECT_EQ(D3D_OK, mesh->RestoreDeviceObjects(m_device));
        return mesh;
    }
    // The records are cleared first, so the result holds this render alone. It refers to the
    // backend's own list, which the next Draw changes: look at it before rendering again.
    const std::vector<platform::gfx::RecordedDraw>& Draw(CMesh* mesh, float opacity = 1)
    {
        platform::gfx::GetNullBackend(m_device)->ClearRecords();
        mesh->Render(m_device, &m_world, 1, opacity);
        return platform::gfx::GetNullBackend(m_device)->Draws();
    }
    // Any name but the two tested for yields the mesh effect, so a misspelt name is not noticed
    // here but by the comparison with the recorded draw.
    static ID3DXEffect* EffectNamed(const std::string& name)
    {
        if (name == "Lights")
            return CGameObject::GetLightsEffect();
        if (name == "NightVision")
            return CGameObject::GetNightVisionEffect();
        return CGameObject::GetMeshEffect();
    }

    scenetest::ModelsFolder m_models;
    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
    CCamera* m_camera = nullptr;
    D3DXMATRIX m_world;
};

} // namespace

TEST_F(MeshDrawPathTest, ViewModeFlagsAndShaderModelChooseTheEffectAndTechnique)
{
    constexpr DWORD kDefault = CMeshProperties::kDefaultFlags;
    // Mud needs both flags: the case "mud without specular" sets just the second one and stays on
    // the lit path.
    constexpr DWORD kMud = CMeshProperties::kSpecularLighting | CMeshProperties::kSpecularityMud;
    constexpr DWORD kNormal = CMeshProperties::kUseNormalMap;
    // The view mode outranks the flags: infrared with mud flags still uses the night vision
    // effect. Both sensor views expect the mud texture on stage 1 even for a mesh without mud, and
    // infrared has one technique for both shader models, where the others have one for each.
    struct Case {
        const char* what;
        int viewMode;
        DWORD flags;
        const char* normalMap;
        DWORD shader;
        const char* effect;
        const char* technique;
        Stage1 stage1;
    } cases[] = {
        {"lit", 0, kDefault, "", 0x200, "Lights", "Default_2_0", Stage1::None},
        {"lit, model 1.1", 0, kDefault, "", 0x101, "Lights", "Default_1_1", Stage1::None},
        {"normal map", 0, kDefault | kNormal, "Bumps.tga", 0x200, "Lights", "NormalMap_2_0", Stage1::NormalMap},
        {"normal map, model 1.1", 0, kDefault | kNormal, "Bumps.tga", 0x101, "Lights", "NormalMap_1_1",
         Stage1::NormalMap},
        {"normal map not asked for", 0, kDefault, "Bumps.tga", 0x200, "Lights", "Default_2_0", Stage1::None},
        {"normal map asked for, none loaded", 0, kDefault | kNormal, "Absent.tga", 0x200, "Lights", "Default_2_0",
         Stage1::None},
        {"mud", 0, kDefault | kMud, "", 0x200, "Mesh", "Default_2_0", Stage1::Mud},
        {"mud, model 1.1", 0, kDefault | kMud, "", 0x101, "Mesh", "Default_1_1", Stage1::Mud},
        {"mud without specular", 0, kDefault | CMeshProperties::kSpecularityMud, "", 0x200, "Lights",
         "Default_2_0", Stage1::None},
        {"chameleon without the terrain's effect", 0, kDefault | CMeshProperties::kChameleon, "", 0x200, "Lights",
         "Default_2_0", Stage1::None},
        {"night vision", 2, kDefault, "", 0x200, "NightVision", "Default_2_0", Stage1::Mud},
        {"night vision, model 1.1", 2, kDefault, "", 0x101, "NightVision", "Default_1_1", Stage1::Mud},
        {"infrared, model 1.1", 3, kDefault, "", 0x101, "NightVision", "DefaultInfrared", Stage1::Mud},
        {"infrared before mud", 3, kDefault | kMud, "", 0x200, "NightVision", "DefaultInfrared", Stage1::Mud},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMesh* mesh = Restored(c.flags, c.normalMap);
        m_camera->SetViewMode(c.viewMode);
        // The version is set after the mesh has been restored, so the technique has to be chosen
        // while rendering, not while loading.
        platform::gfx::DeviceTestHooks::Get().shaderVersion = c.shader;
        // Half opacity makes the alpha traceable: the blue material's own alpha is 1, so the
        // effect must end with 1 x 0.5 = 0.5.
        const auto& draws = Draw(mesh, 0.5f);
        ASSERT_EQ(3u, draws.size());
        const IDirect3DTexture9* stage1 = c.stage1 == Stage1::Mud         ? CMesh::GetMudTexture()
                                          : c.stage1 == Stage1::NormalMap ? mesh->GetNormalMap()
                                                                          : nullptr;
        if (c.stage1 != Stage1::None) {
            // Without this, a texture that failed to load would be null and match an empty stage,
            // and the case would pass for the wrong reason.
            ASSERT_NE(nullptr, stage1);
        }
        // All three subsets must go the same way, including the two that have no texture of their
        // own.
        for (const auto& draw : draws) {
            EXPECT_EQ(c.effect, draw.effect);
            EXPECT_EQ(c.technique, draw.technique);
            EXPECT_EQ(stage1, draw.textures[1]);
        }
        // Stage 0 carries each subset's own texture: only the third has one.
        EXPECT_EQ(nullptr, draws[0].textures[0]);
        EXPECT_NE(nullptr, draws[2].textures[0]);
        // The effect got the last subset's colour with the opacity applied.
        D3DXVECTOR4 diffuse;
        EffectNamed(c.effect)->GetVector("materialDiffuse", &diffuse);
        EXPECT_EQ(D3DXVECTOR4(0, 0, 1, 0.5f), diffuse);
        // Nothing of the draw stays on the second stage for the next object.
        if (c.stage1 != Stage1::Mud || c.viewMode == 0) {
            // Asked of the view mode 0 cases, mud included. For night vision and infrared the test
            // requires just the disabled colour operation below.
            IDirect3DTexture9* left = nullptr;
            m_device->GetTexture(1, &left);
            EXPECT_EQ(nullptr, left);
        }
        DWORD colorOp = 0;
        m_device->GetTextureStageState(1, D3DTSS_COLOROP, &colorOp);
        EXPECT_EQ(DWORD(D3DTOP_DISABLE), colorOp);
        // The mesh lets go of its record before the records are deleted, and the next case begins
        // with a new record for the same file.
        mesh->Release();
        CMeshProperties::DeleteAll();
    }
}

TEST_F(MeshDrawPathTest, MudLightsEverySubsetWithAWhiteHighlight)
{
    CMesh* mesh = Restored(CMeshProperties::kDefaultFlags | CMeshProperties::kSpecularLighting |
                           CMeshProperties::kSpecularityMud);
    ASSERT_EQ(3u, Draw(mesh).size());
    D3DXVECTOR4 specular;
    // The effect holds the values of the last subset drawn, whose highlight in the file is 0.5
    // grey, so white can only come from the mud path.
    CGameObject::GetMeshEffect()->GetVector("materialSpecular", &specular);
    EXPECT_EQ(D3DXVECTOR4(1, 1, 1, 1), specular);
    // Cleared so that the comparison below cannot pass on what the first reading left behind.
    specular = D3DXVECTOR4(0, 0, 0, 0);
    // The file's own highlight is grey; the lighting effect keeps it.
    CMesh* plain = Restored(CMeshProperties::kDefaultFlags);
    // The mud mesh is still held while this one is made from the same file, so the two must keep
    // their flags apart. The fourth component of the highlight is left open below.
    ASSERT_EQ(3u, Draw(plain).size());
    CGameObject::GetLightsEffect()->GetVector("materialSpecular", &specular);
    EXPECT_EQ(D3DXVECTOR3(0.5f, 0.5f, 0.5f), D3DXVECTOR3(specular.x, specular.y, specular.z));
    plain->Release();
    mesh->Release();
}

TEST_F(MeshDrawPathTest, OverrideMaterialServesTheLitPathButNotTheSensorViews)
{
    CMesh* mesh = Restored(CMeshProperties::kDefaultFlags);
    D3DMATERIAL9 white{};
    white.Diffuse = {1, 1, 1, 1};
    mesh->SetOverrideMaterial(&white);
    // In view mode 0 the override's white replaces the blue of the last material; in view mode 3
    // the effect must still receive the file's blue.
    struct Case {
        int viewMode;
        const char* effect;
        D3DXVECTOR4 diffuse;
    } cases[] = {{0, "Lights", {1, 1, 1, 1}}, {3, "NightVision", {0, 0, 1, 1}}};
    for (const Case& c : cases) {
        m_camera->SetViewMode(c.viewMode);
        ASSERT_EQ(3u, Draw(mesh).size());
        D3DXVECTOR4 diffuse;
        EffectNamed(c.effect)->GetVector("materialDiffuse", &diffuse);
        EXPECT_EQ(c.diffuse, diffuse) << c.viewMode;
    }
    mesh->Release();
}

TEST_F(MeshDrawPathTest, ASelectedSubsetIsTheOnlyOneDrawnOnEveryPath)
{
    struct Case {
        int viewMode;
        DWORD flags;
        DWORD shader;
    } cases[] = {
        {0, CMeshProperties::kDefaultFlags, 0x200},
        {0, CMeshProperties::kDefaultFlags | CMeshProperties::kSpecularLighting | CMeshProperties::kSpecularityMud,
         0x200},
        {3, CMeshProperties::kDefaultFlags, 0x200},
    };
    // The three cases take the lit, the mud and the infrared path.
    for (const Case& c : cases) {
        CMesh* mesh = Restored(c.flags);
        m_camera->SetViewMode(c.viewMode);
        // The file calls the frame "C", so the lookup has to ignore case. It is the third frame,
        // which gives subset 2.
        mesh->SelectSubsetByFrameName("c");
        ASSERT_EQ(2, mesh->GetSelectedSubset());
        const auto& draws = Draw(mesh);
        // Asserted, not just expected, because the next lines read draws[0].
        ASSERT_EQ(1u, draws.size()) << c.viewMode << " " << c.flags;
        // Each material covers one of the three faces, so the subset is a single triangle.
        EXPECT_EQ(1u, draws[0].primitiveCount);
        EXPECT_NE(nullptr, draws[0].textures[0]); // the textured third material
        mesh->Release();
        CMeshProperties::DeleteAll();
    }
}

TEST_F(MeshDrawPathTest, LowResolutionBoxIsLitByTheEffectInLightBlue)
{
    CMesh* mesh = Restored(CMeshProperties::kDefaultFlags);
    m_camera->SetViewMode(CCamera::kViewModeLowResolution);
    const auto& draws = Draw(mesh);
    // A box stands in for the mesh: one draw of 6 sides x 2 triangles = 12, instead of one draw
    // for each of the three materials.
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ("Lights", draws[0].effect);
    EXPECT_EQ("Default_2_0", draws[0].technique);
    EXPECT_EQ(12u, draws[0].primitiveCount);
    EXPECT_TRUE(draws[0].indexed);
    D3DXVECTOR4 diffuse;
    CGameObject::GetLightsEffect()->GetVector("materialDiffuse", &diffuse);
    // None of the file's materials has this colour, so it shows that the box is not drawn with a
    // material of the mesh.
    EXPECT_EQ(D3DXVECTOR4(0.6f, 0.6f, 1, 1), diffuse);
    mesh->Release();
}
