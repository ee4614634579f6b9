// The schema's device side: its textures and quads, the texture rendered
// every frame in view mode 1, and the schema drawn in each camera's view.
#include "editors/SceneSchema.h"

#include "aircraft/DroneAircraft.h"
#include "aircraft/Snapshot.h"
#include "mission/PhotoOp.h"
#include "platform/d3dx/D3DXTexture.h"
#include "platform/gfx/RefCounted.h"
#include "platform/win/MessageBox.h"
#include "routing/PathFollower.h"
#include "routing/RoadsideBomb.h"
#include "scene/meshes/MeshObject.h"
#include "scene/text/Text.h"
#include "view/Camera.h"
#include "view/ScreenRecords.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using platform::gfx::SafeRelease;

namespace {

const char kRestoreCaption[] = "CSceneSchema::RestoreDeviceObjects()";
const char kRenderCaption[] = "CSceneSchema::Render()";
// Alpha 0x80 is 128 of 255, about one half. It takes effect where the alpha stage multiplies by
// the diffuse colour, as DrawSchema sets it for the corner map.
constexpr D3DCOLOR kHalfWhite = 0x80FFFFFF;
constexpr D3DCOLOR kRolloverColor = 0xFFFFFFFF;
constexpr int kOnScreenVertexCount = 16;
constexpr int kOffScreenVertexCount = 8;
// Texture corners clockwise from the top left, in the same order as the positions in WriteQuad;
// the two must stay in step.
constexpr float kQuadU[4] = {0, 1, 1, 0};
constexpr float kQuadV[4] = {0, 0, 1, 1};

// A vertex lying on the terrain, for the fade-in.
struct OBLIQUEVERTEX {
    // The fields must keep the order the FVF code implies: position, then one texture pair. There
    // is no colour, so RenderOblique supplies the fade through the material.
    float x, y, z;
    float u, v;
    static constexpr DWORD FVF = D3DFVF_XYZ | D3DFVF_TEX1;
};

// The message box holds the caller until it is dismissed; the code is then handed back so that a
// failing step can report and return in one statement.
HRESULT Fail(const char* text, HRESULT hr = E_FAIL)
{
    MessageBox(nullptr, text, kRestoreCaption, MB_OK);
    return hr;
}

bool ReadBackBufferDesc(IDirect3DDevice9* pDevice, D3DSURFACE_DESC* pDesc)
{
    // GetBackBuffer adds a reference to the surface, which has to be released or a later device
    // reset fails.
    IDirect3DSurface9* pSurface = nullptr;
    if (FAILED(pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pSurface)) || !pSurface)
        return false;
    pSurface->GetDesc(pDesc);
    pSurface->Release();
    return true;
}

void WriteQuad(SCREENVERTEX* v, const RECT& rc)
{
    // The corners run clockwise from the top left so that a triangle fan of two triangles fills
    // the rectangle. The positions are already in pixels, with a reciprocal w of 1, and pass no
    // transform.
    const float x[4] = {float(rc.left), float(rc.right), float(rc.right), float(rc.left)};
    const float y[4] = {float(rc.top), float(rc.top), float(rc.bottom), float(rc.bottom)};
    for (int i = 0; i < 4; ++i)
        v[i] = SCREENVERTEX{x[i], y[i], 1.0f, 1.0f, kHalfWhite, kQuadU[i], kQuadV[i]};
}

// Makes the buffer when it is missing and locks all of it; the failures
// name the buffer ("Failed to create <name> vertex buffer").
template <typename VERTEX>
HRESULT CreateAndLock(IDirect3DDevice9* pDevice, int nCount, IDirect3DVertexBuffer9** ppBuffer, VERTEX** ppVertices,
                      const char* pszName)
{
    char text[100];
    if (!*ppBuffer && FAILED(pDevice->CreateVertexBuffer(UINT(nCount) * sizeof(VERTEX), D3DUSAGE_WRITEONLY,
                                                         VERTEX::FVF, D3DPOOL_DEFAULT, ppBuffer, nullptr))) {
        *ppBuffer = nullptr;
        std::snprintf(text, sizeof text, "Failed to create %s vertex buffer", pszName);
        return Fail(text);
    }
    // Size 0 locks the whole buffer. After S_OK the caller owes the Unlock; after a failure there
    // is nothing to unlock, though a buffer already made stays for the next attempt.
    if (FAILED((*ppBuffer)->Lock(0, 0, reinterpret_cast<void**>(ppVertices), 0))) {
        std::snprintf(text, sizeof text, "Failed to lock %s vertex buffer", pszName);
        return Fail(text);
    }
    return S_OK;
}

