// Helpers for the flat pictures drawn over the view: four pre-transformed
// vertices of a square, turned about its centre, in the fan order (left,
// top), (right, top), (right, bottom), (left, bottom), and the size of the
// render target being drawn.
#pragma once

#include "platform/gfx/D3D9.h"
#include "view/ScreenRecords.h"

struct QUADLAYOUT {
    float left, top, right, bottom;
};

// Turns the square counter-clockwise on the screen (y downwards) by fAngle
// radians; the texture spans u0..u1 across and 0..1 downwards.
void MakeTurnedQuad(SCREENVERTEX* pOut, const QUADLAYOUT& square, float fAngle, D3DCOLOR color, float u0, float u1);

// An upright quad in the fan order, the texture spanning it once.
void MakeFanQuad(SCREENVERTEX* pOut, float left, float top, float right, float bottom, D3DCOLOR color);
// Draws a quad buffer in the fan order with the texture; nothing without a buffer.
void DrawFanQuad(IDirect3DDevice9* pDevice, IDirect3DTexture9* pTexture, IDirect3DVertexBuffer9* pBuffer);

// Creates a 112-byte quad buffer in the default pool and fills it; on a
// failure the message with the caption is shown and the result returned.
// A failed lock is told with its own caption where one is given.
HRESULT CreateQuadBuffer(IDirect3DDevice9* pDevice, DWORD usage, const SCREENVERTEX* pVertices,
                         IDirect3DVertexBuffer9** ppBuffer, const char* pszCreateFailed,
                         const char* pszLockFailed, const char* pszCaption, const char* pszLockCaption = nullptr);
// Rewrites a quad buffer; false when it cannot be locked.
bool WriteQuadBuffer(IDirect3DVertexBuffer9* pBuffer, const SCREENVERTEX* pVertices);

// A texture of the program's own resources, one level, black keyed out.
HRESULT CreateOverlayTexture(IDirect3DDevice9* pDevice, const char* pszResource, IDirect3DTexture9** ppTexture);

// Width and height of render target 0; false without one.
bool GetRenderTargetSize(IDirect3DDevice9* pDevice, float* pfWidth, float* pfHeight);

// Draws the quads added over what is there (source and destination ONE),
// without fog or depth, then restores the standing state.
void DrawAdditiveQuads(IDirect3DDevice9* pDevice, IDirect3DTexture9* pTexture, IDirect3DVertexBuffer9* pFirst,
                       IDirect3DVertexBuffer9* pSecond);

// Releases each object given and clears its pointer.
template <typename... T>
void ReleaseAll(T**... ppObjects)
{
    auto release = [](auto** pp) {
        if (*pp) {
            (*pp)->Release();
            *pp = nullptr;
        }
    };
    (release(ppObjects), ...);
}

// The standing state after an overlay: depth on, blending and alpha test
// off, fog as the scene has it.
void RestoreOverlayState(IDirect3DDevice9* pDevice);
