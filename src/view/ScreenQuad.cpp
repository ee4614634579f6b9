/*
 * Builds, stores and draws flat textured quads given directly in render-target pixels. A caller
 * lays out four vertices with MakeTurnedQuad or MakeFanQuad, puts them in a buffer with
 * CreateQuadBuffer, rewrites them later through WriteQuadBuffer and draws them as a two-triangle
 * fan. DrawAdditiveQuads sets up and restores its own render states, while DrawFanQuad relies on
 * those its caller has set. Nothing is kept between calls; buffers and textures belong to the
 * caller.
 */
#include "view/ScreenQuad.h"

#include "platform/d3dx/D3DXTexture.h"
#include "platform/win/MessageBox.h"
#include "scene/objects/GameObject.h"

#include <cmath>
#include <cstring>

void MakeTurnedQuad(SCREENVERTEX* pOut, const QUADLAYOUT& square, float fAngle, D3DCOLOR color, float u0, float u1)
{
    const float cx = (square.left + square.right) / 2;
    const float cy = (square.top + square.bottom) / 2;
    const float c = std::cos(fAngle);
    const float s = std::sin(fAngle);
    // Each corner carries its texture coordinates with it, so the picture turns together with the
    // quad.
    const float corners[4][4] = {{square.left, square.top, u0, 0},
                                 {square.right, square.top, u1, 0},
                                 {square.right, square.bottom, u1, 1},
                                 {square.left, square.bottom, u0, 1}};
    for (int i = 0; i < 4; ++i) {
        const float dx = corners[i][0] - cx;
        const float dy = corners[i][1] - cy;
        // With y downwards these signs turn counter-clockwise: at 90 degrees a point 10 above the
        // centre, dx 0 and dy -10, lands 10 to its left.
        pOut[i] = {cx + dx * c + dy * s, cy + dy * c - dx * s, 1.0f, 1.0f, color, corners[i][2], corners[i][3]};
    }
}

bool WriteQuadBuffer(IDirect3DVertexBuffer9* pBuffer, const SCREENVERTEX* pVertices)
{
    void* pData = nullptr;
    // A missing buffer counts as a failed lock, so callers may pass one that was never made. Zero
    // offset and size lock the whole buffer.
    if (!pBuffer || FAILED(pBuffer->Lock(0, 0, &pData, 0)))
        return false;
    std::memcpy(pData, pVertices, 4 * sizeof(SCREENVERTEX));
    pBuffer->Unlock();
    return true;
}

HRESULT CreateQuadBuffer(IDirect3DDevice9* pDevice, DWORD usage, const SCREENVERTEX* pVertices,
                         IDirect3DVertexBuffer9** ppBuffer, const char* pszCreateFailed,
                         const char* pszLockFailed, const char* pszCaption, const char* pszLockCaption)
{
    // Default-pool buffers do not survive a device reset; the owner has to release them before it
    // and create them again afterwards.
    HRESULT hr = pDevice->CreateVertexBuffer(4 * sizeof(SCREENVERTEX), usage, SCREENVERTEX::FVF, D3DPOOL_DEFAULT,
                                             ppBuffer, nullptr);
    if (FAILED(hr)) {
        MessageBox(nullptr, pszCreateFailed, pszCaption, MB_OK);
        return hr;
    }
    // WriteQuadBuffer tells only success or failure, hence the general E_FAIL. The buffer already
    // made stays in *ppBuffer for the caller to release.
    if (!WriteQuadBuffer(*ppBuffer, pVertices)) {
        MessageBox(nullptr, pszLockFailed, pszLockCaption ? pszLockCaption : pszCaption, MB_OK);
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CreateOverlayTexture(IDirect3DDevice9* pDevice, const char* pszResource, IDirect3DTexture9** ppTexture)
{
    const DWORD filter = D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR;
    // The managed pool lets the texture outlive a device reset, unlike the quad buffers. The
    // colour key is opaque black, and texels matching it become transparent. The null module means
    // the program's own executable.
    return D3DXCreateTextureFromResourceExA(pDevice, nullptr, pszResource, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                            D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, filter, filter,
                                            D3DCOLOR_ARGB(255, 0, 0, 0), nullptr, nullptr, ppTexture);
}

bool GetRenderTargetSize(IDirect3DDevice9* pDevice, float* pfWidth, float* pfHeight)
{
    IDirect3DSurface9* pTarget = nullptr;
    // On failure the two outputs are left untouched.
    if (!pDevice || FAILED(pDevice->GetRenderTarget(0, &pTarget)) || !pTarget)
        return false;
    D3DSURFACE_DESC desc;
    pTarget->GetDesc(&desc);
    // GetRenderTarget adds a reference; without this release the surface would leak and a later
    // device reset would fail.
    pTarget->Release();
    *pfWidth = float(desc.Width);
    *pfHeight = float(desc.Height);
    return true;
}

void DrawAdditiveQuads(IDirect3DDevice9* pDevice, IDirect3DTexture9* pTexture, IDirect3DVertexBuffer9* pFirst,
                       IDirect3DVertexBuffer9* pSecond)
{
    pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    // Both factors are ONE, so black adds nothing and bright parts saturate: 0x40 over 0x80 gives
    // 0xC0. Short of saturation, the order of the two quads makes no difference.
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    pDevice->SetTexture(0, pTexture);
    pDevice->SetFVF(SCREENVERTEX::FVF);
    pDevice->SetVertexShader(nullptr);
    for (IDirect3DVertexBuffer9* pBuffer : {pFirst, pSecond}) {
        // A buffer that failed to be made is left out.
        if (!pBuffer)
            continue;
        pDevice->SetStreamSource(0, pBuffer, 0, sizeof(SCREENVERTEX));
        pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
    }
    pDevice->SetTexture(0, nullptr);
    RestoreOverlayState(pDevice);
    // RestoreOverlayState leaves the blend factors alone, so the usual alpha pair is put back
    // here.
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void RestoreOverlayState(IDirect3DDevice9* pDevice)
{
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_FOGENABLE, CGameObject::IsDistanceFogOn() ? TRUE : FALSE);
}

void MakeFanQuad(SCREENVERTEX* pOut, float left, float top, float right, float bottom, D3DCOLOR color)
{
    // The order matters to the fan, which draws corners 0, 1, 2 and then 0, 2, 3. The result
    // matches MakeTurnedQuad at angle 0 with u from 0 to 1.
    pOut[0] = SCREENVERTEX{left, top, 1.0f, 1.0f, color, 0, 0};
    pOut[1] = SCREENVERTEX{right, top, 1.0f, 1.0f, color, 1, 0};
    pOut[2] = SCREENVERTEX{right, bottom, 1.0f, 1.0f, color, 1, 1};
    pOut[3] = SCREENVERTEX{left, bottom, 1.0f, 1.0f, color, 0, 1};
}

void DrawFanQuad(IDirect3DDevice9* pDevice, IDirect3DTexture9* pTexture, IDirect3DVertexBuffer9* pBuffer)
{
    // Vertex format, blending and depth are not set here, so the caller must set SCREENVERTEX::FVF
    // and its states first. The texture stays bound afterwards.
    if (!pBuffer)
        return;
    pDevice->SetTexture(0, pTexture);
    pDevice->SetStreamSource(0, pBuffer, 0, sizeof(SCREENVERTEX));
    pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
}
