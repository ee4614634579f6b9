// The shared mesh on the null device without shaders: placement, bounds, levels of detail,
// frames, material colours, opacity and the low-resolution view.
#include "scene/meshes/Mesh.h"

#include "ModelsFolder.h"
#include "app/log/Log.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "platform/gfx/null/NullBackend.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/render/TextureCache.h"
#include "support/LogLines.h"
#include "support/NoFileToRead.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

// An axis-aligned box from (x0, y0, z0) to (x1, y1, z1): 12 faces, one
// material; with a frame "Hub_FL" inside at (1, 2, 3).
std::string BoxFile(float x0, float y0, float z0, float x1, float y1, float z1)
{
    // Writes one corner as text, for example 1, 2, 3 as "1.000000;2.000000;3.000000;". The commas
    // between corners are added by the caller.
    auto p = [](float x, float y, float z) {
        return std::to_string(x) + ";" + std::to_string(y) + ";" + std::to_string(z) + ";";
    };
    // Corners 0 to 3 lie at z0 and 4 to 7 at z1, and the twelve triangles index into them. The
    // last row of the Hub_FL matrix, 1, 2, 3, places that frame inside Box. The emissive colour is
    // given as three numbers, which the brightness test relies on.
    return "xof 0303txt 0032\nFrame Box {\n FrameTransformMatrix { 1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,"
           "0.0,0.0,0.0,1.0;; }\n Frame Hub_FL { FrameTransformMatrix { 1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,"
           "0.0,1.0,2.0,3.0,1.0;; } }\n Mesh B { 8;\n" +
           p(x0, y0, z0) + "," + p(x0, y1, z0) + "," + p(x1, y1, z0) + "," + p(x1, y0, z0) + "," + p(x0, y0, z1) +
           "," + p(x0, y1, z1) + "," + p(x1, y1, z1) + "," + p(x1, y0, z1) +
           ";\n 12; 3;0,1,2;, 3;0,2,3;, 3;4,6,5;, 3;4,7,6;, 3;0,4,5;, 3;0,5,1;, 3;3,2,6;, 3;3,6,7;, 3;1,5,6;, "
           "3;1,6,2;, 3;0,3,7;, 3;0,7,4;;\n"
           " MeshMaterialList { 1; 12; 0,0,0,0,0,0,0,0,0,0,0,0;; Material { 0.5;0.5;0.5;1.0;; 0.0; 0.0;0.0;0.0;; "
           "0.0;0.0;0.0;; } }\n }\n}\n";
}

// n faces, one material.
std::string FanFile(int faces)
{
    // A fan around corner 0 needs two corners more than it has faces. For 2 faces the corners are
    // (0,0), (1,1), (2,0), (3,1) and the triangles 0,1,2 and 0,2,3. Since y alternates between 0
    // and 1, no triangle collapses into a line. A comma separates the entries of a list and a
    // semicolon ends it, hence the test for the last element in both loops.
    std::string text = "xof 0303txt 0032\nMesh F { " + std::to_string(faces + 2) + ";";
    for (int i = 0; i < faces + 2; ++i)
        text += std::to_string(i) + ".0;" + std::to_string(i % 2) + ".0;0.0;" + (i + 1 < faces + 2 ? "," : ";");
    text += std::to_string(faces) + ";";
    for (int i = 0; i < faces; ++i)
        text += "3;0," + std::to_string(i + 1) + "," + std::to_string(i + 2) + ";" + (i + 1 < faces ? "," : ";");
    // The material list needs one index per face, and all of them point to material 0: three faces
    // give "0,0,0".
    std::string zeros = "0";
    for (int i = 1; i < faces; ++i)
        zeros += ",0";
    return text + " MeshMaterialList { 1; " + std::to_string(faces) + "; " + zeros +
           ";; Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; } } }\n";
}

