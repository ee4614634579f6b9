// Terrain tiles on OpenGL: the colour of lit ground on every drawing path,
// seams between tiles at different levels of detail, the ground a low
// camera sees, and meshes that take the ground's colours.
#include "environment/Lighting.h"
#include "meshgen/Shapes.h"
#include "meshgen/XModel.h"
#include "platform/gl/GlTestDevice.h"
#include "resources/TerrainTextures.h"
#include "scene/meshes/MeshObject.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/meshes/ModelsFolder.h"
#include "semgen/SemWriter.h"
#include "semgen/Shapes.h"
#include "support/TempFolder.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <QImage>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

using gltest::ColorNear;
using gltest::GlDevice;

namespace {

constexpr UINT kWidth = 160;
constexpr UINT kHeight = 120;
// Sunlight coming down at a slant: flat ground gets 0.8 of it.
const D3DXVECTOR3 kSunDirection(0, 0.6f, -0.8f);
constexpr float kAmbient = 0.63f;
constexpr float kDirectional = 0.7f;

class TerrainPixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, device.Get());
        CGameObject::RestoreAllDeviceObjects(device.Get());
        SetStandingState();
        // The fog setting stays on, so tiles do not fade in; the cameras stay
        // nearer than the fog's start.
        CGameObject::SetTerrainMottling(0);
        CGameObject::SetSpecularEnabled(0);
    }
    void TearDown() override
    {
        CGameObject::DeleteAll();
        // The shared effects go with this device; the next test makes its own.
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::InitAllDeviceObjects(nullptr);
        CGameObject::SetTerrainMottling(1);
        CGameObject::SetSpecularEnabled(1);
        CGameObject::SetUseVertexShaders(1);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        SetLightDirectionMatrix(&identity);
    }

    // What the application sets on every restore: lighting by the scene's
    // sun and ambient light, depth, culling and filtering.
    void SetStandingState()
    {
        D3DXMATRIX sun;
        D3DXMatrixIdentity(&sun);
        sun._31 = kSunDirection.x;
        sun._32 = kSunDirection.y;
        sun._33 = kSunDirection.z;
        SetLightDirectionMatrix(&sun);
        SetAmbientIntensity(kAmbient);
        SetDirectionalIntensity(kDirectional);
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = D3DCOLORVALUE{kDirectional, kDirectional, kDirectional, 1};
        light.Direction = D3DVECTOR{kSunDirection.x, kSunDirection.y, kSunDirection.z};
        device->SetLight(0, &light);
        device->LightEnable(0, TRUE);
        const DWORD level = DWORD(kAmbient * 255);
        device->SetRenderState(D3DRS_AMBIENT, 0xFF000000 | level << 16 | level << 8 | level);
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        for (DWORD stage = 0; stage < 4; ++stage) {
            device->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
            device->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        }
    }

    void Open(const semgen::ElevationGrid& grid)
    {
        const std::string path = folder.File("ground.sem");
        ASSERT_TRUE(semgen::WriteSemFile(path, grid));
        ASSERT_TRUE(CTerrain::OpenDEMfile(path.c_str()));
    }

    // A main camera at (x, y, z) looking straight down, the picture's top
    // towards +y.
    CCamera* LookDown(float x, float y, float z)
    {
        CCamera* camera = new CCamera;
        D3DXMATRIX frame(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, x, y, z, 1);
        camera->UpdateProjectionMatrix();
        camera->SetMatrix(&frame);
        return camera;
    }

    std::vector<D3DCOLOR> Draw(D3DCOLOR clearColor = 0xFF000000)
    {
        CGameObject::IncrementFrameCount();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clearColor, 1.0f, 0);
        device->BeginScene();
        CGameObject::RenderAll(device.Get());
        device->EndScene();
        std::vector<D3DCOLOR> pixels = device.Read();
        SavePicture(pixels);
        return pixels;
    }

    // With BRELMORA_TERRAIN_PNG set, every drawn picture is kept there for
    // a look.
    void SavePicture(const std::vector<D3DCOLOR>& pixels)
    {
        const char* pszFolder = std::getenv("BRELMORA_TERRAIN_PNG");
        if (!pszFolder)
            return;
        QImage image(reinterpret_cast<const uchar*>(pixels.data()), kWidth, kHeight, QImage::Format_ARGB32);
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& ch : name)
            ch = ch == '/' ? '-' : ch;
        name = std::string(pszFolder) + "/" + name + "-" + std::to_string(++pictures) + ".png";
        image.save(QString::fromStdString(name));
    }

    static D3DCOLOR Scale(D3DCOLOR c, float f)
    {
        auto channel = [&](int shift) { return DWORD(std::lround(((c >> shift) & 0xFF) * f)) << shift; };
        return 0xFF000000 | channel(16) | channel(8) | channel(0);
    }

    GlDevice device{kWidth, kHeight};
    testsupport::TempFolder folder;
    int pictures = 0;
};

