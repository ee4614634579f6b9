// What the street, bomb and route-network tests share: a null device whose
// scene builds every new street at once (no shaders, so streets draw through
// the fixed-function stages), a flat terrain unless a test opens another,
// scripted message boxes, and helpers that lay out streets. Everything is
// cleared after each test.
#pragma once

#include "platform/NullDevice.h"
#include "platform/win/MessageBox.h"
#include "routing/DijkstraNetwork.h"
#include "routing/RoadsideBomb.h"
#include "routing/Street.h"
#include "scene/objects/GameObject.h"
#include "semgen/SemWriter.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace routingtest {

inline CStreet* MakeStreet(float x1, float y1, float x2, float y2, float width = 2, const char* name = nullptr)
{
    const D3DXVECTOR2 start(x1, y1), end(x2, y2);
    return new CStreet(&start, &end, width, name);
}

// k streets along x at y = 10, 20, ... and k along y at x = 10, 20, ...,
// each reaching 5 beyond the outer ones: k x k crossings 10 apart.
inline void MakeGrid(int k, std::vector<CStreet*>* pAlongX = nullptr, std::vector<CStreet*>* pAlongY = nullptr)
{
    const float fEnd = 10.0f * float(k) + 5;
    for (int i = 1; i <= k; ++i) {
        CStreet* p = MakeStreet(5, 10.0f * float(i), fEnd, 10.0f * float(i));
        if (pAlongX)
            pAlongX->push_back(p);
    }
    for (int i = 1; i <= k; ++i) {
        CStreet* p = MakeStreet(10.0f * float(i), 5, 10.0f * float(i), fEnd);
        if (pAlongY)
            pAlongY->push_back(p);
    }
}

class StreetTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::gfx::DeviceTestHooks::Get().shaderVersion = 0;
        platform::MessageBoxService::ClearHistory();
        testsupport::StartEmptyLog();
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
    }
    void TearDown() override
    {
        CGameObject::DeleteAll();
        CGameObject::SetSelected(nullptr);
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CTerrain::CloseDEMfile();
        CRoadsideBomb::SetShowInHighRes(false);
        platform::MessageBoxService::ClearHistory();
    }

    static CStreet* Street(float x1, float y1, float x2, float y2, float width = 2, const char* name = nullptr)
    {
        return MakeStreet(x1, y1, x2, y2, width, name);
    }
    static CRoadsideBomb* Bomb(float x, float y, float size, float age)
    {
        const D3DXVECTOR2 at(x, y);
        return new CRoadsideBomb(&at, size, age);
    }
    static void Grid(int k, std::vector<CStreet*>* pAlongX = nullptr, std::vector<CStreet*>* pAlongY = nullptr)
    {
        MakeGrid(k, pAlongX, pAlongY);
    }
    // A 100 x 100 grid of cells of the size in metres; a grid unit is one
    // cell, so heights in grid units are metres / cell size.
    void OpenTerrain(const std::function<float(int, int)>& metres, float fCellSize = 1.0f)
    {
        CTerrain::CloseDEMfile();
        const std::string path = m_folder.File("ground.sem");
        ASSERT_TRUE(semgen::WriteSemFile(path, semgen::MakeGrid(100, 100, fCellSize, metres)));
        ASSERT_TRUE(CTerrain::OpenDEMfile(path.c_str()));
    }
    // A main camera looking straight down from above (x, y).
    CCamera* CameraAbove(float x, float y, float height, int nViewMode)
    {
        auto* camera = new CCamera;
        D3DXMATRIX frame(1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, x, y, height, 1);
        camera->SetMatrix(&frame);
        camera->UpdateProjectionMatrix();
        camera->SetViewMode(nViewMode);
        return camera;
    }
    static std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const platform::MessageBoxRecord& record : platform::MessageBoxService::History())
            texts.push_back(record.text);
        return texts;
    }
    platform::gfx::NullBackend& Recorder() { return m_device.Recorder(); }

    testsupport::TempFolder m_folder;
    nulltest::NullDevice m_device;
};

} // namespace routingtest