// Creates a null device of its own for each test. The draws are recorded instead of shown, so
// tests can read back primitive counts, render states and world matrices. Each test must release
// the meshes it acquires, which TearDown checks.
class MeshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hooks are global and are read when the device is made, so they must be set before
        // Direct3DCreate9 and CreateDevice below.
        platform::gfx::DeviceTestHooks::Reset();
        platform::gfx::DeviceTestHooks::Get().backend = platform::gfx::BackendKind::Null;
        // Without shaders there are no shared effects: meshes draw through the
        // fixed-function stages, whose material the tests read back.
        platform::gfx::DeviceTestHooks::Get().shaderVersion = 0;
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS pp{};
        // The level of detail test computes its distances from 320 x 240; a change here must be
        // made there too.
        pp.BackBufferWidth = 320;
        pp.BackBufferHeight = 240;
        pp.Windowed = TRUE;
        ASSERT_EQ(D3D_OK, m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                                               D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &m_device));
        CGameObject::RestoreAllDeviceObjects(m_device);
        // Comes after the device setup, so that anything logged there does not count in a test.
        testsupport::StartEmptyLog();
        m_camera = new CCamera;
        // The second and third rows swap y and z, so the camera looks along world y with z up.
        // That is why the tests put their objects at places such as (0, 5, 0).
        D3DXMATRIX frame(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1);
        m_camera->SetMatrix(&frame);
    }
    void TearDown() override
    {
        // The override is static: left on by one test, it would choose the level for the next.
        CMesh::SetLodOverride(false, 0);
        CMesh::DeleteStaticDeviceObjects();
        CGameObject::DeleteAll();
        // The shared effects belong to this test's device: they go with it.
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CMeshProperties::DeleteAll();
        // Checked once everything that may hold a mesh or texture is gone; a number above 0 means
        // a test or a class forgot a release. The device goes after this, because the resources
        // belong to it.
        EXPECT_EQ(0, CMesh::GetCount());
        EXPECT_EQ(0, CTextureCache::GetCount());
        m_device->Release();
        m_d3d->Release();
        // Keeps the null backend from staying in force for other tests in the same program.
        platform::gfx::DeviceTestHooks::Reset();
    }
    // The record is owned by the shared list, not by the caller; TearDown deletes it.
    CMeshProperties* Record(const char* file, DWORD flags = CMeshProperties::kDefaultFlags, float scale = 1)
    {
        auto* record = new CMeshProperties(file);
        record->m_dwFlags = flags;
        record->m_fScalingFactor = scale;
        return record;
    }
    platform::gfx::NullBackend& Recorder() { return *platform::gfx::GetNullBackend(m_device); }
    const D3DXMATRIX* At(float x, float y, float z)
    {
        // There is one m_world per fixture, so a second call overwrites the matrix that an earlier
        // pointer refers to. Copy it when it has to last.
        D3DXMatrixTranslation(&m_world, x, y, z);
        return &m_world;
    }

    scenetest::ModelsFolder m_models;
    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
    CCamera* m_camera = nullptr;
    D3DXMATRIX m_world;
};

} // namespace

// One record has one mesh, counted by its users. The last Release destroys it, so neither pointer
// may be used afterwards. No file is needed, as the test never restores the device objects.
TEST_F(MeshTest, RecordsShareOneMeshUntilTheLastUserLetsGo)
{
    CMeshProperties* record = Record("Box.x");
    CMesh* first = CMesh::Acquire(record);
    CMesh* second = CMesh::Acquire(record);
    EXPECT_EQ(first, second);
    EXPECT_EQ(2, first->GetReferenceCount());
    first->Release();
    EXPECT_EQ(1, CMesh::GetCount());
    second->Release();
    EXPECT_EQ(0, CMesh::GetCount());
}

