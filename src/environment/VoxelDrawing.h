// What the billboard effects (cloud puffs, dust, explosion voxels, shock
// waves) share: the value curves of a voxel's life, the view mode being
// drawn, turning a square to face the camera, their textures and quads,
// and drawing through an effect technique.
#pragma once

#include "platform/gfx/D3D9.h"
#include "platform/math/D3DXMath.h"

class CGameObject;
class ID3DXEffect;

namespace voxel {

// A vertex with a normal and one texture coordinate: 32 bytes.
struct QUADVERTEX {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
constexpr DWORD kQuadFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// initial + (final - initial) x t^weight: a weight below 1 changes early,
// above 1 late.
float Curve(float fInitial, float fFinal, float t, float fWeight);

// One step of a puff's flight: it rises by fRiseRate, drifts with its
// random velocity and with the wind's x and y only (the wind's z is not
// used), and never sinks into the ground.
void Drift(D3DXMATRIX* pWorld, float fRiseRate, const D3DXVECTOR3& random, const D3DXVECTOR3& wind, float dt);

// Queues a camera-facing square for the transparent pass, keyed by its
// distance, when the sphere of 1.414 x its extent (enough for a square of
// that half side however it turns) is in view; nothing in view mode 1.
void QueueSquare(CGameObject* pObject, float fExtent);

// The view mode of the camera being drawn; 0 without one.
int CurrentViewMode();
// The device's vertex shader version is 2.0 or higher.
bool HasVertexShader20(IDirect3DDevice9* pDevice);
// The Night Vision effect's transparency technique for the device.
const char* NightVisionTransparency(IDirect3DDevice9* pDevice);

// Gives world the current camera's orientation, keeping its position row.
void FaceCamera(D3DXMATRIX* pWorld);

// A texture from an embedded resource as every effect here loads them:
// full mipmap chain, A8R8G8B8, managed, triangle filter with mirroring.
HRESULT CreateTexture(IDirect3DDevice9* pDevice, const char* pszResource, IDirect3DTexture9** ppTexture);
HRESULT CreateTextureFromFile(IDirect3DDevice9* pDevice, const char* pszPath, IDirect3DTexture9** ppTexture);

// The camera-facing square of side 2 as a triangle fan of four vertices,
// normals toward the viewer. A failure shows its message box with the
// caption given and leaves no buffer.
HRESULT CreateSquare(IDirect3DDevice9* pDevice, IDirect3DVertexBuffer9** ppVB, const char* pszCreateFailure,
                     const char* pszCreateCaption, const char* pszLockFailure, const char* pszLockCaption);

// Every pass of the technique, each drawing count primitives from vertex 0.
void DrawPasses(ID3DXEffect* pEffect, IDirect3DDevice9* pDevice, const char* pszTechnique, D3DPRIMITIVETYPE type,
                UINT nCount);

// The blended, depth-write-free state of a transparent billboard, and back.
void SetBlending(IDirect3DDevice9* pDevice);
void RestoreBlending(IDirect3DDevice9* pDevice);

template <class T>
void Release(T*& p)
{
    if (p)
        p->Release();
    p = nullptr;
}

} // namespace voxel
