// What the observer's tests share: the mesh-object scene (a null device, a
// "Models" folder, flat ground at height 0), the real user controls with
// keys that switch at once, a main camera, a stepped simulation clock, and
// the observer's and the instrument's sounds on the silent backend, each of
// which the tests stop after reading it, so that a play shows as a sound
// playing.
#pragma once

#include "app/audio/Sound.h"
#include "app/audio/WaveBuilder.h"
#include "app/input/UserControls.h"
#include "platform/audio/DirectSound.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
#include "platform/win/WindowMessages.h"
#include "scene/math/MathUtil.h"
#include "scene/meshes/MeshObjectFixture.h"
#include "view/Camera.h"
#include "view/HeldMap.h"
#include "view/RangeFinder.h"
#include "view/Romad.h"

#include <filesystem>
#include <initializer_list>

namespace observertest {

constexpr float kObserverFrame = 1.0f / 50;
constexpr int kMotionCamAction = 21;
// Keys of the actions the observer and the instrument read.
constexpr UINT kAccelerator = VK_NUMPAD0 + 8;
constexpr UINT kBrake = VK_NUMPAD0 + 5;
constexpr UINT kSteerRight = VK_NUMPAD0 + 6;
constexpr UINT kReverse = VK_NUMPAD0 + 2;
constexpr UINT kDayNight = 'H';
constexpr UINT kKnobUp = 'K';

class ObserverTest : public scenetest::MeshObjectTest {
protected:
    void SetUp() override
    {
        MeshObjectTest::SetUp();
        std::filesystem::create_directory("Sounds");
        for (const char* name : {"Charging.wav", "Click.wav", "Snap.wav", "Footstep.wav", "Gunshot.wav"})
            testsupport::WriteBytes(std::string("Sounds/") + name, testsupport::MakeWave({}));
        platform::audio::SetOutputDeviceAvailable(false);
        ASSERT_EQ(S_OK, CSound::InitDirectSound(nullptr));
        platform::input::ReleaseAllKeys();
        CUserControls* controls = CUserControls::Create(nullptr);
        CUserControls::OnMouseMessage(nullptr, WM_MOUSEMOVE, 0, 0);
        controls->SetJoystickActive(false);
        controls->GetSettings()->m_fEnvelopeAttackTime = 0;
        controls->GetSettings()->m_fEnvelopeDecayTime = 0;
        controls->GetSettings()->m_wKeyCode[kMotionCamAction] = WORD(kKnobUp);
        m_backBuffer.Width = 800;
        m_backBuffer.Height = 600;
        CGameObject::SetBackBufferDesc(&m_backBuffer);
        m_camera = new CCamera(CCamera::kKindMain);
        LookAlong(0, 0, 10);
    }
    void TearDown() override
    {
        CRomad::Destroy();
        CRangeFinder::Destroy();
        CHeldMap::Destroy();
        delete CUserControls::GetUserControls();
        platform::input::ReleaseAllKeys();
        CCamera::DeleteAll();
        CGameObject::SetBackBufferDesc(nullptr);
        for (CSound* sound : {CRangeFinder::GetChargingSound(), CRangeFinder::GetClickSound(),
                              CRangeFinder::GetSnapSound()})
            sound->Stop();
        platform::audio::SetOutputDeviceAvailable(true);
        MeshObjectTest::TearDown();
    }

    // The main camera at (x, y, z) looking along the heading (radians from
    // +x toward +y), level, up +z.
    void LookAlong(float heading, float pitch, float z, float x = 50, float y = 50)
    {
        const float c = std::cos(pitch);
        const D3DXVECTOR3 ahead(c * std::cos(heading), c * std::sin(heading), std::sin(pitch));
        const D3DXVECTOR3 eye(x, y, z);
        const D3DXVECTOR3 at = eye + ahead;
        D3DXMATRIX frame;
        BuildLookMatrix(&frame, &eye, &at);
        // The camera's right is its first row; the look matrix gives a level x.
        m_camera->SetMatrix(&frame);
    }

    // The same in the objects' convention (forward first, up third).
    D3DXMATRIX ObjectPose(float heading, float pitch, float z, float x = 50, float y = 50)
    {
        LookAlong(heading, pitch, z, x, y);
        D3DXMATRIX pose = *m_camera->GetWorldMatrix();
        CycleMatrixRowsBackward(&pose);
        return pose;
    }
    // The instrument raised at the pose, the camera riding it.
    CRangeFinder* Raise(float heading = 0, float pitch = 0, float z = 2)
    {
        const D3DXMATRIX pose = ObjectPose(heading, pitch, z);
        CRangeFinder* finder = CRangeFinder::Create(&pose);
        Step();
        return finder;
    }
    // Turns the instrument (and so the camera) to a new heading.
    void Aim(float heading, float pitch = 0, float z = 2)
    {
        *CRangeFinder::GetRangeFinder()->GetWorldMatrix() = ObjectPose(heading, pitch, z);
        Step();
    }
    // Knob down from OFF n times: BRT, SYS, DMC, LST, FST.
    void KnobDown(int n)
    {
        for (int i = 0; i < n; ++i)
            Press({VK_CONTROL, 'V'});
    }

    static void Hold(std::initializer_list<UINT> keys)
    {
        platform::input::ReleaseAllKeys();
        for (UINT vk : keys)
            platform::input::SetKeyDown(vk, true);
    }
    static void Release() { platform::input::ReleaseAllKeys(); }

    // One frame: every object's update, then the cameras', then the
    // instrument's display, as the application's frame runs them.
    void Step(float dt = kObserverFrame)
    {
        m_fTime += dt;
        CGameObject::IncrementFrameCount();
        CGameObject::FrameMoveAll(m_fTime, dt, 1);
        CCamera::FrameMoveAll();
        if (CRangeFinder* finder = CRangeFinder::GetRangeFinder())
            finder->Render(m_device.Get());
    }
    void StepFor(float seconds)
    {
        const int frames = int(std::lround(seconds / kObserverFrame));
        for (int i = 0; i < frames; ++i)
            Step();
    }
    // A key that acts on the frame it goes down: one frame down, one up.
    void Press(std::initializer_list<UINT> keys)
    {
        Hold(keys);
        Step();
        Release();
        Step();
    }

    // Whether the sound was started since the last look; stops it.
    static bool Played(CSound* sound)
    {
        const bool playing = sound && sound->IsPlaying();
        if (sound)
            sound->Stop();
        return playing;
    }

    D3DSURFACE_DESC m_backBuffer{};
    CCamera* m_camera = nullptr;
    float m_fTime = 0;
};

} // namespace observertest
