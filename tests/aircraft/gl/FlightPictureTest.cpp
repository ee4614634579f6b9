// The demo scenario through the whole program on OpenGL: a flight launched
// from the flight manager on the current mission flies over the town. The
// camera hangs over the route; two frames a moment apart are written to
// /tmp for a person to look at.
#include "aircraft/DroneAircraft.h"
#include "aircraft/Flight.h"
#include "aircraft/FlightManagerDialog.h"
#include "aircraft/LaunchPage.h"
#include "app/Scenario.h"
#include "app/Talvex.h"
#include "mission/Mission.h"
#include "platform/time/Clock.h"
#include "platform/win/MessageQueue.h"
#include "scene/GameObject.h"
#include "scene/MathUtil.h"
#include "view/Camera.h"

#include <QApplication>
#include <QSpinBox>

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Picture {
    UINT width = 0;
    UINT height = 0;
    std::vector<D3DCOLOR> pixels;

    D3DCOLOR At(int x, int y) const { return pixels[size_t(y) * width + size_t(x)]; }
};

Picture ReadBackBuffer(IDirect3DDevice9* device)
{
    Picture picture;
    IDirect3DSurface9* back = nullptr;
    if (device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back) != D3D_OK)
        return picture;
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    device->CreateOffscreenPlainSurface(desc.Width, desc.Height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
    EXPECT_EQ(D3D_OK, device->GetRenderTargetData(back, copy));
    D3DLOCKED_RECT locked;
    copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    picture.width = desc.Width;
    picture.height = desc.Height;
    picture.pixels.resize(size_t(desc.Width) * desc.Height);
    for (UINT y = 0; y < desc.Height; ++y)
        for (UINT x = 0; x < desc.Width; ++x)
            picture.pixels[y * desc.Width + x] = static_cast<const D3DCOLOR*>(locked.pBits)[y * (locked.Pitch / 4) + x];
    copy->UnlockRect();
    copy->Release();
    back->Release();
    return picture;
}

void WritePng(const std::string& path, const Picture& picture)
{
    std::vector<std::uint8_t> rgba;
    for (D3DCOLOR c : picture.pixels)
        rgba.insert(rgba.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), 255});
    stbi_write_png(path.c_str(), int(picture.width), int(picture.height), 4, rgba.data(), int(picture.width) * 4);
}

bool Differs(D3DCOLOR a, D3DCOLOR b)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 12)
            return true;
    return false;
}

class FlightPictureTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(BRELMORA_SOURCE_DIR "/data/demo");
        m_hadControls = std::filesystem::exists(kControlsFile);
        platform::SteppedClock::Enable();
    }
    void TearDown() override
    {
        if (m_app) {
            m_app->Cleanup3D();
            DestroyWindow(m_app->GetHwnd());
            delete m_app;
        }
        CScenario::Destroy();
        CGameObject::DeleteAll();
        QApplication::processEvents();
        platform::ClearMessageQueue();
        CGameObject::SetMainWindow(nullptr);
        platform::SteppedClock::Disable();
        // The program keeps its control settings beside the scenario; a test
        // run leaves the demo folder as it found it.
        if (!m_hadControls)
            std::filesystem::remove(kControlsFile);
        std::filesystem::current_path(m_previous);
    }

    Picture Frame(double seconds)
    {
        platform::SteppedClock::Advance(seconds);
        QApplication::processEvents();
        EXPECT_EQ(S_OK, m_app->RenderFrame());
        return ReadBackBuffer(m_app->GetDevice());
    }

    // Where a world point lands in the main camera's picture.
    POINT Project(const D3DXVECTOR3& p, const Picture& picture) const
    {
        const CCamera* camera = CCamera::GetMainCamera();
        const D3DXMATRIX viewProj = *camera->GetViewMatrix() * *camera->GetProjectionMatrix();
        D3DXVECTOR3 clip;
        D3DXVec3TransformCoord(&clip, &p, &viewProj);
        return {LONG((clip.x + 1) / 2 * float(picture.width)), LONG((1 - clip.y) / 2 * float(picture.height))};
    }

    static constexpr const char* kControlsFile = "UserControls.xml";

    CTalvex* m_app = nullptr;
    std::filesystem::path m_previous;
    bool m_hadControls = false;
};

