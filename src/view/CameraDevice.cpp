// The cameras' device objects: the class-wide noise textures, grids and
// screen quads of the sensor views, and each camera's own window texture,
// window quad, vignette and sensor targets.
#include "view/Camera.h"

#include "app/services/RegistrySettings.h"
#include "platform/d3dx/D3DXTexture.h"
#include "platform/gfx/RefCounted.h"
#include "platform/win/MessageBox.h"
#include "resources/SensorTextures.h"
#include "scene/markers/Ellipsoid.h"
#include "scene/math/MathUtil.h"
#include "view/ViewReadouts.h"

#include <algorithm>
#include <cstdint>

using platform::gfx::SafeRelease;

int CCamera::s_nGridComplexity = 10;
int CCamera::s_nSaturationSpecs = 100;
DWORD CCamera::s_nNightVisionStaticTransparency = 64;
DWORD CCamera::s_nInfraredStaticTransparency = 64;
float CCamera::s_fRefreshRate = 0.04f;
int CCamera::s_nFlirTargetSizeX = 640;
int CCamera::s_nFlirTargetSizeY = 480;
int CCamera::s_bSensorToggle = 1;
float CCamera::s_fLastNoiseTime = 0;
IDirect3DTexture9* CCamera::s_pStaticTexture = nullptr;
IDirect3DTexture9* CCamera::s_pVignetteTexture = nullptr;
IDirect3DTexture9* CCamera::s_pIndicatorTexture = nullptr;
IDirect3DVertexBuffer9* CCamera::s_pNightVisionStaticVB = nullptr;
IDirect3DVertexBuffer9* CCamera::s_pInfraredStaticVB = nullptr;
IDirect3DVertexBuffer9* CCamera::s_pSaturationVB = nullptr;
IDirect3DVertexBuffer9* CCamera::s_pMainWindowVB = nullptr;
IDirect3DVertexBuffer9* CCamera::s_pIndicatorVB = nullptr;

namespace {

constexpr const char* kRangeFinderSection = "RangeFinder";
constexpr const char* kStaticCaption = "CCamera::RestoreStaticDeviceObjects()";
constexpr const char* kCameraRestoreCaption = "CCamera::RestoreDeviceObjects()";
constexpr const char* kStaticEffectRebuildCaption = "CCamera::RebuildStaticEffectMesh()";
constexpr D3DCOLOR kKeyBlack = 0xFF000000;
constexpr D3DCOLOR kKeyRed = 0xFFFF0000;
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;
constexpr D3DCOLOR kSpeckColor = 0xFF00FF00;
constexpr D3DCOLOR kPersistenceColor = 0x80FFFFFF;
constexpr UINT kQuadBytes = 4 * sizeof(SCREENVERTEX);
constexpr UINT kVignetteBytes = 12 * sizeof(SCREENVERTEX);
// The most the sensor settings may ask for. A grid finer than this gives the
// static no finer grain on the default 640-pixel target (cells of five
// pixels) but costs every renewal its square; a sensor target is a texture,
// at most the device's largest.
constexpr int kMaxGridComplexity = 128;
constexpr int kMaxSaturationSpecs = 10000;
constexpr int kMaxFlirTargetSide = 4096;

HRESULT Fail(const char* text, const char* caption, HRESULT hr = E_FAIL)
{
    MessageBox(nullptr, text, caption, MB_OK);
    return hr;
}

// A failed load is not reported: the texture is simply absent.
void LoadTexture(IDirect3DDevice9* pDevice, const char* resource, D3DCOLOR key, IDirect3DTexture9** ppTexture)
{
    if (*ppTexture)
        return;
    constexpr DWORD filter = D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR_U | D3DX_FILTER_MIRROR_V |
                             D3DX_FILTER_MIRROR_W;
    if (FAILED(D3DXCreateTextureFromResourceExA(pDevice, nullptr, resource, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                                D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, filter, filter, key, nullptr,
                                                nullptr, ppTexture)))
        *ppTexture = nullptr;
}

// A count that is not positive, or a buffer too large to address, fails
// like any creation.
bool BufferBytes(long long count, UINT stride, UINT* pBytes)
{
    const long long bytes = count * stride;
    if (count <= 0 || bytes > 0x7FFFFFFF)
        return false;
    *pBytes = static_cast<UINT>(bytes);
    return true;
}

HRESULT CreateBuffer(IDirect3DDevice9* pDevice, long long count, UINT stride, DWORD usage, DWORD fvf,
                     IDirect3DVertexBuffer9** ppBuffer)
{
    UINT bytes = 0;
    if (!BufferBytes(count, stride, &bytes))
        return E_FAIL;
    return pDevice->CreateVertexBuffer(bytes, usage, fvf, D3DPOOL_DEFAULT, ppBuffer, nullptr);
}

// Targets are made in the back buffer's format.
D3DFORMAT BackBufferFormat(IDirect3DDevice9* pDevice)
{
    IDirect3DSurface9* pSurface = nullptr;
    D3DSURFACE_DESC desc{};
    desc.Format = D3DFMT_X8R8G8B8;
    if (SUCCEEDED(pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pSurface))) {
        pSurface->GetDesc(&desc);
        pSurface->Release();
    }
    return desc.Format;
}

