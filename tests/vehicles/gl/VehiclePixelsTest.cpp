// A vehicle drawn on OpenGL over flat ground: mud over its body, textured
// wheels that take the sensor views' colours, and the soft shadow under it
// that gives way to the stencil shadow of a record that casts one.
#include "platform/gl/GlScenePixels.h"
#include "scene/meshes/ModelsFolder.h"

#include "environment/Lighting.h"
#include "meshgen/Shapes.h"
#include "meshgen/XModel.h"
#include "scene/meshes/Mesh.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/objects/GameObject.h"
#include "semgen/SemWriter.h"
#include "support/LogLines.h"
#include "terrain/Terrain.h"
#include "vehicles/Vehicle.h"
#include "vehicles/Wheel.h"
#include "view/Camera.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using gltest::GlDevice;

namespace {

constexpr UINT kVehicleWidth = 256;
constexpr UINT kVehicleHeight = 192;
// Blue far outweighs red here, so a probe that hit the sky could not pass for brown mud.
constexpr D3DCOLOR kVehicleSky = 0xFF3366AA;
// Muddy bodies: specular lighting with mud.
constexpr DWORD kMuddyFlags =
    CMeshProperties::kDefaultFlags | CMeshProperties::kSpecularLighting | CMeshProperties::kSpecularityMud;

using gltest::Brightness;
using gltest::Channels;
using gltest::Rgb;

// Sets up an OpenGL device, a flat ground and a light for each test, and puts the static settings
// back afterwards. A test makes its vehicle, aims the camera with Look, draws, and reads pixels at
// world points with At.
class VehiclePixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::gfx::DeviceTestHooks::Reset();
        m_device = std::make_unique<GlDevice>(kVehicleWidth, kVehicleHeight);
        // Set before the device objects are restored; the mesh effect check below stops the test
        // if no effect came of it.
        platform::gfx::DeviceTestHooks::Get().shaderVersion = 0x200;
        ASSERT_NE(nullptr, m_device->Get());
        // Only a stand-alone number: no window exists behind this handle.
        CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
        CGameObject::RestoreAllDeviceObjects(m_device->Get());
        ASSERT_NE(nullptr, CGameObject::GetMeshEffect());
        testsupport::StartEmptyLog();
        // An even ground colour, so that brightness differences come from the shadow and not from
        // the terrain's own pattern.
        CGameObject::SetTerrainMottling(0);
        const std::string ground = (m_models.Models().parent_path() / "ground.sem").string();
        // The grid has 201 samples a side, 1 unit apart, all at height 50, so it spans 200 units
        // each way and the elevation under the vehicle does not depend on its exact place.
        ASSERT_TRUE(semgen::WriteSemFile(ground, semgen::MakeGrid(201, 201, 1.0f, [](int, int) { return 50.0f; })));
        ASSERT_TRUE(CTerrain::OpenDEMfile(ground.c_str()));
        gltest::LightLikeTheSun(m_device->Get());
    }
    // Takes things down from the users to what they use: vehicles and other objects, then meshes
    // and records, then the terrain, and the device last, since the device objects were made on
    // it. The mottling, shadow and light settings are static, so they are put back for whichever
    // test runs next.
    void TearDown() override
    {
        CVehicle::DeleteAll();
        CGameObject::DeleteAll();
        CMesh::DeleteStaticDeviceObjects();
        CMeshProperties::DeleteAll();
        CTerrain::CloseDEMfile();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CGameObject::SetMainWindow(nullptr);
        CGameObject::SetTerrainMottling(1);
        CGameObject::SetShowShadows(0);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        SetLightDirectionMatrix(&identity);
        m_device.reset();
        platform::gfx::DeviceTestHooks::Reset();
    }

    // An 8 x 4 x 3 white box on four wheels, at (100, 100) facing +x.
    CVehicle* Vehicle(DWORD flags)
    {
        meshgen::XFrame frame = meshgen::XFrame::At("Body", {0, 0, 0});
        meshgen::XMesh mesh;
        mesh.name = "BodyMesh";
        meshgen::XMaterial white;
        white.diffuse = {1, 1, 1, 1};
        mesh.materials = {white};
        // The box starts at z = 0, so the model's origin lies in the middle of its underside and
        // the roof is 3 above it.
        meshgen::AddBox(&mesh, {-4, -2, 0}, {4, 2, 3}, 0);
        frame.meshes.push_back(mesh);
        m_models.Write("Box.x", meshgen::WriteXText({frame}));
        auto* record = new CMeshProperties("Box.x");
        // Flags and class are set while the record is still unused, because the vehicle is
        // constructed from it at the end.
        record->m_dwFlags = flags;
        record->SetClass(OBJTYPE_VEHICLE);
        D3DXMATRIX world;
        D3DXMatrixTranslation(&world, 100, 100, CTerrain::GetElevation(100, 100));
        return new CVehicle(&world, record, nullptr);
    }

    // Stores the view projection for At, so it has to be called before any pixel is looked up, and
    // again whenever the camera moves.
    CCamera* Look(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, const D3DXVECTOR3& up)
    {
        CCamera* camera = gltest::AimMainCamera(eye, at, up);
        m_viewProj = gltest::ViewProjection(*camera);
        return camera;
    }

    // The picture name matters only when the environment variable names a folder: each drawing is
    // then also saved there as a PNG under that name.
    std::vector<D3DCOLOR> Draw(const char* picture)
    {
        std::vector<D3DCOLOR> pixels = gltest::DrawAllObjects(*m_device, kVehicleSky);
        if (const char* folder = std::getenv("BRELMORA_VEHICLE_PNG"))
            gltest::WritePng(std::string(folder) + "/" + picture + ".png", pixels, kVehicleWidth, kVehicleHeight);
        return pixels;
    }

    // Gives the colour of the pixel that the world point projects to. This is whatever is drawn in
    // front along that line, so a probe must lie on a surface the camera can see.
    D3DCOLOR At(const std::vector<D3DCOLOR>& pixels, const D3DXVECTOR3& p) const
    {
        return gltest::PixelAt(pixels, gltest::Project(m_viewProj, p, kVehicleWidth, kVehicleHeight), kVehicleWidth);
    }

    scenetest::ModelsFolder m_models;
    std::unique_ptr<GlDevice> m_device;
    D3DXMATRIX m_viewProj;
};