TEST_F(FlightPictureTest, aLaunchedFlightShowsOverTheTerrainAndMovesOn)
{
    ASSERT_EQ(0, CScenario::Create("demo.scn"));
    CGameObject::SetGameMode(CScenario::GetGameMode());
    m_app = new CTalvex();
    ASSERT_EQ(S_OK, m_app->Create(nullptr, 349));
    Frame(0.05);
    ASSERT_NE(nullptr, CMission::GetCurrentMission());
    EXPECT_STREQ("TownRecon.mis", CMission::GetCurrentMission()->GetFileName());

    CFlight::OpenFlightManager(nullptr);
    ASSERT_NE(nullptr, CFlightManagerDialog::GetLaunchPage());
    CFlightManagerDialog::GetLaunchPage()->GetSpeedFactor()->setValue(1);
    CFlightManagerDialog::GetLaunchPage()->Launch();
    CFlight::CloseFlightManager();
    CFlight* flight = CFlight::GetFirstFlight();
    ASSERT_NE(nullptr, flight);
    EXPECT_EQ(CCamera::kModeAnimatedChase, CCamera::GetMainCamera()->GetMode());
    // The launch chases the new flight: it is in the middle of the picture.
    Frame(0.5);
    const Picture chased = Frame(0.5);
    WritePng("/tmp/brelmora_flight_chase.png", chased);
    {
        const D3DXMATRIX* w = flight->GetWorldMatrix();
        const POINT middle = Project(D3DXVECTOR3(w->_41, w->_42, w->_43), chased);
        EXPECT_NEAR(LONG(chased.width / 2), middle.x, 2);
        EXPECT_NEAR(LONG(chased.height / 2), middle.y, 2);
    }

    // Over the route, behind and above the flight, looking at it.
    CCamera* camera = CCamera::GetMainCamera();
    camera->SetMode(CCamera::kModeDefault, nullptr);
    const D3DXMATRIX* at = flight->GetWorldMatrix();
    const D3DXVECTOR3 target(at->_41, at->_42, at->_43);
    const D3DXVECTOR3 eye = target - D3DXVECTOR3(at->_11, at->_12, 0) * 40.0f + D3DXVECTOR3(0, 0, 15.0f);
    D3DXMATRIX look;
    BuildLookMatrix(&look, &eye, &target);
    camera->SetMatrix(&look);

    // Paused, so that frames can be drawn without the flight moving on.
    CFlight::TogglePause();
    const Picture first = Frame(0.02);
    WritePng("/tmp/brelmora_flight_1.png", first);
    std::vector<D3DXVECTOR3> positions;
    for (CDroneAircraft* a = CDroneAircraft::GetFirst(); a; a = a->GetNextAircraft())
        positions.emplace_back(a->GetWorldMatrix()->_41, a->GetWorldMatrix()->_42, a->GetWorldMatrix()->_43);
    ASSERT_EQ(4u, positions.size());

    // The same frame with the aircraft taken out of the scene: every
    // aircraft's pixel was the aircraft's, not the ground's.
    for (CDroneAircraft* a = CDroneAircraft::GetFirst(); a; a = a->GetNextAircraft())
        a->GetWorldMatrix()->_43 -= 10000.0f;
    const Picture empty = Frame(0.02);
    for (const D3DXVECTOR3& p : positions) {
        const POINT px = Project(p, first);
        ASSERT_TRUE(px.x >= 0 && px.y >= 0 && px.x < LONG(first.width) && px.y < LONG(first.height));
        EXPECT_TRUE(Differs(first.At(px.x, px.y), empty.At(px.x, px.y))) << px.x << "," << px.y;
    }

    // A moment later the flight has moved on along its route.
    for (CDroneAircraft* a = CDroneAircraft::GetFirst(); a; a = a->GetNextAircraft())
        a->GetWorldMatrix()->_43 += 10000.0f;
    CFlight::TogglePause();
    const Picture second = Frame(0.4);
    WritePng("/tmp/brelmora_flight_2.png", second);
    int moved = 0;
    for (CDroneAircraft* a = CDroneAircraft::GetFirst(); a; a = a->GetNextAircraft()) {
        const D3DXVECTOR3 now(a->GetWorldMatrix()->_41, a->GetWorldMatrix()->_42, a->GetWorldMatrix()->_43);
        const POINT px = Project(now, second);
        ASSERT_TRUE(px.x >= 0 && px.y >= 0 && px.x < LONG(second.width) && px.y < LONG(second.height));
        EXPECT_TRUE(Differs(second.At(px.x, px.y), empty.At(px.x, px.y))) << px.x << "," << px.y;
        const POINT before = Project(positions[size_t(moved)], second);
        EXPECT_GT(std::abs(px.x - before.x) + std::abs(px.y - before.y), 3) << "the aircraft moved on screen";
        ++moved;
    }

    // Forty seconds on, chased again, the flight is over the town.
    camera->SetMode(CCamera::kModeAnimatedChase, flight);
    Frame(20.0);
    Frame(20.0);
    const Picture town = Frame(0.1);
    WritePng("/tmp/brelmora_flight_town.png", town);
    ASSERT_TRUE(CFlight::AnyFlights());
    const D3DXMATRIX* w = flight->GetWorldMatrix();
    EXPECT_LT(std::hypot(w->_41 - 500.0f, w->_42 - 500.0f), 260.0f);
}

} // namespace