struct ProbeCase {
    const char* name;
    int useVertexShaders;
    int viewMode;
};

class TerrainColourTest : public TerrainPixelsTest, public testing::WithParamInterface<ProbeCase> {};

// Flat ground at 500 m of a 1000 m terrain: its ramp texel, lit by 0.8 of
// the sun and the ambient light, the same whichever path draws it.
TEST_P(TerrainColourTest, flatGroundShowsTheRampColourTimesTheLight)
{
    const ProbeCase& c = GetParam();
    Open(semgen::MakeGrid(201, 201, 1.0f, [](int col, int row) { return col == 0 && row == 0 ? 1000.0f : 500.0f; }));
    CGameObject::SetUseVertexShaders(c.useVertexShaders);
    CCamera* camera = LookDown(100, 100, 560);
    camera->SetViewMode(c.viewMode);
    const std::vector<D3DCOLOR> pixels = Draw();
    const D3DCOLOR centre = pixels[(kHeight / 2) * kWidth + kWidth / 2];

    // u = 500 x 0.85 / 1000 + 0.15 = 0.575, between texels 146 and 147.
    const DWORD* ramp = TerrainRampTexels(156);
    const D3DCOLOR texel = ramp[147];
    const float light = 0.8f * kDirectional + 0.2f * kAmbient;
    if (c.viewMode == 0) {
        EXPECT_TRUE(ColorNear(centre, Scale(texel, light), 6));
        return;
    }
    const int r = (centre >> 16) & 0xFF, g = (centre >> 8) & 0xFF, b = centre & 0xFF;
    if (c.viewMode == 2) {
        EXPECT_EQ(0, r);
        EXPECT_EQ(0, b);
        EXPECT_GT(g, 60) << "night vision brightens the ground";
    } else {
        EXPECT_EQ(r, g);
        EXPECT_EQ(g, b);
        EXPECT_GT(g, 60);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, TerrainColourTest,
                         testing::Values(ProbeCase{"TerrainEffect", 1, 0}, ProbeCase{"FixedFunction", 0, 0},
                                         ProbeCase{"NightVision", 1, 2}, ProbeCase{"Infrared", 1, 3}),
                         [](const testing::TestParamInfo<ProbeCase>& info) { return info.param.name; });

// Rough ground seen from above across the border of two blocks, one drawn
// at the finest level and its neighbour at the coarsest: no pixel of the
// clear colour shows through between them.
TEST_F(TerrainPixelsTest, tilesAtDifferentLevelsMeetWithoutCracks)
{
    Open(semgen::MakeGrid(301, 301, 1.0f, [](int col, int row) {
        return 40.0f + 25.0f * std::sin(col * 0.7f) * std::cos(row * 0.9f) + 10.0f * std::sin(row * 1.3f);
    }));
    LookDown(101, 60, 160);
    for (CTerrain* p = CTerrain::GetFirstTile(); p; p = p->GetNextTile()) {
        if (!(p->GetFlags() & CTerrain::kFlagDrawn))
            continue;
        // The block right of x = 101 coarse, the one on the left fine.
        p->SetLODDistance(p->GetBlock()->left > 100 ? 1000.0f : 0.0f);
    }
    constexpr D3DCOLOR kMagenta = 0xFFFF00FF;
    const std::vector<D3DCOLOR> pixels = Draw(kMagenta);
    int holes = 0;
    for (D3DCOLOR c : pixels)
        holes += (c & 0xFFFFFF) == (kMagenta & 0xFFFFFF) ? 1 : 0;
    EXPECT_EQ(0, holes);
}

// A steady slope seen from above: along a row its colour climbs the ramp
// pixel by pixel; in quadtree mode it is a few flat steps, each of one
// colour.
TEST_F(TerrainPixelsTest, quadtreeModeShowsTheSlopeAsFlatSteps)
{
    Open(semgen::MakeGrid(302, 302, 1.0f, [](int col, int) { return float(col); }));
    // 150 above the ground under it.
    LookDown(150, 150, 300);
    auto rowColours = [&](const std::vector<D3DCOLOR>& pixels, int* pLongestRun) {
        const UINT row = kHeight / 2;
        std::set<D3DCOLOR> colours;
        int run = 1;
        *pLongestRun = 1;
        for (UINT x = 0; x < kWidth; ++x) {
            colours.insert(pixels[row * kWidth + x]);
            run = x > 0 && pixels[row * kWidth + x] == pixels[row * kWidth + x - 1] ? run + 1 : 1;
            *pLongestRun = std::max(*pLongestRun, run);
        }
        return colours.size();
    };
    int smoothRun = 0, stepRun = 0;
    const std::size_t smooth = rowColours(Draw(), &smoothRun);
    EXPECT_GT(smooth, 20u);
    CTerrain::SetQuadtreeParameters(100.0f, 10000.0f);
    ASSERT_EQ(1, CTerrain::ToggleQuadtree());
    const std::size_t steps = rowColours(Draw(), &stepRun);
    EXPECT_EQ(0, CTerrain::ToggleQuadtree());
    CTerrain::SetQuadtreeParameters(30.0f, 10000.0f);
    EXPECT_LE(steps, 12u);
    EXPECT_GE(stepRun, 30);
}

// A ground whose layers are stretched once over the grid, red on its west
// half and blue on its east; the control layer is black, so the first layer
// alone shows. Two crates flagged terrain-coloured stand on either half and a
// plain one between them; the crates' own texture is green.
class LayeredGroundTest : public TerrainPixelsTest {
protected:
    struct Place {
        float x;
        bool bChameleon;
    };
    static constexpr Place kPlaces[] = {{40, true}, {160, true}, {100, false}};

    void SetUp() override
    {
        TerrainPixelsTest::SetUp();
        Open(semgen::MakeGrid(201, 201, 1.0f, [](int, int) { return 50.0f; }));
        CGameObject::SetTerrainMottling(1);
        const unsigned char red[4] = {0, 0, 0xFF, 0xFF}, blue[4] = {0xFF, 0, 0, 0xFF}, black[4] = {0, 0, 0, 0xFF};
        CTerrainLayerProfile profile;
        for (int i = 0; i < CTerrainLayerProfile::kLayerCount; ++i) {
            const bool control = i == CTerrainLayerProfile::kControlLayer;
            std::snprintf(profile.TextureFile[i], MAX_PATH, "%s",
                          WriteTga(folder.File("layer" + std::to_string(i) + ".tga"), control ? black : red,
                                   control ? black : blue)
                              .c_str());
            profile.MapOneToOne[i] = 1;
        }
        CTerrain::SetLayerProfile(&profile);
        const std::string tlp = folder.File("ground.tlp");
        std::ofstream(tlp) << "<?xml version=\"1.0\"?><Globals SEMFilename=\"ground.sem\"/>";
        ASSERT_TRUE(CTerrain::LoadLayerProfile(tlp.c_str()));
        ASSERT_NE(nullptr, CTerrain::GetEffectResources().pEffect);
        PlaceCrates();
        LookDown(100, 100, 170);
    }
    void TearDown() override
    {
        CGameObject::DeleteAll();
        CMeshProperties::DeleteAll();
        CTerrain::ResetLayerProfile();
        CGameObject::SetMainWindow(nullptr);
        TerrainPixelsTest::TearDown();
    }

    // 2 x 2 texels, rows from the top: west and east side by side.
    static std::string WriteTga(const std::string& path, const unsigned char west[4], const unsigned char east[4])
    {
        std::ofstream out(path, std::ios::binary);
        const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0x28};
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        for (int row = 0; row < 2; ++row) {
            out.write(reinterpret_cast<const char*>(west), 4);
            out.write(reinterpret_cast<const char*>(east), 4);
        }
        return path;
    }

    void PlaceCrates()
    {
        const unsigned char green[4] = {0, 0xFF, 0, 0xFF};
        WriteTga((m_models.Models() / "Green.tga").string(), green, green);
        CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
        meshgen::XFrame frame = meshgen::XFrame::At("Crate", {0, 0, 0});
        meshgen::XMesh mesh;
        mesh.name = "CrateMesh";
        meshgen::XMaterial material;
        material.texture = "Green.tga";
        mesh.materials = {material};
        meshgen::AddBox(&mesh, {-2, -2, 0}, {2, 2, 4}, 0);
        frame.meshes.push_back(mesh);
        m_models.Write("Crate.x", meshgen::WriteXText({frame}));
        auto* chameleon = new CMeshProperties("Crate.x");
        chameleon->m_dwFlags = CMeshProperties::kDefaultFlags | CMeshProperties::kChameleon;
        m_models.Write("Plain.x", meshgen::WriteXText({frame}));
        auto* plain = new CMeshProperties("Plain.x");
        for (const Place& place : kPlaces) {
            const D3DXVECTOR3 at(place.x, 100, CTerrain::GetElevation(place.x, 100));
            new CMeshObject(&at, place.bChameleon ? chameleon : plain);
        }
    }

    // The colour on the top of the crate at x, seen straight down from 116
    // units over the crates' tops: x runs across the picture from right to
    // left, 160 pixels for 2 tan(0.3925) x 116 x 4 / 3 units.
    static D3DCOLOR CrateTop(const std::vector<D3DCOLOR>& pixels, float x)
    {
        const float unitsPerPixel = 2 * std::tan(0.785f / 2) * 116 * 4 / 3 / kWidth;
        const int col = int(kWidth / 2 - (x - 100) / unitsPerPixel);
        return pixels[(kHeight / 2) * kWidth + UINT(col)];
    }
    static bool Dominates(D3DCOLOR c, int channel)
    {
        const int v[3] = {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)};
        return v[channel] > v[(channel + 1) % 3] + 40 && v[channel] > v[(channel + 2) % 3] + 40;
    }

    scenetest::ModelsFolder m_models;
};