// The box measures 2 x 4 x 1. With the bottom centre as origin and scale 2, x runs from -2 to 2, y
// from -4 to 4 and z from 0 to 2. The centre mode puts half of the height below zero, and the
// native mode only scales: 1 to 3 at 0.5 becomes 0.5 to 1.5.
TEST_F(MeshTest, OriginModesPlaceTheScaledBox)
{
    m_models.Write("Box.x", BoxFile(1, 2, 3, 3, 6, 4));
    struct Case {
        DWORD origin;
        float scale;
        D3DXVECTOR3 min, max;
    } cases[] = {
        {CMeshProperties::kOriginBottomCenter, 2, {-2, -4, 0}, {2, 4, 2}},
        {CMeshProperties::kOriginCenter, 1, {-1, -2, -0.5f}, {1, 2, 0.5f}},
        {CMeshProperties::kOriginNative, 0.5f, {0.5f, 1, 1.5f}, {1.5f, 3, 2}},
    };
    for (const Case& c : cases) {
        CMesh* mesh = CMesh::Acquire(Record("Box.x", 0x80010 | c.origin, c.scale));
        ASSERT_EQ(D3D_OK, mesh->RestoreDeviceObjects(m_device));
        D3DXVECTOR3 min, max, center;
        mesh->GetBoundingBox(&min, &max);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(c.min[i], min[i]) << c.origin << " axis " << i;
            EXPECT_FLOAT_EQ(c.max[i], max[i]) << c.origin << " axis " << i;
        }
        const float radius = mesh->GetBoundingSphere(&center);
        // The bounding sphere reaches the corners, with half the diagonal as radius; the pick
        // sphere is smaller and uses the mean of the three half sizes. For the first case the size
        // is 4 x 8 x 2, giving about 4.58 and 2.33.
        const D3DXVECTOR3 size = c.max - c.min;
        EXPECT_FLOAT_EQ(D3DXVec3Length(&size) / 2, radius);
        EXPECT_FLOAT_EQ((size.x + size.y + size.z) / 6, mesh->GetPickSphere(&center));
        mesh->Release();
    }
}

TEST_F(MeshTest, MissingOrMalformedFirstFileFailsTheRestoreAndIsTriedAgain)
{
    // The text stops after the first of three promised corners. For Huge.x the lengths 4 and 12
    // are passed because the bytes contain zeros, where a string built from the plain literal
    // would end.
    m_models.Write("Broken.x", "xof 0303txt 0032\nMesh M { 3; 0;0;0;");
    // A compressed file that claims 64 MB and one byte once expanded.
    m_models.Write("Huge.x", std::string("xof 0303tzip0032") + std::string("\x11\0\0\x04", 4) +
                                 std::string("\xff\xff\x08\0CK\x03\0\0\0\0\0", 12));
    const struct {
        const char* file;
        const char* error; // what the user is told: the file and what is wrong with it
    } cases[] = {{"Absent.x", "Failed to load the X file Models\\Absent.x: it is missing"},
                 {"Broken.x", "Failed to load the X file Models\\Broken.x: it is damaged or not an X file"},
                 {"Huge.x", "Failed to load the X file Models\\Huge.x: it would expand to more than 64 MB, the most "
                            "an X file may hold"}};
    for (const auto& c : cases) {
        const char* file = c.file;
        CMesh* mesh = CMesh::Acquire(Record(file));
        // A failed restore must leave a mesh that can still be asked and rendered: no level, no
        // materials, an error text, and a Render that draws nothing, as the empty list of draws
        // after the loop confirms.
        EXPECT_TRUE(FAILED(mesh->RestoreDeviceObjects(m_device))) << file;
        EXPECT_EQ(nullptr, mesh->GetLodMesh(0));
        EXPECT_EQ(0u, mesh->GetMaterialCount());
        EXPECT_STREQ(c.error, mesh->GetLoadError());
        mesh->Render(m_device, At(0, 10, 0), 0, 1);
        mesh->Release();
    }
    EXPECT_TRUE(Recorder().Draws().empty());
    // The record from the loop is used again, now that its file exists. The earlier mesh is gone
    // with its last release, so Acquire makes a new one, and the old failure must not be
    // remembered.
    m_models.Write("Absent.x", BoxFile(0, 0, 0, 1, 1, 1));
    CMesh* mesh = CMesh::Acquire(CMeshProperties::GetByMeshName("Absent"));
    EXPECT_EQ(D3D_OK, mesh->RestoreDeviceObjects(m_device));
    EXPECT_EQ(12u, mesh->GetLodMesh(0)->GetNumFaces());
    mesh->Release();
}