SCREENVERTEX Vertex(float x, float y, float z, D3DCOLOR color, float u, float v)
{
    return SCREENVERTEX{x, y, z, 1.0f, color, u, v};
}

} // namespace

void CCamera::ReadSensorSettings()
{
    // The noise is renewed many times a second in the sensor views: a grid
    // of n x n cells is rebuilt and drawn whole at each renewal.
    s_nGridComplexity = ReadRegistryCount(kRangeFinderSection, "Grid Complexity", 10, 1, kMaxGridComplexity);
    s_nSaturationSpecs = ReadRegistryCount(kRangeFinderSection, "Saturation Specs", 100, 1, kMaxSaturationSpecs);
    // An alpha byte: a larger number would be cut to its low byte unsaid.
    s_nNightVisionStaticTransparency =
        ReadRegistryChoice(kRangeFinderSection, "Night Vision Static Transparency", 64, 0, 255);
    s_nInfraredStaticTransparency = ReadRegistryChoice(kRangeFinderSection, "Infrared Static Transparency", 64, 0, 255);
    s_fRefreshRate = ReadRegistryFloat(kRangeFinderSection, "Refresh Rate", 0.04f);
    s_nFlirTargetSizeX =
        ReadRegistryCount(kRangeFinderSection, "Night Vision FLIR target size X", 640, 1, kMaxFlirTargetSide);
    s_nFlirTargetSizeY =
        ReadRegistryCount(kRangeFinderSection, "Night Vision FLIR target size Y", 480, 1, kMaxFlirTargetSide);
}