TEST_F(VehiclePixelsTest, aMuddyBodyDiffersFromACleanOneWhereTheMudShows)
{
    CVehicle* v = Vehicle(kMuddyFlags);
    // Taken from the vehicle's matrix and not from the ground, since the body stands raised on its
    // wheels.
    const float top = v->GetWorldMatrix()->_43 + 3;
    // The camera looks straight down, so up has to be a horizontal axis; z would run along the
    // line of sight and leave the view undefined.
    Look({100, 100, top + 12}, {100, 100, top}, {1, 0, 0});
    v->SetMudAmount(CVehicle::kMinMud);
    const std::vector<D3DCOLOR> clean = Draw("clean");
    v->SetMudAmount(CVehicle::kMaxMud);
    const std::vector<D3DCOLOR> muddy = Draw("muddy");
    int changed = 0, brownish = 0;
    // Gives 29 steps along and 13 across, 377 points, all half a unit or more inside the roof's
    // edges. A step of 0.25 is exact in binary, so the end points are not lost to rounding.
    for (float x = -3.5f; x <= 3.5f; x += 0.25f) {
        for (float y = -1.5f; y <= 1.5f; y += 0.25f) {
            const D3DXVECTOR3 p(100 + x, 100 + y, top);
            changed += At(clean, p) != At(muddy, p) ? 1 : 0;
            const Rgb c = Channels(At(muddy, p));
            brownish += c.r > c.b + 10 ? 1 : 0;
        }
    }
    // A little over a tenth of the points is enough, so the mud may lie in patches.
    EXPECT_GT(changed, 40) << "of 377 points on the roof";
    EXPECT_GT(brownish, 40);
}

