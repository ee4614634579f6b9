// A photo's device objects and its drawing as a picture standing in the
// world: the outline, the image revealed as it arrives, the glow of its
// judgement, and a translucent back when seen from behind.
#include "aircraft/Snapshot.h"

#include "aircraft/SnapshotDrawing.h"
#include "aircraft/SnapshotVertices.h"
#include "platform/gfx/RefCounted.h"

#include "platform/win/MessageBox.h"
#include "view/Camera.h"
#include "view/ScreenRecords.h"

#include <cfloat>
#include <cmath>

using platform::gfx::SafeRelease;

// Both textures are shared by all photos. A null pointer means not yet built, and
// CreateSharedTextures relies on that to build each one once.
IDirect3DTexture9* CSnapshot::s_pGlowTexture = nullptr;
IDirect3DTexture9* CSnapshot::s_pSchemaTexture = nullptr;

namespace {

constexpr const char* kDrawCaption = "CSnapshot::RenderTransparent()";
constexpr DWORD kLitFvf = LITVERTEX::FVF;
constexpr DWORD kLineFvf = LINEVERTEX::FVF;
// Vertex colours above this are lowered to it on the back: half-transparent grey.
constexpr D3DCOLOR kBackColor = 0x80808080;
// The glow reaches this fraction of the photo's size beyond its edges.
constexpr float kGlowMargin = 0.05f;

D3DMATERIAL9 White()
{
    D3DMATERIAL9 m = EmissiveMaterial(1, 1, 1);
    m.Diffuse = {1, 1, 1, 1};
    return m;
}

// Hands back the hr it was given, so a caller can report and return in one statement. The message
// box holds the calling thread until it is dismissed.
HRESULT Report(const char* pszText, HRESULT hr, const char* pszCaption = kSnapshotRestoreCaption)
{
    MessageBox(nullptr, pszText, pszCaption, MB_OK);
    return hr;
}

// The glow: a soft white square frame with a transparent middle. The
// schema footprint: white, opaque at the rim and half transparent inside.
D3DCOLOR GlowColor(float u, float v)
{
    // The glow's quad reaches 5 % of the photo beyond each edge, so its
    // brightest line lies on the photo's edge and fades out both ways.
    const float edge = std::fmin(std::fmin(u, 1 - u), std::fmin(v, 1 - v));
    // The quad is 1.1 photo sizes across with 0.05 of that on each side, so the photo's edge lies
    // 0.05 / 1.1, about 0.045, in from the quad's rim.
    constexpr float kPhotoEdge = 0.05f / 1.1f;
    // Alpha climbs from 0 at the rim to 1 at the photo's edge, then falls to 0 within another
    // 0.02. An edge distance of 0.0227 gives about 0.5, and anything beyond about 0.0655 is fully
    // transparent.
    const float a = edge < kPhotoEdge ? edge / kPhotoEdge : std::fmax(0.0f, 1 - (edge - kPhotoEdge) / 0.02f);
    return (D3DCOLOR(a * 255.0f) << 24) | 0xFFFFFF;
}

D3DCOLOR SchemaColor(float u, float v)
{
    const float edge = std::fmin(std::fmin(u, 1 - u), std::fmin(v, 1 - v));
    // Compared at texel centres, 0.03 makes the opaque rim 8 texels wide on the 256-texel top
    // level: 7.5 / 256 is below it, 8.5 / 256 is not.
    return edge < 0.03f ? 0xFFFFFFFF : 0x80FFFFFF;
}

// Builds a square texture by asking pColor for the colour at each texel's centre. Every mip level
// is computed from the function itself, not filtered from the level above. On failure *ppTexture
// is left null, so a later restore tries again.
HRESULT MakeTexture(IDirect3DDevice9* pDevice, UINT size, D3DCOLOR (*pColor)(float, float),
                    IDirect3DTexture9** ppTexture)
{
    // A level count of 0 asks for the full mip chain, 8 levels for a size of 128. The managed pool
    // allows the levels to be locked and filled directly.
    if (FAILED(pDevice->CreateTexture(size, size, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, ppTexture, nullptr))) {
        *ppTexture = nullptr;
        return E_FAIL;
    }
    for (DWORD level = 0; level < (*ppTexture)->GetLevelCount(); ++level) {
        D3DSURFACE_DESC desc;
        (*ppTexture)->GetLevelDesc(level, &desc);
        D3DLOCKED_RECT locked;
        if (FAILED((*ppTexture)->LockRect(level, &locked, nullptr, 0))) {
            SafeRelease(*ppTexture);
            return E_FAIL;
        }
        for (UINT y = 0; y < desc.Height; ++y) {
            // Rows are stepped by the pitch in bytes, which may be larger than Width * 4.
            auto* row = reinterpret_cast<D3DCOLOR*>(static_cast<BYTE*>(locked.pBits) + y * UINT(locked.Pitch));
            for (UINT x = 0; x < desc.Width; ++x)
                row[x] = pColor((float(x) + 0.5f) / float(desc.Width), (float(y) + 0.5f) / float(desc.Height));
        }
        (*ppTexture)->UnlockRect(level);
    }
    return D3D_OK;
}

// Creates a buffer only where there is none, so a restore can be repeated without leaking or
// replacing live ones. The buffers are in the default pool and must be released before the device
// is reset.
HRESULT MakeBuffer(IDirect3DDevice9* pDevice, UINT bytes, DWORD fvf, IDirect3DVertexBuffer9** ppBuffer,
                   const char* pszText)
{
    if (*ppBuffer)
        return S_OK;
    const HRESULT hr = pDevice->CreateVertexBuffer(bytes, 0, fvf, D3DPOOL_DEFAULT, ppBuffer, nullptr);
    if (FAILED(hr)) {
        *ppBuffer = nullptr;
        return Report(pszText, hr);
    }
    return S_OK;
}

// A failed lock is reported by the operation that made it: drawing, unless
// a caption says otherwise.
template <typename Vertex, typename Fill>
bool Write(IDirect3DVertexBuffer9* pBuffer, const char* pszText, Fill fill, const char* pszCaption = kDrawCaption)
{
    // Locks the whole buffer and lets fill write it through a typed pointer. If the lock fails,
    // fill is not called and the result is false. The lock flags are 0, so the old contents
    // survive; DrawBack depends on that to read colours back.
    Vertex* v = nullptr;
    if (FAILED(pBuffer->Lock(0, 0, reinterpret_cast<void**>(&v), 0))) {
        Report(pszText, E_FAIL, pszCaption);
        return false;
    }
    fill(v);
    pBuffer->Unlock();
    return true;
}

} // namespace

