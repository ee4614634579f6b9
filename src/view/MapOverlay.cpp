/*
 * Draws a half-transparent map with a route line and small arrowheads over the finished picture.
 * RestoreDeviceObjects fixes the map's pixel rectangle, then builds the textured quad, one small
 * vertex buffer per marker colour and the route line. Each frame Render only decides whether to
 * queue the overlay; RenderTransparent later draws map, route and markers in that order, so the
 * arrows lie on top. Terrain positions become pixels by their share of the grid's columns and rows
 * within m_rcScreen, which route and markers both use and which must therefore be set before
 * either is placed.
 */
#include "view/MapOverlay.h"

#include "aircraft/Flight.h"
#include "app/services/RefusalText.h"
#include "mission/Mission.h"
#include "platform/d3dx/D3DXTexture.h"
#include "platform/win/MessageBox.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"
#include "vehicles/Vehicle.h"
#include "view/Camera.h"
#include "view/ScreenQuad.h"
#include "view/ViewReadouts.h"
#include "wheelchair/Wheelchair.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr const char* kMapRestoreCaption = "CMapOverlay::RestoreDeviceObjects()";
constexpr const char* kSplineCaption = "CMapOverlay::UpdateMissionSpline()";
constexpr D3DCOLOR kMapColor = 0x80FFFFFF;
constexpr D3DCOLOR kRouteColor = 0x80800000;
// One hue per player up to the largest network game, so no two rows of the
// standings (nor two arrows on the map) share a colour: the four bright
// primaries first, then hues that stay apart from them and from each other
// over the map and the scene.
constexpr D3DCOLOR kMarkerColor[CMapOverlay::kMarkerColors] = {
    0x80FFFF00, 0x80FF00FF, 0x8000FFFF, 0x80FF0000, 0x8000FF00, 0x80FF8000, 0x804080FF, 0x80FFFFFF,
    0x80A040FF, 0x80FF80C0, 0x80008000, 0x80804000, 0x80808080, 0x80000080, 0x8080FFC0, 0x80C0C080};
// An arrowhead 1 % of the back buffer's width long and 0.6 % wide.
constexpr float kMarkerLength = 0.01f;
constexpr float kMarkerHalfWidth = 0.003f;

} // namespace

CMapOverlay* CMapOverlay::s_pMapOverlay = nullptr;
bool CMapOverlay::s_bShown = true;
bool CMapOverlay::s_bFirstCreation = true;

