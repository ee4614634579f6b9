// What the terrain editor tests share: a 64 x 64 elevation file whose sample
// (x, y) holds x + 64 y metres (so every sample tells where it came from), a
// main camera, an editor in a host window laid out at a chosen size, a
// registry of the test's own, and scripted boxes and dialogs.
#pragma once

#include "editors/TerrainEditor.h"
#include "editors/TerrainEditorWindow.h"
#include "editors/TerrainToolPanel.h"
#include "editors/TerrainUndoRecord.h"
#include "platform/NullDevice.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "scene/objects/GameObject.h"
#include "semgen/SemWriter.h"
#include "support/TempFolder.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace terraintest {

constexpr int kGrid = 64;
constexpr int kMapWidth = 386;
constexpr int kMapHeight = 312;

inline std::int16_t SampleAt(int x, int y) { return std::int16_t(x + kGrid * y); }

class TerrainEditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("BRELMORA_CONFIG_DIR", m_config.Path().c_str(), 1);
        platform::MessageBoxService::SetScripted(true);
        platform::MessageBoxService::ClearHistory();
        platform::FileDialogService::SetScripted(true);
        platform::FileDialogService::ClearHistory();
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        OpenTerrain([](int x, int y) { return float(SampleAt(x, y)); });
        m_camera = new CCamera;
        LookAt(32, 32);
        m_host = std::make_unique<QWidget>();
        m_host->resize(600, 600);
    }
    void TearDown() override
    {
        delete m_editor;
        m_editor = nullptr;
        m_host.reset();
        CCamera::DeleteAll();
        CGameObject::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CTerrain::CloseDEMfile();
        platform::MessageBoxService::ClearHistory();
    }

    void OpenTerrain(const std::function<float(int, int)>& metres, int size = kGrid)
    {
        CTerrain::CloseDEMfile();
        m_strTerrain = m_folder.File("ground.sem");
        ASSERT_TRUE(semgen::WriteSemFile(m_strTerrain, semgen::MakeGrid(size, size, 1.0f, metres)));
        ASSERT_TRUE(CTerrain::OpenDEMfile(m_strTerrain.c_str()));
    }
    // The main camera looking straight down at (x, y).
    void LookAt(float x, float y)
    {
        D3DXMATRIX frame(1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, x, y, 100, 1);
        m_camera->SetMatrix(&frame);
    }
    // An editor whose map has the size the tests' expectations were taken
    // at. Where the pointer lands, to a fraction of a sample, and which
    // part of the grid the view shows follow the map's size in pixels, so it
    // stays put whatever the toolbar and panel above it take.
    CTerrainEditor* Make() { return MakeWithMap(kMapWidth, kMapHeight); }
    // An editor laid out in a client area of that size.
    CTerrainEditor* Make(int width, int height)
    {
        m_editor = new CTerrainEditor(platform::HandleFromWidget(m_host.get()));
        m_editor->Layout(width, height);
        return m_editor;
    }
    // An editor whose map takes exactly width x height pixels. The toolbar,
    // panel, bars and status line take what their pictures and fonts take: a
    // first editor measures it.
    CTerrainEditor* MakeWithMap(int width, int height)
    {
        const RECT first = Make(width, height)->GetScreenView();
        delete m_editor;
        m_editor = nullptr;
        return Make(width + width - (first.right - first.left), height + height - (first.bottom - first.top));
    }
    // The window pixel that shows grid sample (x, y).
    QPoint PixelOf(float x, float y) const
    {
        const RECT sv = m_editor->GetScreenView();
        const RECT& v = m_editor->GetView();
        return QPoint(sv.left + int((x + 0.5f - float(v.left)) * float(sv.right - sv.left) / float(v.right - v.left)),
                      sv.top + int((y + 0.5f - float(v.top)) * float(sv.bottom - sv.top) / float(v.bottom - v.top)));
    }
    static std::int16_t FileSample(int x, int y)
    {
        const RECT r{x, y, x + 1, y + 1};
        std::int16_t value = 0;
        CTerrain::ReadHeightRectangle(&r, &value);
        return value;
    }
    static void WriteFileSample(int x, int y, std::int16_t value)
    {
        const RECT r{x, y, x + 1, y + 1};
        CTerrain::WriteHeightRectangle(&r, &value);
    }
    // Stands in for a tool: raises a rectangle of the buffer and commits,
    // after saving undo for it.
    void RaiseRectangle(RECT r, std::int16_t by)
    {
        m_editor->SaveUndoData(r);
        const RECT& v = m_editor->GetView();
        const int width = v.right - v.left;
        for (int y = std::max(r.top, v.top); y < std::min(r.bottom, v.bottom); ++y)
            for (int x = std::max(r.left, v.left); x < std::min(r.right, v.right); ++x)
                m_editor->GetHeights()[(y - v.top) * width + (x - v.left)] += by;
        m_editor->CommitHeightField();
    }
    static std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const platform::MessageBoxRecord& record : platform::MessageBoxService::History())
            texts.push_back(record.text);
        return texts;
    }

    testsupport::TempFolder m_config;
    testsupport::TempFolder m_folder;
    nulltest::NullDevice m_device;
    std::string m_strTerrain;
    CCamera* m_camera = nullptr;
    std::unique_ptr<QWidget> m_host;
    CTerrainEditor* m_editor = nullptr;
};

} // namespace terraintest
