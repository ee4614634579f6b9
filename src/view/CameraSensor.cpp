// The render order of the cameras and the sensor views: which target each
// camera draws into, the static noise inside a sensor picture, and the
// screen-effects pass that puts the pictures, the camera windows, the
// vignettes and the indicator lamp on the back buffer.
#include "view/Camera.h"

#include "view/RangeFinder.h"
#include "view/Romad.h"
#include "view/TextureStageDefaults.h"

namespace {

constexpr UINT kScreenStride = sizeof(SCREENVERTEX);
constexpr UINT kPointStride = sizeof(SCREENPOINTVERTEX);

IDirect3DSurface9* TextureSurface(IDirect3DTexture9* pTexture)
{
    IDirect3DSurface9* pSurface = nullptr;
    if (pTexture && FAILED(pTexture->GetSurfaceLevel(0, &pSurface)))
        pSurface = nullptr;
    return pSurface;
}

void DrawQuadFan(IDirect3DDevice9* pDevice, IDirect3DTexture9* pTexture, IDirect3DVertexBuffer9* pVB)
{
    pDevice->SetTexture(0, pTexture);
    pDevice->SetStreamSource(0, pVB, 0, kScreenStride);
    pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
}

} // namespace

bool CCamera::IsSensorView() const
{
    return m_nViewMode == kViewModeNightVision || m_nViewMode == kViewModeInfrared;
}

void CCamera::BeginRender(CCamera* pCamera)
{
    if (!pCamera)
        return;
    if (IDirect3DDevice9* pDevice = GetDevice()) {
        if (IDirect3DSurface9* pSurface = pCamera->SelectRenderTarget(pDevice)) {
            pDevice->SetRenderTarget(0, pSurface);
            pSurface->Release();
        }
    }
    s_pCurrentCamera = pCamera;
    pCamera->UpdateViewMatrix();
}

// Falls back to the back buffer when the camera's own target is missing (a
// failed restore), so that a frame is still drawn somewhere.
IDirect3DSurface9* CCamera::SelectRenderTarget(IDirect3DDevice9* pDevice)
{
    IDirect3DSurface9* pSurface = nullptr;
    if (IsSensorView() && m_nKind == kKindMain) {
        // Two targets in turn: the screen effects blend the last two frames.
        const int n = s_bSensorToggle ? 0 : 1;
        pSurface = TextureSurface(m_pSensorTarget[n]);
        if (pSurface)
            m_bSensorTargetRendered[n] = 1;
        s_bSensorToggle = !s_bSensorToggle;
    } else if (IsSensorView()) {
        pSurface = TextureSurface(m_pSensorTarget[0]);
    } else if (m_nKind == kKindWindow) {
        pSurface = TextureSurface(m_pWindowTexture);
    }
    if (!pSurface && FAILED(pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pSurface)))
        pSurface = nullptr;
    return pSurface;
}

CCamera* CCamera::ActivateNextCamera(CCamera* pCamera)
{
    CCamera* pNext = pCamera ? pCamera->m_pNextCamera : nullptr;
    if (pNext)
        BeginRender(pNext);
    return pNext;
}

void CCamera::RenderSensorNoise(IDirect3DDevice9* pDevice)
{
    if (!pDevice || !IsSensorView())
        return;
    IDirect3DVertexBuffer9* pGrid =
        m_nViewMode == kViewModeNightVision ? s_pNightVisionStaticVB : s_pInfraredStaticVB;
    pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    pDevice->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    pDevice->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    pDevice->SetVertexShader(nullptr);
    // The static's transparency is its vertices' alpha; the terrain and the
    // sky leave the alpha taken from the texture alone.
    ModulateTextureByVertexColour(pDevice);
    if (pGrid) {
        pDevice->SetTexture(0, s_pStaticTexture);
        pDevice->SetStreamSource(0, pGrid, 0, kScreenStride);
        pDevice->SetFVF(SCREENVERTEX::FVF);
        pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, UINT(2 * s_nGridComplexity * s_nGridComplexity));
    }
    if (m_nViewMode == kViewModeNightVision && s_pSaturationVB) {
        // Opaque single green pixels: the sensor's saturated cells.
        pDevice->SetTexture(0, nullptr);
        pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        pDevice->SetStreamSource(0, s_pSaturationVB, 0, kPointStride);
        pDevice->SetFVF(SCREENPOINTVERTEX::FVF);
        pDevice->DrawPrimitive(D3DPT_POINTLIST, 0, UINT(s_nSaturationSpecs));
    }
    pDevice->SetRenderState(D3DRS_FOGENABLE, IsDistanceFogOn() ? TRUE : FALSE);
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