// Builds what the photo needs for drawing, stopping at the first reported failure. Objects made
// before a failure are kept, and the next call passes over them because their pointers are no
// longer null.
HRESULT CSnapshot::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    // A photo whose capture has not succeeded has nothing to restore from.
    if (!m_bCaptured)
        return S_OK;
    HRESULT hr = CreateSharedTextures(pDevice);
    if (SUCCEEDED(hr))
        hr = MakeBuffer(pDevice, 4 * sizeof(SCREENVERTEX), kSnapshotScreenFvf, &m_pSchemaVB,
                        "Failed to create schema vertex buffer");
    if (FAILED(hr))
        return hr;
    // RenderSchema rewrites only x, y and the colour of these vertices, so depth, w and the
    // texture coordinates have to be set here.
    const auto fillSchema = [](SCREENVERTEX* v) {
        static const float kUV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i)
            v[i] = {0, 0, 1, 1, 0, kUV[i][0], kUV[i][1]};
    };
    if (!Write<SCREENVERTEX>(m_pSchemaVB, "Failed to lock schema vertex buffer", fillSchema, kSnapshotRestoreCaption))
        return E_FAIL;
    // Chips are drawn from the full-size texture.
    if (m_pFirstChip)
        CreateHighResHardwareTexture();
    hr = CreateLowResTexture(pDevice);
    return SUCCEEDED(hr) ? CreateBuffers(pDevice) : hr;
}

