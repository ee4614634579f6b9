// What the camera tests share: a null device of 800 x 600, the real user
// controls (scripted keys, mouse buttons and wheel notches), a level main
// camera, a stepped simulation clock, and stand-in targets.
#pragma once

#include "app/input/UserControlsFixture.h"
#include "platform/NullDevice.h"
#include "platform/gfx/D3D9.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "scene/math/MathUtil.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace cameratest {

constexpr float kFrame = 1.0f / 60;

// A target that can stand in for a vehicle (it has a chase frame of its
// own: level, along its x axis, at its position), a crate, a street, or an
// object with a seat of its own; it also sets the simulation clock.
class CStandIn : public CGameObject {
public:
    CStandIn(OBJECTTYPE type, bool bChaseFrame) : CGameObject(0xFFFFFFFF), m_type(type), m_bChaseFrame(bChaseFrame) {}
    static void SetClock(float fTime, float fElapsed) { SetSimulationTime(fTime, fElapsed, 1); }
    OBJECTTYPE GetType() override { return m_type; }
    bool StartChaseCamera() override { return m_bChaseFrame; }
    float GetChaseCameraMatrix(D3DXMATRIX* pOut) override
    {
        if (!m_bChaseFrame)
            return FLT_MAX;
        MatrixLevelFromMatrix(pOut, GetWorldMatrix());
        return 0;
    }
    bool GetCameraMatrix(D3DXMATRIX* pOut) override
    {
        if (m_bOwnSeat)
            *pOut = m_matSeat;
        return m_bOwnSeat;
    }
    void SetSeat(const D3DXMATRIX& seat)
    {
        m_bOwnSeat = true;
        m_matSeat = seat;
    }
    void SetChaseFrame(bool bChaseFrame) { m_bChaseFrame = bChaseFrame; }
    // A body as a vehicle has: a sphere round a centre this far above the
    // target's position.
    void SetBody(float fCentreHeight, float fRadius)
    {
        m_fBodyCentreHeight = fCentreHeight;
        m_fBodyRadius = fRadius;
    }
    // And a box in the target's own frame, as a mesh's bounds give it.
    void SetBox(const D3DXVECTOR3& vMin, const D3DXVECTOR3& vMax)
    {
        m_vBoxMin = vMin;
        m_vBoxMax = vMax;
    }
    bool GetBoundingVolume(BOUNDINGVOLUME* pVolume) override
    {
        if (m_fBodyRadius <= 0)
            return false;
        pVolume->vCenter = MatrixRow(*GetWorldMatrix(), 3) + D3DXVECTOR3(0, 0, m_fBodyCentreHeight);
        pVolume->fRadius = m_fBodyRadius;
        pVolume->vBoxMin = m_vBoxMin;
        pVolume->vBoxMax = m_vBoxMax;
        return true;
    }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    OBJECTTYPE m_type;
    bool m_bChaseFrame;
    bool m_bOwnSeat = false;
    float m_fBodyCentreHeight = 0;
    float m_fBodyRadius = 0;
    D3DXVECTOR3 m_vBoxMin{0, 0, 0};
    D3DXVECTOR3 m_vBoxMax{0, 0, 0};
    D3DXMATRIX m_matSeat;
};

inline D3DXVECTOR3 Eye(CCamera* camera) { return MatrixRow(*camera->GetWorldMatrix(), 3); }
inline D3DXVECTOR3 Ahead(CCamera* camera) { return MatrixRow(*camera->GetWorldMatrix(), 2); }

class CameraControlsTest : public UserControlsFixture {
protected:
    void SetUp() override
    {
        UserControlsFixture::SetUp();
        ASSERT_EQ(D3D_OK, nulltest::CreateNullDevice(&m_d3d, &m_device, 800, 600));
        CGameObject::RestoreAllDeviceObjects(m_device);
        Make()->SetJoystickActive(false);
        CCamera::s_FlywheelSettings = CCamera::kDefaultFlywheelSettings;
        m_nSavedGameMode = CGameObject::GetGameMode();
        CGameObject::SetGameMode(2);
        m_camera = LevelCamera(10);
    }
    void TearDown() override
    {
        CGameObject::SetGameMode(m_nSavedGameMode);
        CStandIn::SetClock(0, 0);
        UserControlsFixture::TearDown();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        m_device->Release();
        m_d3d->Release();
    }

    // A main camera at (0, 0, height) looking along +y, level, up +z; its
    // right (the screen's) is -x.
    static CCamera* LevelCamera(float height, int kind = CCamera::kKindMain)
    {
        auto* camera = new CCamera(kind);
        D3DXMATRIX frame(-1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, height, 1);
        camera->SetMatrix(&frame);
        return camera;
    }
    // One frame of dt seconds for every camera.
    void Step(float dt = kFrame)
    {
        m_fTime += dt;
        CGameObject::IncrementFrameCount();
        CStandIn::SetClock(m_fTime, dt);
        CCamera::FrameMoveAll();
    }
    void StepFor(float seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i)
            Step();
    }
    static void Notch(int delta) { CUserControls::OnMouseMessage(nullptr, WM_MOUSEWHEEL, WPARAM(delta) << 16, 0); }

    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
    CCamera* m_camera = nullptr;
    float m_fTime = 0;
    int m_nSavedGameMode = 0;
};

} // namespace cameratest
