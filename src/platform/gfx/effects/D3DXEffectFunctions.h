// Making effects: from the program's embedded effect texts (by resource
// number), from a file, or from text in memory. Compile errors come back in
// the errors buffer when one is asked for.
#pragma once

#include "platform/gfx/effects/D3DXBuffer.h"
#include "platform/gfx/effects/D3DXEffect.h"

// Accepted for the callers that ask for it; our effects carry no debug
// information either way.
constexpr DWORD D3DXSHADER_DEBUG = 0x1;

// A compile-time value for an effect: the list ends with a null Name. An
// effect declares the macros it takes, with their defaults (EffectSource.h).
struct D3DXMACRO {
    const char* Name;
    const char* Definition;
};

HRESULT D3DXCreateEffect(LPDIRECT3DDEVICE9 device, const void* data, UINT length, const void* defines,
    void* include, DWORD flags, void* pool, LPD3DXEFFECT* effect, LPD3DXBUFFER* errors);
HRESULT D3DXCreateEffectFromResourceA(LPDIRECT3DDEVICE9 device, HMODULE module, const char* resource,
    const void* defines, void* include, DWORD flags, void* pool, LPD3DXEFFECT* effect, LPD3DXBUFFER* errors);
HRESULT D3DXCreateEffectFromFileA(LPDIRECT3DDEVICE9 device, const char* file, const void* defines, void* include,
    DWORD flags, void* pool, LPD3DXEFFECT* effect, LPD3DXBUFFER* errors);
