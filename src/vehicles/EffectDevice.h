// What the race effects (gate flash, tyre tracks and debris, dirt spray)
// share in drawing: the low-resolution view that shows none of them, the
// message box on a failed device object, buffers filled from memory, and
// drawing through every pass of an effect technique.
#pragma once

#include "platform/gfx/D3D9.h"

#include <functional>

class ID3DXEffect;

namespace raceeffects {

// The current camera shows the low-resolution view (mode 1).
bool IsLowResolutionView();

// Shows the message box and hands the error back.
HRESULT Fail(HRESULT hr, const char* pszText, const char* pszCaption);

// A write-only buffer in the default pool holding the bytes; a failure
// shows the create or lock message and leaves *pp null.
HRESULT CreateFilledVertexBuffer(IDirect3DDevice9* pDevice, const void* pData, UINT nBytes, DWORD dwFVF,
                                 IDirect3DVertexBuffer9** pp, const char* pszCreateFailed,
                                 const char* pszLockFailed, const char* pszCaption);
HRESULT CreateFilledIndexBuffer(IDirect3DDevice9* pDevice, const WORD* pIndices, UINT nCount,
                                IDirect3DIndexBuffer9** pp, const char* pszCreateFailed, const char* pszLockFailed,
                                const char* pszCaption);

// pszBase + "_1_1" below vertex shader 2.0, else pszBase + "_2_0".
const char* VersionedTechnique(IDirect3DDevice9* pDevice, const char* pszTechnique11, const char* pszTechnique20);

// Sets the technique and calls draw once per pass.
void DrawWithTechnique(ID3DXEffect* pEffect, const char* pszTechnique, const std::function<void()>& draw);

// The bits of a float, for render states that take floats.
DWORD FloatToDword(float f);

} // namespace raceeffects
