/*
 * Creates devices and describes a single adapter with fixed answers and values from the test
 * hooks. Those hooks choose the backend, the behaviour flags that fail and the shader version
 * reported, so they must be set before the call they are to affect. CreateDevice builds a backend,
 * gives it to a new device and hands that device out only once its Start has succeeded.
 */
#include "platform/gfx/Direct3D9.h"

#include "platform/gfx/DeviceTestHooks.h"
#include "platform/gfx/GfxBackend.h"
#include "platform/gfx/gl/GlBackend.h"
#include "platform/gfx/null/NullBackend.h"

#include <cstdio>

namespace {

std::unique_ptr<platform::gfx::GfxBackend> MakeBackend()
{
    if (platform::gfx::DeviceTestHooks::Get().backend == platform::gfx::BackendKind::Null)
        return std::make_unique<platform::gfx::NullBackend>();
    return std::make_unique<platform::gfx::GlBackend>();
}

} // namespace

IDirect3D9* Direct3DCreate9(UINT sdkVersion)
{
    return new IDirect3D9();
}

HRESULT IDirect3D9::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
    D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device)
{
    if (!parameters || !device || adapter != D3DADAPTER_DEFAULT)
        return D3DERR_INVALIDCALL;
    *device = nullptr;
    // The whole flag word is looked up, so failing one combination leaves others that share some
    // of its bits working.
    if (platform::gfx::DeviceTestHooks::Get().failingBehaviorFlags.count(behaviorFlags))
        return D3DERR_NOTAVAILABLE;
    auto* created = new IDirect3DDevice9(MakeBackend(), focusWindow, behaviorFlags);
    if (!created->Start(*parameters)) {
        // The destructor is protected, so a device that did not start is given up through Release;
        // *device stays null.
        created->Release();
        return D3DERR_NOTAVAILABLE;
    }
    *device = created;
    return D3D_OK;
}

HRESULT IDirect3D9::GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier)
{
    if (!identifier)
        return D3DERR_INVALIDCALL;
    *identifier = D3DADAPTER_IDENTIFIER9{};
    // Reads the same hook as MakeBackend, so the description agrees with the backend a device
    // would get.
    const bool null = platform::gfx::DeviceTestHooks::Get().backend == platform::gfx::BackendKind::Null;
    std::snprintf(identifier->Description, sizeof identifier->Description, "%s",
        null ? "Null recording device" : "OpenGL 3.3 core device");
    std::snprintf(identifier->Driver, sizeof identifier->Driver, "%s", "brelmora");
    std::snprintf(identifier->DeviceName, sizeof identifier->DeviceName, "%s", "DISPLAY1");
    return D3D_OK;
}

HRESULT IDirect3D9::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode)
{
    if (!mode)
        return D3DERR_INVALIDCALL;
    *mode = {1920, 1080, 60, D3DFMT_X8R8G8B8};
    return D3D_OK;
}

HRESULT IDirect3D9::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps)
{
    if (!caps)
        return D3DERR_INVALIDCALL;
    const DWORD shader = platform::gfx::DeviceTestHooks::Get().shaderVersion;
    *caps = D3DCAPS9{};
    caps->DeviceType = type;
    // The hook packs major and minor into two bytes: 0x0300 splits into 3 and 0, which
    // D3DVS_VERSION turns into 0xFFFE0300. Zero reports no shader support.
    caps->VertexShaderVersion = shader ? D3DVS_VERSION(shader >> 8, shader & 0xFF) : 0;
    caps->PixelShaderVersion = shader ? D3DPS_VERSION(shader >> 8, shader & 0xFF) : 0;
    caps->MaxActiveLights = D3DMAXLIGHTS;
    return D3D_OK;
}

HRESULT IDirect3D9::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT format, BOOL windowed,
    D3DMULTISAMPLE_TYPE multiSample, DWORD* qualityLevels)
{
    // Quality level i stands for i + 1 samples; four samples are offered.
    if (qualityLevels)
        *qualityLevels = multiSample == D3DMULTISAMPLE_NONMASKABLE ? 4 : 1;
    return D3D_OK;
}