// The first photo restored builds the pair; later photos find the pointers set and do nothing.
HRESULT CSnapshot::CreateSharedTextures(IDirect3DDevice9* pDevice)
{
    if (!s_pGlowTexture && FAILED(MakeTexture(pDevice, 128, GlowColor, &s_pGlowTexture)))
        return Report("Failed to create glow texture", E_FAIL);
    if (!s_pSchemaTexture && FAILED(MakeTexture(pDevice, 256, SchemaColor, &s_pSchemaTexture)))
        return Report("Failed to create schema texture", E_FAIL);
    return S_OK;
}

// Makes the small texture the photo is drawn with and uploads the reduced copy into it. Each side
// is an eighth of the capture's, so 1024 x 768 gives 128 x 96, and the reduced copy has to match
// that size.
HRESULT CSnapshot::CreateLowResTexture(IDirect3DDevice9* pDevice)
{
    if (m_pLowResTexture)
        return S_OK;
    HRESULT hr = pDevice->CreateTexture(m_Desc.Width >> 3, m_Desc.Height >> 3, 1, 0, m_Desc.Format, D3DPOOL_DEFAULT,
                                        &m_pLowResTexture, nullptr);
    if (FAILED(hr)) {
        m_pLowResTexture = nullptr;
        return Report("Failed to create Low Res texture for snapshot", hr);
    }
    // UpdateTexture copies only regions marked dirty. An earlier upload leaves the copy unmarked,
    // so without this a texture recreated after a device reset would stay unfilled.
    m_pReducedCopy->AddDirtyRect(nullptr);
    hr = pDevice->UpdateTexture(m_pReducedCopy, m_pLowResTexture);
    return FAILED(hr) ? Report("Failed to update Low Res texture for snapshot", hr) : S_OK;
}

// Each buffer is attempted only if the one before succeeded, so hr ends as the first failure. Four
// vertices make a quad drawn as a fan; five make a closed outline whose last point repeats the
// first. The vertices are not written here.
HRESULT CSnapshot::CreateBuffers(IDirect3DDevice9* pDevice)
{
    HRESULT hr = MakeBuffer(pDevice, 4 * sizeof(LITVERTEX), kLitFvf, &m_pImageVB,
                            "Failed to create image vertex buffer for snapshot ( high res 1:1 )");
    if (SUCCEEDED(hr))
        hr = MakeBuffer(pDevice, 5 * sizeof(LINEVERTEX), kLineFvf, &m_pFrameVB,
                        "Failed to create frame vertex buffer for snapshot");
    if (SUCCEEDED(hr))
        hr = MakeBuffer(pDevice, 4 * sizeof(LITVERTEX), kLitFvf, &m_pGlowVB, "Failed to create vertex buffer for glow");
    if (SUCCEEDED(hr))
        hr = MakeBuffer(pDevice, 5 * sizeof(SCREENVERTEX), kSnapshotScreenFvf, &m_pCursorVB,
                        "Failed to create frame vertex buffer for cursor");
    if (SUCCEEDED(hr))
        hr = MakeBuffer(pDevice, 5 * sizeof(LITVERTEX), kLitFvf, &m_pDragRectVB,
                        "Failed to create vertex buffer for draggable rectangles");
    if (SUCCEEDED(hr))
        hr = MakeBuffer(pDevice, 4 * sizeof(LITVERTEX), kLitFvf, &m_pQuadVB,
                        "Failed to create vertex buffer for quad overlay");
    return hr;
}

// The creation helpers take a non-null pointer for a live object, so a GPU object added to the
// class needs its release here as well, or a restore would keep the stale one.
void CSnapshot::ReleaseGpuObjects()
{
    SafeRelease(m_pLowResTexture);
    SafeRelease(m_pHighResTexture);
    SafeRelease(m_pImageVB);
    SafeRelease(m_pFrameVB);
    SafeRelease(m_pReductionVB);
    SafeRelease(m_pGlowVB);
    SafeRelease(m_pSchemaVB);
    SafeRelease(m_pCursorVB);
    SafeRelease(m_pDragRectVB);
    SafeRelease(m_pQuadVB);
    SafeRelease(m_pBackBuffer);
}

void CSnapshot::ReleaseSharedTextures()
{
    SafeRelease(s_pGlowTexture);
    SafeRelease(s_pSchemaTexture);
}