// Writes the low byte first, as TGA wants: 536 is 0x0218 and becomes 0x18, 0x02.
void PutLittleEndian16(QByteArray* pOut, int offset, int value)
{
    (*pOut)[offset] = char(value & 0xFF);
    (*pOut)[offset + 1] = char((value >> 8) & 0xFF);
}

} // namespace

void CSceneSchema::ComputeScreenRects(int W, int H, float fAspect, RECT* pCorner, RECT* pFull)
{
    // A map wider than the screen is fitted by width, any other by height. On 1920 by 1080, aspect
    // 2 gives a corner of 768 by 384 from (1152, 696) and a full rectangle from y 60 to 1020.
    // Aspect 1 gives a corner of 432 by 432 from (1488, 648) and a full rectangle from x 420 to
    // 1500.
    const float S = float(W) / float(H);
    if (fAspect > S) {
        const int left = int(0.6 * W);
        *pCorner = {left, H - int(float(W - left) / fAspect), W, H};
        // The leftover is cut to an integer before it is halved, and the same margin is used on
        // both sides, so the map stays centred even when the leftover is odd.
        const int top = int(float(H) - float(W) / fAspect) / 2;
        *pFull = {0, top, W, H - top};
    } else {
        const int top = int(0.6 * H);
        *pCorner = {W - int(float(H - top) * fAspect), top, W, H};
        const int left = int(float(W) - float(H) * fAspect) / 2;
        *pFull = {left, 0, W - left, H};
    }
}

QByteArray CSceneSchema::MakeBackgroundTga() const
{
    constexpr int kHeaderBytes = 18;
    const int w = m_nTextureWidth, h = m_nTextureHeight;
    // The zero fill settles the header fields not set below. A map of 1024 by 536 takes 18 +
    // 2195456 bytes.
    QByteArray tga(kHeaderBytes + 4 * w * h, '\0');
    tga[2] = 2;   // uncompressed true colour
    tga[7] = 24;  // colour-map entry size (no colour map)
    PutLittleEndian16(&tga, 12, w);
    PutLittleEndian16(&tga, 14, h);
    tga[16] = 32; // bits per pixel
    tga[17] = 0;  // origin at the bottom left
    // Rows bottom-up, each pixel blue, green, red and an opaque alpha.
    char* out = tga.data() + kHeaderBytes;
    for (int row = h - 1; row >= 0; --row) {
        // Reading a row as QRgb relies on the 32-bit format that PaintBackground gave the image.
        const auto* line = reinterpret_cast<const QRgb*>(m_Background.constScanLine(row));
        for (int x = 0; x < w; ++x, out += 4) {
            out[0] = char(qBlue(line[x]));
            out[1] = char(qGreen(line[x]));
            out[2] = char(qRed(line[x]));
            out[3] = char(0xFF);
        }
    }
    return tga;
}

HRESULT CSceneSchema::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    // The width stays 0 until ComputeExtent succeeds, so a schema without an extent has nothing to
    // build, and that counts as success.
    if (!pDevice || !m_nTextureWidth)
        return S_OK;
    // Each resource is made when its pointer is null, so a repeated call keeps what exists and
    // refills the vertex buffers.
    if (!m_pTexture) {
        D3DSURFACE_DESC desc{};
        if (!ReadBackBufferDesc(pDevice, &desc))
            return Fail("Failed to get device back buffer");
        // The render target takes the back buffer's format. It lives in the default pool and is
        // lost with a device reset, but its picture is redrawn each frame in view mode 1.
        if (FAILED(pDevice->CreateTexture(UINT(m_nTextureWidth), UINT(m_nTextureHeight), 1, D3DUSAGE_RENDERTARGET,
                                          desc.Format, D3DPOOL_DEFAULT, &m_pTexture, nullptr))) {
            m_pTexture = nullptr;
            return Fail("Failed to create renderable texture");
        }
    }
    if (!m_pBackgroundTexture) {
        // The map icons survive in the QImage, so the texture can be rebuilt after a device loss
        // without painting the scene again.
        const QByteArray tga = MakeBackgroundTga();
        // Without it the schema goes on without the map icons.
        if (FAILED(D3DXCreateTextureFromFileInMemory(pDevice, tga.constData(), UINT(tga.size()),
                                                     &m_pBackgroundTexture))) {
            m_pBackgroundTexture = nullptr;
            Fail("Failed to create background texture");
        }
    }
    // The first quad that fails ends the chain, and its code is the result.
    HRESULT hr = RestoreOnScreenQuads(pDevice);
    if (SUCCEEDED(hr))
        hr = RestoreObliqueQuad(pDevice);
    if (SUCCEEDED(hr))
        hr = RestoreOffScreenQuad(pDevice);
    return hr;
}

