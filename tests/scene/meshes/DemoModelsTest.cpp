// The demo's generated models as the program meets them: every record loads
// its mesh with the textures it names, faces turn their fronts the way their
// normals point, the records the program asks for by name exist, and the
// truck has its wheel and hub frames.
#include "scene/meshes/Mesh.h"

#include "ModelsFolder.h"
#include "meshgen/Models.h"
#include "meshgen/Textures.h"
#include "platform/NullDevice.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/objects/GameObject.h"
#include "scene/render/TextureCache.h"
#include "support/LogLines.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <cstring>
#include <filesystem>

namespace {

class DemoModelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(D3D_OK, nulltest::CreateNullDevice(&m_d3d, &m_device));
        // Frames are read through the scene's device.
        CGameObject::RestoreAllDeviceObjects(m_device);
        testsupport::StartEmptyLog();
        ASSERT_TRUE(meshgen::WriteTextures(m_models.Models().string()));
        for (const meshgen::DemoModel& model : meshgen::DemoModels()) {
            m_models.Write(model.meshName + ".x", meshgen::WriteXText(model.frames));
            m_models.Write(model.meshName + ".smp", meshgen::RecordText(model));
        }
        CMeshProperties::LoadAll();
    }
    void TearDown() override
    {
        CMesh::DeleteStaticDeviceObjects();
        CMeshProperties::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        EXPECT_EQ(0, CMesh::GetCount());
        EXPECT_EQ(0, CTextureCache::GetCount());
        m_device->Release();
        m_d3d->Release();
        platform::gfx::DeviceTestHooks::Reset();
    }

    scenetest::ModelsFolder m_models;
    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
};

// Vertices as the loader lays them out for the generated files.
struct Vertex {
    D3DXVECTOR3 position, normal;
    float u, v;
};

// Faces whose front, by the device's clockwise rule, turns away from the
// normals the file gives its corners.
int BackwardFaces(ID3DXMesh* mesh)
{
    EXPECT_EQ(DWORD(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1), mesh->GetFVF());
    void* vertices = nullptr;
    void* indices = nullptr;
    mesh->LockVertexBuffer(D3DLOCK_READONLY, &vertices);
    mesh->LockIndexBuffer(D3DLOCK_READONLY, &indices);
    const auto* v = static_cast<const Vertex*>(vertices);
    const auto* index = static_cast<const WORD*>(indices);
    int backward = 0;
    for (DWORD f = 0; f < mesh->GetNumFaces(); ++f) {
        const Vertex& a = v[index[3 * f]];
        const Vertex& b = v[index[3 * f + 1]];
        const Vertex& c = v[index[3 * f + 2]];
        D3DXVECTOR3 ab = b.position - a.position, ac = c.position - a.position, front;
        D3DXVec3Cross(&front, &ab, &ac);
        const D3DXVECTOR3 given = a.normal + b.normal + c.normal;
        if (D3DXVec3Dot(&front, &given) <= 0)
            ++backward;
    }
    mesh->UnlockIndexBuffer();
    mesh->UnlockVertexBuffer();
    return backward;
}

} // namespace

TEST_F(DemoModelsTest, EveryRecordLoadsItsMeshFacingOutwardWithItsTextures)
{
    ASSERT_EQ(int(meshgen::DemoModels().size()), CMeshProperties::GetCount());
    for (CMeshProperties* record = CMeshProperties::GetFirst(); record; record = record->GetNext()) {
        SCOPED_TRACE(record->GetMeshName());
        CMesh* mesh = CMesh::Acquire(record);
        ASSERT_EQ(D3D_OK, mesh->RestoreDeviceObjects(m_device));
        EXPECT_STREQ("", mesh->GetLoadError());
        EXPECT_EQ(0, BackwardFaces(mesh->GetLodMesh(0)));
        // Standing on the ground: the default origin puts the bottom at 0.
        // The convoy truck and its wheel keep their modelled origin, where
        // their hub and ground frames were placed.
        D3DXVECTOR3 min, max;
        mesh->GetBoundingBox(&min, &max);
        if ((record->GetFlags() & CMeshProperties::kOriginMask) != CMeshProperties::kOriginNative) {
            EXPECT_NEAR(0.0f, min.z, 1e-5f);
        }
        // The observer's boards are flat sheets held before the eyes.
        const std::string name = record->GetMeshName();
        if (name != "grgMap" && name != "NineLine" && name != "phone") {
            EXPECT_GT(max.z, 0.1f);
        }
        mesh->Release();
    }
    // Every texture a material names was found.
    for (const std::string& line : testsupport::LogLines())
        EXPECT_EQ(std::string::npos, line.find("Failed")) << line;
}

