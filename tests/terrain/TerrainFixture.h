// Terrain tiles on a null device: an elevation file written for the test,
// a main camera, and the device's recorded draws.
#pragma once

#include "platform/NullDevice.h"
#include "platform/gfx/D3D9.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "platform/gfx/null/NullBackend.h"
#include "semgen/SemWriter.h"
#include "support/TempFolder.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>

namespace terraintest {

class TerrainFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(D3D_OK, nulltest::CreateNullDevice(&m_d3d, &m_device, 800, 600));
        CGameObject::RestoreAllDeviceObjects(m_device);
    }
    void TearDown() override
    {
        CGameObject::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::InitAllDeviceObjects(nullptr);
        CTerrain::SetMeshCacheOption(1);
        CTerrain::ResetLayerProfile();
        m_device->Release();
        m_d3d->Release();
        platform::gfx::DeviceTestHooks::Reset();
    }

    void Open(const semgen::ElevationGrid& grid, const char* name = "ground.sem")
    {
        const std::string path = m_folder.File(name);
        ASSERT_TRUE(semgen::WriteSemFile(path, grid));
        ASSERT_TRUE(CTerrain::OpenDEMfile(path.c_str()));
    }
    void OpenFlat(int columns, int rows, float metres = 50.0f)
    {
        Open(semgen::MakeGrid(columns, rows, 1.0f, [metres](int, int) { return metres; }));
    }

    // A main camera at (x, y, z), pitched down from level by the angle
    // (pi / 2 looks straight down), facing +y.
    CCamera* Camera(float x, float y, float z, float pitch)
    {
        CCamera* camera = CCamera::GetMainCamera() ? CCamera::GetMainCamera() : new CCamera;
        camera->UpdateProjectionMatrix();
        Place(camera, x, y, z, pitch);
        return camera;
    }
    static void Place(CCamera* camera, float x, float y, float z, float pitch)
    {
        const float c = std::cos(pitch), s = std::sin(pitch);
        // Right +x; forward (0, c, -s); up = right x forward in a left-handed frame.
        D3DXMATRIX frame(1, 0, 0, 0, 0, s, c, 0, 0, c, -s, 0, x, y, z, 1);
        camera->SetMatrix(&frame);
    }

    // The blocks (left, top) of the tiles being drawn.
    static std::set<std::pair<int, int>> DrawnBlocks()
    {
        std::set<std::pair<int, int>> blocks;
        for (CTerrain* p = CTerrain::GetFirstTile(); p; p = p->GetNextTile())
            if (p->GetFlags() & CTerrain::kFlagDrawn)
                blocks.insert({p->GetBlock()->left, p->GetBlock()->top});
        return blocks;
    }

    platform::gfx::NullBackend& Recorder() const { return *platform::gfx::GetNullBackend(m_device); }

    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
    testsupport::TempFolder m_folder;
};

} // namespace terraintest
