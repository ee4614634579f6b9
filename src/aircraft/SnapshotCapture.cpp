// Taking a photo: the back buffer copied at full size, reduced to 1/8 on the
// GPU and read back, and the photo placed in front of the camera; the
// full-size texture on the GPU and its eviction under memory shortage.
#include "aircraft/Snapshot.h"

#include "aircraft/SnapshotDrawing.h"
#include "platform/gfx/RefCounted.h"
#include "platform/win/MessageBox.h"
#include "view/Camera.h"
#include "view/ScreenRecords.h"

#include <chrono>
#include <cmath>

using platform::gfx::SafeRelease;

namespace {

constexpr const char* kCaptureCaption = "CSnapshot::CSnapshot()";
// The photo stands this far in front of the capturing camera.
constexpr float kDistanceFromCamera = 5.0f;

// Shows the failure in a modal box and returns false, so that a failing step can end with one
// return statement. The call blocks until the box is closed.
bool Fail(const char* pszText, const char* pszCaption = kCaptureCaption)
{
    MessageBox(nullptr, pszText, pszCaption, MB_OK);
    return false;
}

} // namespace

// Runs the steps in the order their data needs: CopyBackBuffer fills m_Desc and the full-size
// copy, Reduce draws from that copy, and PlaceBeforeCamera divides by the height in m_Desc. The
// first failure stops the chain, and what was created up to then stays in the members.
bool CSnapshot::Capture()
{
    IDirect3DDevice9* pDevice = GetDevice();
    if (!pDevice || !CopyBackBuffer(pDevice) || !Reduce(pDevice))
        return false;
    PlaceBeforeCamera();
    // Local time to the millisecond: photos of one target taken within a
    // second still order by time.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // localtime_r returns null when it cannot convert; m_TimeStamp then keeps the value it had.
    if (localtime_r(&seconds, &local))
        m_TimeStamp = local;
    // The remainder of the milliseconds since the epoch: 1700000000123 gives 123. A time zone
    // shifts the clock by whole seconds, so the value fits the local time as well.
    m_nMilliseconds = int(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    // Set before the device objects are restored, so RestoreDeviceObjects already finds the photo
    // marked as captured.
    m_bCaptured = true;
    if (FAILED(RestoreDeviceObjects(pDevice)))
        return false;
    // No chips yet, so the full-size texture has no use on the GPU.
    SafeRelease(m_pHighResTexture);
    return true;
}

bool CSnapshot::CopyBackBuffer(IDirect3DDevice9* pDevice)
{
    // GetBackBuffer adds a reference, which m_pBackBuffer goes on holding after this method
    // returns.
    if (FAILED(pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &m_pBackBuffer))) {
        m_pBackBuffer = nullptr;
        return Fail("Failed to get d3d device back buffer");
    }
    m_pBackBuffer->GetDesc(&m_Desc);
    const UINT w = m_Desc.Width, h = m_Desc.Height;
    // GetRenderTargetData copies only into system memory of the same size and format as its
    // source, hence the values taken from m_Desc.
    if (FAILED(pDevice->CreateTexture(w, h, 1, 0, m_Desc.Format, D3DPOOL_SYSTEMMEM, &m_pFullCopy, nullptr))) {
        m_pFullCopy = nullptr;
        return Fail("Failed to create memory texture");
    }
    // The shift drops the remainder: 1920 x 1080 gives 240 x 135, but a width of 1366 gives 170,
    // not 170.75.
    if (FAILED(pDevice->CreateTexture(w >> 3, h >> 3, 1, 0, m_Desc.Format, D3DPOOL_SYSTEMMEM, &m_pReducedCopy,
                                      nullptr))) {
        m_pReducedCopy = nullptr;
        return Fail("Failed to create Low Res memory texture");
    }
    IDirect3DSurface9* pFull = nullptr;
    if (FAILED(m_pFullCopy->GetSurfaceLevel(0, &pFull)))
        return Fail("Failed to get memory texture surface");
    const HRESULT hr = pDevice->GetRenderTargetData(m_pBackBuffer, pFull);
    // Released before the result is checked, so that neither path leaks the surface. The texture
    // keeps its level alive by itself.
    pFull->Release();
    if (FAILED(hr))
        return Fail("GetRenderTargetData() failed");
    return true;
}