HRESULT CSceneSchema::RestoreOnScreenQuads(IDirect3DDevice9* pDevice)
{
    D3DSURFACE_DESC desc{};
    if (!ReadBackBufferDesc(pDevice, &desc))
        return Fail("Failed to get back buffer");
    // Both rectangles follow the back buffer's size, so they are worked out again at every
    // restore, and the mouse window is moved to match without being shown.
    ComputeScreenRects(int(desc.Width), int(desc.Height), float(m_nTextureWidth) / float(m_nTextureHeight),
                       &m_rcCorner, &m_rcFull);
    PlaceWindow(false);
    SCREENVERTEX* v = nullptr;
    const HRESULT hr = CreateAndLock(pDevice, kOnScreenVertexCount, &m_pOnScreenVB, &v, "on-screen schema");
    if (FAILED(hr))
        return hr;
    // Vertices 0 to 3 hold the corner rectangle and 4 to 7 the full one; DrawSchema picks its
    // first vertex by this layout and overwrites the texture coordinates for the current view.
    WriteQuad(v, m_rcCorner);
    WriteQuad(v + 4, m_rcFull);
    m_pOnScreenVB->Unlock();
    return S_OK;
}

HRESULT CSceneSchema::RestoreObliqueQuad(IDirect3DDevice9* pDevice)
{
    // The quad is in world coordinates and touches the terrain at its four corners; between them
    // it is two flat triangles, whatever the ground does.
    OBLIQUEVERTEX* v = nullptr;
    const HRESULT hr = CreateAndLock(pDevice, 4, &m_pObliqueVB, &v, "'oblique' schema");
    if (FAILED(hr))
        return hr;
    // The corner heights run (left, top), (left, bottom), (right, bottom),
    // (right, top); the quad runs clockwise from the top left.
    v[0] = {m_Full.left, m_Full.top, m_CornerHeights[0], 0, 0};
    v[1] = {m_Full.right, m_Full.top, m_CornerHeights[3], 1, 0};
    v[2] = {m_Full.right, m_Full.bottom, m_CornerHeights[2], 1, 1};
    v[3] = {m_Full.left, m_Full.bottom, m_CornerHeights[1], 0, 1};
    m_pObliqueVB->Unlock();
    return S_OK;
}

HRESULT CSceneSchema::RestoreOffScreenQuad(IDirect3DDevice9* pDevice)
{
    SCREENVERTEX* v = nullptr;
    const HRESULT hr = CreateAndLock(pDevice, kOffScreenVertexCount, &m_pOffScreenVB, &v, "off-screen schema");
    if (FAILED(hr))
        return hr;
    // The quad has the texture's own size in pixels, so the background, which is just as large,
    // fills the target exactly.
    WriteQuad(v, RECT{0, 0, m_nTextureWidth, m_nTextureHeight});
    m_pOffScreenVB->Unlock();
    return S_OK;
}

void CSceneSchema::DeleteDeviceObjects()
{
    SafeRelease(m_pTexture);
    SafeRelease(m_pBackgroundTexture);
    SafeRelease(m_pOnScreenVB);
    SafeRelease(m_pOffScreenVB);
    SafeRelease(m_pObliqueVB);
}

// Direct3D 9 refuses to reset a device while default-pool resources exist, and the render target
// and the vertex buffers are of that kind. RestoreDeviceObjects builds them again.
void CSceneSchema::InvalidateDeviceObjects() { DeleteDeviceObjects(); }

void CSceneSchema::UpdateSchemaTexture(IDirect3DDevice9* pDevice)
{
    // This must run outside any open scene: RenderSchemaTexture opens one of its own, and Direct3D
    // 9 scenes do not nest.
    if (s_pInstance && pDevice)
        s_pInstance->RenderSchemaTexture(pDevice);
}