CMapOverlay::CMapOverlay(const BITMAP* pImage, const char* pszImageFile)
    : CGameObject(0xFFFFFFFF), m_strImageFile(pszImageFile ? pszImageFile : ""), m_bmImage(*pImage)
{
    s_pMapOverlay = this;
    // The grid size has to be known before RestoreDeviceObjects runs below: with zero columns or
    // rows UpdateMissionSpline builds no route.
    m_fColumns = float(CTerrain::GetDEMcolumns());
    m_fRows = float(CTerrain::GetDEMrows());
    // The game mode picks the default for the first overlay only. s_bShown is static, so overlays
    // made later keep whatever SetShown last chose.
    if (s_bFirstCreation) {
        // Race courses show their map from the start; the trainers on request.
        s_bShown = GetGameMode() == 0;
        s_bFirstCreation = false;
    }
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

CMapOverlay::~CMapOverlay()
{
    DeleteDeviceObjects();
    // The pointer is cleared only if it still names this object; an overlay constructed in the
    // meantime stays registered.
    if (s_pMapOverlay == this)
        s_pMapOverlay = nullptr;
}

bool CMapOverlay::SetShown(bool bShown)
{
    const bool previous = s_bShown;
    s_bShown = bShown;
    return previous;
}

// The index wraps round the table and the alpha byte is replaced: index 17 gives remainder 1,
// whose 0x80FF00FF becomes 0xC0FF00FF. C++ remainders keep the sign of the dividend, so negative
// indices need the test below unless they are multiples of kMarkerColors.
D3DCOLOR CMapOverlay::GetMarkerColor(int nIndex)
{
    const int remainder = nIndex % kMarkerColors;
    if (remainder < 0)
        return 0xC0000000;
    return (kMarkerColor[remainder] & 0x00FFFFFF) | 0xC0000000;
}

bool CMapOverlay::GetScreenRect(RECT* pOut)
{
    if (!s_pMapOverlay)
        return false;
    *pOut = s_pMapOverlay->m_rcScreen;
    return true;
}

// Computes the layout afresh for the given size and leaves m_rcScreen alone, so asking about
// another view does not move the overlay.
bool CMapOverlay::GetLayoutFor(int nWidth, int nHeight, QUADLAYOUT* pOut)
{
    if (!s_pMapOverlay)
        return false;
    *pOut = MapOverlayLayout(nWidth, nHeight, s_pMapOverlay->m_bmImage.bmWidth, s_pMapOverlay->m_bmImage.bmHeight);
    return true;
}

void CMapOverlay::RefreshMissionSpline()
{
    if (s_pMapOverlay && GetDevice())
        s_pMapOverlay->UpdateMissionSpline(GetDevice());
}

void CMapOverlay::LayOutRect(int nWidth, int nHeight)
{
    const QUADLAYOUT map = MapOverlayLayout(nWidth, nHeight, m_bmImage.bmWidth, m_bmImage.bmHeight);
    // The conversion drops fractions, which puts the map's edges on whole pixels. Quad, route and
    // markers all start from this rounded rectangle and so stay aligned with each other.
    m_rcScreen = {LONG(map.left), LONG(map.top), LONG(map.right), LONG(map.bottom)};
}

HRESULT CMapOverlay::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    const D3DSURFACE_DESC* pDesc = GetBackBufferDesc();
    // The map quad's buffer stands for the whole set: while it exists, a further call returns at
    // once. DeleteDeviceObjects must run before the overlay can be laid out for a new back-buffer
    // size.
    if (m_pVB || !pDevice || !pDesc)
        return S_OK;
    LayOutRect(int(pDesc->Width), int(pDesc->Height));
    HRESULT hr = S_OK;
    {
        // The box says why, once.
        platform::fs::CallerSaysRefusals callerSays;
        hr = D3DXCreateTextureFromFileA(pDevice, m_strImageFile.c_str(), &m_pTexture);
    }
    // Returning here leaves m_pVB null, so the next call tries the texture again. The remembered
    // text keeps such retries from showing the same message each time.
    if (FAILED(hr)) {
        m_pTexture = nullptr;
        const std::string text = WithRefusalReason("Failed to create texture for map overlay", m_strImageFile,
                                                   platform::fs::FileKind::kPicture);
        ShowFailureOnce(&m_strFailureShown, text, kMapRestoreCaption);
        return hr;
    }
    // After a success the memory is emptied, so that a later failure is reported even if its text
    // is the same as before.
    m_strFailureShown.clear();
    const RECT& r = m_rcScreen;
    // The corners go round the rectangle from the top left, as the triangle fan needs: its two
    // triangles are 0-1-2 and 0-2-3.
    const SCREENVERTEX quad[4] = {{float(r.left), float(r.top), 1, 1, kMapColor, 0, 0},
                                  {float(r.right), float(r.top), 1, 1, kMapColor, 1, 0},
                                  {float(r.right), float(r.bottom), 1, 1, kMapColor, 1, 1},
                                  {float(r.left), float(r.bottom), 1, 1, kMapColor, 0, 1}};
    hr = CreateQuadBuffer(pDevice, 0, quad, &m_pVB, "Failed to create overlay map vertex buffer",
                          "Failed to lock overlay map vertex buffer", kMapRestoreCaption);
    if (FAILED(hr))
        return hr;
    hr = CreateMarkerBuffers(pDevice);
    if (FAILED(hr))
        return hr;
    return UpdateMissionSpline(pDevice);
}