HRESULT CCamera::RestoreStaticDeviceObjects(IDirect3DDevice9* pDevice)
{
    float W = 0;
    float H = 0;
    if (!pDevice || !GetBackBufferSize(&W, &H))
        return E_FAIL;
    LoadTexture(pDevice, VignetteResource(), kKeyRed, &s_pVignetteTexture);
    LoadTexture(pDevice, StaticNoiseResource(), kKeyBlack, &s_pStaticTexture);
    LoadTexture(pDevice, IndicatorLampResource(), kKeyRed, &s_pIndicatorTexture);

    if (!s_pSaturationVB && FAILED(CreateBuffer(pDevice, s_nSaturationSpecs, sizeof(SCREENPOINTVERTEX), 0,
                                                SCREENPOINTVERTEX::FVF, &s_pSaturationVB)))
        return Fail("Failed to create vertex buffer for saturation", kStaticCaption);

    if (!s_pNightVisionStaticVB) {
        const long long vertices = 6LL * s_nGridComplexity * s_nGridComplexity;
        if (s_nGridComplexity <= 0 ||
            FAILED(CreateBuffer(pDevice, vertices, sizeof(SCREENVERTEX), D3DUSAGE_DYNAMIC, SCREENVERTEX::FVF,
                                &s_pNightVisionStaticVB)) ||
            FAILED(CreateBuffer(pDevice, vertices, sizeof(SCREENVERTEX), D3DUSAGE_DYNAMIC, SCREENVERTEX::FVF,
                                &s_pInfraredStaticVB)))
            return Fail("Failed to create vertex buffer for static screen", kStaticCaption);
        RebuildStaticEffectMesh();
    }

    if (!s_pMainWindowVB) {
        if (FAILED(pDevice->CreateVertexBuffer(kQuadBytes, D3DUSAGE_DYNAMIC, SCREENVERTEX::FVF, D3DPOOL_DEFAULT,
                                               &s_pMainWindowVB, nullptr)))
            return Fail("Failed to create vertex buffer for main window", kStaticCaption);
        SCREENVERTEX* v = nullptr;
        if (FAILED(s_pMainWindowVB->Lock(0, 0, reinterpret_cast<void**>(&v), 0)))
            return Fail("Failed to lock vertex buffer", kStaticCaption);
        // Drawn as a fan; half opaque, so two layers give the persistence.
        v[0] = Vertex(0, 0, 1, kPersistenceColor, 0, 0);
        v[1] = Vertex(W, 0, 1, kPersistenceColor, 1, 0);
        v[2] = Vertex(W, H, 1, kPersistenceColor, 1, 1);
        v[3] = Vertex(0, H, 1, kPersistenceColor, 0, 1);
        s_pMainWindowVB->Unlock();
    }

    if (!s_pIndicatorVB) {
        if (FAILED(pDevice->CreateVertexBuffer(kQuadBytes, 0, SCREENVERTEX::FVF, D3DPOOL_DEFAULT, &s_pIndicatorVB,
                                               nullptr)))
            return Fail("Failed to create vertex buffer for NOD warning LED", kStaticCaption);
        SCREENVERTEX* v = nullptr;
        if (FAILED(s_pIndicatorVB->Lock(0, 0, reinterpret_cast<void**>(&v), 0)))
            return Fail("Failed to lock NOD warning LED vertex buffer", kStaticCaption);
        // As a strip.
        const QUADLAYOUT lamp = NodLampLayout(W, H);
        v[0] = Vertex(lamp.left, lamp.bottom, 1, kWhite, 0, 1);
        v[1] = Vertex(lamp.left, lamp.top, 1, kWhite, 0, 0);
        v[2] = Vertex(lamp.right, lamp.bottom, 1, kWhite, 1, 1);
        v[3] = Vertex(lamp.right, lamp.top, 1, kWhite, 1, 0);
        s_pIndicatorVB->Unlock();
    }
    return S_OK;
}

void CCamera::InvalidateStaticDeviceObjects()
{
    SafeRelease(s_pStaticTexture);
    SafeRelease(s_pVignetteTexture);
    SafeRelease(s_pIndicatorTexture);
    SafeRelease(s_pMainWindowVB);
    SafeRelease(s_pNightVisionStaticVB);
    SafeRelease(s_pInfraredStaticVB);
    SafeRelease(s_pSaturationVB);
    SafeRelease(s_pIndicatorVB);
}

void CCamera::RebuildStaticEffectMesh()
{
    // The noise covers a square that holds any sensor target.
    const float c = static_cast<float>(std::max(s_nFlirTargetSizeX, s_nFlirTargetSizeY));
    const int n = s_nGridComplexity;
    SCREENVERTEX* pGreen = nullptr;
    SCREENVERTEX* pWhite = nullptr;
    if (s_pNightVisionStaticVB && FAILED(s_pNightVisionStaticVB->Lock(0, 0, reinterpret_cast<void**>(&pGreen), 0))) {
        pGreen = nullptr;
        MessageBox(nullptr, "Failed to lock vertex buffer for static screen", kStaticEffectRebuildCaption, MB_OK);
    }
    if (s_pInfraredStaticVB && FAILED(s_pInfraredStaticVB->Lock(0, 0, reinterpret_cast<void**>(&pWhite), 0))) {
        pWhite = nullptr;
        MessageBox(nullptr, "Failed to lock vertex buffer for static screen", kStaticEffectRebuildCaption, MB_OK);
    }
    const D3DCOLOR green = s_nNightVisionStaticTransparency << 24 | 0x00FF00;
    const D3DCOLOR white = s_nInfraredStaticTransparency << 24 | 0xFFFFFF;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // Both grids show the same window of the speckle in a cell; a
            // window may run past the texture's edge and wrap.
            const float u = RandomRange(0, 1);
            const float v = RandomRange(0, 1);
            const float w = RandomRange(0.5f, 1);
            const float x0 = j * c / n, x1 = (j + 1) * c / n;
            const float y0 = i * c / n, y1 = (i + 1) * c / n;
            const SCREENVERTEX cell[6] = {Vertex(x0, y0, 0, 0, u, v),         Vertex(x1, y0, 0, 0, u + w, v),
                                          Vertex(x1, y1, 0, 0, u + w, v + w), Vertex(x0, y0, 0, 0, u, v),
                                          Vertex(x1, y1, 0, 0, u + w, v + w), Vertex(x0, y1, 0, 0, u, v + w)};
            const int first = 6 * (i * n + j);
            for (int k = 0; k < 6; ++k) {
                if (pGreen) {
                    pGreen[first + k] = cell[k];
                    pGreen[first + k].color = green;
                }
                if (pWhite) {
                    pWhite[first + k] = cell[k];
                    pWhite[first + k].color = white;
                }
            }
        }
    }
    if (pGreen)
        s_pNightVisionStaticVB->Unlock();
    if (pWhite)
        s_pInfraredStaticVB->Unlock();

    SCREENPOINTVERTEX* pSpecks = nullptr;
    if (s_pSaturationVB) {
        if (FAILED(s_pSaturationVB->Lock(0, 0, reinterpret_cast<void**>(&pSpecks), 0))) {
            MessageBox(nullptr, "Failed to lock vertex buffer for saturation", kStaticEffectRebuildCaption, MB_OK);
        } else {
            for (int k = 0; k < s_nSaturationSpecs; ++k) {
                const float y = RandomRange(0, c);
                const float x = RandomRange(0, c);
                pSpecks[k] = SCREENPOINTVERTEX{x, y, 1, 1, kSpeckColor};
            }
            s_pSaturationVB->Unlock();
        }
    }
    s_fLastNoiseTime = GetTime();
}

