// A wandering figure drawn on OpenGL: seen from the side in view mode 0,
// not drawn at all in view mode 1. The pictures are also written to /tmp as
// PNGs to look at.
#include "platform/gl/GlTestDevice.h"
#include "scene/animated/AnimatedMeshFolder.h"

#include "meshgen/SkinnedModels.h"
#include "platform/math/Random.h"
#include "routing/Tiny.h"
#include "scene/objects/GameObject.h"
#include "support/LogLines.h"
#include "view/Camera.h"

#include <stb/stb_image_write.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using gltest::GlDevice;

namespace {

constexpr UINT kSize = 160;
constexpr D3DCOLOR kSky = 0xFF3366AA;

class FigurePixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::StartEmptyLog();
        platform::SRand(3);
        CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
        m_folder.Write("Walker.x", meshgen::SkinnedXText(meshgen::Walker()));
        m_folder.Write("Wanderer.amp", "<AnimatedMesh MeshName=\"Walker.x\" EffectName=\"Skinning.fx\" Class=\"15\" "
                                       "ScalingFactor=\"1\"><Animations><Animation Name=\"Idle\"/><Animation "
                                       "Name=\"Walk\" SpeedFactor=\"1.6\"/><Animation Name=\"Run\" "
                                       "SpeedFactor=\"4.5\"/></Animations></AnimatedMesh>");
        m_device = std::make_unique<GlDevice>(kSize, kSize);
        ASSERT_NE(nullptr, m_device->Get());
        CGameObject::RestoreAllDeviceObjects(m_device->Get());
    }
    void TearDown() override
    {
        CGameObject::DeleteAll();
        CCamera::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CGameObject::SetMainWindow(nullptr);
        CGameObject::FrameMoveAll(0, 0, 1);
    }

    // The main camera 5 units to the figure's -y side, looking at its middle.
    void LookAt(const D3DXVECTOR3& figure)
    {
        D3DXMATRIX view, world;
        const D3DXVECTOR3 eye(figure.x, figure.y - 5, 0.9f), at(figure.x, figure.y, 0.9f), up(0, 0, 1);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixInverse(&world, nullptr, &view);
        m_camera = new CCamera;
        m_camera->SetMatrix(&world);
        m_camera->UpdateProjectionMatrix();
        m_camera->MakeCurrent();
        m_camera->BeginRender();
    }
    // How many pixels the figure covers after a frame of 0.1 s.
    int Covered(CTiny* figure, const std::string& name)
    {
        m_time += 0.1f;
        CGameObject::FrameMoveAll(m_time, 0.1f, 1);
        IDirect3DDevice9* device = m_device->Get();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kSky, 1.0f, 0);
        device->BeginScene();
        figure->Render(device);
        device->EndScene();
        const std::vector<D3DCOLOR> pixels = m_device->Read();
        std::vector<std::uint8_t> rgba;
        int covered = 0;
        for (D3DCOLOR c : pixels) {
            covered += (c & 0xFFFFFF) != (kSky & 0xFFFFFF);
            rgba.insert(rgba.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), 255});
        }
        stbi_write_png(("/tmp/tiny_" + name + ".png").c_str(), int(kSize), int(kSize), 4, rgba.data(), int(kSize) * 4);
        return covered;
    }

    scenetest::AnimatedMeshFolder m_folder;
    std::unique_ptr<GlDevice> m_device;
    CCamera* m_camera = nullptr;
    float m_time = 0;
};

} // namespace

TEST_F(FigurePixelsTest, theFigureShowsInViewModeZeroAndNotInViewModeOne)
{
    const D3DXVECTOR3 anchor(0, 0, 0);
    auto* figure = new CTiny(&anchor, CAnimatedMeshProperties::GetByName("Wanderer", 1));
    ASSERT_EQ(nullptr, figure->GetError());
    ASSERT_NE(nullptr, figure->GetAnimationController());
    // It stands still for the pictures.
    figure->SetTarget(D3DXVECTOR3(figure->GetWorldMatrix()->_41, figure->GetWorldMatrix()->_42, 0));
    figure->SetState(CTiny::kStateLoiter);
    LookAt(D3DXVECTOR3(figure->GetWorldMatrix()->_41, figure->GetWorldMatrix()->_42, 0));
    EXPECT_GT(Covered(figure, "mode0"), 300);
    m_camera->SetViewMode(CCamera::kViewModeLowResolution);
    EXPECT_EQ(0, Covered(figure, "mode1"));
}