HRESULT CMapOverlay::CreateMarkerBuffers(IDirect3DDevice9* pDevice)
{
    // Each colour has a buffer of its own because the colour is written only here; DrawMarker
    // later changes nothing but x and y.
    for (int i = 0; i < kMarkerColors; ++i) {
        HRESULT hr = pDevice->CreateVertexBuffer(3 * sizeof(SCREENPOINTVERTEX), D3DUSAGE_DYNAMIC,
                                                 SCREENPOINTVERTEX::FVF, D3DPOOL_DEFAULT, &m_pMarkerVB[i], nullptr);
        if (FAILED(hr)) {
            MessageBox(nullptr, "Failed to create overlay vehicle vertex buffer", kMapRestoreCaption, MB_OK);
            return hr;
        }
        SCREENPOINTVERTEX* pVertices = nullptr;
        hr = m_pMarkerVB[i]->Lock(0, 0, reinterpret_cast<void**>(&pVertices), 0);
        if (FAILED(hr)) {
            MessageBox(nullptr, "Failed to lock overlay vehicle vertex buffer", kMapRestoreCaption, MB_OK);
            return hr;
        }
        // All three corners start at one point, so a marker has no area until DrawMarker places
        // it.
        for (int v = 0; v < 3; ++v)
            pVertices[v] = {0, 0, 1, 1, kMarkerColor[i]};
        m_pMarkerVB[i]->Unlock();
    }
    return S_OK;
}

// Buffers in D3DPOOL_DEFAULT must be released before the device can be reset, which is why
// InvalidateDeviceObjects comes here too.
void CMapOverlay::DeleteDeviceObjects()
{
    ReleaseAll(&m_pVB, &m_pSplineVB, &m_pTexture);
    for (IDirect3DVertexBuffer9*& pMarker : m_pMarkerVB)
        ReleaseAll(&pMarker);
    m_nSplineVertices = 0;
}

HRESULT CMapOverlay::UpdateMissionSpline(IDirect3DDevice9* pDevice)
{
    // The old line goes first, so that a change to no mission, or to a route too short to draw,
    // leaves no stale route on the map.
    if (m_pSplineVB) {
        m_pSplineVB->Release();
        m_pSplineVB = nullptr;
    }
    m_nSplineVertices = 0;
    const CMission* pMission = CMission::GetCurrentMission();
    const RECT& r = m_rcScreen;
    if (!pMission || !pDevice || m_fColumns <= 0 || m_fRows <= 0)
        return S_OK;
    // One vertex per overlay pixel of route.
    const float step = m_fColumns / float(r.right - r.left);
    // With 1000 columns on a map 200 pixels wide the step is 5 grid units. A route of length 1203
    // then gives 240 + 1 = 241 vertices: 240 samples at 0, 5, ... 1195 and the closing one.
    const int count = int(pMission->GetLength() / step) + 1;
    if (count <= 1)
        return S_OK;
    HRESULT hr = pDevice->CreateVertexBuffer(UINT(count) * sizeof(SCREENPOINTVERTEX), 0, SCREENPOINTVERTEX::FVF,
                                             D3DPOOL_DEFAULT, &m_pSplineVB, nullptr);
    if (FAILED(hr)) {
        MessageBox(nullptr, "Failed to create spline vertex buffer", kSplineCaption, MB_OK);
        return hr;
    }
    SCREENPOINTVERTEX* pVertices = nullptr;
    hr = m_pSplineVB->Lock(0, 0, reinterpret_cast<void**>(&pVertices), 0);
    if (FAILED(hr)) {
        MessageBox(nullptr, "Failed to lock spline vertex buffer", kSplineCaption, MB_OK);
        return hr;
    }
    for (int i = 0; i < count; ++i) {
        // The last vertex is the start again, which closes a race course.
        const float distance = i == count - 1 ? 0.0f : float(i) * step;
        D3DXVECTOR3 p(0, 0, 0);
        pMission->GetPositionAtDistance(distance, &p);
        // The position's share of the grid becomes the same share of the rectangle: x = 250 of
        // 1000 columns lies a quarter of the way across. Row 0 is at the top edge.
        pVertices[i] = {float(r.left) + float(r.right - r.left) * p.x / m_fColumns,
                        float(r.top) + float(r.bottom - r.top) * p.y / m_fRows, 1, 1, kRouteColor};
    }
    m_pSplineVB->Unlock();
    // Set only once the vertices are written. If the lock fails the buffer exists but the count
    // stays 0, and RenderTransparent then finds no segments to draw.
    m_nSplineVertices = count;
    return S_OK;
}

