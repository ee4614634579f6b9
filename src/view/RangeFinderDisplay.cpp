// What the operator sees through the raised range finder: the eyepiece mask
// and the black bars beside it, the red LED line with its decimal point,
// lamps and reticle, the dial with the knob, the day/night switch and a
// caption naming the display state. All of it is pre-transformed screen
// geometry in five class-wide buffers over four textures; the state-driven
// buffers are rewritten only when the instrument is dirty.
#include "view/RangeFinder.h"

#include "platform/d3dx/D3DXTexture.h"
#include "platform/win/MessageBox.h"
#include "resources/RangeFinderTextures.h"
#include "scene/text/Text.h"
#include "view/TextureStageDefaults.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Shared by Fail and RebuildDisplay, so a lock failure in a later rebuild appears under this same
// caption.
constexpr const char* kRangeFinderRestoreCaption = "CRangeFinder::RestoreDeviceObjects()";
// Ten quads of six vertices: five glyphs, the reticle and four lamps. WriteText fills all 60 and
// RenderOverlay draws them as 20 triangles, so the three must change together.
constexpr int kTextVertices = 60;
constexpr int kQuadVertices = 6;
constexpr UINT kStride = sizeof(SCREENVERTEX);
// The atlas cell that shows nothing. It stands in for a blinked-out glyph and for the sign of a
// value that is not negative; the minus sign lies in the same row, at kMinusU.
constexpr float kBlankU = 0.7f;
constexpr float kBlankV = 0.25f;
constexpr float kMinusU = 0.5f;
// A lamp that is off points past the atlas, where nothing shows.
constexpr float kOffU = 1.0f;

// Doubles as the mark that the device objects exist: it is the first buffer made, and
// RestoreDeviceObjects does nothing while it is set.
IDirect3DVertexBuffer9* s_pEyepieceVB = nullptr;
IDirect3DVertexBuffer9* s_pEdgesVB = nullptr;
IDirect3DVertexBuffer9* s_pTextVB = nullptr;
IDirect3DVertexBuffer9* s_pDialVB = nullptr;
IDirect3DVertexBuffer9* s_pControlsVB = nullptr;
IDirect3DTexture9* s_pEyepieceTexture = nullptr;
IDirect3DTexture9* s_pGlyphTexture = nullptr;
IDirect3DTexture9* s_pControlsTexture = nullptr;
IDirect3DTexture9* s_pDialTexture = nullptr;

// The layout's quantities, from the back buffer's size.
struct Layout {
    float W = 0, H = 0;
    bool landscape = false;
    float s = 0;  // the smaller side
    float m = 0;  // glyph size
    float x0 = 0; // the LED line's origin
    float y0 = 0;
};

// On a 1024 x 768 screen s is 768, m 38.4, x0 358.4 and y0 about 637. On a 600 x 800 one the
// eyepiece square ends at y 700 and y0 is 610, three glyphs above that edge. A square screen
// counts as portrait. Without a back buffer description every quantity stays 0 and all quads
// collapse to a point.
Layout GetLayout()
{
    Layout l;
    if (const D3DSURFACE_DESC* pDesc = CGameObject::GetBackBufferDesc()) {
        l.W = float(pDesc->Width);
        l.H = float(pDesc->Height);
    }
    l.landscape = l.H < l.W;
    l.s = std::min(l.W, l.H);
    l.m = l.s / 20;
    l.x0 = l.W / 2 - 4 * l.m;
    l.y0 = l.landscape ? 0.83f * l.H : l.H - (l.H - l.W) / 2 - 3 * l.m;
    return l;
}

// Six vertices of a quad as a triangle list: top-left, top-right,
// bottom-right, top-left, bottom-right, bottom-left.
SCREENVERTEX* WriteQuad(SCREENVERTEX* v, float l, float t, float r, float b, D3DCOLOR c, float u0, float v0,
                        float u1, float v1, float z = 1)
{
    // The position is already in screen pixels and the fourth component, the reciprocal of w, is
    // 1, so no transform or perspective applies.
    const SCREENVERTEX tl{l, t, z, 1, c, u0, v0};
    const SCREENVERTEX tr{r, t, z, 1, c, u1, v0};
    const SCREENVERTEX br{r, b, z, 1, c, u1, v1};
    const SCREENVERTEX bl{l, b, z, 1, c, u0, v1};
    v[0] = tl;
    v[1] = tr;
    v[2] = br;
    v[3] = tl;
    v[4] = br;
    v[5] = bl;
    // The next free vertex, so that calls can be chained through one locked buffer.
    return v + kQuadVertices;
}