// Each terrain-coloured crate takes the colour of the ground where it stands,
// as the plain crate does not.
TEST_F(LayeredGroundTest, aTerrainColouredCrateTakesTheLayersColourWhereItStands)
{
    const std::vector<D3DCOLOR> pixels = Draw();
    EXPECT_TRUE(Dominates(CrateTop(pixels, 40), 0)) << std::hex << CrateTop(pixels, 40);
    EXPECT_TRUE(Dominates(CrateTop(pixels, 160), 2)) << std::hex << CrateTop(pixels, 160);
    EXPECT_TRUE(Dominates(CrateTop(pixels, 100), 1)) << std::hex << CrateTop(pixels, 100);
}

// A file that is no picture assigned to the first layer empties that layer;
// the crates keep drawing as the ground does (never in their own texture),
// and the plain crate keeps its own.
TEST_F(LayeredGroundTest, aLayerThatFailsToLoadLeavesEveryMeshsTextureAsItWas)
{
    const std::string notPicture = folder.File("notes.txt");
    std::ofstream(notPicture) << "no picture";
    ASSERT_FALSE(CTerrain::SetLayerTexture(notPicture.c_str(), 0));
    const std::vector<D3DCOLOR> pixels = Draw();
    for (const Place& place : kPlaces)
        EXPECT_EQ(!place.bChameleon, Dominates(CrateTop(pixels, place.x), 1))
            << place.x << ": " << std::hex << CrateTop(pixels, place.x);
}