TEST_F(VehiclePixelsTest, aWheelShowsItsTextureAndTheSensorViewsColours)
{
    CVehicle* v = Vehicle(CMeshProperties::kDefaultFlags);
    v->SetOpacity(0); // the body out of the way of the wheel
    const D3DXMATRIX& w = *v->GetWheel(0)->GetWorldMatrix();
    const D3DXVECTOR3 hub(w._41, w._42, w._43);
    const float r = v->GetWheel(0)->GetRadius();
    // Wheel 0 is on the -y side, so an eye 8 radii out along -y sees its outer face. The probes
    // are moved by half the wheel's width for the same reason, to lie on that face.
    CCamera* camera = Look(hub + D3DXVECTOR3(0, -8 * r, 0), hub, {0, 0, 1});
    // A third of the way out from the axle: the steel hub, not the tyre.
    const D3DXVECTOR3 probe = hub + D3DXVECTOR3(0.35f * r, -v->GetWheel(0)->GetWidth() / 2, 0);
    const std::vector<D3DCOLOR> plain = Draw("wheel");
    const Rgb steel = Channels(At(plain, probe));
    // An average above 90 for each channel; the next check keeps red and blue close together, as
    // in a grey metal.
    EXPECT_GT(steel.r + steel.g + steel.b, 3 * 90) << "the hub is bright steel, not dark rubber";
    EXPECT_LT(std::abs(steel.r - steel.b), 30);
    EXPECT_LT(Brightness(At(plain, hub + D3DXVECTOR3(0.9f * r, -v->GetWheel(0)->GetWidth() / 2, 0))),
              Brightness(At(plain, probe)))
        << "the tyre wall is darker than the hub";

    // Only the view mode changes from here on, not the camera's place, so the same probe still
    // falls on the hub. Night vision must leave nothing but green, infrared equal parts of all
    // three channels.
    camera->SetViewMode(CCamera::kViewModeNightVision);
    const Rgb green = Channels(At(Draw("wheel_night"), probe));
    EXPECT_EQ(0, green.r);
    EXPECT_EQ(0, green.b);
    EXPECT_GT(green.g, 40);
    camera->SetViewMode(CCamera::kViewModeInfrared);
    const Rgb grey = Channels(At(Draw("wheel_infrared"), probe));
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    EXPECT_GT(grey.g, 20);
}

// The soft shadow gives way only when both conditions hold: the record casts a shadow and stencil
// shadows are switched on. The four cases run through every combination of the two.
TEST_F(VehiclePixelsTest, theShadowDarkensTheGroundUnderTheVehicleUnlessTheStencilShadowStandsIn)
{
    struct ShadowCase {
        const char* what;
        DWORD flags;
        int showShadows;
        bool darkened;
    };
    const ShadowCase cases[] = {
        {"no stencil shadows", CMeshProperties::kDefaultFlags, 0, true},
        {"stencil shadows, record casts none", CMeshProperties::kDefaultFlags, 1, true},
        {"record casts one, stencil shadows off", CMeshProperties::kDefaultFlags | CMeshProperties::kCastsShadow, 0,
         true},
        {"stencil shadow stands in", CMeshProperties::kDefaultFlags | CMeshProperties::kCastsShadow, 1, false},
    };
    const float ground = CTerrain::GetElevation(100, 100);
    Look({100, 100, ground + 30}, {100, 100, ground}, {1, 0, 0});
    // Measured before any vehicle exists, as the reference for all four cases.
    const int bare = Brightness(At(Draw("bare ground"), {100, 100, ground}));
    for (const ShadowCase& c : cases) {
        CVehicle* v = Vehicle(c.flags);
        v->SetOpacity(0); // the body out of the way of the ground under it
        CGameObject::SetShowShadows(c.showShadows);
        const int under = Brightness(At(Draw(c.what), {100, 100, ground}));
        // The two limits lie far apart, 60 darker against at most 6 either way, so a faint shadow
        // would pass as neither.
        if (c.darkened)
            EXPECT_LT(under, bare - 60) << c.what;
        else
            EXPECT_NEAR(under, bare, 6) << c.what;
        // The vehicle goes before its record, and both go before the next case makes a new record
        // for the same mesh name.
        CVehicle::DeleteAll();
        CMeshProperties::DeleteAll();
    }
}

} // namespace
