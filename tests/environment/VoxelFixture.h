// What the cloud, dust, explosion and debris tests share: the recording null
// device with the scene's shared objects, a camera being rendered, a ground
// given by a height function, and a clock stepped frame by frame. The scene
// is emptied after each test.
#pragma once

#include "platform/NullDevice.h"
#include "platform/math/Random.h"
#include "platform/win/MessageBox.h"
#include "scene/objects/GameObject.h"
#include "semgen/SemWriter.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace voxeltest {

class VoxelTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SRand(1234);
        platform::MessageBoxService::ClearHistory();
        testsupport::StartEmptyLog();
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        Step(10.0f, 0.0f);
    }
    void TearDown() override
    {
        CGameObject::DeleteAll();
        CCamera::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CTerrain::CloseDEMfile();
        CGameObject::FrameMoveAll(0, 0, 1);
    }

    // The clock at t, the frame dt long; every object updated.
    static void Step(float t, float dt) { CGameObject::FrameMoveAll(t, dt, 1.0f); }
    // From the present time to t in frames of dt.
    static void RunTo(float from, float to, float dt)
    {
        for (float t = from + dt; t <= to + 1e-4f; t += dt)
            Step(t, dt);
    }

    // A columns x rows grid of one-unit cells, heights in units.
    void OpenTerrain(int columns, int rows, const std::function<float(int, int)>& height)
    {
        CTerrain::CloseDEMfile();
        const std::string path = m_folder.File("ground.sem");
        ASSERT_TRUE(semgen::WriteSemFile(path, semgen::MakeGrid(columns, rows, 1.0f, height)));
        ASSERT_TRUE(CTerrain::OpenDEMfile(path.c_str()));
    }

    // A main camera at eye looking along +y, rendered from now on.
    CCamera* Camera(D3DXVECTOR3 eye = {0, -50, 0}, int nViewMode = 0)
    {
        D3DXMATRIX world;
        D3DXMatrixIdentity(&world);
        // right +x, up +z, ahead +y.
        world._21 = 0, world._22 = 0, world._23 = 1;
        world._31 = 0, world._32 = 1, world._33 = 0;
        world._41 = eye.x, world._42 = eye.y, world._43 = eye.z;
        auto* camera = new CCamera(CCamera::kKindMain, CCamera::kModeDefault, nullptr, nViewMode, &world);
        camera->UpdateProjectionMatrix();
        camera->UpdateViewMatrix();
        camera->BeginRender();
        return camera;
    }

    // Draws the object's transparent part once and returns its one draw.
    platform::gfx::RecordedDraw DrawOnce(CGameObject* p)
    {
        m_device.Recorder().ClearRecords();
        p->RenderTransparent(m_device.Get());
        EXPECT_EQ(1u, m_device.Recorder().Draws().size());
        return m_device.Recorder().Draws().empty() ? platform::gfx::RecordedDraw{} : m_device.Recorder().Draws()[0];
    }

    template <class T>
    static int CountObjects()
    {
        int n = 0;
        for (CGameObject* p = CGameObject::GetFirst(); p; p = p->GetNext())
            n += dynamic_cast<T*>(p) != nullptr;
        return n;
    }

    testsupport::TempFolder m_folder;
    nulltest::NullDevice m_device;
};

} // namespace voxeltest
