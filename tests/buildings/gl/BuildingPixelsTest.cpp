// Buildings drawn on OpenGL: the atlas tiles where the doors, windows and roof
// stand in the normal view, the face colours of the data-fusion view, and the
// sensor views. Each picture is kept as a PNG for a person to look at.
#include "buildings/AtlasFolder.h"
#include "platform/gl/GlScenePixels.h"

#include "buildings/Building.h"
#include "buildings/BuildingPropertiesDialog.h"
#include "buildings/WallControl.h"
#include "buildings/WidgetInput.h"
#include "environment/Lighting.h"
#include "scene/objects/GameObject.h"
#include "view/Camera.h"
#include "support/KeptPictures.h"

#include <memory>
#include <string>
#include <vector>

using gltest::GlDevice;

namespace {

constexpr UINT kWidth = 256;
constexpr UINT kHeight = 192;
constexpr D3DCOLOR kSky = 0xFF101010;

using gltest::Channels;
using gltest::Rgb;

class BuildingPixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder.Write();
        platform::gfx::DeviceTestHooks::Reset();
        m_device = std::make_unique<GlDevice>(kWidth, kHeight);
        ASSERT_NE(nullptr, m_device->Get());
        IDirect3DDevice9* device = m_device->Get();
        CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
        CGameObject::RestoreAllDeviceObjects(device);
        D3DXMATRIX light;
        D3DXMatrixIdentity(&light);
        D3DXVECTOR3 direction(0.3f, 0.5f, -0.8f);
        D3DXVec3Normalize(&direction, &direction);
        light._31 = direction.x, light._32 = direction.y, light._33 = direction.z;
        SetLightDirectionMatrix(&light);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    }
    void TearDown() override
    {
        CGameObject::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CGameObject::SetMainWindow(nullptr);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        SetLightDirectionMatrix(&identity);
        m_device.reset();
        platform::gfx::DeviceTestHooks::Reset();
    }
    void Look(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, int viewMode)
    {
        const D3DXMATRIX world = gltest::LookingAt(eye, at, {0, 0, 1});
        auto* camera = new CCamera;
        camera->SetMatrix(&world);
        camera->SetViewMode(viewMode);
        camera->UpdateProjectionMatrix();
        camera->BeginRender();
        m_viewProj = gltest::ViewProjection(*camera);
        m_device->Get()->SetTransform(D3DTS_VIEW, camera->GetViewMatrix());
        m_device->Get()->SetTransform(D3DTS_PROJECTION, camera->GetProjectionMatrix());
    }
    std::vector<D3DCOLOR> Draw(const std::string& picture)
    {
        IDirect3DDevice9* device = m_device->Get();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kSky, 1.0f, 0);
        device->BeginScene();
        for (CBuilding* b = CBuilding::GetFirstBuilding(); b; b = b->GetNextBuilding())
            b->Render(device);
        device->EndScene();
        const std::vector<D3DCOLOR> pixels = m_device->Read();
        gltest::WritePng(testsupport::PictureFile("building_" + picture + ".png"), pixels, kWidth, kHeight);
        return pixels;
    }
    Rgb At(const std::vector<D3DCOLOR>& pixels, const D3DXVECTOR3& p) const
    {
        return Channels(gltest::PixelAt(pixels, gltest::Project(m_viewProj, p, kWidth, kHeight), kWidth));
    }

    buildingtest::AtlasFolder m_folder;
    std::unique_ptr<GlDevice> m_device;
    D3DXMATRIX m_viewProj;
};

// Two storeys of 4 x 4 with two bays a side, the windows half the tile.
BldgDesc TwoStoreys()
{
    BldgDesc d;
    d.Xdim = d.Ydim = 4, d.XdoorRepeat = d.YdoorRepeat = d.XwindowRepeat = d.YwindowRepeat = 2;
    d.GrndFloorHeight = d.UpperFloorHeight = 2;
    d.WindowWidthFactor = d.WindowHeightFactor = d.WindowVertOffset = 0.5f;
    d.ComputeHeights();
    return d;
}

} // namespace

TEST_F(BuildingPixelsTest, DoorsWindowsWallsAndRoofShowTheirTiles)
{
    new CBuilding(0, 0, TwoStoreys());
    // From the -Y side, ahead and above: the front and the roof.
    Look({1, -12, 7}, {0, 0, 2}, 0);
    const std::vector<D3DCOLOR> pixels = Draw("normal");
    // -Y side: bit 0 of its door mask is the bay nearest +X (x = 1); the
    // other bay is a plain wall. Above, a window in the middle of each bay.
    const Rgb door = At(pixels, {1, -2, 1}), wall = At(pixels, {-1, -2, 1});
    const Rgb pane = At(pixels, {1, -2, 3}), beside = At(pixels, {1.8f, -2, 3});
    const Rgb roof = At(pixels, {0, 0, 4});
    EXPECT_GT(door.r, door.g + 40);
    EXPECT_GT(door.r, door.b + 40);
    EXPECT_GT(wall.r, wall.b + 40); // yellow: red and green over blue
    EXPECT_GT(wall.g, wall.b + 40);
    EXPECT_GT(pane.b, pane.r + 40);
    EXPECT_GT(beside.g, beside.b + 40);
    EXPECT_GT(roof.g, roof.r + 40);
    EXPECT_GT(roof.g, roof.b + 40);
    // Around the building lies the cleared background.
    const Rgb outside = At(pixels, {4, -2, 1});
    EXPECT_LT(outside.r + outside.g + outside.b, 60);
}