void CSnapshot::InvalidateDeviceObjects()
{
    // The copies in system memory stay: the next restore rebuilds the GPU
    // side from them.
    ReleaseGpuObjects();
    // These belong to the whole class: one photo's invalidation drops them for all photos, until a
    // restore builds them again.
    ReleaseSharedTextures();
}

// The photo must have been allocated with new, and the caller may not touch it after this returns.
// A loop over photos has to fetch the next pointer before calling.
void CSnapshot::DeleteDeviceObjects()
{
    // Photos do not outlive their device.
    delete this;
}

// Draws nothing itself: it queues the photo with its distance from the camera, and the drawing is
// done in RenderTransparent.
void CSnapshot::Render(IDirect3DDevice9*)
{
    D3DXVECTOR3 position;
    GetPosition(&position);
    const CCamera* camera = CCamera::GetCurrentCamera();
    // The translation row of the camera's matrix is the eye position. With no current camera the
    // photo's own matrix stands in, so there is no null to follow.
    const D3DXMATRIX* eye = camera ? const_cast<CCamera*>(camera)->GetWorldMatrix() : GetWorldMatrix();
    const D3DXVECTOR3 toCamera(eye->_41 - position.x, eye->_42 - position.y, eye->_43 - position.z);
    QueueTransparent(D3DXVec3Length(&toCamera));
}

// Called in pairs around a photo's drawing: true sets up blending, false puts back opaque drawing.
// Code that returns between the two would leave the blend states on for whatever is drawn next.
void CSnapshot::SetDrawStates(IDirect3DDevice9* pDevice, bool bOn)
{
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, bOn ? TRUE : FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, bOn ? TRUE : FALSE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Photos are still tested against depth but do not write it, so a translucent photo does not
    // block what is drawn behind it later.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, bOn ? FALSE : TRUE);
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    // The photo's alpha is its vertex colour's, so it fades whatever the
    // texture holds.
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, bOn ? D3DTOP_SELECTARG2 : D3DTOP_SELECTARG1);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

// Rewrites the outline and image vertices, decides which side the camera sees, and draws that
// side. The early returns all come before the states are changed; from there on every path reaches
// the closing SetDrawStates.
void CSnapshot::RenderTransparent(IDirect3DDevice9* pDevice)
{
    if (!s_bShowSnapshots || !m_pImageVB || !m_pFrameVB || !m_pGlowVB || !m_pLowResTexture)
        return;
    D3DXVECTOR3 position;
    GetPosition(&position);
    if (!IsSphereInView(&position, m_fRadius))
        return;
    SetDrawStates(pDevice, true);
    const float w = m_fWidth / 2, h = m_fHeight / 2;
    const D3DCOLOR c = m_dwColor;
    const bool bDrawn =
        Write<LINEVERTEX>(m_pFrameVB, "Failed to lock frame vertex buffer for snapshot",
                          [&](LINEVERTEX* v) {
                              // The photo is centred on its own origin in the plane z = 0, hence
                              // the half sizes. The colours are written afresh on every draw,
                              // which also undoes the lowering DrawBack does in place.
                              v[0] = {-w, -h, 0, c}, v[1] = {w, -h, 0, c}, v[2] = {w, h, 0, c};
                              v[3] = {-w, h, 0, c}, v[4] = {-w, -h, 0, c};
                          })
        && Write<LITVERTEX>(m_pImageVB, "Failed to lock image vertex buffer for snapshot",
                            [&](LITVERTEX* v) { WriteImage(v); });
    if (bDrawn) {
        const CCamera* camera = CCamera::GetCurrentCamera();
        const D3DXMATRIX* eye = camera ? const_cast<CCamera*>(camera)->GetWorldMatrix() : GetWorldMatrix();
        const D3DXMATRIX* m = GetWorldMatrix();
        const D3DXVECTOR3 d(position.x - eye->_41, position.y - eye->_42, position.z - eye->_43);
        // d runs from the eye to the photo and the matrix's third row is the photo's z axis, so a
        // negative product means that axis points towards the eye. With the axis (0, 0, 1), the
        // photo at the origin and the eye at (0, 0, 10), the product is -10: front. Exactly
        // edge-on counts as the back. Pick reads the stored result later.
        m_bSeenFromFront = d.x * m->_31 + d.y * m->_32 + d.z * m->_33 < 0;
        // The glow goes last, over the finished front, and leaves its alpha stage changed; the
        // SetDrawStates call below puts the operation back.
        if (m_bSeenFromFront ? DrawFront(pDevice) : DrawBack(pDevice))
            if (m_bSeenFromFront)
                DrawGlow(pDevice);
    }
    pDevice->SetTexture(0, nullptr);
    SetDrawStates(pDevice, false);
}