// Draws the full-size picture onto a render target of 1/8 size and reads that back into
// m_pReducedCopy. Needs m_Desc and m_pFullCopy from CopyBackBuffer.
bool CSnapshot::Reduce(IDirect3DDevice9* pDevice)
{
    // Not truncated like the target's size: for a width of 1366 the quad is 170.75 wide and the
    // target 170, so the quad overhangs a little and is clipped.
    const float w8 = float(m_Desc.Width) / 8.0f, h8 = float(m_Desc.Height) / 8.0f;
    if (FAILED(pDevice->CreateVertexBuffer(4 * sizeof(SCREENVERTEX), D3DUSAGE_DYNAMIC, kSnapshotScreenFvf,
                                           D3DPOOL_DEFAULT, &m_pReductionVB, nullptr))) {
        m_pReductionVB = nullptr;
        return Fail("Failed to create vertex buffer for snapshot ( low res creation )", kSnapshotRestoreCaption);
    }
    SCREENVERTEX* v = nullptr;
    if (FAILED(m_pReductionVB->Lock(0, 0, reinterpret_cast<void**>(&v), 0)))
        return Fail("Failed to lock vertex buffer ( low res creation )", kSnapshotRestoreCaption);
    // The corners run clockwise from the top left, so the fan's two triangles cover the target,
    // with the whole texture stretched over them.
    v[0] = {0, 0, 1, 1, 0xFFFFFFFF, 0, 0};
    v[1] = {w8, 0, 1, 1, 0xFFFFFFFF, 1, 0};
    v[2] = {w8, h8, 1, 1, 0xFFFFFFFF, 1, 1};
    v[3] = {0, h8, 1, 1, 0xFFFFFFFF, 0, 1};
    m_pReductionVB->Unlock();
    // The device cannot draw from a texture in system memory, so the full-size copy goes up to the
    // GPU first.
    CreateHighResHardwareTexture();

    IDirect3DTexture9* pTarget = nullptr;
    IDirect3DSurface9* pTargetSurface = nullptr;
    // Size and format must equal those of m_pReducedCopy, or the read-back in DrawReduction fails.
    // The surface is asked for only when the texture was created.
    if (FAILED(pDevice->CreateTexture(m_Desc.Width >> 3, m_Desc.Height >> 3, 1, D3DUSAGE_RENDERTARGET,
                                      m_Desc.Format, D3DPOOL_DEFAULT, &pTarget, nullptr))
        || FAILED(pTarget->GetSurfaceLevel(0, &pTargetSurface))) {
        SafeRelease(pTarget);
        return Fail("Failed to create render target texture");
    }
    const bool bDone = DrawReduction(pDevice, pTargetSurface);
    pTargetSurface->Release();
    pTarget->Release();
    // The reduction is drawn once; the buffer has no later use.
    SafeRelease(m_pReductionVB);
    return bDone;
}

// Redirects the device to the small target, draws the quad, reads the result back and then puts
// the old target and depth buffer back, also when the read-back has failed.
bool CSnapshot::DrawReduction(IDirect3DDevice9* pDevice, IDirect3DSurface9* pTarget)
{
    IDirect3DSurface9* pOldTarget = nullptr;
    IDirect3DSurface9* pOldDepth = nullptr;
    // Both getters add a reference, which is released below once the surface is set again.
    pDevice->GetRenderTarget(0, &pOldTarget);
    pDevice->GetDepthStencilSurface(&pOldDepth);
    // This also sets the viewport to the whole of the new target.
    pDevice->SetRenderTarget(0, pTarget);
    // Scenes cannot be nested, so a capture has to run outside any other BeginScene and EndScene
    // pair.
    if (SUCCEEDED(pDevice->BeginScene())) {
        pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
        pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
        pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
        pDevice->SetTexture(0, m_pHighResTexture);
        pDevice->SetFVF(kSnapshotScreenFvf);
        pDevice->SetVertexShader(nullptr);
        pDevice->SetStreamSource(0, m_pReductionVB, 0, sizeof(SCREENVERTEX));
        pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
        pDevice->EndScene();
    }
    IDirect3DSurface9* pReduced = nullptr;
    HRESULT hr = m_pReducedCopy->GetSurfaceLevel(0, &pReduced);
    if (SUCCEEDED(hr)) {
        hr = pDevice->GetRenderTargetData(pTarget, pReduced);
        pReduced->Release();
    }
    if (pOldTarget) {
        pDevice->SetRenderTarget(0, pOldTarget);
        pOldTarget->Release();
    }
    // Set even when null, so a device that had no depth buffer has none afterwards.
    pDevice->SetDepthStencilSurface(pOldDepth);
    if (pOldDepth)
        pOldDepth->Release();
    // Unbound because the device holds a reference to a bound texture, which would keep it in
    // memory after Capture releases it.
    pDevice->SetTexture(0, nullptr);
    // Fog follows the global switch, and depth test and writing go on whatever they were before.
    // Alpha blending and alpha testing stay off, so later drawing that needs them must enable
    // them.
    pDevice->SetRenderState(D3DRS_FOGENABLE, IsDistanceFogOn() ? TRUE : FALSE);
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    if (FAILED(hr))
        return Fail("GetRenderTargetData() failed");
    return true;
}