TEST_F(BuildingPixelsTest, TheDataFusionViewColoursFacesByPhotoOpAndThreat)
{
    BldgDesc plain = TwoStoreys();
    BldgDesc threat = plain;
    threat.Flags = BldgDesc::kKnownThreat | BldgDesc::kPhotoOpRoof;
    new CBuilding(-4, 0, plain);
    new CBuilding(4, 0, threat);
    Look({0, -14, 12}, {0, 0, 2}, CCamera::kViewModeLowResolution);
    const std::vector<D3DCOLOR> pixels = Draw("faces");
    const Rgb plainSide = At(pixels, {-4, -2, 2}), threatSide = At(pixels, {4, -2, 2});
    const Rgb threatRoof = At(pixels, {4, 0, 4});
    EXPECT_GT(plainSide.b, plainSide.r + 20); // blue-grey
    EXPECT_GT(threatSide.r, threatSide.g + 60); // red
    EXPECT_GT(threatSide.r, threatSide.b + 60);
    EXPECT_GT(threatRoof.r, threatRoof.b + 40); // the photo-op's yellow
    EXPECT_GT(threatRoof.g, threatRoof.b + 40);
}

TEST_F(BuildingPixelsTest, SensorViewsDrawTheBuilding)
{
    new CBuilding(0, 0, TwoStoreys());
    for (int viewMode : {CCamera::kViewModeNightVision, CCamera::kViewModeInfrared}) {
        Look({1, -12, 7}, {0, 0, 2}, viewMode);
        const std::vector<D3DCOLOR> pixels = Draw("sensor" + std::to_string(viewMode));
        const Rgb wall = At(pixels, {1, -2, 1}), outside = At(pixels, {4, -2, 1});
        EXPECT_GT(wall.r + wall.g + wall.b, outside.r + outside.g + outside.b + 30) << viewMode;
        if (viewMode == CCamera::kViewModeNightVision) {
            EXPECT_GT(wall.g, wall.r + 40);
            EXPECT_GT(wall.g, wall.b + 40);
        }
    }
}

TEST_F(BuildingPixelsTest, AwningsAndBalconiesHangOnTheirSide)
{
    BldgDesc d = TwoStoreys();
    d.Flags = BldgDesc::kAwningNegY | BldgDesc::kBalconyNegY | BldgDesc::kDome | BldgDesc::kArcadeNegY;
    d.AwningAngle = 0.3f, d.AwningWidth = 0.6f, d.BalconyWidth = 0.4f;
    new CBuilding(0, 0, d);
    Look({1, -12, 5}, {0, 0, 2}, 0);
    const std::vector<D3DCOLOR> pixels = Draw("features");
    // The awning (purple tile) slopes out in front of the ground floor, in
    // front of the balcony; the upper balcony's rail (teal) stands above it.
    const float D = 2 * 0.4f, P = 0.2f; // balcony depth and post width
    const Rgb awning = At(pixels, {0, -2 - D - 0.4f, 2 - 0.2f});
    const Rgb slab = At(pixels, {0, -2 - D + P / 4, 2 + 0.25f});
    EXPECT_GT(awning.r, awning.g + 30);
    EXPECT_GT(awning.b, awning.g + 30);
    EXPECT_GT(slab.g, slab.r + 30);
    EXPECT_GT(slab.b, slab.r + 30);
}

TEST_F(BuildingPixelsTest, AWindowDrawnInTheWallEditorShowsInTheView)
{
    BldgDesc d = TwoStoreys();
    d.Flags = BldgDesc::kEditWalls;
    auto* building = new CBuilding(0, 0, d);
    Look({0, -12, 3}, {0, 0, 2}, 0);
    const D3DXVECTOR3 centre(0, -2, 2);
    const Rgb before = At(Draw("wall_before"), centre);
    EXPECT_GT(before.g, before.b + 40) << "the yellow wall";
    // The -Y wall, 4 by 4, in an editor whose drawing area is 200 by 100
    // pixels: a band from (80, 40) to (150, 90) covers its middle.
    CBuildingPropertiesDialog::SelectSide(CBuildingPropertiesDialog::kSideNegY);
    CWallControl editor(nullptr, building);
    editor.resize(220, 120);
    buildingtest::Drag(&editor, QPoint(80, 40), QPoint(150, 90));
    ASSERT_EQ(1, building->GetDesc().Walls[BldgDesc::kNegY].nOpenings);
    const Rgb after = At(Draw("wall_window"), centre);
    EXPECT_GT(after.b, after.r + 40) << "the blue window pane";
    CBuildingPropertiesDialog::SelectSide(CBuildingPropertiesDialog::kSidePosY);
}