// Four corners clockwise from the top left, drawn as a fan of two triangles. The eyepiece and dial
// buffers hold exactly these four vertices, so unlike WriteQuad it returns no position to go on
// from.
void WriteFan(SCREENVERTEX* v, float l, float t, float r, float b, float u0, float u1)
{
    v[0] = {l, t, 1, 1, 0xFFFFFFFF, u0, 0};
    v[1] = {r, t, 1, 1, 0xFFFFFFFF, u1, 0};
    v[2] = {r, b, 1, 1, 0xFFFFFFFF, u1, 1};
    v[3] = {l, b, 1, 1, 0xFFFFFFFF, u0, 1};
}

// Clearing the pointer makes a second call harmless and lets the null checks in DrawBuffer,
// RebuildDisplay and RestoreDeviceObjects tell that the object is gone.
template <typename T>
void Release(T*& p)
{
    if (p)
        p->Release();
    p = nullptr;
}

// A texture that fails to load is left null and not reported: CreateDeviceObjects goes on, and
// DrawBuffer then draws the geometry with no texture bound.
void LoadTexture(IDirect3DDevice9* pDevice, const char* resource, IDirect3DTexture9** ppTexture)
{
    constexpr DWORD filter = D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR_U | D3DX_FILTER_MIRROR_V |
                             D3DX_FILTER_MIRROR_W;
    // The colour key turns pixels of exactly 0xFF000000 into transparent black, which the alpha
    // blend in RenderOverlay leaves unseen. A single mip level is enough because the quads keep a
    // fixed size on screen.
    if (FAILED(D3DXCreateTextureFromResourceExA(pDevice, nullptr, resource, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                                D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, filter, filter, 0xFF000000,
                                                nullptr, nullptr, ppTexture)))
        *ppTexture = nullptr;
}

// Hands the code back unchanged, so a caller can report and return in one statement.
HRESULT Fail(HRESULT hr, const char* pszText)
{
    MessageBox(nullptr, pszText, kRangeFinderRestoreCaption, MB_OK);
    return hr;
}

// Buffers in the default pool do not survive a device reset and must be released before it;
// DeleteDeviceObjects does this, and RestoreDeviceObjects makes them anew.
HRESULT CreateBuffer(IDirect3DDevice9* pDevice, int nVertices, IDirect3DVertexBuffer9** ppBuffer)
{
    return pDevice->CreateVertexBuffer(UINT(nVertices) * kStride, 0, SCREENVERTEX::FVF, D3DPOOL_DEFAULT, ppBuffer,
                                       nullptr);
}

// The eyepiece square, and the bars that fill the screen beside it.
void WriteEyepiece(SCREENVERTEX* v, const Layout& l)
{
    // At 1024 x 768 the square spans x 128 to 896 over the full height; at 600 x 800 it spans y
    // 100 to 700 over the full width.
    const bool wide = int(l.W) > l.H;
    const float left = wide ? (l.W - l.H) / 2 : 0;
    const float right = wide ? left + l.H : l.W;
    const float top = wide ? 0 : (l.H - l.W) / 2;
    const float bottom = wide ? l.H : l.H - top;
    WriteFan(v, left, top, right, bottom, 0.01f, 0.99f);
}

void WriteEdges(SCREENVERTEX* v, const Layout& l)
{
    // Every vertex samples the mask's opaque black corner.
    constexpr float t = 0.1f;
    if (int(l.W) > l.H) {
        // Half of what the square leaves over, so each bar meets it exactly: at 1024 x 768 the
        // bars cover x 0 to 128 and 896 to 1024. This must stay in step with WriteEyepiece.
        const float bar = (l.W - l.H) / 2;
        v = WriteQuad(v, 0, 0, bar, l.H, 0xFFFFFFFF, t, t, t, t, 0);
        WriteQuad(v, l.W - bar, 0, l.W, l.H, 0xFFFFFFFF, t, t, t, t, 0);
    } else {
        // On a square screen this is 0 and both bars have no height, so nothing of them is drawn.
        const float bar = (l.H - l.W) / 2;
        v = WriteQuad(v, 0, 0, l.W, bar, 0xFFFFFFFF, t, t, t, t, 0);
        WriteQuad(v, 0, l.H - bar, l.W, l.H, 0xFFFFFFFF, t, t, t, t, 0);
    }
}