// The four files have 12, 3, 2 and 1 faces, so the primitive count of a draw tells which level was
// used.
TEST_F(MeshTest, LevelOfDetailFollowsTheCoveredPixels)
{
    m_models.Write("Fine.x", BoxFile(0, 0, 0, 2, 2, 2));
    m_models.Write("Mid.x", FanFile(3));
    m_models.Write("Far.x", FanFile(2));
    m_models.Write("Tiny.x", FanFile(1));
    CMeshProperties* record = Record("Fine.x");
    const char* files[] = {"Fine.x", "Mid.x", "Far.x", "Tiny.x"};
    const int thresholds[] = {5000, 1000, 200, 0};
    for (int i = 0; i < 4; ++i) {
        std::strcpy(record->m_szXFile[i], files[i]);
        record->m_nMinimumPixels[i] = thresholds[i];
    }
    CMesh* mesh = CMesh::Acquire(record);
    ASSERT_EQ(D3D_OK, mesh->RestoreDeviceObjects(m_device));
    D3DXVECTOR3 center;
    const float radius = mesh->GetBoundingSphere(&center);
    // The distance at which the sphere covers that many of the 320 x 240 pixels.
    auto distanceFor = [&](float pixels) {
        // Turns an area in pixels back into a radius: the share of the screen divided by pi, then
        // the square root. The next line divides by the tangent of half the viewing angle to get a
        // distance. For 800 pixels the ratio is about 0.0576, and the sphere of radius 1.73 has to
        // be about 36.3 away.
        const float ratio = std::sqrt(pixels / (320.0f * 240.0f) / 3.14159265f);
        return radius / ratio / (2 * std::tan(0.3925f));
    };
    struct Case {
        float pixels;
        int lod;
        UINT faces;
    } cases[] = {{800, 2, 2}, {1500, 1, 3}, {9000, 0, 12}, {150, 3, 1}, {1e9f, 0, 12}};
    // The thresholds are 5000, 1000, 200 and 0, and the first one reached decides: 800 pass only
    // 200 and give level 2, while 150 fall through to level 3. For 1e9 no distance is computed;
    // the mesh stands 0.1 away, less than its own radius, and must get the finest level.
    for (const Case& c : cases) {
        const D3DXMATRIX world = *At(0, c.pixels > 1e8f ? 0.1f : distanceFor(c.pixels), 0);
        EXPECT_EQ(c.lod, mesh->ChooseLod(m_device, &world)) << c.pixels;
        Recorder().ClearRecords();
        mesh->Render(m_device, &world, 0, 1);
        ASSERT_EQ(1u, Recorder().Draws().size());
        EXPECT_EQ(c.faces, Recorder().Draws()[0].primitiveCount) << c.pixels;
    }
    // Without level 2 the next finer loaded level is drawn.
    CMesh::SetLodOverride(true, 2);
    // A changed file name takes effect only when the device objects are built again, hence the
    // delete and restore below. Only the first file is required, so the restore still succeeds,
    // and the draw falls back to Mid.x with its 3 faces.
    std::strcpy(record->m_szXFile[2], "Gone.x");
    mesh->DeleteDeviceObjects();
    ASSERT_EQ(D3D_OK, mesh->RestoreDeviceObjects(m_device));
    Recorder().ClearRecords();
    mesh->Render(m_device, At(0, distanceFor(800), 0), 0, 1);
    ASSERT_EQ(1u, Recorder().Draws().size());
    EXPECT_EQ(3u, Recorder().Draws()[0].primitiveCount);
    mesh->Release();
}

