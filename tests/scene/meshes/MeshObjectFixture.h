// What the mesh-object tests share: a null device whose scene restores new
// objects at once, a main window (its messages recorded), a "Models" folder
// with box-shaped meshes written from a size, and a terrain given by a
// height function. Everything is cleared after each test.
#pragma once

#include "ModelsFolder.h"
#include "app/services/MessageService.h"
#include "meshgen/Shapes.h"
#include "meshgen/XModel.h"
#include "platform/NullDevice.h"
#include "platform/win/MessageBox.h"
#include "scene/meshes/Mesh.h"
#include "scene/meshes/MeshObject.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/objects/GameObject.h"
#include "semgen/SemWriter.h"
#include "support/LogLines.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace scenetest {

class MeshObjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        CMessageService::SetRecording(true);
        CMessageService::ClearRecorded();
        platform::MessageBoxService::ClearHistory();
        testsupport::StartEmptyLog();
        CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        OpenTerrain([](int, int) { return 0.0f; });
    }
    void TearDown() override
    {
        CGameObject::DeleteAll();
        CGameObject::SetSelected(nullptr);
        CMesh::DeleteStaticDeviceObjects();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CGameObject::SetMainWindow(nullptr);
        CMeshProperties::DeleteAll();
        CTerrain::CloseDEMfile();
        CMessageService::ClearRecorded();
        CGameObject::FrameMoveAll(0, 0, 1);
    }

    // A 100 x 100 grid of one-metre cells; heights in metres = grid units.
    void OpenTerrain(const std::function<float(int, int)>& metres)
    {
        CTerrain::CloseDEMfile();
        const std::string path = m_models.Models().parent_path().string() + "/ground.sem";
        ASSERT_TRUE(semgen::WriteSemFile(path, semgen::MakeGrid(100, 100, 1.0f, metres)));
        ASSERT_TRUE(CTerrain::OpenDEMfile(path.c_str()));
    }

    // A grey box from min to max in a file of that name, and its record.
    CMeshProperties* Record(const std::string& xFile, meshgen::Vec3 min, meshgen::Vec3 max,
                            DWORD flags = CMeshProperties::kDefaultFlags)
    {
        meshgen::XFrame frame = meshgen::XFrame::At("Body", {0, 0, 0});
        frame.meshes.push_back(meshgen::GreyBox("BodyMesh", min, max));
        m_models.Write(xFile, meshgen::WriteXText({frame}));
        auto* record = new CMeshProperties(xFile.c_str());
        record->m_dwFlags = flags;
        return record;
    }
    // A 2 x 2 x 2 box standing on its origin.
    CMeshProperties* Cube(const std::string& xFile, DWORD flags = CMeshProperties::kDefaultFlags)
    {
        return Record(xFile, {-1, -1, 0}, {1, 1, 2}, flags);
    }

    static D3DXMATRIX At(float x, float y, float z)
    {
        D3DXMATRIX m;
        D3DXMatrixTranslation(&m, x, y, z);
        return m;
    }

    ModelsFolder m_models;
    nulltest::NullDevice m_device;
};

} // namespace scenetest