// A camera a few metres over the demo terrain's racing start, looking level
// in each direction, with the block cache on and off: every pixel below the
// horizon is ground, the near blocks included.
TEST_F(TerrainPixelsTest, aLowCameraLookingLevelSeesGroundAllTheWayBelowTheHorizon)
{
    semgen::ElevationGrid grid;
    ASSERT_TRUE(semgen::MakeShape("demo", &grid));
    constexpr D3DCOLOR kMagenta = 0xFFFF00FF;
    for (int cache : {1, 0}) {
        CTerrain::SetMeshCacheOption(cache);
        CTerrain::CloseDEMfile();
        Open(grid);
        for (int heading = 0; heading < 8; ++heading) {
            const float a = heading * 0.7853982f;
            const float x = 380, y = 720, z = CTerrain::GetElevation(x, y) + 3.0f;
            CCamera* camera = CCamera::GetMainCamera() ? CCamera::GetMainCamera() : new CCamera;
            // Right, up (world z) and forward rows, level.
            D3DXMATRIX frame(-std::sin(a), std::cos(a), 0, 0, 0, 0, 1, 0, std::cos(a), std::sin(a), 0, 0, x, y, z, 1);
            camera->UpdateProjectionMatrix();
            camera->SetMatrix(&frame);
            const std::vector<D3DCOLOR> pixels = Draw(kMagenta);
            // Eight rows under the horizon the rays meet the ground within
            // some fifty units, hills or not.
            int holes = 0;
            for (UINT row = kHeight / 2 + 8; row < kHeight; ++row)
                for (UINT col = 0; col < kWidth; ++col)
                    holes += (pixels[row * kWidth + col] & 0xFFFFFF) == (kMagenta & 0xFFFFFF) ? 1 : 0;
            EXPECT_EQ(0, holes) << "cache " << cache << ", heading " << heading;
        }
    }
    CTerrain::SetMeshCacheOption(1);
}

