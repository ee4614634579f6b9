// A 1280 x 720 device on the null backend, made the scene objects' device
// for as long as it is in scope: benchmarks of the simulation side measure
// the passes, not the drawing.
#pragma once

#include "platform/gfx/D3D9.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "platform/gfx/null/NullBackend.h"
#include "scene/objects/GameObject.h"

class NullSceneDevice {
public:
    NullSceneDevice()
    {
        platform::gfx::DeviceTestHooks::Get().backend = platform::gfx::BackendKind::Null;
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = 1280;
        parameters.BackBufferHeight = 720;
        parameters.Windowed = TRUE;
        m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                            &parameters, &m_device);
        platform::gfx::GetNullBackend(m_device)->SetRecording(false);
        CGameObject::RestoreAllDeviceObjects(m_device);
    }
    ~NullSceneDevice()
    {
        CGameObject::InvalidateAllDeviceObjects();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::InitAllDeviceObjects(nullptr);
        m_device->Release();
        m_d3d->Release();
        platform::gfx::DeviceTestHooks::Reset();
    }
    NullSceneDevice(const NullSceneDevice&) = delete;
    NullSceneDevice& operator=(const NullSceneDevice&) = delete;

    IDirect3DDevice9* Get() const { return m_device; }

private:
    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
};
