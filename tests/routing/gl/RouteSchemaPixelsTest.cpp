// A convoy's route on the scene schema, drawn on OpenGL into a render target:
// five equal segments with the rear truck half-way along the third give two
// dark strips, a third dark then light, and two light ones; an unselected
// convoy is grey throughout, and the crossings stay clear. The picture is
// kept, when the test fails, for a person to look at.
#include "platform/gl/GlScenePixels.h"

#include "meshgen/Shapes.h"
#include "meshgen/XModel.h"
#include "routing/ConvoyManifest.h"
#include "routing/ConvoyVehicle.h"
#include "routing/PathFollower.h"
#include "routing/Street.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/meshes/ModelsFolder.h"
#include "scene/objects/GameObject.h"
#include "support/KeptPictures.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr UINT kWidth = 256;
constexpr UINT kHeight = 64;
// The world shown: 2 pixels a unit both ways, the route along row 32.
constexpr float kView[4] = {0, 34, 128, 66};
constexpr float kPixelsPerUnit = 2;
constexpr float kRouteRow = 32;

int Channel(D3DCOLOR c, int shift) { return int((c >> shift) & 0xFF); }

class RouteSchemaPixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, m_device.Get());
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        // A street 4 wide along y = 50, crossed every 20 units from x = 5.
        const D3DXVECTOR2 start(0, 50), end(130, 50);
        m_street = new CStreet(&start, &end, 4);
        for (int k = 0; k <= 5; ++k) {
            const D3DXVECTOR2 a(5.0f + 20.0f * float(k), 30), b(5.0f + 20.0f * float(k), 70);
            new CStreet(&a, &b, 2);
        }
        std::vector<PATHSEGMENT> route;
        for (int k = 0; k < 5; ++k)
            route.emplace_back(m_street, k, k + 1);
        m_follower = new CPathFollower(route.data(), 5, 10.0f, "Schema");
        m_device->CreateTexture(kWidth, kHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                &m_target, nullptr);
        ASSERT_NE(nullptr, m_target);
    }
    void TearDown() override
    {
        if (m_target)
            m_target->Release();
        CPathFollower::DeleteAll();
        CGameObject::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CMeshProperties::DeleteAll();
    }

    // A box-shaped convoy truck at the route distance.
    void TruckAt(float fDistance)
    {
        meshgen::XFrame frame = meshgen::XFrame::At("Body", {0, 0, 0});
        frame.meshes.push_back(meshgen::GreyBox("BodyMesh", {-2, -1, 0}, {2, 1, 2}));
        m_models.Write("Truck.x", meshgen::WriteXText({frame}));
        auto* record = new CMeshProperties("Truck.x");
        record->m_dwFlags = 0x11;
        record->SetClass(CConvoyManifest::kClassConvoyVehicle);
        new CConvoyVehicle(record, m_follower, fDistance);
    }
    std::vector<D3DCOLOR> Draw(const char* name)
    {
        IDirect3DSurface9* surface = nullptr;
        m_target->GetSurfaceLevel(0, &surface);
        IDirect3DSurface9* old = nullptr;
        m_device->GetRenderTarget(0, &old);
        m_device->SetRenderTarget(0, surface);
        m_device->SetRenderState(D3DRS_ZENABLE, FALSE);
        m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        m_device->BeginScene();
        const RECT pixels{0, 0, LONG(kWidth), LONG(kHeight)};
        CPathFollower::RenderAllSchemas(m_device.Get(), kView, &pixels);
        m_device->EndScene();
        std::vector<D3DCOLOR> read = m_device.Read(surface);
        m_device->SetRenderTarget(0, old);
        m_device->SetRenderState(D3DRS_ZENABLE, TRUE);
        old->Release();
        surface->Release();
        gltest::WritePng(testsupport::PictureFile(std::string("route_schema_") + name + ".png"), read, kWidth, kHeight);
        return read;
    }
    // The brightest pixel of a stretch of the route, world x from x0 to x1:
    // the tread lets the background through between its chevrons.
    static D3DCOLOR Brightest(const std::vector<D3DCOLOR>& pixels, float x0, float x1)
    {
        D3DCOLOR best = 0;
        for (int y = int(kRouteRow) - 3; y <= int(kRouteRow) + 3; ++y)
            for (int x = int((x0 - kView[0]) * kPixelsPerUnit); x <= int((x1 - kView[0]) * kPixelsPerUnit); ++x) {
                const D3DCOLOR c = pixels[size_t(y) * kWidth + size_t(x)];
                if (Channel(c, 16) + Channel(c, 8) + Channel(c, 0) > Channel(best, 16) + Channel(best, 8) + Channel(best, 0))
                    best = c;
            }
        return best;
    }

    gltest::GlDevice m_device{kWidth, kHeight};
    scenetest::ModelsFolder m_models;
    CStreet* m_street = nullptr;
    CPathFollower* m_follower = nullptr;
    IDirect3DTexture9* m_target = nullptr;
};

constexpr D3DCOLOR kDark = 0xFF404040;
constexpr D3DCOLOR kLight = 0xFFFFD0C0;
constexpr D3DCOLOR kGrey = 0xFF606060;

TEST_F(RouteSchemaPixelsTest, theSelectedRouteIsDarkBehindTheRearTruckAndLightAhead)
{
    TruckAt(90); // the lead
    TruckAt(50); // the rear: half-way along the third segment
    CPathFollower::Select(m_follower);
    const std::vector<D3DCOLOR> pixels = Draw("selected");
    // Segment k runs from x = 5 + 20 k; its strip from 1 after that to 0.8
    // before the next crossing, the third cut half-way along its strip.
    const struct {
        float x0, x1;
        D3DCOLOR color;
    } stretches[] = {{8, 22, kDark}, {28, 42, kDark}, {48, 53, kDark}, {57, 62, kLight}, {68, 82, kLight},
                     {88, 102, kLight}};
    for (const auto& s : stretches)
        EXPECT_TRUE(gltest::ColorNear(Brightest(pixels, s.x0, s.x1), s.color, 12)) << "from x " << s.x0;
    // Half the crossing before a strip and 0.4 of it after are left clear.
    for (float x : {25.3f, 45.3f})
        EXPECT_TRUE(gltest::ColorNear(Brightest(pixels, x, x), 0xFF000000, 2)) << "at the crossing x " << x;
}

TEST_F(RouteSchemaPixelsTest, anUnselectedRouteIsGreyAndAWalkingConvoyAllAhead)
{
    CPathFollower::Select(nullptr);
    std::vector<D3DCOLOR> pixels = Draw("unselected");
    for (float x0 : {8.0f, 48.0f, 88.0f})
        EXPECT_TRUE(gltest::ColorNear(Brightest(pixels, x0, x0 + 14), kGrey, 12)) << "from x " << x0;
    CPathFollower::Select(m_follower);
    pixels = Draw("walking");
    for (float x0 : {8.0f, 48.0f, 88.0f})
        EXPECT_TRUE(gltest::ColorNear(Brightest(pixels, x0, x0 + 14), kLight, 12)) << "from x " << x0;
}

} // namespace