// A camera standing off the grid beyond each of its four edges, a little
// above the ground at the edge, looking into the grid a little downward, with the block
// cache on and off: the ground in front of it is drawn, as it is from far
// away, and not only sky.
TEST_F(TerrainPixelsTest, aCameraOffTheGridSeesTheGroundInFrontOfIt)
{
    semgen::ElevationGrid grid;
    ASSERT_TRUE(semgen::MakeShape("demo", &grid));
    constexpr D3DCOLOR kMagenta = 0xFFFF00FF;
    struct Edge {
        const char* name;
        float dx, dy; // the direction into the grid
    };
    const Edge edges[] = {{"low y", 0, 1}, {"high y", 0, -1}, {"low x", 1, 0}, {"high x", -1, 0}};
    for (int cache : {1, 0}) {
        CTerrain::SetMeshCacheOption(cache);
        CTerrain::CloseDEMfile();
        Open(grid);
        const float columns = float(CTerrain::GetDEMcolumns()), rows = float(CTerrain::GetDEMrows());
        for (float outside : {30.0f, 150.0f}) {
            for (const Edge& edge : edges) {
                // The middle of the edge, then out beyond it.
                const float ex = edge.dx > 0 ? 1 : edge.dx < 0 ? columns - 2 : columns / 2;
                const float ey = edge.dy > 0 ? 1 : edge.dy < 0 ? rows - 2 : rows / 2;
                const float x = ex - edge.dx * outside, y = ey - edge.dy * outside;
                const float z = CTerrain::GetElevation(ex, ey) + 20.0f;
                CCamera* camera = CCamera::GetMainCamera() ? CCamera::GetMainCamera() : new CCamera;
                // Right, up (world z) and forward rows; a little down.
                const D3DXVECTOR3 forward(edge.dx * 0.97f, edge.dy * 0.97f, -0.24f);
                const D3DXVECTOR3 right(-edge.dy, edge.dx, 0);
                D3DXVECTOR3 up;
                D3DXVec3Cross(&up, &forward, &right);
                D3DXMATRIX frame(right.x, right.y, right.z, 0, up.x, up.y, up.z, 0, forward.x, forward.y,
                                 forward.z, 0, x, y, z, 1);
                camera->UpdateProjectionMatrix();
                camera->SetMatrix(&frame);
                const std::vector<D3DCOLOR> pixels = Draw(kMagenta);
                int ground = 0;
                for (D3DCOLOR c : pixels)
                    ground += (c & 0xFFFFFF) != (kMagenta & 0xFFFFFF) ? 1 : 0;
                // Off the grid nothing is drawn under the eye: the ground runs
                // from the grid's edge, in the lower half of the picture, up
                // to the hills or the far plane. From 150 out, looking down,
                // that is about a seventh of the picture; nothing at all is
                // the world vanished.
                EXPECT_GT(ground, int(kWidth * kHeight) / 20)
                    << "cache " << cache << ", " << outside << " beyond the " << edge.name << " edge";
            }
        }
    }
    CTerrain::SetMeshCacheOption(1);
}

} // namespace