HRESULT CCamera::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    float W = 0;
    float H = 0;
    if (!pDevice || !GetBackBufferSize(&W, &H))
        return E_FAIL;
    if (!m_pWindowTexture) {
        HRESULT hr = CreateWindowObjects(pDevice, W, H);
        if (FAILED(hr))
            return hr;
    }
    if (!m_pVignetteVB) {
        HRESULT hr = CreateVignette(pDevice);
        if (FAILED(hr))
            return hr;
    }
    HRESULT hr = CreateSensorTargets(pDevice);
    if (FAILED(hr))
        return hr;
    m_bSensorTargetRendered[0] = m_bSensorTargetRendered[1] = 0;
    return S_OK;
}

HRESULT CCamera::CreateWindowObjects(IDirect3DDevice9* pDevice, float W, float H)
{
    m_rcViewport = FRECT{0, 0, W, H};
    if (m_nKind != kKindWindow)
        return S_OK; // the main camera fills the back buffer and needs no quad
    const D3DFORMAT format = BackBufferFormat(pDevice);
    HRESULT hr = pDevice->CreateTexture(static_cast<UINT>(W * m_fWindowScale), static_cast<UINT>(H * m_fWindowScale),
                                        1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT, &m_pWindowTexture, nullptr);
    if (FAILED(hr)) {
        SafeRelease(m_pWindowTexture);
        return Fail("Failed to create render target texture.", kCameraRestoreCaption);
    }
    if (!m_pWindowVB) {
        hr = pDevice->CreateVertexBuffer(kQuadBytes, D3DUSAGE_DYNAMIC, SCREENVERTEX::FVF, D3DPOOL_DEFAULT,
                                         &m_pWindowVB, nullptr);
        if (FAILED(hr))
            return Fail("Failed to create vertex buffer render target,", kCameraRestoreCaption, hr);
    }
    SCREENVERTEX* v = nullptr;
    if (FAILED(m_pWindowVB->Lock(0, 0, reinterpret_cast<void**>(&v), 0)))
        return Fail("Failed to lock vertex buffer", kCameraRestoreCaption);
    // A quarter of the width and height on the bottom edge, the first window
    // from W/2 to 3W/4 and each further one a quarter to the left. Each
    // window's own number places it, so a device reset brings every window
    // back to its own place.
    const float s = static_cast<float>(m_nWindowIndex);
    const float q = W / 4;
    m_rcViewport = FRECT{W - (s + 1) * q, H - H / 4, W - s * q, H};
    const FRECT& rc = m_rcViewport;
    v[0] = Vertex(rc.left, rc.top, 0, kWhite, 0, 0);
    v[1] = Vertex(rc.right, rc.top, 0, kWhite, 1, 0);
    v[2] = Vertex(rc.right, rc.bottom, 0, kWhite, 1, 1);
    v[3] = Vertex(rc.left, rc.bottom, 0, kWhite, 0, 1);
    m_pWindowVB->Unlock();
    m_nCreationFrame = GetFrameCount();
    return S_OK;
}