void DrawBuffer(IDirect3DDevice9* pDevice, IDirect3DTexture9* pTexture, IDirect3DVertexBuffer9* pBuffer,
                D3DPRIMITIVETYPE type, UINT nPrimitives)
{
    // A missing buffer skips only its own draw; the others still appear.
    if (!pBuffer)
        return;
    pDevice->SetTexture(0, pTexture);
    pDevice->SetStreamSource(0, pBuffer, 0, kStride);
    pDevice->DrawPrimitive(type, 0, nPrimitives);
}

} // namespace

// The getters lend the class's own pointer without adding a reference, so a caller must not
// release it or keep it past DeleteDeviceObjects. It is null until the buffers are made.
IDirect3DVertexBuffer9* CRangeFinder::GetTextBuffer() { return s_pTextVB; }
IDirect3DVertexBuffer9* CRangeFinder::GetDialBuffer() { return s_pDialVB; }
IDirect3DVertexBuffer9* CRangeFinder::GetControlsBuffer() { return s_pControlsVB; }
IDirect3DVertexBuffer9* CRangeFinder::GetEyepieceBuffer() { return s_pEyepieceVB; }
IDirect3DVertexBuffer9* CRangeFinder::GetEdgesBuffer() { return s_pEdgesVB; }

HRESULT CRangeFinder::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    // A repeated call is a no-op that reports success. Since the eyepiece and edges are laid out
    // only at creation, a new back buffer size shows only after DeleteDeviceObjects has run first.
    if (s_pEyepieceVB || !pDevice)
        return S_OK;
    const HRESULT hr = CreateDeviceObjects(pDevice);
    // A restore that fails part way lets go of what it made, so the next
    // one starts over and nothing draws from a missing buffer.
    if (FAILED(hr)) {
        DeleteDeviceObjects();
        return hr;
    }
    // The text, dial and controls buffers are still unwritten here. Filling them reads s_pStates
    // at s_nState, so the state table must be in place before a restore. A lock that fails inside
    // does not change the result; it shows only in m_bDirty staying as it was.
    RebuildDisplay(0);
    return S_OK;
}

HRESULT CRangeFinder::CreateDeviceObjects(IDirect3DDevice9* pDevice)
{
    LoadTexture(pDevice, RangeFinderEyepieceResource(), &s_pEyepieceTexture);
    LoadTexture(pDevice, RangeFinderGlyphResource(), &s_pGlyphTexture);
    LoadTexture(pDevice, RangeFinderDialResource(), &s_pDialTexture);
    LoadTexture(pDevice, RangeFinderControlsResource(), &s_pControlsTexture);
    const Layout layout = GetLayout();
    SCREENVERTEX* v = nullptr;
    // The eyepiece and the edges depend on the screen size alone and are written here once. The
    // dial, controls and text buffers are only allocated, for RebuildDisplay to fill.
    HRESULT hr = CreateBuffer(pDevice, 4, &s_pEyepieceVB);
    if (FAILED(hr))
        return Fail(hr, "Failed to create vertex buffer");
    // Offset and size of 0 lock the whole buffer.
    if (FAILED(hr = s_pEyepieceVB->Lock(0, 0, reinterpret_cast<void**>(&v), 0)))
        return Fail(hr, "Failed to lock vertex buffer");
    WriteEyepiece(v, layout);
    s_pEyepieceVB->Unlock();
    if (FAILED(hr = CreateBuffer(pDevice, 4, &s_pDialVB)))
        return Fail(hr, "Failed to create vertex buffer for background");
    // Two quads, one for each bar.
    if (FAILED(hr = CreateBuffer(pDevice, 12, &s_pEdgesVB)))
        return Fail(hr, "Failed to create vertex buffer for edges");
    if (FAILED(hr = s_pEdgesVB->Lock(0, 0, reinterpret_cast<void**>(&v), 0)))
        return Fail(hr, "Failed to lock vertex buffer for edges");
    WriteEdges(v, layout);
    s_pEdgesVB->Unlock();
    // Two quads: the knob and the day/night switch.
    if (FAILED(hr = CreateBuffer(pDevice, 12, &s_pControlsVB)))
        return Fail(hr, "Failed to create vertex buffer for controls");
    if (FAILED(hr = CreateBuffer(pDevice, kTextVertices, &s_pTextVB)))
        return Fail(hr, "Failed to create vertex buffer for text");
    return S_OK;
}