void CMapOverlay::Render(IDirect3DDevice9* pDevice)
{
    if (!s_bShown)
        return;
    // GetRenderTarget and GetBackBuffer each add a reference to the surface they return. Both must
    // be released, even when they are the same surface, or the device cannot be reset later.
    IDirect3DSurface9* pTarget = nullptr;
    IDirect3DSurface9* pBackBuffer = nullptr;
    pDevice->GetRenderTarget(0, &pTarget);
    pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer);
    // Camera windows and sensor views draw into targets of their own.
    if (pTarget && pTarget == pBackBuffer)
        QueueTransparent(0.0f);
    if (pTarget)
        pTarget->Release();
    if (pBackBuffer)
        pBackBuffer->Release();
}

void CMapOverlay::RenderTransparent(IDirect3DDevice9* pDevice)
{
    pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
    // The vertices are already in screen space, so depth plays no part: without the test the
    // overlay covers the scene, and without writes it leaves the depth buffer as it was.
    pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    // The vertex alpha 0x80 is 128 / 255, about one half, so the route and arrows let roughly half
    // of what is behind them through.
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetVertexShader(nullptr);
    if (m_pVB) {
        pDevice->SetTexture(0, m_pTexture);
        pDevice->SetFVF(SCREENVERTEX::FVF);
        pDevice->SetStreamSource(0, m_pVB, 0, sizeof(SCREENVERTEX));
        pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
        // The route and marker vertices carry a colour but no texture coordinates, so the map
        // image must not stay bound for them.
        pDevice->SetTexture(0, nullptr);
    }
    if (m_pSplineVB) {
        // A race course closes on its start; other routes end at the last
        // sampled point before their end.
        const int segments = m_nSplineVertices - 2 + (GetGameMode() == 0 ? 1 : 0);
        // Of the 241 vertices in the example above, mode 0 draws 240 segments, including the one
        // back to the start; the other modes draw 239 and stop at the last sample.
        if (segments > 0) {
            pDevice->SetFVF(SCREENPOINTVERTEX::FVF);
            pDevice->SetStreamSource(0, m_pSplineVB, 0, sizeof(SCREENPOINTVERTEX));
            pDevice->DrawPrimitive(D3DPT_LINESTRIP, 0, UINT(segments));
        }
    }
    if (const D3DSURFACE_DESC* pDesc = GetBackBufferDesc())
        DrawMarkers(pDevice, float(pDesc->Width));
    RestoreOverlayState(pDevice);
}

void CMapOverlay::DrawMarkers(IDirect3DDevice9* pDevice, float fBackBufferWidth)
{
    D3DXMATRIX level;
    switch (GetGameMode()) {
    case 0:
        // A marker off the map returns true and the loop goes on; only a buffer that is absent or
        // cannot be locked ends it.
        for (CVehicle* p = CVehicle::GetFirst(); p; p = p->GetNext())
            if (!DrawMarker(pDevice, p->GetNumber() % kMarkerColors, *p->GetWorldMatrix(), fBackBufferWidth))
                break;
        break;
    case 1:
    case 2:
        for (CFlight* p = CFlight::GetFlightList(); p; p = p->GetNext())
            DrawMarker(pDevice, p->GetSerialNumber() % kMarkerColors, *p->GetWorldMatrix(), fBackBufferWidth);
        break;
    case 3:
        if (CCamera* pCamera = CCamera::GetMainCamera()) {
            // The view direction first, so the arrow points where the camera looks.
            D3DXMATRIX turned = *pCamera->GetWorldMatrix();
            CycleMatrixRowsBackward(&turned);
            MatrixLevelFromMatrix(&level, &turned);
            DrawMarker(pDevice, 0, level, fBackBufferWidth);
        }
        break;
    case 4:
        if (CWheelchair* pChair = CWheelchair::GetWheelchair()) {
            MatrixLevelFromMatrix(&level, pChair->GetWorldMatrix());
            DrawMarker(pDevice, 0, level, fBackBufferWidth);
        }
        break;
    default:
        break;
    }
}

