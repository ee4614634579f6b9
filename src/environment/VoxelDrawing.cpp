/*
 * Supplies the motion, culling, resources and render state that billboard effects share. An effect
 * moves its world matrix with Drift, turns it with FaceCamera and queues itself through
 * QueueSquare; when drawn, it brackets DrawPasses with SetBlending and RestoreBlending. The
 * functions keep no state of their own between calls: they work on the caller's matrix, the
 * current camera and the device, whose render states stay changed until they are set back.
 */
#include "environment/VoxelDrawing.h"

#include "platform/d3dx/D3DXTexture.h"
#include "platform/gfx/effects/D3DXEffect.h"
#include "platform/win/MessageBox.h"
#include "scene/objects/GameObject.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"
#include "view/TextureStageDefaults.h"

#include <algorithm>

#include <cmath>

namespace voxel {

namespace {

// Used both for scaling the image and for building its mipmaps.
constexpr DWORD kFilter = D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR;
// A square's half diagonal over its half side.
constexpr float kHalfDiagonal = 1.414f;

} // namespace

// With 0.8 to 0, weight 0.5 and t = 0.25, the power is 0.5 and the result 0.4. A negative t with a
// fractional weight gives NaN, so t must not fall below 0.
float Curve(float fInitial, float fFinal, float t, float fWeight)
{
    return fInitial + (fFinal - fInitial) * std::pow(t, fWeight);
}

void Drift(D3DXMATRIX* pWorld, float fRiseRate, const D3DXVECTOR3& random, const D3DXVECTOR3& wind, float dt)
{
    pWorld->_41 += (random.x + wind.x) * dt;
    pWorld->_42 += (random.y + wind.y) * dt;
    pWorld->_43 += (fRiseRate + random.z) * dt;
    // The ground is looked up after x and y have moved, so the puff is held above the terrain at
    // its new place.
    pWorld->_43 = std::max(pWorld->_43, CTerrain::GetElevation(pWorld->_41, pWorld->_42));
}

void QueueSquare(CGameObject* pObject, float fExtent)
{
    if (CurrentViewMode() == CCamera::kViewModeLowResolution)
        return;
    D3DXVECTOR3 position;
    pObject->GetPosition(&position);
    // The sphere reaches the square's corners: an extent of 10 is tested with radius 14.14.
    // Testing with the extent alone would drop squares whose corners still show.
    if (pObject->IsSphereInView(&position, fExtent * kHalfDiagonal))
        pObject->QueueTransparent(pObject->GetDistanceToCamera());
}

int CurrentViewMode()
{
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    return pCamera ? pCamera->GetViewMode() : 0;
}

bool HasVertexShader20(IDirect3DDevice9* pDevice)
{
    // Zeroed first, so that if the query fails without filling it the version reads as 0 and the
    // answer is false.
    D3DCAPS9 caps{};
    pDevice->GetDeviceCaps(&caps);
    return caps.VertexShaderVersion >= D3DVS_VERSION(2, 0);
}

const char* NightVisionTransparency(IDirect3DDevice9* pDevice)
{
    return HasVertexShader20(pDevice) ? "DefaultTransparency_2_0" : "DefaultTransparency_1_1";
}

// Replaces the first three rows whole, so any scale held in them is lost and has to be applied
// afterwards. Without a current camera the matrix stays as it was.
void FaceCamera(D3DXMATRIX* pWorld)
{
    CCamera* pCamera = CCamera::GetCurrentCamera();
    if (!pCamera)
        return;
    const D3DXMATRIX* eye = pCamera->GetWorldMatrix();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            pWorld->m[row][col] = eye->m[row][col];
}

HRESULT CreateTexture(IDirect3DDevice9* pDevice, const char* pszResource, IDirect3DTexture9** ppTexture)
{
    const HRESULT hr = D3DXCreateTextureFromResourceExA(pDevice, nullptr, pszResource, D3DX_DEFAULT, D3DX_DEFAULT,
                                                        D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, kFilter,
                                                        kFilter, 0, nullptr, nullptr, ppTexture);
    // A null pointer lets the caller pass the texture to Release whether or not loading worked.
    if (FAILED(hr))
        *ppTexture = nullptr;
    return hr;
}

HRESULT CreateTextureFromFile(IDirect3DDevice9* pDevice, const char* pszPath, IDirect3DTexture9** ppTexture)
{
    const HRESULT hr = D3DXCreateTextureFromFileExA(pDevice, pszPath, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                    D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, kFilter, kFilter, 0, nullptr,
                                                    nullptr, ppTexture);
    if (FAILED(hr))
        *ppTexture = nullptr;
    return hr;
}

HRESULT CreateSquare(IDirect3DDevice9* pDevice, IDirect3DVertexBuffer9** ppVB, const char* pszCreateFailure,
                     const char* pszCreateCaption, const char* pszLockFailure, const char* pszLockCaption)
{
    // Clockwise from the top left, as the fan needs: two triangles, 0-1-2 and 0-2-3. Texture v
    // runs downward, so the top edge has v = 0.
    static const QUADVERTEX kSquare[4] = {
        {-1, 1, 0, 0, 0, -1, 0, 0},
        {1, 1, 0, 0, 0, -1, 1, 0},
        {1, -1, 0, 0, 0, -1, 1, 1},
        {-1, -1, 0, 0, 0, -1, 0, 1},
    };
    // Default-pool buffers do not survive a device reset; this one must be released before the
    // reset and created again after it.
    HRESULT hr = pDevice->CreateVertexBuffer(sizeof kSquare, 0, kQuadFVF, D3DPOOL_DEFAULT, ppVB, nullptr);
    if (FAILED(hr)) {
        *ppVB = nullptr;
        MessageBox(nullptr, pszCreateFailure, pszCreateCaption, MB_OK);
        return hr;
    }
    QUADVERTEX* v = nullptr;
    hr = (*ppVB)->Lock(0, 0, reinterpret_cast<void**>(&v), 0);
    if (FAILED(hr)) {
        // Release also nulls the caller's pointer, so a failed lock leaves no half-made buffer
        // behind.
        Release(*ppVB);
        MessageBox(nullptr, pszLockFailure, pszLockCaption, MB_OK);
        return hr;
    }
    for (int i = 0; i < 4; ++i)
        v[i] = kSquare[i];
    (*ppVB)->Unlock();
    return S_OK;
}

// The caller sets the stream source, vertex format and effect parameters first. nCount counts
// primitives, not vertices: the four-vertex square is a fan of 2.
void DrawPasses(ID3DXEffect* pEffect, IDirect3DDevice9* pDevice, const char* pszTechnique, D3DPRIMITIVETYPE type,
                UINT nCount)
{
    pEffect->SetTechnique(pszTechnique);
    // Stays 0 if Begin fails without setting it, and then nothing is drawn.
    UINT nPasses = 0;
    pEffect->Begin(&nPasses, 0);
    for (UINT i = 0; i < nPasses; ++i) {
        pEffect->BeginPass(i);
        pDevice->DrawPrimitive(type, 0, nCount);
        pEffect->EndPass();
    }
    pEffect->End();
}

void SetBlending(IDirect3DDevice9* pDevice)
{
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Depth writes are off so that a see-through billboard does not hide what is drawn behind it
    // later; the depth test itself is left alone.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(CGameObject::GetMipFilter()));
    // Billboards fade through their material's alpha; the sky and the
    // terrain leave the stage taking alpha from the texture alone.
    ModulateTextureByVertexColour(pDevice);
}

// Sets fixed values, not those found by SetBlending, so a caller that relied on others must set
// them again. The blend factors stay as they are, since they have no effect while blending is off.
void RestoreBlending(IDirect3DDevice9* pDevice)
{
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
}

} // namespace voxel