// A shadow mesh or a finer level that is missing is "Did NOT find"; one that
// is there but no file to read is said by the reader alone, with its reason.
TEST_F(MeshTest, AnOptionalFileThatIsThereButRefusedIsSaidOnceWithItsReason)
{
    CLog::SayRefusedFiles();
    m_models.Write("Box.x", BoxFile(0, 0, 0, 2, 2, 2));
    // The shared list of refused forms is copied so that one more can be added: a file that is
    // missing altogether, whose make step does nothing and whose expected wording differs.
    std::vector<testsupport::NoFileToRead> forms(std::begin(testsupport::kNoFileToRead),
                                                 std::end(testsupport::kNoFileToRead));
    forms.push_back({"missing", [](const std::string&) {}, "Did NOT find"});
    for (bool bShadow : {true, false}) {
        for (const testsupport::NoFileToRead& form : forms) {
            SCOPED_TRACE(std::string(bShadow ? "shadow mesh, " : "finer level, ") + form.what);
            const std::string path = (m_models.Models() / "Optional.x").string();
            form.make(path);
            CMeshProperties* record = Record("Box.x");
            std::strcpy(bShadow ? record->m_szShadowMesh : record->m_szXFile[1], "Optional.x");
            // Started after the file and the record are made, so that the lines come from loading
            // the mesh.
            testsupport::StartEmptyLog();
            CMesh* mesh = CMesh::Acquire(record);
            ASSERT_EQ(D3D_OK, mesh->RestoreDeviceObjects(m_device));
            mesh->Release();
            // Keeps the lines that name the optional file; others may appear without failing the
            // test. Exactly one must remain, so neither silence nor a second report passes.
            std::vector<std::string> naming;
            for (const std::string& line : testsupport::LogLines())
                if (line.find("Optional.x") != std::string::npos)
                    naming.push_back(line);
            ASSERT_EQ(1u, naming.size()) << testing::PrintToString(naming);
            EXPECT_NE(std::string::npos, naming[0].find(form.reason)) << naming[0];
            CMeshProperties::DeleteAll();
            // remove_all copes with a file, a folder and nothing at all, so one call clears up
            // after every form before the next is made at the same path.
            std::filesystem::remove_all(path);
        }
    }
}

// The frame sits at (1, 2, 3) in the file; the native origin adds no shift and scale 2 gives (2,
// 4, 6). For an unknown frame the call returns false and leaves the caller's position alone, which
// the 9s make visible. A null name clears the selection, shown as -1.
TEST_F(MeshTest, FramesAreFoundWithoutRegardToCaseAndPlacedByTheTransform)
{
    m_models.Write("Truck.x", BoxFile(-1, -1, 0, 1, 1, 2));
    CMesh* mesh = CMesh::Acquire(Record("Truck.x", 0x80010 | CMeshProperties::kOriginNative, 2));
    ASSERT_EQ(D3D_OK, mesh->RestoreDeviceObjects(m_device));
    D3DXVECTOR3 position(9, 9, 9);
    EXPECT_TRUE(mesh->GetFramePosition("hub_fl", &position));
    EXPECT_EQ(D3DXVECTOR3(2, 4, 6), position);
    position = D3DXVECTOR3(9, 9, 9);
    EXPECT_FALSE(mesh->GetFramePosition("Hub_RR", &position));
    EXPECT_EQ(D3DXVECTOR3(9, 9, 9), position);
    mesh->SelectSubsetByFrameName("HUB_FL");
    EXPECT_EQ(1, mesh->GetSelectedSubset()); // "Box" is the first frame
    mesh->SelectSubsetByFrameName(nullptr);
    EXPECT_EQ(-1, mesh->GetSelectedSubset());
    mesh->Release();
}