// Copes with a half-made set, since Release skips null pointers; RestoreDeviceObjects relies on
// that after a failure. The textures go too, so the next restore loads them again.
void CRangeFinder::DeleteDeviceObjects()
{
    Release(s_pEyepieceVB);
    Release(s_pEdgesVB);
    Release(s_pTextVB);
    Release(s_pDialVB);
    Release(s_pControlsVB);
    Release(s_pEyepieceTexture);
    Release(s_pGlyphTexture);
    Release(s_pControlsTexture);
    Release(s_pDialTexture);
}

// A failed lock keeps the instrument dirty, so the next frame tries again.
void CRangeFinder::RebuildDisplay(float fValue)
{
    // Returns with the dirty mark untouched, so a change made while the buffers are missing is not
    // lost.
    if (!s_pTextVB || !s_pDialVB || !s_pControlsVB)
        return;
    SCREENVERTEX* v = nullptr;
    if (FAILED(s_pTextVB->Lock(0, 0, reinterpret_cast<void**>(&v), 0))) {
        MessageBox(nullptr, "Failed to lock vertex buffer for text", kRangeFinderRestoreCaption, MB_OK);
        return;
    }
    WriteText(v, fValue);
    s_pTextVB->Unlock();
    if (FAILED(s_pDialVB->Lock(0, 0, reinterpret_cast<void**>(&v), 0))) {
        MessageBox(nullptr, "Failed to lock vertex buffer for background", kRangeFinderRestoreCaption, MB_OK);
        return;
    }
    WriteDial(v);
    s_pDialVB->Unlock();
    if (FAILED(s_pControlsVB->Lock(0, 0, reinterpret_cast<void**>(&v), 0))) {
        MessageBox(nullptr, "Failed to lock vertex buffer for controls", kRangeFinderRestoreCaption, MB_OK);
        return;
    }
    WriteControls(v);
    s_pControlsVB->Unlock();
    // Reached only when all three buffers were written. If the dial's lock fails, the text is
    // already new, and the next rebuild simply writes it again.
    m_bDirty = 0;
}

// The atlas cell glyph i shows for the value.
void CRangeFinder::GlyphCell(int i, float fValue, float* pU, float* pV) const
{
    // Three rules apply in order: a blanked glyph shows nothing, then the dashes, then the table's
    // own entry. The dashes spare glyph 0, which holds the page's symbol. Elevation is in
    // thousandths of a radian, so the limit of 300 is about 17 degrees.
    const DISPLAYSTATE& row = s_pStates[s_nState];
    // Below 1 this is an atlas column. 2 asks for a digit of the value, and 3, 4 and 5 for the
    // sign of the elevation, the deviation and the new deviation. The exact comparisons hold
    // because the table stores these same literals.
    const float u = row.u[i];
    *pV = row.v[i];
    if (m_bBlank[i]) {
        *pU = kBlankU;
        *pV = kBlankV;
    } else if (i > 0 && ((s_nState == 1 && m_fFigureOfMerit > 3.1f) ||
                         ((s_nState == 1 || s_nState == 2) && std::fabs(m_fElevation) > 300))) {
        // Dashes while the compass is uncalibrated or tilted too far.
        *pU = kMinusU;
        *pV = kBlankV;
    } else if (u == 2.0f) {
        // The fraction is dropped. For 1234 the glyphs 0 to 4 show 0, 1, 2, 3, 4: glyph 2 has hi
        // 1000 and lo 100, so 234 / 100 gives 2 and u 0.2. Leading zeros show, and digits above
        // 99999 are cut off. The value must not be negative, as % keeps the sign and u would fall
        // below 0.
        const long long V = static_cast<long long>(fValue);
        const long long hi = static_cast<long long>(std::pow(10.0, 5 - i));
        const long long lo = static_cast<long long>(std::pow(10.0, 4 - i));
        *pU = float((V % hi) / lo) / 10;
    } else if (u == 3.0f || u == 4.0f || u == 5.0f) {
        // The thresholds differ: at -0.5 the elevation and the deviation show no sign, while the
        // new deviation shows a minus.
        const bool minus = u == 3.0f ? m_fElevation < -1 : u == 4.0f ? m_fDeviation < -1 : m_fNewDeviation < 0;
        *pU = minus ? kMinusU : kBlankU;
        *pV = kBlankV;
    } else {
        *pU = u;
    }
}

