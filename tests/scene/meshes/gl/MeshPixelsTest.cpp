// Demo meshes drawn on OpenGL through the shared effects and through the
// fixed-function stages: where their pixels land and what colour they take.
// Each picture is kept as a PNG for a person to look at.
#include "platform/gl/GlDemoModels.h"
#include "scene/meshes/ModelsFolder.h"

#include "environment/Lighting.h"
#include "meshgen/Models.h"
#include "meshgen/Textures.h"
#include "scene/meshes/Mesh.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/objects/GameObject.h"
#include "scene/render/TextureCache.h"
#include "support/LogLines.h"
#include "view/Camera.h"
#include "support/KeptPictures.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using gltest::GlDevice;

namespace {

constexpr UINT kMeshWidth = 256;
constexpr UINT kMeshHeight = 192;
constexpr D3DCOLOR kMeshSky = 0xFF3366AA;

using gltest::Channels;
using gltest::Rgb;

// The two ways a device draws meshes: with the shared effects, or without
// shaders through the fixed-function stages.
struct Way {
    const char* name;
    DWORD shaderVersion;
};
const Way kWays[] = {{"effects", 0x200}, {"fixed", 0}};

class MeshPixelsTest : public testing::Test {
protected:
    // The device is made per way: whether the shared effects exist depends
    // on the shader model it reports at creation.
    void Start(const Way& way)
    {
        platform::gfx::DeviceTestHooks::Reset();
        m_device = std::make_unique<GlDevice>(kMeshWidth, kMeshHeight);
        platform::gfx::DeviceTestHooks::Get().shaderVersion = way.shaderVersion;
        ASSERT_NE(nullptr, m_device->Get());
        IDirect3DDevice9* device = m_device->Get();
        CGameObject::RestoreAllDeviceObjects(device);
        ASSERT_EQ(way.shaderVersion != 0, CGameObject::GetLightsEffect() != nullptr);
        testsupport::StartEmptyLog();
        ASSERT_TRUE(gltest::LoadDemoModelsInSunlight(device, m_models, meshgen::DemoModels()));
    }
    void Stop()
    {
        CMesh::DeleteStaticDeviceObjects();
        CMeshProperties::DeleteAll();
        CGameObject::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        SetLightDirectionMatrix(&identity);
        EXPECT_EQ(0, CMesh::GetCount());
        EXPECT_EQ(0, CTextureCache::GetCount());
        m_device.reset();
        platform::gfx::DeviceTestHooks::Reset();
    }

    // A camera at eye looking at the point, made current with its matrices
    // on the device.
    void Look(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, const D3DXVECTOR3& up)
    {
        m_viewProj = gltest::ViewProjection(*gltest::NewCameraLooking(m_device->Get(), eye, at, up));
    }

    // Draws the record's mesh at the origin over the sky; returns the pixels.
    std::vector<D3DCOLOR> Draw(const char* record, const std::string& picture)
    {
        IDirect3DDevice9* device = m_device->Get();
        CMesh* mesh = CMesh::Acquire(CMeshProperties::GetByMeshName(record));
        EXPECT_EQ(D3D_OK, mesh->RestoreDeviceObjects(device));
        D3DXMATRIX world;
        D3DXMatrixIdentity(&world);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kMeshSky, 1.0f, 0);
        device->BeginScene();
        mesh->Render(device, &world, 1, 1.0f);
        device->EndScene();
        mesh->Release();
        const std::vector<D3DCOLOR> pixels = m_device->Read();
        gltest::WritePng(testsupport::PictureFile("mesh_" + picture + ".png"), pixels, kMeshWidth, kMeshHeight);
        return pixels;
    }

    // Where a world point lands on the screen.
    POINT Project(const D3DXVECTOR3& p) const { return gltest::Project(m_viewProj, p, kMeshWidth, kMeshHeight); }
    static D3DCOLOR At(const std::vector<D3DCOLOR>& pixels, POINT p) { return gltest::PixelAt(pixels, p, kMeshWidth); }

    scenetest::ModelsFolder m_models;
    std::unique_ptr<GlDevice> m_device;
    D3DXMATRIX m_viewProj;
};

} // namespace

TEST_F(MeshPixelsTest, TexturedCrateShowsItsWoodWhereItStands)
{
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        Start(way);
        // From the front and above: the near side and the lid.
        Look({0.6f, -2.6f, 2.0f}, {0, 0, 0.45f}, {0, 0, 1});
        const std::vector<D3DCOLOR> pixels = Draw("Crate", std::string("crate_") + way.name);
        // The middle of the near side and of the lid are lit wood: red over
        // green over blue, not the sky.
        for (const D3DXVECTOR3& point : {D3DXVECTOR3(0, -0.5f, 0.5f), D3DXVECTOR3(0, 0, 1)}) {
            const Rgb c = Channels(At(pixels, Project(point)));
            EXPECT_GT(c.r, c.g + 15) << point.x << " " << point.y << " " << point.z;
            EXPECT_GT(c.g, c.b + 10) << point.x << " " << point.y << " " << point.z;
            EXPECT_GT(c.r, 70) << point.x << " " << point.y << " " << point.z;
        }
        // The lid faces the sun more than the side does.
        const Rgb lid = Channels(At(pixels, Project({0, 0, 1})));
        const Rgb side = Channels(At(pixels, Project({0, -0.5f, 0.5f})));
        if (way.shaderVersion) {
            EXPECT_NE(lid.r, side.r);
        }
        // Beside the crate and above it is sky.
        for (const D3DXVECTOR3& point : {D3DXVECTOR3(1.2f, 0, 0.5f), D3DXVECTOR3(-1.2f, 0, 0.5f), D3DXVECTOR3(0, 0, 1.6f)})
            EXPECT_TRUE(gltest::ColorNear(At(pixels, Project(point)), kMeshSky)) << point.x << " " << point.z;
        Stop();
    }
}

TEST_F(MeshPixelsTest, AircraftSeenFromAboveSpreadsItsWingsAcrossTheFuselage)
{
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        Start(way);
        // Straight down, nose towards the top of the picture.
        Look({0, 0, 5}, {0, 0, 0}, {1, 0, 0});
        const std::vector<D3DCOLOR> pixels = Draw("DroneAircraft", std::string("aircraft_") + way.name);
        // The aircraft stands on its bottom: the wing's top is at 0.15 + 0.12.
        const float wingTop = 0.27f;
        struct Probe {
            D3DXVECTOR3 point;
            bool aircraft;
        } probes[] = {
            {{0.05f, 1.3f, wingTop}, true},   // one wing tip
            {{0.05f, -1.3f, wingTop}, true},  // the other
            {{0.5f, 0, 0.3f}, true},          // fuselage ahead of the wing
            {{-0.9f, 0.5f, 0.2f}, true},      // tailplane
            {{0.7f, 1.0f, 0.2f}, false},      // ahead of the wing
            {{-0.5f, 1.0f, 0.2f}, false},     // behind the wing
            {{0.05f, 1.8f, wingTop}, false},  // past the tip
        };
        for (const Probe& probe : probes) {
            const D3DCOLOR c = At(pixels, Project(probe.point));
            EXPECT_EQ(probe.aircraft, !gltest::ColorNear(c, kMeshSky, 6))
                << probe.point.x << " " << probe.point.y << std::hex << " 0x" << c;
        }
        // The skin is grey: its channels stay close together.
        const Rgb skin = Channels(At(pixels, Project({0.5f, 0, 0.3f})));
        EXPECT_LT(std::abs(skin.r - skin.b), 30);
        EXPECT_GT(skin.g, 60);
        Stop();
    }
}
