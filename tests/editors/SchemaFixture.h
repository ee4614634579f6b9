// What the scene-schema tests share: a flat terrain, scene objects that
// span a chosen map extent, a main camera, a parent window of the null
// device's back-buffer size that records the views the schema sends, and a
// clean slate after each test.
#pragma once

#include "app/services/AppMessages.h"
#include "editors/SceneSchema.h"
#include "platform/NullDevice.h"
#include "platform/win/DialogProc.h"
#include "platform/win/Menu.h"
#include "platform/win/MessageBox.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"
#include "scene/objects/GameObject.h"
#include "semgen/Shapes.h"
#include "semgen/SemWriter.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace schematest {

// An object of no class of the scene that covers a rectangle of the map.
class ExtentBox : public CGameObject {
public:
    ExtentBox(float minX, float maxX, float minY, float maxY)
        : CGameObject(0), m_minX(minX), m_maxX(maxX), m_minY(minY), m_maxY(maxY) {}
    void GetMapExtent(float* pMinX, float* pMaxX, float* pMinY, float* pMaxY) override
    {
        *pMinX = std::min(*pMinX, m_minX);
        *pMaxX = std::max(*pMaxX, m_maxX);
        *pMinY = std::min(*pMinY, m_minY);
        *pMaxY = std::max(*pMaxY, m_maxY);
    }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    float m_minX, m_maxX, m_minY, m_maxY;
};

inline std::vector<SCHEMAVIEW>& SentViews()
{
    static std::vector<SCHEMAVIEW> views;
    return views;
}

inline LRESULT RecordViews(HWND, UINT uMsg, WPARAM, LPARAM lParam)
{
    if (uMsg == WM_APP_ZOOM_TO_RECT)
        SentViews().push_back(*reinterpret_cast<const SCHEMAVIEW*>(lParam));
    return 0;
}

class SchemaTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::MessageBoxService::SetScripted(true);
        platform::MessageBoxService::ClearHistory();
        platform::MenuService::SetScripted(true);
        platform::MenuService::ClearHistory();
        testsupport::StartEmptyLog();
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        semgen::ElevationGrid grid;
        ASSERT_TRUE(semgen::MakeShape("flat", &grid));
        const std::string terrain = m_folder.File("flat.sem");
        ASSERT_TRUE(semgen::WriteSemFile(terrain, grid));
        ASSERT_TRUE(CTerrain::OpenDEMfile(terrain.c_str()));
        m_parent.resize(320, 240);
        m_hParent = platform::HandleFromWidget(&m_parent);
        platform::SetDialogProc(m_hParent, RecordViews);
        SentViews().clear();
        m_camera = new CCamera;
    }
    void TearDown() override
    {
        CSceneSchema::Destroy();
        platform::SetDialogProc(m_hParent, nullptr);
        CGameObject::DeleteAll();
        CGameObject::SetSelected(nullptr);
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CGameObject::FrameMoveAll(0, 0, 1);
        CTerrain::CloseDEMfile();
        platform::MenuService::SetScripted(false);
        platform::MessageBoxService::ClearHistory();
        // Pending commands of a menu must not reach the next test.
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {}
    }

    // A schema over a scene spanning the rectangle; the camera's flight to
    // it is over at once.
    CSceneSchema* Make(float minX, float maxX, float minY, float maxY)
    {
        new ExtentBox(minX, maxX, minY, maxY);
        CSceneSchema::Create(m_hParent);
        return CSceneSchema::GetSceneSchema();
    }

    // Runs the posted commands (a menu's choice).
    static void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }

    nulltest::NullDevice m_device;
    testsupport::TempFolder m_folder;
    QWidget m_parent;
    HWND m_hParent = nullptr;
    CCamera* m_camera = nullptr;
};

} // namespace schematest