void CSceneSchema::RenderInstance(IDirect3DDevice9* pDevice)
{
    if (s_pInstance && pDevice)
        s_pInstance->DrawSchema(pDevice);
}

int CSceneSchema::GetMainViewMode()
{
    const CCamera* camera = CCamera::GetMainCamera();
    // Without a main camera the mode counts as 0, in which DrawSchema hides the window and draws
    // nothing.
    return camera ? camera->GetViewMode() : 0;
}

void CSceneSchema::RenderSchemaTexture(IDirect3DDevice9* pDevice)
{
    // In other modes the texture keeps the last picture rendered into it.
    if (GetMainViewMode() != CCamera::kViewModeLowResolution || !m_pTexture)
        return;
    IDirect3DSurface9* pSurface = nullptr;
    if (FAILED(m_pTexture->GetSurfaceLevel(0, &pSurface)) || !pSurface)
        return;
    IDirect3DSurface9* pOldTarget = nullptr;
    IDirect3DSurface9* pOldDepth = nullptr;
    // Both getters add a reference, which is released after the surfaces have been put back.
    pDevice->GetRenderTarget(0, &pOldTarget);
    pDevice->GetDepthStencilSurface(&pOldDepth);
    // With depth testing and writing off, what is drawn later covers what was drawn before, so the
    // call order alone decides what lies on top.
    pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetRenderTarget(0, pSurface);
    if (SUCCEEDED(pDevice->BeginScene())) {
        pDevice->SetVertexShader(nullptr);
        // The background quad spans the whole target and takes the place of a Clear.
        pDevice->SetTexture(0, m_pBackgroundTexture);
        pDevice->SetFVF(SCREENVERTEX::FVF);
        pDevice->SetStreamSource(0, m_pOffScreenVB, 0, sizeof(SCREENVERTEX));
        pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
        pDevice->SetTexture(0, nullptr);
        RenderSchemaObjects(pDevice);
        pDevice->EndScene();
    }
    if (pOldTarget) {
        // Setting target 0 also resets the viewport to the whole of that target, so a smaller
        // viewport set before this call does not come back.
        pDevice->SetRenderTarget(0, pOldTarget);
        pOldTarget->Release();
    }
    // A null surface is passed on deliberately: it unbinds the depth buffer, which is right if
    // none was bound before.
    pDevice->SetDepthStencilSurface(pOldDepth);
    if (pOldDepth)
        pOldDepth->Release();
    pSurface->Release();
    // Depth testing and writing are switched on, not returned to the values they had before.
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}

void CSceneSchema::RenderSchemaObjects(IDirect3DDevice9* pDevice)
{
    const RECT pixels{0, 0, m_nTextureWidth, m_nTextureHeight};
    // Objects are drawn over the full extent and not over the zoomed view; DrawSchema zooms and
    // pans by choosing a part of the finished texture. The array runs left, top, right, bottom,
    // unlike the fields of FEXTENT.
    const float view[4] = {m_Full.left, m_Full.top, m_Full.right, m_Full.bottom};
    const FRECT worldRect{m_Full.left, m_Full.top, m_Full.right, m_Full.bottom};
    // The bombs lie over the routes they threaten.
    CPathFollower::RenderAllSchemas(pDevice, view, &pixels);
    CRoadsideBomb::RenderAllSchemas(pDevice, view, &pixels);
    CPhotoOp::RenderAllSchema(pDevice, view, &pixels);
    CMeshObject::RenderAllSchema(pDevice, view, &pixels);
    if (s_bShowSnapshotFootprints)
        CSnapshot::RenderSchemaAll(pDevice, &worldRect, &pixels);
    // The aircraft come last and so lie over everything else on the map.
    CDroneAircraft::RenderSchemaAll(pDevice, view, &pixels);
}

