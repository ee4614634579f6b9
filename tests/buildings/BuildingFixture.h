// A building test's world: the small atlas in the working folder, a flat
// terrain at height 2, a null recording device with the shared effects, a
// main window handle, and a camera to render through.
#pragma once

#include "buildings/AtlasFolder.h"
#include "buildings/Building.h"
#include "platform/NullDevice.h"
#include "platform/win/MessageBox.h"
#include "scene/objects/GameObject.h"
#include "semgen/SemWriter.h"
#include "support/LogLines.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

namespace buildingtest {

constexpr float kGround = 2.0f;

class BuildingFixture : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder.Write();
        platform::MessageBoxService::ClearHistory();
        testsupport::StartEmptyLog();
        CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        const std::string path = m_folder.File("ground.sem");
        ASSERT_TRUE(semgen::WriteSemFile(path, semgen::MakeGrid(100, 100, 1.0f, [](int, int) { return kGround; })));
        ASSERT_TRUE(CTerrain::OpenDEMfile(path.c_str()));
    }
    void TearDown() override
    {
        CGameObject::SetSelected(nullptr);
        CGameObject::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CGameObject::SetMainWindow(nullptr);
        CTerrain::CloseDEMfile();
        EXPECT_FALSE(CBuilding::AreTextureSpecsLoaded());
    }

    // A camera at eye looking along dir, current for rendering.
    CCamera* Look(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, int viewMode = 0)
    {
        D3DXMATRIX view, world;
        const D3DXVECTOR3 up(0, 0, 1);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixInverse(&world, nullptr, &view);
        auto* camera = new CCamera;
        camera->SetMatrix(&world);
        camera->SetViewMode(viewMode);
        camera->UpdateProjectionMatrix();
        camera->BeginRender();
        return camera;
    }

    AtlasFolder m_folder;
    nulltest::NullDevice m_device;
};

} // namespace buildingtest
