// A missile's smoke trail drawn on OpenGL: it shows behind the missile
// through its effect, in the night-vision look, and by fixed function where
// shaders are not usable; beside the trail the sky stays untouched.
#include "platform/gl/GlScenePixels.h"
#include "scene/meshes/ModelsFolder.h"

#include "aircraft/Missile.h"
#include "meshgen/Shapes.h"
#include "meshgen/XModel.h"
#include "scene/objects/GameObject.h"
#include "scene/meshes/MeshProperties.h"
#include "support/FlatGroundDevice.h"
#include "view/Camera.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using gltest::GlDevice;

namespace {

constexpr UINT kWidth = 256;
constexpr UINT kHeight = 192;
// Handed to DrawAllObjects and compared with afterwards: a pixel that still has this colour was
// covered by nothing.
constexpr D3DCOLOR kTrailSky = 0xFF8090A0;
constexpr float kGround = 10;
constexpr float kAltitude = 40;

// Adds up the red, green and blue distances and leaves alpha out, so the result runs from 0 to
// 765. For example, 0xFF707070 against kTrailSky gives 48 + 32 + 16 = 96, well over the 30 the
// test asks for.
int Difference(D3DCOLOR a, D3DCOLOR b)
{
    int sum = 0;
    for (int shift : {0, 8, 16})
        sum += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    return sum;
}

class MissileTrailPixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The model is written before any device is opened, since Start passes the models' folder
        // on to the device helper. Its body is a box 2 units long on x and 0.2 thick.
        meshgen::XFrame frame = meshgen::XFrame::At("MaverickMissile", {0, 0, 0});
        meshgen::XMesh mesh;
        mesh.name = "Body";
        mesh.materials = {meshgen::XMaterial{}};
        meshgen::AddBox(&mesh, {-1, -0.1f, -0.1f}, {1, 0.1f, 0.1f}, 0);
        frame.meshes.push_back(mesh);
        m_models.Write("MaverickMissile.x", meshgen::WriteXText({frame}));
        new CMeshProperties("MaverickMissile.x");
    }
    void TearDown() override
    {
        // Closes the device when a test ended with it open, whether by a failed assertion or, as
        // in the fixed-function run, by design.
        Stop();
        CMeshProperties::DeleteAll();
    }

    void Start(DWORD shaderVersion)
    {
        testsupport::OpenDeviceOverFlatGround(&m_device, kWidth, kHeight, shaderVersion, kGround,
                                              m_models.Models().parent_path());
        // A fatal failure inside the helper returns only from the helper, so it is checked here
        // before m_device is dereferenced.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(S_OK, CMissile::RestoreStaticDeviceObjects(m_device->Get()));
        testsupport::LightEffectsOverGround(m_device->Get());
    }
    void Stop()
    {
        // Makes a second call harmless: TearDown calls this even if Start was never reached.
        if (!m_device)
            return;
        // Objects, cameras and the missile's static resources go while the device still exists;
        // closing it comes last.
        CGameObject::DeleteAll();
        CCamera::DeleteAll();
        CMissile::ReleaseStaticDeviceObjects();
        testsupport::CloseDeviceOverFlatGround(&m_device);
    }

    // Seen from the side, 20 units off the line of flight.
    CCamera* LookAcross(int nViewMode)
    {
        CCamera* camera = gltest::AimMainCamera({105, 80, kAltitude}, {105, 100, kAltitude}, {0, 0, 1});
        camera->SetViewMode(nViewMode);
        // Kept for At, which projects with it: call LookAcross after Start and before reading
        // pixels.
        m_viewProj = gltest::ViewProjection(*camera);
        return camera;
    }

    // A missile with a wide trail along +x from x 100, flown 0.6 s.
    void FlyMissile()
    {
        MissilePhysics physics;
        // With neither thrust nor drag, the flight does not depend on the physics settings'
        // defaults.
        physics.Acceleration = 0;
        physics.Friction = 0;
        D3DXMATRIX launch;
        D3DXMatrixTranslation(&launch, 100, 100, kAltitude);
        ASSERT_NE(nullptr, CMissile::Launch(&launch, 0.6f, 20, 0, 0, &physics, 0, nullptr));
        float t = 0;
        CGameObject::FrameMoveAll(t, 0, 1);
        // Twelve steps of 0.05 s make the 0.6 s, after a first move with no time elapsed.
        for (int i = 0; i < 12; ++i) {
            t += 0.05f;
            CGameObject::FrameMoveAll(t, 0.05f, 1);
        }
    }

    std::vector<D3DCOLOR> Draw() { return gltest::DrawAllObjects(*m_device, kTrailSky); }

    D3DCOLOR At(const std::vector<D3DCOLOR>& pixels, const D3DXVECTOR3& p) const
    {
        return gltest::PixelAt(pixels, gltest::Project(m_viewProj, p, kWidth, kHeight), kWidth);
    }

    scenetest::ModelsFolder m_models;
    std::unique_ptr<GlDevice> m_device;
    D3DXMATRIX m_viewProj;
};

TEST_F(MissileTrailPixelsTest, theTrailShowsBehindTheMissileInEachLookAndByFixedFunction)
{
    // Both points share one x, 4 units on from the launch; the second lies 6 units higher, clear
    // of the smoke.
    const D3DXVECTOR3 trail(104, 100, kAltitude), above(104, 100, kAltitude + 6);
    D3DCOLOR normal = 0;
    // The plain look must come first: its trail colour is stored in normal for the night-vision
    // pass to differ from.
    for (int look : {0, CCamera::kViewModeNightVision}) {
        Start(0x200);
        ASSERT_NE(nullptr, CMissile::GetEffect());
        FlyMissile();
        LookAcross(look);
        const std::vector<D3DCOLOR> pixels = Draw();
        EXPECT_GT(Difference(At(pixels, trail), kTrailSky), 30) << "view mode " << look;
        // The mask drops alpha, so only the colour has to match exactly.
        EXPECT_EQ(kTrailSky & 0xFFFFFF, At(pixels, above) & 0xFFFFFF) << "view mode " << look;
        if (look == 0)
            normal = At(pixels, trail);
        else
            EXPECT_GT(Difference(At(pixels, trail), normal), 10) << "the night-vision look differs";
        Stop();
    }
    // Shader version 0 leaves the missile without an effect, which forces the fixed-function path.
    Start(0);
    EXPECT_EQ(nullptr, CMissile::GetEffect());
    FlyMissile();
    LookAcross(0);
    const std::vector<D3DCOLOR> pixels = Draw();
    EXPECT_GT(Difference(At(pixels, trail), kTrailSky), 30) << "fixed function";
    EXPECT_EQ(kTrailSky & 0xFFFFFF, At(pixels, above) & 0xFFFFFF) << "fixed function";
}

} // namespace
