// Every reader of a picture from a file, given one of more pixels than the
// program can use: the refusal is said once, with the file and the size its
// header claims, and what the reader was making goes on without the picture.
// The readers, from the code: the textures of meshes (also of particles and
// animated meshes, through the same cache), a mesh's normal map, the mud
// texture, the building atlas, the ground layers, the dust colour, the map
// overlay, the cockpit panel, and the pictures read whole (the planner's map
// and roads).
#include "app/log/Log.h"
#include "app/services/RegistrySettings.h"
#include "buildings/AtlasFolder.h"
#include "buildings/Building.h"
#include "environment/DustVoxel.h"
#include "meshgen/Shapes.h"
#include "meshgen/XModel.h"
#include "platform/NullDevice.h"
#include "platform/win/MessageBox.h"
#include "platform/win/PictureFile.h"
#include "scene/meshes/Mesh.h"
#include "scene/meshes/MeshObject.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/render/TextureCache.h"
#include "semgen/SemWriter.h"
#include "support/LogLines.h"
#include "support/OversizedPictures.h"
#include "terrain/Terrain.h"
#include "view/MapOverlay.h"
#include "view/Warthog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

class PicturesTooLargeTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_atlas.Write();
        std::filesystem::create_directory("Models");
        platform::MessageBoxService::SetScripted(true);
        CLog::SayRefusedFiles();
        CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
        m_desc.Width = 320;
        m_desc.Height = 240;
        CGameObject::SetBackBufferDesc(&m_desc);
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        ASSERT_TRUE(semgen::WriteSemFile("ground.sem", semgen::MakeGrid(100, 100, 1.0f, [](int, int) { return 0.0f; })));
        ASSERT_TRUE(CTerrain::OpenDEMfile("ground.sem"));
    }
    void TearDown() override
    {
        CGameObject::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CGameObject::SetBackBufferDesc(nullptr);
        CGameObject::SetMainWindow(nullptr);
        CMesh::DeleteStaticDeviceObjects();
        CMeshProperties::DeleteAll();
        CTerrain::CloseDEMfile();
        platform::MessageBoxService::ClearHistory();
    }

    buildingtest::AtlasFolder m_atlas;
    nulltest::NullDevice m_device;
    D3DSURFACE_DESC m_desc{};
};

IDirect3DDevice9* Device() { return CGameObject::GetDevice(); }

struct Reader {
    const char* what;
    // Where the picture stands, from the working folder.
    const char* file;
    // Boxes the reader shows for a picture it cannot do without: its own
    // words, the file and the reason.
    size_t boxes;
    // Reads the picture as the program does; true when what the reader was
    // making is there without it.
    std::function<bool()> read;
};

bool MeshTexture()
{
    CTextureCache* texture = CTextureCache::Acquire(Device(), "Models\\Skin.tga");
    const bool bKept = texture && !texture->GetTexture();
    if (texture)
        texture->Release();
    return bKept;
}

bool NormalMap()
{
    meshgen::XFrame frame = meshgen::XFrame::At("Body", {0, 0, 0});
    frame.meshes.push_back(meshgen::GreyBox("BodyMesh", {-1, -1, 0}, {1, 1, 2}));
    std::ofstream("Models/Box.x", std::ios::binary) << meshgen::WriteXText({frame});
    auto* record = new CMeshProperties("Box.x");
    std::strcpy(record->m_szNormalMap, "Bump.png");
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    auto* object = new CMeshObject(&world, record);
    return *object->GetLoadError() == '\0' && object->GetMesh()->GetLodMesh(0) && !object->GetMesh()->GetNormalMap();
}

bool MudTexture()
{
    return !CMesh::ReloadMudTexture(Device());
}

// A town of buildings, each made after the atlas failed for the first.
bool BuildingAtlas()
{
    bool bKept = true;
    for (int i = 0; i < 12; ++i) {
        auto* building = new CBuilding(10.0f + 6 * i, 50, BldgDesc());
        bKept = bKept && building->GetIndexCount() > 0;
    }
    return bKept;
}

bool GroundLayer()
{
    return !CTerrain::SetLayerTexture("Grass.tga", 0);
}

