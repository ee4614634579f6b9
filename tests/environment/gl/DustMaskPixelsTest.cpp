// A dust puff sitting on the ground, drawn on OpenGL: above the ground line
// it shows, below it the mask hides it; a puff high in the air shows whole.
// Each picture is also written to /tmp.
#include "platform/gl/GlTestDevice.h"

#include "environment/DustVoxel.h"
#include "scene/GameObject.h"
#include "semgen/SemWriter.h"
#include "support/TempFolder.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <stb/stb_image_write.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using gltest::GlDevice;

constexpr UINT kWidth = 160;
constexpr UINT kHeight = 160;
constexpr D3DCOLOR kSky = 0xFFFFFFFF;

class DustMaskPixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string path = m_folder.File("flat.sem");
        ASSERT_TRUE(semgen::WriteSemFile(path, semgen::MakeGrid(100, 100, 1.0f, [](int, int) { return 0.0f; })));
        ASSERT_TRUE(CTerrain::OpenDEMfile(path.c_str()));
        m_device = std::make_unique<GlDevice>(kWidth, kHeight);
        ASSERT_NE(nullptr, m_device->Get());
        CGameObject::RestoreAllDeviceObjects(m_device->Get());
        CDustVoxel::RestoreStaticDeviceObjects(m_device->Get());
        ASSERT_NE(nullptr, CDustVoxel::GetDustEffect());
        CGameObject::FrameMoveAll(10.0f, 0.0f, 1.0f);
        // Level, from 20 units south of the puff.
        D3DXMATRIX view, world;
        const D3DXVECTOR3 eye(50, 30, 0.5f), at(50, 50, 0.5f), up(0, 0, 1);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixInverse(&world, nullptr, &view);
        m_camera = new CCamera;
        m_camera->SetMatrix(&world);
        m_camera->UpdateProjectionMatrix();
        m_camera->BeginRender();
        m_viewProj = *m_camera->GetViewMatrix() * *m_camera->GetProjectionMatrix();
        m_device->Get()->SetTransform(D3DTS_VIEW, m_camera->GetViewMatrix());
        m_device->Get()->SetTransform(D3DTS_PROJECTION, m_camera->GetProjectionMatrix());
    }
    void TearDown() override
    {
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
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kSky, 1.0f, 0);
        device->BeginScene();
        p->RenderTransparent(device);
        device->EndScene();
        const std::vector<D3DCOLOR> pixels = m_device->Read();
        std::vector<std::uint8_t> rgba;
        for (D3DCOLOR c : pixels)
            rgba.insert(rgba.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), 255});
        stbi_write_png(("/tmp/brelmora_dust_" + picture + ".png").c_str(), int(kWidth), int(kHeight), 4,
                       rgba.data(), int(kWidth) * 4);
        return pixels;
    }
    // How far the blue channel fell below the white sky at a world point.
    int Shade(const std::vector<D3DCOLOR>& pixels, D3DXVECTOR3 p) const
    {
        D3DXVECTOR3 clip;
        D3DXVec3TransformCoord(&clip, &p, &m_viewProj);
        const auto x = std::size_t((clip.x + 1) / 2 * kWidth), y = std::size_t((1 - clip.y) / 2 * kHeight);
        return 255 - int(pixels[y * kWidth + x] & 0xFF);
    }
    static CDustVoxel* Puff(D3DXVECTOR3 at)
    {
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
    for (float z : {-0.6f, -1.2f, -2.0f})
        EXPECT_LT(Shade(pixels, {50, 50, z}), 16) << "below the ground line at " << z;
}

TEST_F(DustMaskPixelsTest, aPuffHighInTheAirShowsItsLowerHalfToo)
{
    const std::vector<D3DCOLOR> pixels = Draw(Puff({50, 50, 6.5f}), "high");
    EXPECT_GT(Shade(pixels, {50, 50, 7.5f}), 60);
    EXPECT_GT(Shade(pixels, {50, 50, 5.5f}), 60);
}

} // namespace
