// The object that creates devices and describes the adapter.
#pragma once

#include "platform/gfx/Direct3DDevice9.h"

class IDirect3D9 : public platform::gfx::RefCounted {
public:
    // Tries to make a device with these behaviour flags; test hooks can make
    // chosen flag sets fail, so the program's fallbacks can be exercised.
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
        D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device);
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier);
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode);
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps);
    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT format, BOOL windowed,
        D3DMULTISAMPLE_TYPE multiSample, DWORD* qualityLevels);
    UINT GetAdapterCount() const { return 1; }
};

using LPDIRECT3D9 = IDirect3D9*;

IDirect3D9* Direct3DCreate9(UINT sdkVersion);