void CCamera::RenderScreenEffects(IDirect3DDevice9* pDevice)
{
    if (!pDevice)
        return;
    IDirect3DSurface9* pBackBuffer = nullptr;
    if (SUCCEEDED(pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer))) {
        pDevice->SetRenderTarget(0, pBackBuffer);
        pBackBuffer->Release();
    }
    pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    pDevice->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetFVF(SCREENVERTEX::FVF);
    // The persistence blends each picture by its vertices' half alpha.
    ModulateTextureByVertexColour(pDevice);

    // The main camera first, then the windows from the newest to the oldest,
    // so older windows lie on top.
    for (CCamera* c = s_pLastCamera; c; c = c->m_pPrevCamera) {
        if (c->m_nKind == kKindMain) {
            if (c->IsSensorView())
                c->DrawSensorPicture(pDevice);
            if (CRangeFinder::GetRangeFinder())
                CRangeFinder::RenderOverlay();
            pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
        } else if (GetFrameCount() - c->m_nCreationFrame > kWindowCadence) {
            c->DrawWindowQuad(pDevice);
        }
        if (!c->IsSensorView())
            continue;
        if (!CRangeFinder::GetRangeFinder())
            c->DrawVignette(pDevice);
        // Renewed at most once a frame: the rebuild stores the time.
        if (GetTime() - s_fLastNoiseTime > s_fRefreshRate)
            RebuildStaticEffectMesh();
    }

    pDevice->SetRenderState(D3DRS_FOGENABLE, IsDistanceFogOn() ? TRUE : FALSE);
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    pDevice->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

// Persistence: the previous frame, then the one just drawn, each at half
// opacity over the back buffer, which is not cleared in a sensor view.
void CCamera::DrawSensorPicture(IDirect3DDevice9* pDevice)
{
    if (!s_pMainWindowVB)
        return;
    // The toggle has already flipped for this frame: when it is 1 the newest
    // frame went into target 1.
    const int newest = s_bSensorToggle ? 1 : 0;
    const int previous = 1 - newest;
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    if (m_bSensorTargetRendered[previous])
        DrawQuadFan(pDevice, m_pSensorTarget[previous], s_pMainWindowVB);
    if (m_bSensorTargetRendered[newest])
        DrawQuadFan(pDevice, m_pSensorTarget[newest], s_pMainWindowVB);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

void CCamera::DrawWindowQuad(IDirect3DDevice9* pDevice)
{
    if (!m_pWindowVB)
        return;
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    DrawQuadFan(pDevice, IsSensorView() ? m_pSensorTarget[0] : m_pWindowTexture, m_pWindowVB);
}

void CCamera::DrawVignette(IDirect3DDevice9* pDevice)
{
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetFVF(SCREENVERTEX::FVF);
    if (m_pVignetteVB) {
        pDevice->SetTexture(0, s_pVignetteTexture);
        pDevice->SetStreamSource(0, m_pVignetteVB, 0, kScreenStride);
        pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 4);
    }
    CRomad* pObserver = CRomad::GetRomad();
    if (m_nKind == kKindMain && m_nViewMode == kViewModeNightVision && pObserver &&
        pObserver->IsNodIndicatorOn() && s_pIndicatorVB) {
        pDevice->SetTexture(0, s_pIndicatorTexture);
        pDevice->SetStreamSource(0, s_pIndicatorVB, 0, kScreenStride);
        pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    }
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}
