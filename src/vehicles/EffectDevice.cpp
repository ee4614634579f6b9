/*
 * Creates device buffers already filled from memory and runs draw callbacks through the passes of
 * an effect. Both buffer creators end in Fill, and each reported error leaves through Fail, so the
 * caller gets the original HRESULT after the user has seen the message. The helpers keep no state
 * between calls.
 */
#include "vehicles/EffectDevice.h"

#include "platform/gfx/effects/D3DXEffect.h"
#include "platform/win/MessageBox.h"
#include "view/Camera.h"

#include <cstring>

namespace raceeffects {

bool IsLowResolutionView()
{
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    return pCamera && pCamera->GetViewMode() == CCamera::kViewModeLowResolution;
}

HRESULT Fail(HRESULT hr, const char* pszText, const char* pszCaption)
{
    MessageBox(nullptr, pszText, pszCaption, MB_OK);
    return hr;
}

namespace {

// Copies the bytes into a buffer just made; on a lock failure the buffer
// goes and the message shows.
template <class Buffer>
HRESULT Fill(Buffer** pp, const void* pData, UINT nBytes, const char* pszLockFailed, const char* pszCaption)
{
    void* pLocked = nullptr;
    const HRESULT hr = (*pp)->Lock(0, 0, &pLocked, 0);
    if (FAILED(hr)) {
        SafeRelease(*pp);
        return Fail(hr, pszLockFailed, pszCaption);
    }
    // Both creators size the buffer with this same nBytes, so the copy fills it exactly.
    std::memcpy(pLocked, pData, nBytes);
    (*pp)->Unlock();
    return S_OK;
}

} // namespace

HRESULT CreateFilledVertexBuffer(IDirect3DDevice9* pDevice, const void* pData, UINT nBytes, DWORD dwFVF,
                                 IDirect3DVertexBuffer9** pp, const char* pszCreateFailed,
                                 const char* pszLockFailed, const char* pszCaption)
{
    // Default-pool memory does not survive a device reset, so the owner must release the buffer
    // before the reset and create it again afterwards.
    const HRESULT hr = pDevice->CreateVertexBuffer(nBytes, D3DUSAGE_WRITEONLY, dwFVF, D3DPOOL_DEFAULT, pp, nullptr);
    if (FAILED(hr)) {
        *pp = nullptr;
        return Fail(hr, pszCreateFailed, pszCaption);
    }
    return Fill(pp, pData, nBytes, pszLockFailed, pszCaption);
}

HRESULT CreateFilledIndexBuffer(IDirect3DDevice9* pDevice, const WORD* pIndices, UINT nCount,
                                IDirect3DIndexBuffer9** pp, const char* pszCreateFailed, const char* pszLockFailed,
                                const char* pszCaption)
{
    // nCount counts indices, not bytes: 288 indices make 576 bytes.
    const UINT nBytes = nCount * sizeof(WORD);
    const HRESULT hr =
        pDevice->CreateIndexBuffer(nBytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT, pp, nullptr);
    if (FAILED(hr)) {
        *pp = nullptr;
        return Fail(hr, pszCreateFailed, pszCaption);
    }
    return Fill(pp, pIndices, nBytes, pszLockFailed, pszCaption);
}

const char* VersionedTechnique(IDirect3DDevice9* pDevice, const char* pszTechnique11, const char* pszTechnique20)
{
    // Zeroed first, so a failed query reads as version 0 and picks the 1.1 technique.
    D3DCAPS9 caps{};
    pDevice->GetDeviceCaps(&caps);
    return caps.VertexShaderVersion < D3DVS_VERSION(2, 0) ? pszTechnique11 : pszTechnique20;
}

void DrawWithTechnique(ID3DXEffect* pEffect, const char* pszTechnique, const std::function<void()>& draw)
{
    pEffect->SetTechnique(pszTechnique);
    // Starts at zero so that a failed Begin draws nothing.
    UINT nPasses = 0;
    pEffect->Begin(&nPasses, 0);
    for (UINT i = 0; i < nPasses; ++i) {
        pEffect->BeginPass(i);
        draw();
        pEffect->EndPass();
    }
    pEffect->End();
}

DWORD FloatToDword(float f)
{
    DWORD d = 0;
    // Copies the bits without converting the value: 1.0f becomes 0x3F800000, not 1.
    std::memcpy(&d, &f, sizeof d);
    return d;
}

} // namespace raceeffects