void CRangeFinder::WriteText(SCREENVERTEX* v, float fValue) const
{
    const Layout l = GetLayout();
    const DWORD b = DWORD(GetBrightness()) & 0xFF;
    // Copies the brightness into alpha, red, green and blue alike: 0x80 gives 0x80808080. At 0 the
    // alpha is 0 and the blend leaves the line unseen.
    const D3DCOLOR c = b * 0x01010101u;
    float g = 0;
    for (int i = 0; i < 5; ++i) {
        float u, tv;
        GlyphCell(i, fValue, &u, &tv);
        // With the growing gap g, glyph i starts (1.5 + 1.15 * i) glyph widths from x0: the first
        // at 1.5, the last at 6.1. The lamp positions below are fitted to this spacing.
        const float xl = l.x0 + (i + 1.5f) * l.m + g;
        v = WriteQuad(v, xl, l.y0, xl + l.m, l.y0 + l.m, c, u, tv, u + 0.1f, tv + 0.25f);
        g += 0.15f * l.m;
    }
    const DISPLAYSTATE& row = s_pStates[s_nState];
    const float r = l.s / 15;
    // A hidden reticle is still written, with alpha 0, so that the vertex count stays at 60 and
    // the old quad is overwritten.
    v = WriteQuad(v, l.W / 2 - r, l.H / 2 - r, l.W / 2 + r, l.H / 2 + r, row.bReticle ? c : 0, 0.8f, 0.25f, 0.99f,
                  0.5f);
    // State 6 lights the lamps whatever their conditions. The decimal point needs no such term,
    // because its row in the state table already sets it.
    const bool lampTest = s_nState == 6;
    struct Lamp {
        float x, y, u, v;
        bool on;
    };
    // In glyph widths from x0: the multiple-target lamp at 0, ahead of the first glyph; the
    // decimal point at 5.9, just before the last glyph at 6.1, so it marks off one decimal; the
    // ready lamp at 7.5, past the line's end at 7.1; the battery lamp one row below.
    const Lamp lamps[4] = {
        {l.x0, l.y0, 0.0f, 0.25f, m_bMultipleTargets || lampTest},
        {l.x0 + 5.9f * l.m, l.y0, 0.3f, 0.25f, row.bDecimalPoint != 0},
        {l.x0 + 7.5f * l.m, l.y0, 0.4f, 0.25f, m_bReady || lampTest},
        {l.x0 + 4 * l.m, l.y0 + l.m, 0.0f, 0.5f, s_fBatteryVoltage < 4 || lampTest},
    };
    for (const Lamp& lamp : lamps) {
        // Off gives both edges the same u, but the quad is written all the same, to replace what
        // the lamp showed before.
        const float u0 = lamp.on ? lamp.u : kOffU;
        const float u1 = lamp.on ? lamp.u + 0.1f : kOffU;
        v = WriteQuad(v, lamp.x, lamp.y, lamp.x + l.m, lamp.y + l.m, c, u0, lamp.v, u1, lamp.v + 0.25f);
    }
}