void CSnapshot::PlaceBeforeCamera()
{
    CCamera* camera = CCamera::GetCurrentCamera();
    if (camera)
        m_matCapture = *camera->GetWorldMatrix();
    // Half a turn about the camera's own x axis: the photo's y and z axes
    // are the camera's reversed, so its front faces back at the camera and
    // its texture stands upright as the camera saw it.
    D3DXMATRIX* world = GetWorldMatrix();
    *world = m_matCapture;
    world->_21 = -world->_21, world->_22 = -world->_22, world->_23 = -world->_23;
    world->_31 = -world->_31, world->_32 = -world->_32, world->_33 = -world->_33;
    // Moves along the camera's z axis, taken from m_matCapture because the row in world has just
    // been negated and would lead behind the camera. A camera at the origin looking along +z puts
    // the photo at z = 5.
    world->_41 += kDistanceFromCamera * m_matCapture._31;
    world->_42 += kDistanceFromCamera * m_matCapture._32;
    world->_43 += kDistanceFromCamera * m_matCapture._33;
    // The height the camera sees at that distance, so the photo just fills the capturing view: 90
    // degrees gives 2 * 5 * tan(45) = 10, and 1920 x 1080 pixels then make it 17.78 wide.
    m_fHeight = 2 * kDistanceFromCamera * std::tan(m_fFieldOfView / 2);
    m_fWidth = float(m_Desc.Width) * m_fHeight / float(m_Desc.Height);
    m_fHorizontalFieldOfView = m_fFieldOfView * m_fWidth / m_fHeight;
    // Half the diagonal, the distance from the centre to a corner: about 10.2 for a photo of 17.78
    // x 10.
    m_fRadius = std::sqrt(m_fWidth * m_fWidth / 4 + m_fHeight * m_fHeight / 4);
}

void CSnapshot::CreateHighResHardwareTexture()
{
    IDirect3DDevice9* pDevice = GetDevice();
    if (!pDevice || !m_pFullCopy)
        return;
    // When the GPU has no room, another photo's full-size texture is given up and the creation
    // tried once more in there.
    if (!m_pHighResTexture && FAILED(CreateHighResTexture(pDevice))) {
        SafeRelease(m_pHighResTexture);
        ReleaseLeastRecentlyViewed(this);
    }
    // UpdateTexture copies only the dirty parts of its source, and an earlier upload has cleared
    // them. Without this mark a newly created texture could stay empty.
    m_pFullCopy->AddDirtyRect(nullptr);
    if (!m_pHighResTexture || FAILED(pDevice->UpdateTexture(m_pFullCopy, m_pHighResTexture)))
        MessageBox(nullptr, "Failed to update texture for snapshot", "CSnapshot::CreateHighResHardwareTexture()",
                   MB_OK);
}

HRESULT CSnapshot::CreateHighResTexture(IDirect3DDevice9* pDevice)
{
    // UpdateTexture demands a destination in the default pool. Textures there do not survive a
    // device reset, so the system-memory copy remains the master.
    return pDevice->CreateTexture(m_Desc.Width, m_Desc.Height, 1, 0, m_Desc.Format, D3DPOOL_DEFAULT,
                                  &m_pHighResTexture, nullptr);
}

// Frees one full-size texture, that of the lowest use stamp among the other photos, and tries the
// creation for pPhoto again. pPhoto must not be null and must have its full-size copy.
void CSnapshot::ReleaseLeastRecentlyViewed(CSnapshot* pPhoto)
{
    CSnapshot* pOldest = nullptr;
    // With equal stamps the photo earlier in the list goes: of the stamps 7, 3, 3 it is the
    // second.
    for (CSnapshot* p = s_pFirst; p; p = p->m_pNextSnapshot)
        if (p != pPhoto && p->m_pHighResTexture && (!pOldest || p->m_nUseStamp < pOldest->m_nUseStamp))
            pOldest = p;
    if (pOldest)
        SafeRelease(pOldest->m_pHighResTexture);
    IDirect3DDevice9* pDevice = GetDevice();
    // Tried even when no other photo had a texture to give. On failure the pointer is left null,
    // which callers have to expect.
    if (!pDevice || FAILED(pPhoto->CreateHighResTexture(pDevice))) {
        pPhoto->m_pHighResTexture = nullptr;
        return;
    }
    pPhoto->m_pFullCopy->AddDirtyRect(nullptr);
    pDevice->UpdateTexture(pPhoto->m_pFullCopy, pPhoto->m_pHighResTexture);
}
