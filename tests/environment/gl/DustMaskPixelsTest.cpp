// A dust puff sitting on the ground, drawn on OpenGL: above the ground line it
// shows, below it the mask hides it; a puff high in the air shows whole. Each
// picture is kept when the test fails.
#include "platform/gl/GlScenePixels.h"

#include "environment/DustVoxel.h"
#include "scene/objects/GameObject.h"
#include "semgen/SemWriter.h"
#include "support/TempFolder.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"
#include "support/KeptPictures.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using gltest::GlDevice;

constexpr UINT kMaskWidth = 160;
constexpr UINT kMaskHeight = 160;
// White leaves the blue channel at 255 wherever nothing is drawn, which is the zero that Shade
// measures from.
constexpr D3DCOLOR kMaskSky = 0xFFFFFFFF;

// Each test makes one puff over flat ground at height 0, draws it alone, and reads the shade at
// chosen world points. The terrain is opened but never drawn, so it cannot cover the puff's lower
// part itself.
class DustMaskPixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string path = m_folder.File("flat.sem");
        ASSERT_TRUE(semgen::WriteSemFile(path, semgen::MakeGrid(100, 100, 1.0f, [](int, int) { return 0.0f; })));
        ASSERT_TRUE(CTerrain::OpenDEMfile(path.c_str()));
        m_device = std::make_unique<GlDevice>(kMaskWidth, kMaskHeight);
        ASSERT_NE(nullptr, m_device->Get());
        CGameObject::RestoreAllDeviceObjects(m_device->Get());
        CDustVoxel::RestoreStaticDeviceObjects(m_device->Get());
        // Stops here if the effect did not load, before a test could take an undrawn puff for a
        // masked one.
        ASSERT_NE(nullptr, CDustVoxel::GetDustEffect());
        CGameObject::FrameMoveAll(10.0f, 0.0f, 1.0f);
        // Level, from 20 units south of the puff.
        m_camera = gltest::NewCameraLooking(m_device->Get(), {50, 30, 0.5f}, {50, 50, 0.5f}, {0, 0, 1});
        // Computed once, as the tests leave the camera where it is; moving it would make Shade
        // read the wrong pixels.
        m_viewProj = gltest::ViewProjection(*m_camera);
    }
    void TearDown() override
    {
        // The static dust objects were restored on this device, so they are released before it is
        // destroyed below.
        CDustVoxel::InvalidateStaticDeviceObjects();
        CCamera::DeleteAll();
        CGameObject::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CTerrain::CloseDEMfile();
        m_device.reset();
        platform::gfx::DeviceTestHooks::Reset();
    }
    std::vector<D3DCOLOR> Draw(CDustVoxel* p, const std::string& picture)
    {
        IDirect3DDevice9* device = m_device->Get();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kMaskSky, 1.0f, 0);
        device->BeginScene();
        p->RenderTransparent(device);
        device->EndScene();
        const std::vector<D3DCOLOR> pixels = m_device->Read();
        gltest::WritePng(testsupport::PictureFile("dust_" + picture + ".png"), pixels, kMaskWidth, kMaskHeight);
        return pixels;
    }
    // How far the blue channel fell below the white sky at a world point.
    int Shade(const std::vector<D3DCOLOR>& pixels, D3DXVECTOR3 p) const
    {
        // The world point is projected to its pixel, so tests can name heights instead of rows.
        // Untouched sky gives 0, and a blue of 195 gives 60.
        const D3DCOLOR c = gltest::PixelAt(pixels, gltest::Project(m_viewProj, p, kMaskWidth, kMaskHeight), kMaskWidth);
        return 255 - int(c & 0xFF);
    }
    static CDustVoxel* Puff(D3DXVECTOR3 at)
    {
        // Every puff gets the same radius and opacity, so only the height differs between the
        // tests.
        VoxelDesc desc;
        desc.InitialRadius = 3;
        desc.InitialOpacity = 1;
        return new CDustVoxel(&at, &desc);
    }

    testsupport::TempFolder m_folder;
    std::unique_ptr<GlDevice> m_device;
    CCamera* m_camera = nullptr;
    D3DXMATRIX m_viewProj;
};

TEST_F(DustMaskPixelsTest, aGroundedPuffShowsAboveTheGroundLineAndNothingBelowIt)
{
    const std::vector<D3DCOLOR> pixels = Draw(Puff({50, 50, 0.5f}), "grounded");
    EXPECT_GT(Shade(pixels, {50, 50, 1.5f}), 60) << "above the ground the puff shows";
    // With radius 3 around height 0.5 the puff reaches down to -2.5, so all three points lie
    // within it and would be shaded without the mask. The limit of 16 leaves room for a faint
    // remainder.
    for (float z : {-0.6f, -1.2f, -2.0f})
        EXPECT_LT(Shade(pixels, {50, 50, z}), 16) << "below the ground line at " << z;
}

TEST_F(DustMaskPixelsTest, aPuffHighInTheAirShowsItsLowerHalfToo)
{
    // At this height the puff spans 3.5 to 9.5, well clear of the ground. The points one unit
    // above and below its centre must therefore both pass the limit used for the grounded puff's
    // visible part.
    const std::vector<D3DCOLOR> pixels = Draw(Puff({50, 50, 6.5f}), "high");
    EXPECT_GT(Shade(pixels, {50, 50, 7.5f}), 60);
    EXPECT_GT(Shade(pixels, {50, 50, 5.5f}), 60);
}

} // namespace