void CRangeFinder::WriteDial(SCREENVERTEX* v) const
{
    const Layout l = GetLayout();
    const float B = l.s / 6;
    // In landscape the dial's right edge lies on that of the eyepiece square: at 1024 x 768 it
    // covers x 768 to 896. In portrait it ends at about 0.97 of the width.
    const float xr = l.landscape ? l.W - (l.W - l.H) / 2 : 0.8f * l.W + B;
    WriteFan(v, xr - B, l.y0, xr, l.y0 + B, 0, 1);
}

void CRangeFinder::WriteControls(SCREENVERTEX* v) const
{
    const Layout l = GetLayout();
    const float K = l.s / 12;
    // Puts the knob inside the dial that WriteDial places: at 1024 x 768 it covers x 806 to 870
    // within the dial's 768 to 896.
    const float xk = l.landscape ? l.W - (l.W - l.H) / 2 - 0.4f * K : 0.8f * l.W + K + 0.6f * K;
    // The pictures run backwards from the off position, four to a row: k = 5 gives u 0.25 and v
    // 0.5. k must stay within 0 to 5, as 6 and 7 would land on the switch pictures, which fill the
    // lower right quarter.
    const int k = kKnobOff - s_nKnob;
    const float ku = float(k % 4) * 0.25f;
    const float kv = float(k / 4) * 0.5f;
    v = WriteQuad(v, xk - K, l.y0 + 0.4f * K, xk, l.y0 + 1.4f * K, 0xFFFFFFFF, ku, kv, ku + 0.25f, kv + 0.5f);
    const float D = l.s / 10;
    // The factor 1.67 on a tenth of the smaller side comes to about the dial's sixth, so in
    // portrait, too, the switch ends at the dial's right edge. It sits directly on top of the
    // dial, its bottom at y0.
    const float xs = l.landscape ? l.W - (l.W - l.H) / 2 : 0.8f * l.W + 1.67f * D;
    const float sv = s_bDay ? 0.75f : 0.5f;
    WriteQuad(v, xs - 2 * D, l.y0 - D / 2, xs, l.y0, 0xFFFFFFFF, 0.5f, sv, 1.0f, sv + 0.25f);
}

void CRangeFinder::RenderOverlay()
{
    IDirect3DDevice9* pDevice = GetDevice();
    if (!pDevice || !s_pRangeFinder)
        return;
    pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
    // Without the depth test the order of the draws below decides what covers what: the LED line
    // goes over the eyepiece, and the knob over the dial.
    pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Pre-transformed vertices go through the fixed pipeline, so a shader left over from the scene
    // has to be unbound.
    pDevice->SetVertexShader(nullptr);
    pDevice->SetFVF(SCREENVERTEX::FVF);
    // The LED line's brightness is its vertices' alpha: it must reach the
    // blend, not only the texture's. These are the standing stage states,
    // which the sky behind the scene leaves otherwise.
    ModulateTextureByVertexColour(pDevice);
    DrawBuffer(pDevice, s_pEyepieceTexture, s_pEyepieceVB, D3DPT_TRIANGLEFAN, 2);
    DrawBuffer(pDevice, s_pEyepieceTexture, s_pEdgesVB, D3DPT_TRIANGLELIST, 4);
    DrawBuffer(pDevice, s_pGlyphTexture, s_pTextVB, D3DPT_TRIANGLELIST, 20);
    DrawBuffer(pDevice, s_pDialTexture, s_pDialVB, D3DPT_TRIANGLEFAN, 2);
    DrawBuffer(pDevice, s_pControlsTexture, s_pControlsVB, D3DPT_TRIANGLELIST, 4);
    if (s_nKnob != kKnobOff && s_pStates) {
        const Layout l = GetLayout();
        char szCaption[128];
        // Cuts a long name at 127 characters and still terminates it.
        std::snprintf(szCaption, sizeof szCaption, "Current Display State: %s", s_pStates[s_nState].pszName);
        // Printed and rendered before the states below are put back, so the caption, too, is drawn
        // with depth test and fog off.
        CText::Print(0, l.H - 20, 0xFFFFFF00, szCaption);
        CText::RenderAll();
    }
    // These are fixed values, not the ones found on entry. The blend factors, vertex format,
    // texture and stream stay as the overlay set them, so later drawing must set its own.
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_FOGENABLE, IsDistanceFogOn() ? TRUE : FALSE);
}