// The expected numbers follow (colour + brightness - 0.5) * (1 + contrast) + 0.5, held between 0
// and 1. Grey 0.5 with 0.25 and 0.5 gives 0.25 * 1.5 + 0.5 = 0.875, and contrast -1 flattens any
// colour to 0.5.
TEST_F(MeshTest, BrightnessAndContrastAdjustColoursThatHaveAlpha)
{
    m_models.Write("Box.x", BoxFile(0, 0, 0, 1, 1, 1));
    CMeshProperties* record = Record("Box.x");
    CMesh* mesh = CMesh::Acquire(record);
    ASSERT_EQ(D3D_OK, mesh->RestoreDeviceObjects(m_device)); // diffuse 0.5 grey
    struct Case {
        float brightness, contrast, expected;
    } cases[] = {
        {0, 0, 0.5f}, {0.25f, 0, 0.75f}, {0.25f, 0.5f, 0.875f}, {-0.25f, 0.5f, 0.125f},
        {0.25f, -0.5f, 0.625f}, {-0.25f, -1, 0.5f}, {0.9f, 0, 1}, {-0.9f, 0.5f, 0},
    };
    for (const Case& c : cases) {
        record->m_fBrightness = c.brightness;
        record->m_fContrast = c.contrast;
        // Must start from the base materials each time. If it built on its own last result, the
        // cases would add up and fail from the third on.
        mesh->ApplyBrightnessContrast();
        EXPECT_FLOAT_EQ(c.expected, mesh->GetAdjustedMaterials()[0].Diffuse.r) << c.brightness << " " << c.contrast;
        EXPECT_FLOAT_EQ(c.expected, mesh->GetAdjustedMaterials()[0].Ambient.b) << c.brightness << " " << c.contrast;
        EXPECT_FLOAT_EQ(0.0f, mesh->GetAdjustedMaterials()[0].Specular.r);
    }
    // The emissive colour of the file has alpha 0 (three numbers): left alone.
    EXPECT_FLOAT_EQ(mesh->GetBaseMaterials()[0].Emissive.r, mesh->GetAdjustedMaterials()[0].Emissive.r);
    mesh->Release();
}

// Opacity goes into the alpha of the working materials, and the red of 0.5 must stay as it is.
TEST_F(MeshTest, OpacityChangesOnlyAlphasThatWereThere)
{
    m_models.Write("Box.x", BoxFile(0, 0, 0, 1, 1, 1));
    CMesh* mesh = CMesh::Acquire(Record("Box.x"));
    ASSERT_EQ(D3D_OK, mesh->RestoreDeviceObjects(m_device));
    mesh->Render(m_device, At(0, 5, 0), 0, 0.5f);
    const D3DMATERIAL9& m = mesh->GetWorkingMaterials()[0];
    EXPECT_EQ(0.5f, m.Diffuse.a);
    EXPECT_EQ(0.5f, m.Ambient.a);
    EXPECT_EQ(0.5f, m.Diffuse.r);
    D3DMATERIAL9 drawn;
    // Asks the device for the material of the last draw, which shows that the working copy was
    // really handed over.
    m_device->GetMaterial(&drawn);
    EXPECT_EQ(0.5f, drawn.Diffuse.a);
    // Full opacity has to bring alpha back to 1. Were the factor applied to the previous result,
    // it would stay at 0.5.
    mesh->Render(m_device, At(0, 5, 0), 0, 1);
    EXPECT_EQ(1.0f, mesh->GetWorkingMaterials()[0].Diffuse.a);
    mesh->Release();
}