HRESULT CCamera::CreateVignette(IDirect3DDevice9* pDevice)
{
    if (FAILED(pDevice->CreateVertexBuffer(kVignetteBytes, 0, SCREENVERTEX::FVF, D3DPOOL_DEFAULT, &m_pVignetteVB,
                                           nullptr)))
        return Fail("Failed to create vertex buffer for vignette", kCameraRestoreCaption);
    SCREENVERTEX* v = nullptr;
    if (FAILED(m_pVignetteVB->Lock(0, 0, reinterpret_cast<void**>(&v), 0)))
        return Fail("Failed to lock vertex buffer", "CCamera::RestoreAllDeviceObjects()");
    // The texture's shaded corner on each corner of the rectangle, u along
    // the horizontal edge and v along the vertical; each triangle is the
    // outer half of a quadrant, cut from edge midpoint to edge midpoint.
    const float L = m_rcViewport.left, T = m_rcViewport.top, R = m_rcViewport.right, B = m_rcViewport.bottom;
    const float cx = L + (R - L) / 2;
    const float cy = T + (B - T) / 2;
    const SCREENVERTEX corners[12] = {
        Vertex(L, T, 1, kWhite, 0, 0),  Vertex(cx, T, 1, kWhite, 1, 0), Vertex(L, cy, 1, kWhite, 0, 1),
        Vertex(cx, T, 1, kWhite, 1, 0), Vertex(R, T, 1, kWhite, 0, 0),  Vertex(R, cy, 1, kWhite, 0, 1),
        Vertex(L, cy, 1, kWhite, 0, 1), Vertex(cx, B, 1, kWhite, 1, 0), Vertex(L, B, 1, kWhite, 0, 0),
        Vertex(cx, B, 1, kWhite, 1, 0), Vertex(R, cy, 1, kWhite, 0, 1), Vertex(R, B, 1, kWhite, 0, 0)};
    std::copy(std::begin(corners), std::end(corners), v);
    m_pVignetteVB->Unlock();
    return S_OK;
}

HRESULT CCamera::CreateSensorTargets(IDirect3DDevice9* pDevice)
{
    const D3DFORMAT format = BackBufferFormat(pDevice);
    // Never larger than the settings, so the sensor picture keeps its own
    // resolution whatever the window's size.
    const long long width = static_cast<long long>(std::min<float>(float(s_nFlirTargetSizeX),
                                                                   m_rcViewport.right - m_rcViewport.left));
    const long long height = static_cast<long long>(std::min<float>(float(s_nFlirTargetSizeY),
                                                                    m_rcViewport.bottom - m_rcViewport.top));
    const int count = m_nKind == kKindMain ? 2 : 1;
    for (int n = 0; n < count; ++n) {
        if (m_pSensorTarget[n])
            continue;
        HRESULT hr = width > 0 && height > 0
                         ? pDevice->CreateTexture(UINT(width), UINT(height), 1, D3DUSAGE_RENDERTARGET, format,
                                                  D3DPOOL_DEFAULT, &m_pSensorTarget[n], nullptr)
                         : E_FAIL;
        if (FAILED(hr)) {
            SafeRelease(m_pSensorTarget[n]);
            return Fail("Failed to create night vision and infrared render target.", kCameraRestoreCaption);
        }
    }
    return S_OK;
}

void CCamera::DeleteDeviceObjects()
{
    SafeRelease(m_pSensorTarget[0]);
    SafeRelease(m_pSensorTarget[1]);
    SafeRelease(m_pWindowTexture);
    SafeRelease(m_pWindowVB);
    SafeRelease(m_pVignetteVB);
    // The marker is made again by the next middle click. It may have gone
    // first, when the whole scene is deleted.
    if (CEllipsoid::IsLive(m_pPivotMarker))
        delete m_pPivotMarker;
    m_pPivotMarker = nullptr;
}

void CCamera::InvalidateDeviceObjects() { DeleteDeviceObjects(); }
