// What the animated-figure tests share: the "AnimatedMeshes" folder with the
// three-bone bar and its record "Bar", a null device the scene restores new
// objects on, a main window, scripted message boxes, a terrain from a height
// function and a main camera at (0, -20, 1) looking along +y.
#pragma once

#include "AnimatedMeshFolder.h"
#include "platform/NullDevice.h"
#include "platform/win/MessageBox.h"
#include "scene/animated/AnimatedMesh.h"
#include "scene/animated/AnimatedMeshObject.h"
#include "scene/objects/GameObject.h"
#include "semgen/SemWriter.h"
#include "support/LogLines.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace scenetest {

class AnimatedSceneTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::StartEmptyLog();
        platform::MessageBoxService::SetScripted(true);
        platform::MessageBoxService::ClearHistory();
        CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        OpenTerrain([](int, int) { return 0.0f; });
        m_camera = new CCamera(CCamera::kKindMain, CCamera::kModeDefault, nullptr, 0, nullptr, nullptr, nullptr, 0.0f);
        D3DXMATRIX frame(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, -20, 1, 1);
        m_camera->SetMatrix(&frame);
        m_camera->UpdateProjectionMatrix();
        m_camera->MakeCurrent();
        m_folder.WriteBarRecord("Bar");
        m_record = new CAnimatedMeshProperties("Bar");
    }
    void TearDown() override
    {
        CGameObject::DeleteAll();
        CGameObject::SetSelected(nullptr);
        CCamera::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CGameObject::SetMainWindow(nullptr);
        CTerrain::CloseDEMfile();
        platform::MessageBoxService::SetScripted(false);
        CGameObject::FrameMoveAll(0, 0, 1);
    }

    // A 100 x 100 grid of one-metre cells.
    void OpenTerrain(const std::function<float(int, int)>& metres)
    {
        CTerrain::CloseDEMfile();
        const std::string path = (m_folder.Folder().parent_path() / "ground.sem").string();
        ASSERT_TRUE(semgen::WriteSemFile(path, semgen::MakeGrid(100, 100, 1.0f, metres)));
        ASSERT_TRUE(CTerrain::OpenDEMfile(path.c_str()));
    }

    // The angle in degrees by which a frame's local matrix turns +x toward +y.
    static float Bend(const CAnimatedMeshObject* object, const char* frame)
    {
        const D3DXMATRIX& m = object->FindFrame(frame)->TransformationMatrix;
        return std::atan2(m._12, m._11) * 180.0f / D3DX_PI;
    }
    // Plays the set on track 0 of the object's controller.
    static void Play(CAnimatedMeshObject* object, const char* set)
    {
        ID3DXAnimationController* c = object->GetAnimationController();
        ID3DXAnimationSet* s = nullptr;
        c->GetAnimationSetByName(set, &s);
        c->SetTrackAnimationSet(0, s);
        c->SetTrackEnable(0, TRUE);
        s->Release();
    }
    // One frame of the given length drawn by the current camera.
    void DrawFrame(CAnimatedMeshObject* object, float elapsed)
    {
        m_time += elapsed;
        CGameObject::FrameMoveAll(m_time, elapsed, 1);
        object->Render(m_device.Get());
    }
    long long Draws() const { return m_device.Recorder().DrawCount(); }

    nulltest::NullDevice m_device;
    AnimatedMeshFolder m_folder;
    CCamera* m_camera = nullptr;
    CAnimatedMeshProperties* m_record = nullptr;
    float m_time = 0;
};

} // namespace scenetest