void CSceneSchema::DrawSchema(IDirect3DDevice9* pDevice)
{
    const int mode = GetMainViewMode();
    // The share of the opening flight that has passed: half a second into a flight of two gives
    // 0.25. From 1 on, the flat map replaces the fading one.
    const float t = (GetTime() - m_fCreationTime) / m_fTransitionDuration;
    if (t < 1.0f && mode == CCamera::kViewModeLowResolution) {
        RenderOblique(pDevice, t);
        return;
    }
    // Mode 0 hides the mouse window as well, so that an undrawn map does not catch clicks.
    if (mode == 0) {
        ShowSchemaWindow(false);
        return;
    }
    ShowSchemaWindow(true);
    if (!m_pTexture || !m_pOnScreenVB)
        return;
    // The visible part becomes a range of texture coordinates. With a full extent from 0 to 2000
    // and a view from 500 to 1500, uL is 0.25 and uR is 1 - 500/2000 = 0.75. ComputeExtent has
    // ruled out a width or height of zero.
    const float uL = (m_View.left - m_Full.left) / m_Full.Width();
    const float uR = 1.0f - (m_Full.right - m_View.right) / m_Full.Width();
    const float vT = (m_View.top - m_Full.top) / m_Full.Height();
    const float vB = 1.0f - (m_Full.bottom - m_View.bottom) / m_Full.Height();
    const UINT first = m_bMaximized ? 4 : 0;
    SCREENVERTEX* v = nullptr;
    // Offset and size are in bytes and cover the four vertices of the rectangle in use; the other
    // rectangle stays untouched.
    if (FAILED(m_pOnScreenVB->Lock(first * sizeof(SCREENVERTEX), 4 * sizeof(SCREENVERTEX),
                                   reinterpret_cast<void**>(&v), 0))) {
        MessageBox(nullptr, "Failed to lock schema vertex buffer", kRenderCaption, MB_OK);
        return;
    }
    const float u[4] = {uL, uR, uR, uL};
    const float w[4] = {vT, vT, vB, vB};
    for (int i = 0; i < 4; ++i) {
        v[i].u = u[i];
        v[i].v = w[i];
    }
    m_pOnScreenVB->Unlock();

    pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    // Half transparent in the corner, unless the mouse is over it.
    const bool bBlend = !m_bTrackingLeave && !m_bMaximized;
    // MODULATE multiplies the texture's alpha by the vertex alpha of about one half. Without this
    // branch blending stays off and the same vertices draw an opaque map.
    if (bBlend) {
        pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    }
    pDevice->SetVertexShader(nullptr);
    pDevice->SetTexture(0, m_pTexture);
    pDevice->SetFVF(SCREENVERTEX::FVF);
    pDevice->SetStreamSource(0, m_pOnScreenVB, 0, sizeof(SCREENVERTEX));
    // The fan starts at the chosen rectangle; two triangles use its four vertices.
    pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, first, 2);
    // The texture is unbound because it becomes the render target again in the next update, and it
    // must not be source and target at once.
    pDevice->SetTexture(0, nullptr);
    if (bBlend) {
        // Blend factors and the second alpha argument stay as set; they have no effect once
        // blending is off and the stage selects its first argument.
        pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
        pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    }
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    if (s_bShowRolloverNames && m_szRollover[0]) {
        // The mouse position is relative to the window, so the full rectangle's origin is added to
        // reach screen pixels. ClearRollover empties the text when the map leaves the maximised
        // state.
        CText::Print(float(m_rcFull.left + m_ptRollover.x), float(m_rcFull.top + m_ptRollover.y), kRolloverColor,
                     m_szRollover);
        CText::RenderAll();
    }
}

void CSceneSchema::RenderOblique(IDirect3DDevice9* pDevice, float t)
{
    // Either resource may be absent after a failed restore; the transition then passes without a
    // map.
    if (!m_pObliqueVB || !m_pTexture)
        return;
    D3DMATERIAL9 material{};
    // White emission shows the texture at full brightness without any light, while the diffuse
    // alpha carries the fade: at t = 0.25 the map is a quarter opaque.
    material.Emissive = {1.0f, 1.0f, 1.0f, t};
    material.Diffuse = {0.0f, 0.0f, 0.0f, t};
    material.Ambient = {0.0f, 0.0f, 0.0f, t};
    pDevice->SetMaterial(&material);
    pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // The vertices are world coordinates already, so the world matrix must be identity. View and
    // projection are left as the camera's scene has them, which makes the map lie on the terrain
    // as the camera flies up.
    pDevice->SetTransform(D3DTS_WORLD, &identity);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetTexture(0, m_pTexture);
    pDevice->SetFVF(OBLIQUEVERTEX::FVF);
    pDevice->SetStreamSource(0, m_pObliqueVB, 0, sizeof(OBLIQUEVERTEX));
    pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
    pDevice->SetTexture(0, nullptr);
    // The alpha stage and blending go back to the state DrawSchema also leaves, so that later
    // drawing does not inherit the fade.
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}
