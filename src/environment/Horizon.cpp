/*
 * Draws the sky through one registered object. The static functions look up that object and the
 * current device, do nothing if either is missing, and pass the work on to Draw. Draw needs the
 * nine device objects in m_objects, which RestoreDeviceObjects fills beforehand; with one missing
 * it just clears the view. Otherwise it paints dome, polar cap and skyline in that order, each
 * over the last, and ends by setting the states the scene expects.
 */
#include "environment/Horizon.h"

#include "environment/Lighting.h"
#include "platform/win/MessageBox.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

namespace {

constexpr DWORD kSkyFvf = D3DFVF_XYZ | D3DFVF_TEX1;
// Five floats of four bytes: x, y, z, u, v. This must match the vertices written when the buffers
// are built.
constexpr UINT kSkyStride = 20;

// Setting the pointer to null matters as much as the release: RestoreDeviceObjects rebuilds just
// what is null, and a second call here does nothing.
template <typename T>
void ReleaseAndClear(T** pp)
{
    if (*pp) {
        (*pp)->Release();
        *pp = nullptr;
    }
}

} // namespace

CHorizon* CHorizon::s_pHorizon = nullptr;

CHorizon::CHorizon(int nSkyBitmap) : CGameObject(0xFFFFFFFF), m_nSkyBitmap(nSkyBitmap)
{
    // The message does not stop construction: the newest object takes over as the one the static
    // functions use.
    if (s_pHorizon)
        MessageBox(nullptr, "Attempt to create multiple CHorizon objects", "CHorizon::CHorizon()",
                   MB_ICONERROR | MB_OK);
    s_pHorizon = this;
}

CHorizon::~CHorizon()
{
    // An older object that was replaced must not unregister its successor.
    if (s_pHorizon == this)
        s_pHorizon = nullptr;
    DeleteDeviceObjects();
}

// The buffers are in D3DPOOL_DEFAULT, so a device reset fails unless they are released first;
// InvalidateDeviceObjects comes here for that.
void CHorizon::DeleteDeviceObjects()
{
    ReleaseAndClear(&m_objects.pSkyTexture);
    ReleaseAndClear(&m_objects.pPolarTexture);
    ReleaseAndClear(&m_objects.pFogTexture);
    ReleaseAndClear(&m_objects.pSkylineTexture);
    ReleaseAndClear(&m_objects.pDomeVB);
    ReleaseAndClear(&m_objects.pDomeIB);
    ReleaseAndClear(&m_objects.pSkylineVB);
    ReleaseAndClear(&m_objects.pSkylineIB);
    ReleaseAndClear(&m_objects.pPolarVB);
}

void CHorizon::RenderHorizon()
{
    IDirect3DDevice9* pDevice = CGameObject::GetDevice();
    if (s_pHorizon && pDevice)
        s_pHorizon->Draw(pDevice);
}

bool CHorizon::CanRenderBehindScene()
{
    return s_pHorizon && CGameObject::GetDevice() && s_pHorizon->IsComplete();
}

void CHorizon::RenderHorizonBehindScene()
{
    IDirect3DDevice9* pDevice = CGameObject::GetDevice();
    if (s_pHorizon && pDevice)
        s_pHorizon->Draw(pDevice, true);
}

int CHorizon::GetSkyBitmap() { return s_pHorizon ? s_pHorizon->m_nSkyBitmap : 0; }

void CHorizon::SetSkyBitmap(int nSkyBitmap)
{
    if (!s_pHorizon)
        return;
    s_pHorizon->m_nSkyBitmap = nSkyBitmap;
    // Both textures come from the sky picture, the polar one being sampled from it. They must be
    // null before the restore, which skips what exists. Without a device they stay null and the
    // horizon counts as incomplete until a later restore.
    ReleaseAndClear(&s_pHorizon->m_objects.pSkyTexture);
    ReleaseAndClear(&s_pHorizon->m_objects.pPolarTexture);
    if (IDirect3DDevice9* pDevice = CGameObject::GetDevice())
        s_pHorizon->RestoreDeviceObjects(pDevice);
}

bool CHorizon::IsComplete() const
{
    return m_objects.pSkyTexture && m_objects.pPolarTexture && m_objects.pFogTexture && m_objects.pSkylineTexture && m_objects.pDomeVB && m_objects.pDomeIB &&
           m_objects.pSkylineVB && m_objects.pSkylineIB && m_objects.pPolarVB;
}

void CHorizon::SetEmissive(IDirect3DDevice9* pDevice, float r, float g, float b)
{
    // Diffuse and ambient colour stay black, so with lighting on the scene's lights add nothing
    // and the emissive colour alone tints the texture.
    D3DMATERIAL9 material{};
    material.Diffuse.a = 1;
    material.Ambient.a = 1;
    material.Emissive = {r, g, b, 1};
    pDevice->SetMaterial(&material);
}