// In the low-resolution view a light blue box replaces the model. The invisible flag alone
// suppresses the draw, the high-resolution flag alone keeps the model, and both together give the
// box again. Box and model have 12 faces each, so only the colour tells them apart.
TEST_F(MeshTest, LowResolutionViewDrawsTheBoxOrNothingOrTheModel)
{
    m_models.Write("Box.x", BoxFile(0, 0, 0, 1, 1, 1));
    m_camera->SetViewMode(CCamera::kViewModeLowResolution);
    struct Case {
        DWORD lores;
        UINT draws;
        UINT faces;
        bool box;
    } cases[] = {{0, 1, 12, true}, {CMeshProperties::kLoresInvisible, 0, 0, false},
                 {CMeshProperties::kLoresHighResolution, 1, 12, false},
                 {CMeshProperties::kLoresInvisible | CMeshProperties::kLoresHighResolution, 1, 12, true}};
    for (const Case& c : cases) {
        CMesh* mesh = CMesh::Acquire(Record("Box.x", CMeshProperties::kDefaultFlags | c.lores));
        ASSERT_EQ(D3D_OK, mesh->RestoreDeviceObjects(m_device));
        Recorder().ClearRecords();
        mesh->Render(m_device, At(0, 5, 0), 0, 1);
        // Stops the test on a wrong count, before the first draw is indexed; the case without
        // draws skips the checks below.
        ASSERT_EQ(c.draws, Recorder().Draws().size()) << c.lores;
        if (c.draws) {
            EXPECT_EQ(c.faces, Recorder().Draws()[0].primitiveCount);
            // The box is light blue; the model keeps its grey.
            D3DMATERIAL9 drawn;
            m_device->GetMaterial(&drawn);
            EXPECT_FLOAT_EQ(c.box ? 1.0f : 0.5f, drawn.Diffuse.b) << c.lores;
            EXPECT_FLOAT_EQ(c.box ? 0.6f : 0.5f, drawn.Diffuse.r) << c.lores;
        }
        mesh->Release();
    }
}

TEST_F(MeshTest, DrawingFlagsSetTheirStatesAndPutThemBack)
{
    m_models.Write("Box.x", BoxFile(0, 0, 0, 1, 1, 1));
    const DWORD flags = CMeshProperties::kDefaultFlags | CMeshProperties::kDrawBackfaces |
                        CMeshProperties::kSpecularLighting | CMeshProperties::kAlphaTest;
    CMesh* mesh = CMesh::Acquire(Record("Box.x", flags));
    ASSERT_EQ(D3D_OK, mesh->RestoreDeviceObjects(m_device));
    mesh->SelectSubsetByFrameName(nullptr);
    mesh->Render(m_device, At(0, 5, 0), 1, 1);
    ASSERT_EQ(1u, Recorder().Draws().size());
    // A reference into the recorder's list, to be used only until the next draw or clear. The
    // states are taken from this record because Render has already put the device's own back when
    // it returns.
    const auto& draw = Recorder().Draws()[0];
    EXPECT_EQ(DWORD(D3DCULL_NONE), draw.renderState[D3DRS_CULLMODE]);
    EXPECT_EQ(DWORD(TRUE), draw.renderState[D3DRS_SPECULARENABLE]);
    EXPECT_EQ(DWORD(TRUE), draw.renderState[D3DRS_ALPHABLENDENABLE]);
    EXPECT_EQ(DWORD(TRUE), draw.renderState[D3DRS_ALPHATESTENABLE]);
    // The mesh's own placement comes first: its bottom centre sits on the object.
    EXPECT_EQ(4.5f, draw.world._42);
    // The box is 1 deep and centred on the object, so y is 5 - 0.5 = 4.5. It already stands on z =
    // 0, so there is no shift in height.
    EXPECT_EQ(0.0f, draw.world._43);
    // From here the device itself is asked: culling must be counter-clockwise again, and specular
    // and blending off, or the next object drawn would inherit this mesh's flags.
    DWORD value = 0;
    m_device->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(DWORD(D3DCULL_CCW), value);
    m_device->GetRenderState(D3DRS_SPECULARENABLE, &value);
    EXPECT_EQ(DWORD(FALSE), value);
    m_device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(DWORD(FALSE), value);
    mesh->Release();
}