// The mean alpha of a generated texture: the heat the infrared view shows.
double MeanHeat(const std::string& path)
{
    const QImage image(QString::fromStdString(path));
    EXPECT_FALSE(image.isNull()) << path;
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qAlpha(image.pixel(x, y));
    return image.isNull() ? 0 : sum / (image.width() * image.height());
}

TEST_F(DemoModelsTest, TheTexturesCarryHeatSoEnginesTyresAndFiguresStandOutInInfrared)
{
    const std::string folder = m_models.Models().string() + "/";
    ASSERT_TRUE(meshgen::WriteWalkerTexture(folder + "Walker.png"));
    const double vehicle = MeanHeat(folder + "Olive.png");
    const double tyre = MeanHeat(folder + "Rubber.png");
    const double figure = MeanHeat(folder + "Walker.png");
    for (const char* cold : {"Leaves.png", "Brick.png", "Crate.png", "Stripes.png"}) {
        const double heat = MeanHeat(folder + cold);
        EXPECT_LT(heat, 128) << cold;
        EXPECT_LT(heat + 80, std::min({vehicle, tyre, figure})) << cold << " against the warm ones";
    }
    EXPECT_GT(figure, vehicle - 20) << "people run as warm as engines";
}

TEST_F(DemoModelsTest, TheRecordsTheProgramAsksForExistWithTheirClass)
{
    struct Case {
        const char* name;
        int recordClass;
    } cases[] = {{"DroneAircraft", 6}, {"truck", 13}, {"MaverickMissile", 6}, {"Brick0", 6},
                 {"Brick1", 6},        {"Crate", 6},  {"ConvoyTruck", 20},    {"ConvoyVehicleWheel", 6}};
    for (const Case& c : cases) {
        CMeshProperties* record = CMeshProperties::GetByMeshName(c.name);
        ASSERT_NE(nullptr, record) << c.name;
        EXPECT_EQ(c.recordClass, record->GetClass()) << c.name;
    }
}

TEST_F(DemoModelsTest, TheConvoyTruckHasItsGroundReferenceHeadlightAndFourHubsAboveTheGround)
{
    CMesh* mesh = CMesh::Acquire(CMeshProperties::GetByMeshName("ConvoyTruck"));
    ASSERT_EQ(D3D_OK, mesh->RestoreDeviceObjects(m_device));
    D3DXVECTOR3 ground, light, hub;
    ASSERT_TRUE(mesh->GetFramePosition("GroundReference", &ground));
    ASSERT_TRUE(mesh->GetFramePosition("Headlight", &light));
    for (const char* name : {"LeftFrontHub", "RightFrontHub", "LeftRearHub", "RightRearHub"}) {
        ASSERT_TRUE(mesh->GetFramePosition(name, &hub)) << name;
        EXPECT_NEAR(0.56f, hub.z - ground.z, 1e-4) << name;
    }
    EXPECT_GT(light.x, 2.9f) << "at the front of the cab";
    mesh->Release();
    EXPECT_NE(nullptr, CMeshProperties::GetByXFileName("ConvoyVehicleWheel.x"));
}

TEST_F(DemoModelsTest, TruckHasAWheelAndAHubFrameAtEachCorner)
{
    CMesh* mesh = CMesh::Acquire(CMeshProperties::GetByMeshName("Truck"));
    ASSERT_EQ(D3D_OK, mesh->RestoreDeviceObjects(m_device));
    for (const char* corner : {"FL", "FR", "RL", "RR"}) {
        D3DXVECTOR3 wheel, hub;
        ASSERT_TRUE(mesh->GetFramePosition((std::string("Wheel_") + corner).c_str(), &wheel)) << corner;
        ASSERT_TRUE(mesh->GetFramePosition((std::string("Hub_") + corner).c_str(), &hub)) << corner;
        // The wheels stand on the ground at the truck's corners.
        EXPECT_NEAR(0.56f, wheel.z, 1e-4f) << corner;
        EXPECT_NEAR(2.25f, std::fabs(wheel.x), 0.02f) << corner;
        EXPECT_NEAR(1.08f, std::fabs(wheel.y), 0.02f) << corner;
    }
    mesh->Release();
}