bool DustColour()
{
    CTerrainLayerProfile working = *CTerrain::GetLayerProfile();
    std::snprintf(working.DustColorTexture, MAX_PATH, "%s", "Dust.tga");
    CTerrain::SetLayerProfile(&working);
    CDustVoxel::RestoreStaticDeviceObjects(Device());
    const bool bKept = CDustVoxel::GetDustEffect() != nullptr;
    CDustVoxel::InvalidateStaticDeviceObjects();
    return bKept;
}

bool MapOverlay()
{
    BITMAP image{};
    image.bmWidth = image.bmHeight = 8;
    // Made with the device there, as the planner makes it: it restores at once.
    auto* overlay = new CMapOverlay(&image, "Map.bmp");
    return CMapOverlay::GetMapOverlay() == overlay;
}

bool CockpitPanel()
{
    WriteRegistryString("Warthog", "HUD_Texture", "Panel.tga");
    D3DXMATRIX frame;
    D3DXMatrixIdentity(&frame);
    // Left standing through the reset that follows; the case's end removes it.
    return CWarthog::Create(&frame) != nullptr;
}

bool PictureReadWhole()
{
    std::string reason;
    return platform::ReadPictureFile("Roads.bmp", &reason).isNull() && !reason.empty();
}

const Reader kReaders[] = {
    {"a mesh's texture", "Models/Skin.tga", 0, MeshTexture},
    {"a mesh's normal map", "Models/Bump.png", 0, NormalMap},
    {"the mud texture", "Models/MuddyRam.png", 0, MudTexture},
    {"the building atlas", "Building.tga", 0, BuildingAtlas},
    {"a ground layer", "Grass.tga", 0, GroundLayer},
    {"the dust colour", "Dust.tga", 0, DustColour},
    {"the map overlay", "Map.bmp", 1, MapOverlay},
    {"the cockpit panel", "Panel.tga", 1, CockpitPanel},
    {"a picture read whole (the planner's map and roads)", "Roads.bmp", 0, PictureReadWhole},
};

TEST_F(PicturesTooLargeTest, everyReaderSaysAPictureTooLargeOnceWithItsFileAndSizeAndGoesOnWithoutIt)
{
    const struct {
        const char* what;
        std::uint32_t side;
    } sizes[] = {{"a picture one pixel past the largest texture", 4097},
                 {"a header claiming 100000 x 100000", 100000},
                 {"a header claiming 5000 x 5000", 5000}};
    for (const Reader& reader : kReaders) {
        for (const auto& size : sizes) {
            SCOPED_TRACE(std::string(reader.what) + ", " + size.what);
            const std::string name = std::filesystem::path(reader.file).filename().string();
            std::ofstream(reader.file, std::ios::binary | std::ios::trunc)
                << testsupport::OversizedPicture(name, size.side, size.side);
            testsupport::StartEmptyLog();
            platform::MessageBoxService::ClearHistory();

            EXPECT_TRUE(reader.read());
            // A resized window resets the device: every reader that keeps a
            // device object tries its picture again.
            CGameObject::InvalidateAllDeviceObjects();
            CGameObject::RestoreAllDeviceObjects(Device());

            const std::string said = std::to_string(size.side) + " x " + std::to_string(size.side) +
                                     " pixels are more than the program can use (4096 x 4096)";
            EXPECT_EQ(1, testsupport::CountLogLinesWith(said)) << testing::PrintToString(testsupport::LogLines());
            EXPECT_EQ(1, testsupport::CountLogLinesWith(name)) << testing::PrintToString(testsupport::LogLines());
            const auto& boxes = platform::MessageBoxService::History();
            ASSERT_EQ(reader.boxes, boxes.size());
            for (const auto& box : boxes)
                EXPECT_NE(std::string::npos, box.text.find(name + ": its " + said)) << box.text;

            CGameObject::DeleteAll();
            CMeshProperties::DeleteAll();
            std::filesystem::remove(reader.file);
            WriteRegistryString("Warthog", "HUD_Texture", "Warthog.tga");
        }
    }
}

} // namespace