void CHorizon::SetDomeMaterial(IDirect3DDevice9* pDevice)
{
    const float daylight = GetDaylight() > 0 ? GetDaylight() : 0.0f;
    const CCamera* camera = CCamera::GetCurrentCamera();
    const int mode = camera ? camera->GetViewMode() : 0;
    // Night vision keeps the green at half strength or more: daylight 0.2 gives 0.5, daylight 0.8
    // gives 0.8. Infrared multiplies the picture by zero, which leaves the dome black.
    if (mode == CCamera::kViewModeNightVision)
        SetEmissive(pDevice, 0, daylight > 0.5f ? daylight : 0.5f, 0);
    else if (mode == CCamera::kViewModeInfrared)
        SetEmissive(pDevice, 0, 0, 0);
    else
        SetEmissive(pDevice, daylight, daylight, daylight);
}

void CHorizon::SetSkylineMaterial(IDirect3DDevice9* pDevice)
{
    const D3DCOLOR c = CGameObject::IsDistanceFogOn() ? CTerrain::GetFogColor() : CTerrain::GetSkylineColor();
    // Splits 0xAARRGGBB into fractions: 0x00FF8000 becomes red 1, green about 0.5, blue 0.
    SetEmissive(pDevice, float((c >> 16) & 0xFF) / 255, float((c >> 8) & 0xFF) / 255, float(c & 0xFF) / 255);
}

void CHorizon::Draw(IDirect3DDevice9* pDevice, bool bBehindScene)
{
    if (!IsComplete()) {
        // A sky without its picture or geometry (a failed restore, or a
        // number that names no picture) would leave the last frame or a
        // flat dome behind: the plain sky colour is the honest picture.
        pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, GetSkyClearColor(), 1.0f, 0);
        return;
    }
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    if (CCamera* camera = CCamera::GetCurrentCamera()) {
        const D3DXMATRIX* cameraWorld = camera->GetWorldMatrix();
        // Copying the position without the rotation keeps the viewer at the centre. With no camera
        // the sky stays at the world origin.
        world._41 = cameraWorld->_41, world._42 = cameraWorld->_42, world._43 = cameraWorld->_43;
    }
    pDevice->SetTransform(D3DTS_WORLD, &world);
    SetDomeMaterial(pDevice);
    pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    // Behind the scene every point of the sky lies at the far depth, and is
    // drawn only where the depth is still the cleared one.
    D3DVIEWPORT9 viewport{};
    DWORD zFunc = D3DCMP_LESSEQUAL;
    pDevice->GetViewport(&viewport);
    pDevice->GetRenderState(D3DRS_ZFUNC, &zFunc);
    if (bBehindScene) {
        // An empty depth range puts every sky pixel at depth 1. Less-or-equal then passes on a
        // pixel still cleared to 1 and fails on one where the scene wrote, say, 0.98.
        D3DVIEWPORT9 far = viewport;
        far.MinZ = far.MaxZ = 1.0f;
        pDevice->SetViewport(&far);
        pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    }
    pDevice->SetRenderState(D3DRS_ZENABLE, bBehindScene ? TRUE : FALSE);
    SetTextureStages(pDevice);

    pDevice->SetStreamSource(0, m_objects.pDomeVB, 0, kSkyStride);
    pDevice->SetIndices(m_objects.pDomeIB);
    pDevice->SetTexture(0, m_objects.pSkyTexture);
    // Wrapping in v would blend the picture's top row with its bottom row at the edges.
    pDevice->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    pDevice->SetFVF(kSkyFvf);
    pDevice->SetVertexShader(nullptr);
    pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kDomeVertices, 0, kDomeIndices / 3);

    // The cap has to follow the dome, because no depth is written and the later drawing covers the
    // earlier. It is a fan without indices: 22 vertices make 20 triangles.
    pDevice->SetStreamSource(0, m_objects.pPolarVB, 0, kSkyStride);
    pDevice->SetTexture(0, m_objects.pPolarTexture);
    pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, kPolarVertices - 2);

    // Blending starts here because the skyline's alpha fades it into the dome and cap already
    // drawn.
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    SetSkylineMaterial(pDevice);
    pDevice->SetStreamSource(0, m_objects.pSkylineVB, 0, kSkyStride);
    pDevice->SetIndices(m_objects.pSkylineIB);
    // Uses the same fog test as SetSkylineMaterial, so picture and colour belong together.
    pDevice->SetTexture(0, CGameObject::IsDistanceFogOn() ? m_objects.pFogTexture : m_objects.pSkylineTexture);
    pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kSkylineVertices, 0, kSkylineIndices / 3);

    if (bBehindScene) {
        // SetSceneStates touches neither the viewport nor the depth comparison, so both are put
        // back here.
        pDevice->SetViewport(&viewport);
        pDevice->SetRenderState(D3DRS_ZFUNC, zFunc);
    }
    SetSceneStates(pDevice);
}

void CHorizon::SetTextureStages(IDirect3DDevice9* pDevice)
{
    // The picture lit by the material, in one stage: behind the scene the
    // sky comes after objects that set stages of their own.
    pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    // In stage 0 the current colour is the diffuse one, here the lit material.
    pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    // Alpha comes from the texture alone, which gives the skyline its fade.
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    pDevice->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    pDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

// Switches blending off but leaves the blend factors and texture stages as Draw set them.
void CHorizon::SetSceneStates(IDirect3DDevice9* pDevice)
{
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_FOGENABLE, CGameObject::IsDistanceFogOn() ? TRUE : FALSE);
    pDevice->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
}