bool CSnapshot::DrawFront(IDirect3DDevice9* pDevice)
{
    static const D3DMATERIAL9 kWhite = White();
    static const D3DMATERIAL9 kGrey = EmissiveMaterial(0.7f, 0.7f, 0.7f);
    static const D3DMATERIAL9 kRed = EmissiveMaterial(0.75f, 0.3f, 0.3f);
    const bool bShown = IsInViewer();
    // Later tests override earlier ones: grey with chips or white without, then red for a red flag
    // outside the viewer, then the red flash, then the green flash. The flashes apply only while
    // the photo is in the viewer.
    const D3DMATERIAL9* material = m_pFirstChip ? &kGrey : &kWhite;
    if (m_nJudgement == kRedFlag && !bShown)
        material = &kRed;
    if (m_bRedFlash && bShown)
        material = &s_RedFlashMaterial;
    if (m_bGreenFlash && bShown)
        material = &s_GreenFlashMaterial;
    pDevice->SetFVF(kLitFvf);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetTexture(0, m_pLowResTexture);
    pDevice->SetTransform(D3DTS_WORLD, GetWorldMatrix());
    pDevice->SetMaterial(material);
    // The comparison is by address, so any material but these two counts as a tint. Doubling keeps
    // tinted photos from going dark: an emissive red of 0.75 scales the texture by 1.5, and 0.3
    // scales it by 0.6.
    if (material != &kWhite && material != &kGrey)
        pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
    // A colour of 0 has zero alpha and would show nothing, so the draw is skipped unless the photo
    // is in the viewer.
    if (m_dwColor != 0 || bShown) {
        pDevice->SetStreamSource(0, m_pImageVB, 0, sizeof(LITVERTEX));
        pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
    }
    pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    if (m_pFirstChip)
        RenderAllDraggableRects(pDevice);
    if (m_bDragRectShown && s_hPhotoDialog && m_pCursorVB) {
        // The drag rectangle is given in screen coordinates, so fog is switched off for it and
        // then set again from the scene's own setting.
        pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
        pDevice->SetTexture(0, nullptr);
        pDevice->SetFVF(kSnapshotScreenFvf);
        pDevice->SetStreamSource(0, m_pCursorVB, 0, sizeof(SCREENVERTEX));
        pDevice->DrawPrimitive(D3DPT_LINESTRIP, 0, 4);
        pDevice->SetRenderState(D3DRS_FOGENABLE, IsDistanceFogOn() ? TRUE : FALSE);
    }
    return true;
}

