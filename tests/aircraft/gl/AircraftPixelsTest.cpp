// The finder and the aircraft's schema symbol drawn on OpenGL: the green
// arrow in front of the camera, and the symbol on the pixel of its
// aircraft in a render target the size of a scene schema.
#include "aircraft/FlightFixture.h"
#include "aircraft/PlayerCar.h"
#include "platform/gl/GlTestDevice.h"

#include "aircraft/Finder.h"
#include "environment/Lighting.h"
#include "platform/win/Window.h"
#include "scene/math/MathUtil.h"
#include "scene/meshes/Mesh.h"
#include "vehicles/Vehicle.h"
#include "support/ColorChannels.h"

#include <QWidget>

#include <cmath>
#include <memory>

namespace {

using namespace flighttest;

constexpr UINT kSize = 128;
// Red 51, green 102 and blue 170. Green leads red by only 51 and is below blue, so the sky can't
// pass the test for the arrow's green, which wants a lead of 80 over both.
constexpr D3DCOLOR kSky = 0xFF3366AA;

using testsupport::Red, testsupport::Green, testsupport::Blue;

// Runs the flight fixture with a real OpenGL device of 128 x 128 pixels. The game mode and the
// device objects are shared by the whole program, so both are put back after each test.
class AircraftPixelsTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        // Saved before anything that can fail, because TearDown runs even after a failed ASSERT in
        // SetUp and writes this value back.
        m_nGameMode = CGameObject::GetGameMode();
        m_device = std::make_unique<gltest::GlDevice>(kSize, kSize);
        ASSERT_NE(nullptr, m_device->Get());
        CGameObject::RestoreAllDeviceObjects(m_device->Get());
    }
    void TearDown() override
    {
        // The objects go first, then the static meshes and the rest of the device objects, and the
        // device itself last, since resources have to be released while the device that made them
        // still exists.
        CFlight::DeleteAll();
        CVehicle::DeleteAll();
        CGameObject::DeleteAll();
        CMesh::DeleteStaticDeviceObjects();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CGameObject::SetGameMode(m_nGameMode);
        m_device.reset();
        FlightTest::TearDown();
    }

    std::unique_ptr<gltest::GlDevice> m_device;
    int m_nGameMode = 0;
};

TEST_F(AircraftPixelsTest, theFinderIsAGreenArrowNearTheTopOfTheView)
{
    CGameObject::SetGameMode(0);
    IDirect3DDevice9* device = m_device->Get();
    auto* camera = new CCamera;
    // Level at (100, 100), 50 above the ground, looking along +y.
    const D3DXVECTOR3 from(100, 100, 60), to(100, 200, 60);
    D3DXMATRIX eye;
    // Set before the projection is updated and before anything is drawn: the finder is judged by
    // where it appears in this camera's view.
    camera->SetMatrix(BuildLookMatrix(&eye, &from, &to));
    camera->UpdateProjectionMatrix();
    // The vehicle stands behind the camera; its gate lies ahead to the right.
    CVehicle* vehicle = MakePlayerCar(m_models, 100, 60);
    CMission course;
    // The gate is 60 units to the right and 200 ahead of the camera, which gives the arrow
    // something to point at.
    vehicle->SetNextGate(new CWaypoint(160, 300, &course));
    auto* finder = new CFinder(camera->GetFieldOfView());
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    // Full white ambient light, so the arrow's colour doesn't depend on any lamp in the scene.
    device->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);

    camera->BeginRender();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kSky, 1.0f, 0);
    device->BeginScene();
    finder->Render(device);
    device->EndScene();
    const std::vector<D3DCOLOR> pixels = m_device->Read();
    // Rows count from the top, so the largest y is the lowest one. It stays 0 if nothing is green,
    // and the row check would then pass by itself, which is why the number of green pixels is
    // checked as well.
    int green = 0, lowestRow = 0;
    for (UINT y = 0; y < kSize; ++y)
        for (UINT x = 0; x < kSize; ++x) {
            const D3DCOLOR c = pixels[y * kSize + x];
            if (Green(c) > Red(c) + 80 && Green(c) > Blue(c) + 80) {
                ++green;
                lowestRow = std::max(lowestRow, int(y));
            }
        }
    EXPECT_GT(green, 20) << "the arrow shows";
    EXPECT_LT(lowestRow, int(kSize / 2)) << "above the view axis";
}

TEST_F(AircraftPixelsTest, theSchemaSymbolLandsOnItsAircraftsPixel)
{
    // One flat triangle with its tip at +x and the origin inside it, so the pixel of the
    // aircraft's position is covered whichever way it heads. The file has to be there before the
    // launch loads it.
    m_models.Write("DroneAircraft.x", R"(xof 0303txt 0032
Mesh Plane {
 3; 1.0;0.0;0.0;, -1.0;-1.0;0.0;, -1.0;1.0;0.0;;
 1; 3;0,1,2;;
}
)");
    // This program has a widget application: the launch's progress box
    // needs a real window over it, not the flight fixture's stand-in handle.
    QWidget main;
    CGameObject::SetMainWindow(platform::HandleFromWidget(&main));
    CFlight* flight = Launch(Straight(Formation{CWaypoint::kFormationFront, 100.0f, 1}));
    CDroneAircraft* aircraft = AircraftOf(flight).front();
    // Without this buffer there is no symbol to draw, so the test stops here rather than at a
    // puzzling pixel.
    ASSERT_NE(nullptr, aircraft->GetSchemaVertexBuffer());
    IDirect3DDevice9* device = m_device->Get();
    IDirect3DTexture9* schema = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateTexture(kSize, kSize, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                            D3DPOOL_DEFAULT, &schema, nullptr));
    IDirect3DSurface9* target = nullptr;
    // GetSurfaceLevel adds a reference of its own, which is why the surface and the texture are
    // both released at the end.
    schema->GetSurfaceLevel(0, &target);
    device->SetRenderTarget(0, target);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    // The whole 400 x 400 terrain on 128 pixels.
    const float view[4] = {0, 0, 400, 400};
    const RECT rect = {0, 0, LONG(kSize), LONG(kSize)};
    CDroneAircraft::RenderSchemaAll(device, view, &rect);
    device->EndScene();
    const std::vector<D3DCOLOR> pixels = m_device->Read(target);
    const D3DXMATRIX& m = *aircraft->GetWorldMatrix();
    // 400 units on 128 pixels make 3.125 units a pixel, so an aircraft at x = 200 lands on column
    // 64. Rows grow with y, without a flip.
    const int px = int(m._41 / 400 * kSize), py = int(m._42 / 400 * kSize);
    const D3DCOLOR centre = pixels[size_t(py) * kSize + size_t(px)];
    // Full white adds up to 765, so more than 600 means nearly white.
    EXPECT_GT(Red(centre) + Green(centre) + Blue(centre), 600) << std::hex << centre;
    // 20 pixels to the side, wrapped to stay inside the row, must still be the black of the clear.
    // This shows that the symbol is small and not a filled target.
    const D3DCOLOR away = pixels[size_t(py) * kSize + size_t((px + 20) % int(kSize))];
    EXPECT_EQ(0, Red(away) + Green(away) + Blue(away)) << std::hex << away;
    target->Release();
    schema->Release();
    CFlight::DeleteAll();
    // The widget is destroyed at the end of this test, so the main window must stop referring to
    // it before TearDown runs.
    CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
}

} // namespace
