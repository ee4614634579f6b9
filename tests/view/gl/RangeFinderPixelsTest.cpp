// The range finder's overlay on a real device: the bars and the eyepiece
// mask over the scene, and the lamp test's red glyphs and lamps where the
// layout puts them.
#include "app/input/UserControls.h"
#include "platform/gl/GlTestDevice.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
#include "platform/win/WindowMessages.h"
#include "support/TempFolder.h"
#include "view/Camera.h"
#include "view/RangeFinder.h"
#include "support/ColorChannels.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testsupport::Red, testsupport::Green, testsupport::Blue;

class CClock : public CGameObject {
public:
    static void Run(float fTime, float dt) { FrameMoveAll(fTime, dt, 1); }
};

class RangeFinderPixelsTest : public testing::Test {
protected:
    static constexpr UINT kWidth = 400;
    static constexpr UINT kHeight = 300;

    void SetUp() override
    {
        ASSERT_NE(nullptr, device.Get());
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
        m_backBuffer.Width = kWidth;
        m_backBuffer.Height = kHeight;
        CGameObject::SetBackBufferDesc(&m_backBuffer);
        CGameObject::RestoreAllDeviceObjects(device.Get());
        platform::input::ReleaseAllKeys();
        CUserControls* controls = CUserControls::Create(nullptr);
        CUserControls::OnMouseMessage(nullptr, WM_MOUSEMOVE, 0, 0);
        controls->SetJoystickActive(false);
        new CCamera;
    }
    void TearDown() override
    {
        CRangeFinder::Destroy();
        delete CUserControls::GetUserControls();
        platform::input::ReleaseAllKeys();
        CGameObject::DeleteAll();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CGameObject::SetBackBufferDesc(nullptr);
        CClock::Run(0, 0);
        std::filesystem::current_path(m_previous);
    }
    void Step(float dt = 0.05f)
    {
        m_fTime += dt;
        CGameObject::IncrementFrameCount();
        CClock::Run(m_fTime, dt);
        CRangeFinder::GetRangeFinder()->Render(device.Get());
    }
    void Draw()
    {
        IDirect3DSurface9* pBackBuffer = nullptr;
        device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer);
        device->SetRenderTarget(0, pBackBuffer);
        pBackBuffer->Release();
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF808080, 1.0f, 0);
        CRangeFinder::RenderOverlay();
        device->EndScene();
        pixels = device.Read();
    }
    D3DCOLOR At(UINT x, UINT y) const { return pixels[y * kWidth + x]; }

    gltest::GlDevice device{kWidth, kHeight};
    testsupport::TempFolder m_folder;
    std::filesystem::path m_previous;
    D3DSURFACE_DESC m_backBuffer{};
    std::vector<D3DCOLOR> pixels;
    float m_fTime = 0;
};

TEST_F(RangeFinderPixelsTest, theLampTestLightsTheLineAndTheLampsInsideTheEyepiece)
{
    D3DXMATRIX pose;
    D3DXMatrixIdentity(&pose);
    CRangeFinder::Create(&pose);
    // Knob down from OFF to BRT; the lamp test follows the power-on pages.
    platform::input::SetKeyDown(VK_CONTROL, true);
    platform::input::SetKeyDown('V', true);
    Step();
    platform::input::ReleaseAllKeys();
    for (int i = 0; i < 90; ++i)
        Step();
    ASSERT_EQ(6, CRangeFinder::GetState());
    Draw();

    // The mask is drawn a hair above black, which the loader would key out.
    EXPECT_LE(Red(At(25, 150)) + Green(At(25, 150)), 4) << "the bar beside the eyepiece";
    EXPECT_LE(Red(At(55, 5)), 2) << "the mask's corner";
    EXPECT_NEAR(0x80, Red(At(200, 100)), 4) << "the scene through the opening";
    EXPECT_NEAR(0x80, Green(At(200, 100)), 4);
    // m = 15, the line from (140, 249): the first 8's middle bar, the
    // multiple-target lamp and the low-battery L.
    for (auto [x, y] : {std::pair{170u, 257u}, {147u, 256u}, {203u, 272u}}) {
        EXPECT_GT(Red(At(x, y)), 150) << x << "," << y;
        EXPECT_LT(Green(At(x, y)), 60) << x << "," << y;
    }
    // Between the glyphs nothing is lit.
    EXPECT_LT(Red(At(180, 256)), 40);
}

} // namespace