// Draws the photo from behind as an untextured quad with its outline. It relies on
// RenderTransparent having just written both vertex buffers, since it alters their colours in
// place. False means a lock failed.
bool CSnapshot::DrawBack(IDirect3DDevice9* pDevice)
{
    // Colours are compared as whole 32-bit numbers, so alpha, the top byte, decides first.
    // 0xFF102030 becomes 0x80808080, while 0x40FFFFFF is smaller and stays, so a photo already
    // fainter than the limit keeps its fade.
    auto lower = [](D3DCOLOR color) { return color > kBackColor ? kBackColor : color; };
    if (!Write<LITVERTEX>(m_pImageVB, "Failed to lock vertex buffer for snapshot",
                          [&](LITVERTEX* v) {
                              for (int i = 0; i < 4; ++i)
                                  v[i].color = lower(v[i].color);
                          })
        || !Write<LINEVERTEX>(m_pFrameVB, "Failed to lock frame vertex buffer for snapshot", [&](LINEVERTEX* v) {
               for (int i = 0; i < 5; ++i)
                   v[i].color = lower(v[i].color);
           }))
        return false;
    static const D3DMATERIAL9 kGreen = EmissiveMaterial(0, 1, 0);
    static const D3DMATERIAL9 kZero{};
    static const D3DMATERIAL9 kWhite = White();
    // Not static like its neighbours, because the pulse value has to be read again on each draw.
    const D3DMATERIAL9 red = EmissiveMaterial(s_fGlowPulse, 0, 0);
    const D3DMATERIAL9* pMaterial = &kZero;
    if (m_nJudgement == kRedFlag)
        pMaterial = &red;
    else if (m_nJudgement == kCleared && !IsInViewer())
        pMaterial = &kGreen;
    if (m_dwColor == 0 && !IsInViewer())
        return true;
    // From behind, the quad's winding is reversed and culling would drop it. The counter-clockwise
    // mode is put back after the outline.
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    pDevice->SetTexture(0, nullptr);
    pDevice->SetFVF(kLitFvf);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetTransform(D3DTS_WORLD, GetWorldMatrix());
    pDevice->SetMaterial(pMaterial);
    pDevice->SetStreamSource(0, m_pImageVB, 0, sizeof(LITVERTEX));
    pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
    pDevice->SetMaterial(&kWhite);
    pDevice->SetFVF(kLineFvf);
    pDevice->SetStreamSource(0, m_pFrameVB, 0, sizeof(LINEVERTEX));
    pDevice->DrawPrimitive(D3DPT_LINESTRIP, 0, 4);
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    return true;
}

void CSnapshot::DrawGlow(IDirect3DDevice9* pDevice)
{
    // A photo 10 wide gets a half width of 5 + 0.5, so the quad is 11 wide. GlowColor's 0.05 / 1.1
    // assumes this margin; change the two together.
    const float w = m_fWidth / 2 + kGlowMargin * m_fWidth, h = m_fHeight / 2 + kGlowMargin * m_fHeight;
    const D3DCOLOR c = m_dwColor;
    if (!Write<LITVERTEX>(m_pGlowVB, "Failed to lock vertex buffer for Glow", [&](LITVERTEX* v) {
            v[0] = {-w, -h, 0, 0, 0, 1, c, 0, 1};
            v[1] = {w, -h, 0, 0, 0, 1, c, 1, 1};
            v[2] = {w, h, 0, 0, 0, 1, c, 1, 0};
            v[3] = {-w, h, 0, 0, 0, 1, c, 0, 0};
        }))
        return;
    if (m_dwColor == 0 && !IsInViewer())
        return;
    static const D3DMATERIAL9 kGreen = EmissiveMaterial(0, 1, 0);
    static const D3DMATERIAL9 kYellow = EmissiveMaterial(1, 1, 0);
    const D3DMATERIAL9 red = EmissiveMaterial(s_fGlowPulse, 0, 0);
    // Yellow covers every judgement that is neither red flag nor cleared.
    pDevice->SetMaterial(m_nJudgement == kRedFlag ? &red : (m_nJudgement == kCleared ? &kGreen : &kYellow));
    pDevice->SetTransform(D3DTS_WORLD, GetWorldMatrix());
    pDevice->SetTexture(0, s_pGlowTexture);
    // The glow's own alpha shapes the frame; the photo's fades it.
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    pDevice->SetFVF(kLitFvf);
    pDevice->SetStreamSource(0, m_pGlowVB, 0, sizeof(LITVERTEX));
    pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
}

// Returns FLT_MAX for a photo that cannot be picked: one already cleared, or one whose capture has
// not succeeded. Otherwise the ray is tested against a box of zero depth in the photo's plane.
float CSnapshot::Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir)
{
    if (m_nJudgement == kCleared || !m_bCaptured)
        return FLT_MAX;
    D3DXMATRIX box = *GetWorldMatrix();
    // Seen from behind, the z axis is reversed so that the box faces the viewer. The side is the
    // one found by the last RenderTransparent, and only this local copy of the matrix is altered.
    if (!m_bSeenFromFront)
        box._31 = -box._31, box._32 = -box._32, box._33 = -box._33;
    const float w = m_fWidth / 2, h = m_fHeight / 2;
    return IntersectRayBox(-w, w, -h, h, 0, 0, pRayFrame, pRayDir, &box, GetReferencePointField(), nullptr);
}
