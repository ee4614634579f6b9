// What the wheelchair game's tests share: a 1024 x 768 device (the null
// device, or a real one for the pictures) the scene restores new objects on, a main window whose messages are recorded,
// scripted message boxes, a working folder holding the game's models and
// records, a flat terrain of 200 x 200 one-metre cells, a main camera and a
// stepped clock.
#pragma once

#include "app/services/MessageService.h"
#include "app/input/UserControls.h"
#include "platform/win/WindowMessages.h"
#include "platform/NullDevice.h"
#include "platform/win/MessageBox.h"
#include "scene/objects/GameObject.h"
#include "semgen/SemWriter.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"
#include "support/WheelchairGameData.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"
#include "wheelchair/Wheelchair.h"
#include "wheelchair/WheelchairHUD.h"
#include "wheelchair/WheelchairPhysics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace wheelchairtest {

template <class Device>
class WheelchairTestOn : public testing::Test {
protected:
    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
        testsupport::StartEmptyLog();
        CMessageService::SetRecording(true);
        CMessageService::ClearRecorded();
        platform::MessageBoxService::SetScripted(true);
        platform::MessageBoxService::ClearHistory();
        m_desc.Width = 1024;
        m_desc.Height = 768;
        CGameObject::SetBackBufferDesc(&m_desc);
        CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
        CGameObject::SetGameMode(4);
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        const std::string path = m_folder.File("ground.sem");
        ASSERT_TRUE(semgen::WriteSemFile(path, semgen::MakeGrid(200, 200, 1.0f, [](int, int) { return 0.0f; })));
        ASSERT_TRUE(CTerrain::OpenDEMfile(path.c_str()));
        ASSERT_TRUE(testsupport::LoadWheelchairGameData(m_folder.Path()));
        m_camera = new CCamera(CCamera::kKindMain, CCamera::kModeDefault, nullptr, 0, nullptr, nullptr, nullptr, 0.0f);
        m_camera->UpdateProjectionMatrix();
        m_camera->MakeCurrent();
        CWheelchairPhysics::RestoreDefaults();
        CWheelchair::ResetClassState();
        // The round's row is class-wide: each test starts with none.
        CWheelchairHUD::ClearEntries();
        CWheelchair::SetInputReader(ReadScriptedInput);
        // The mouse's buttons as the main window last reported them.
        CUserControls::Create(nullptr);
        CUserControls::OnMouseMessage(nullptr, WM_MOUSEMOVE, 0, 0);
        s_flags = 0;
        for (float& a : s_axes)
            a = 0;
        Step(0, 0);
    }
    void TearDown() override
    {
        CGameObject::DeleteAll();
        CGameObject::SetSelected(nullptr);
        CCamera::DeleteAll();
        delete CUserControls::GetUserControls();
        testsupport::UnloadWheelchairGameData();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CGameObject::SetMainWindow(nullptr);
        CGameObject::SetBackBufferDesc(nullptr);
        CGameObject::SetGameMode(1);
        CTerrain::CloseDEMfile();
        CWheelchair::SetInputReader(nullptr);
        platform::MessageBoxService::SetScripted(false);
        CMessageService::ClearRecorded();
        CMessageService::SetRecording(false);
        CGameObject::FrameMoveAll(0, 0, 1);
        std::filesystem::current_path(m_previous);
    }

    // One frame at time t after a frame of dt: the update pass, then the
    // main camera's drawing pass.
    void Step(float t, float dt)
    {
        m_time = t;
        CGameObject::FrameMoveAll(t, dt, 1);
        CGameObject::RenderAll(m_device.Get());
    }
    // Frames of dt until the time passes t.
    void RunUntil(float t, float dt)
    {
        while (m_time + dt <= t + 1e-5f)
            Step(m_time + dt, dt);
    }

    static INPUTFLAGS ReadScriptedInput(float* pfAxes)
    {
        for (int i = 0; i < kInputAxisCount; ++i)
            pfAxes[i] = s_axes[i];
        return s_flags;
    }

    static inline float s_axes[kInputAxisCount] = {};
    static inline INPUTFLAGS s_flags = 0;
    testsupport::TempFolder m_folder;
    std::filesystem::path m_previous;
    Device m_device{1024, 768};
    D3DSURFACE_DESC m_desc{};
    CCamera* m_camera = nullptr;
    float m_time = 0;
};

using WheelchairTest = WheelchairTestOn<nulltest::NullDevice>;

} // namespace wheelchairtest