// Reads the corners back from the vertex buffer, which works because the buffers are made without
// D3DUSAGE_WRITEONLY. Where several objects share an index, the result is the one drawn last.
bool CMapOverlay::GetMarkerTriangle(int nIndex, D3DXVECTOR2 pOut[3]) const
{
    SCREENPOINTVERTEX* pVertices = nullptr;
    IDirect3DVertexBuffer9* pBuffer = nIndex >= 0 && nIndex < kMarkerColors ? m_pMarkerVB[nIndex] : nullptr;
    if (!pBuffer || FAILED(pBuffer->Lock(0, 0, reinterpret_cast<void**>(&pVertices), D3DLOCK_READONLY)))
        return false;
    for (int i = 0; i < 3; ++i)
        pOut[i] = D3DXVECTOR2(pVertices[i].x, pVertices[i].y);
    pBuffer->Unlock();
    return true;
}

bool CMapOverlay::DrawMarker(IDirect3DDevice9* pDevice, int nIndex, const D3DXMATRIX& frame, float fBackBufferWidth)
{
    const RECT& r = m_rcScreen;
    const float x = float(r.left) + float(r.right - r.left) * frame._41 / m_fColumns;
    const float y = float(r.top) + float(r.bottom - r.top) * frame._42 / m_fRows;
    // Off the map: not drawn, and no reason to stop drawing the others.
    if (x < float(r.left) || x > float(r.right) || y < float(r.top) || y > float(r.bottom))
        return true;
    // A negative number's remainder is negative: keep it a colour index.
    IDirect3DVertexBuffer9* pBuffer = m_pMarkerVB[(nIndex % kMarkerColors + kMarkerColors) % kMarkerColors];
    // The lock takes no discard flag: the depth and colour written by CreateMarkerBuffers must
    // survive, since only x and y are set again here.
    SCREENPOINTVERTEX* pVertices = nullptr;
    if (!pBuffer || FAILED(pBuffer->Lock(0, 0, reinterpret_cast<void**>(&pVertices), 0)))
        return false;
    // Only the horizontal parts of the frame's first two rows are used, and normalising them keeps
    // the arrow full size when the object is pitched or rolled.
    const D3DXVECTOR2 f = Normalized(D3DXVECTOR2(frame._11, frame._12)) * (fBackBufferWidth * kMarkerLength);
    const D3DXVECTOR2 s = Normalized(D3DXVECTOR2(frame._21, frame._22)) * (fBackBufferWidth * kMarkerHalfWidth);
    const D3DXVECTOR2 p(x, y);
    // On a back buffer 1000 pixels wide f is 10 long and s is 3. The tip lies 5 pixels ahead of
    // the position, the two rear corners 5 behind it and 3 to either side.
    const D3DXVECTOR2 corners[3] = {p + f / 2, p + s - f / 2, p - s - f / 2};
    for (int i = 0; i < 3; ++i) {
        pVertices[i].x = corners[i].x;
        pVertices[i].y = corners[i].y;
    }
    pBuffer->Unlock();
    pDevice->SetFVF(SCREENPOINTVERTEX::FVF);
    pDevice->SetStreamSource(0, pBuffer, 0, sizeof(SCREENPOINTVERTEX));
    // Drawn at once, before another object with the same index moves the corners in this shared
    // buffer.
    pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1);
    return true;
}
