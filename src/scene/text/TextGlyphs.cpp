// Text labels: the glyph texture shared by every label, and each label's
// geometry built from it.
#include "scene/text/Text.h"

#include "app/log/Log.h"
#include "platform/d3dx/FontRasterizer.h"

#include <algorithm>
#include <cmath>
#include <memory>

IDirect3DTexture9* CText::s_pTexture = nullptr;
float CText::s_afGlyphs[kGlyphCount][4] = {};

namespace {

// ASCII lies in the top-left quarter, laid out as it always was (the font
// height is chosen for it), so labels in ASCII look as they did; the rest of
// the code page lies in the lower half.
constexpr int kTextureSize = 512;
constexpr int kAsciiSize = 256;
constexpr int kFirstHighGlyph = 128;
// Pixels: ascent plus descent of the font the glyphs are drawn in. A face
// wider than the one the texture was sized for is drawn smaller, down to the
// smallest height, so that every glyph stays inside its area.
constexpr int kFontHeight = 35;
constexpr int kSmallestFontHeight = 12;

using platform::d3dx::FontRasterizer;
using platform::d3dx::GlyphExtent;

// One area of the texture: its top row, its width and the characters it holds.
struct GlyphArea {
    int top;
    int width;
    int first;
    int count;
};

constexpr int kSpace = 32;
constexpr GlyphArea kAsciiArea = {0, kAsciiSize, kSpace, kFirstHighGlyph - kSpace};
constexpr GlyphArea kHighArea = {kAsciiSize, kTextureSize, kFirstHighGlyph, 256 - kFirstHighGlyph};

// Glyphs go in rows, one blank pixel column between them and one blank row
// between rows, so that filtering never reaches a neighbour. Calls
// place(character, x, y, extent) for each and returns the bottom of the last
// row, below the area's top.
template <class Place>
int LayOutRows(const FontRasterizer& font, const GlyphArea& area, Place place)
{
    int x = 0, y = 0, bottom = 0;
    for (int c = area.first; c < area.first + area.count; ++c) {
        const GlyphExtent extent = font.Measure(static_cast<char>(c));
        if (x + extent.cx + 1 > area.width) {
            x = 0;
            y += extent.cy + 1;
        }
        place(c, x, area.top + y, extent);
        bottom = std::max(bottom, y + extent.cy);
        x += extent.cx + 1;
    }
    return bottom;
}

bool Fits(const FontRasterizer& font)
{
    const auto nothing = [](int, int, int, const GlyphExtent&) {};
    return LayOutRows(font, kAsciiArea, nothing) <= kAsciiSize &&
           LayOutRows(font, kHighArea, nothing) <= kTextureSize - kAsciiSize;
}

// The eight neighbours of a pixel: an outlined label's glyphs are drawn at
// each of them in the outline colour before the text itself.
constexpr int kRingCopies = 8;
constexpr float kRing[kRingCopies][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

// An sRGB channel's share of light, 0 to 1.
double LinearChannel(DWORD channel)
{
    const double c = double(channel & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(DWORD color)
{
    return 0.2126 * LinearChannel(color >> 16) + 0.7152 * LinearChannel(color >> 8) + 0.0722 * LinearChannel(color);
}

} // namespace

HRESULT CText::RestoreStaticDeviceObjcts(IDirect3DDevice9* pDevice)
{
    if (s_pTexture)
        return S_OK;
    HRESULT hr = pDevice->CreateTexture(kTextureSize, kTextureSize, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED,
                                        &s_pTexture, nullptr);
    if (FAILED(hr)) {
        s_pTexture = nullptr;
        LogD3DError(hr, "CText::RestoreStaticDeviceObjcts() -- CreateTexture()", true);
        return hr;
    }
    D3DLOCKED_RECT locked;
    hr = s_pTexture->LockRect(0, &locked, nullptr, 0);
    if (FAILED(hr)) {
        LogD3DError(hr, "LockRect() in CText::RestoreStaticDeviceObjcts()", false);
        return hr;
    }
    const bool bDrawn = LayOutGlyphs(static_cast<WORD*>(locked.pBits), locked.Pitch);
    s_pTexture->UnlockRect(0);
    if (!bDrawn) {
        // The texture stays, empty: later calls find it and succeed.
        LogPrint("CText::RestoreStaticDeviceObjcts() -- CreateFont() failed", true);
        return E_FAIL;
    }
    return S_OK;
}

bool CText::LayOutGlyphs(WORD* pTexels, int nPitch)
{
    int nHeight = kFontHeight;
    auto font = std::make_unique<FontRasterizer>("Arial", nHeight, true, kTextureSize, kTextureSize);
    if (!font->IsValid())
        return false;
    while (nHeight > kSmallestFontHeight && !Fits(*font)) {
        --nHeight;
        font = std::make_unique<FontRasterizer>("Arial", nHeight, true, kTextureSize, kTextureSize);
    }
    const auto place = [&](int c, int x, int y, const GlyphExtent& extent) {
        if (FontRasterizer::HasShape(static_cast<char>(c)))
            font->Draw(static_cast<char>(c), x, y);
        float* pGlyph = s_afGlyphs[c - kFirstGlyph];
        pGlyph[0] = static_cast<float>(x) / kTextureSize;
        pGlyph[1] = static_cast<float>(y) / kTextureSize;
        pGlyph[2] = static_cast<float>(x + extent.cx) / kTextureSize;
        pGlyph[3] = static_cast<float>(y + extent.cy) / kTextureSize;
    };
    LayOutRows(*font, kAsciiArea, place);
    LayOutRows(*font, kHighArea, place);
    // White texels whose alpha is the glyph's coverage, in four bits.
    for (int row = 0; row < kTextureSize; ++row) {
        WORD* pRow = reinterpret_cast<WORD*>(reinterpret_cast<BYTE*>(pTexels) + row * nPitch);
        for (int column = 0; column < kTextureSize; ++column) {
            const DWORD blue = font->Pixels()[static_cast<std::size_t>(row) * kTextureSize + column] & 0xFF;
            pRow[column] = static_cast<WORD>(((blue >> 4) << 12) | 0x0FFF);
        }
    }
    return true;
}

void CText::InvalidateStaticDeviceObjects()
{
    if (s_pTexture)
        s_pTexture->Release();
    s_pTexture = nullptr;
}

const float* CText::Glyph(char c)
{
    const int code = static_cast<unsigned char>(c);
    return s_afGlyphs[FontRasterizer::HasShape(c) ? code - kFirstGlyph : 0];
}

float CText::GlyphWidth(const float* pGlyph)
{
    // A glyph keeps the proportions of its cell at the label height. Before
    // any glyph was drawn (no font) every cell is empty and has no width.
    const float fCellHeight = pGlyph[3] - pGlyph[1];
    return fCellHeight > 0 ? (pGlyph[2] - pGlyph[0]) * kHeight / fCellHeight : 0.0f;
}

float CText::GetTextWidth(const char* text)
{
    // A label holds a blank for a null or empty text.
    if (!text || !*text)
        text = " ";
    float fWidth = 0;
    for (const char* p = text; *p; ++p)
        fWidth += GlyphWidth(Glyph(*p));
    return fWidth;
}

HRESULT CText::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    RestoreStaticDeviceObjcts(pDevice);
    if (m_pVB)
        return S_OK;
    const int nVertexCount = CountVertices();
    HRESULT hr = pDevice->CreateVertexBuffer(nVertexCount * sizeof(Vertex), 0, kFVF, D3DPOOL_DEFAULT, &m_pVB,
                                             nullptr);
    if (FAILED(hr)) {
        m_pVB = nullptr;
        LogD3DError(hr, "CText::RestoreDeviceObjects() in CreateVertexBuffer()", true);
        return hr;
    }
    hr = FillVertexBuffer();
    if (FAILED(hr)) {
        // A buffer left unfilled would draw garbage: the next restore tries
        // again.
        m_pVB->Release();
        m_pVB = nullptr;
        LogD3DError(hr, "CText::RestoreDeviceObjects() in Lock()", false);
        return hr;
    }
    m_nVertexCount = nVertexCount;
    return S_OK;
}

int CText::CountVertices() const
{
    const int nCopy = 4 * static_cast<int>(m_strText.size());
    return m_bOutlined ? kRingCopies * static_cast<int>(RingStride()) + nCopy : nCopy;
}

DWORD CText::OutlineColor(DWORD color)
{
    // Black and white contrast equally with a colour of this luminance.
    constexpr double kEqualContrast = 0.179;
    return (color & 0xFF000000) | (RelativeLuminance(color) > kEqualContrast ? 0x000000 : 0xFFFFFF);
}

HRESULT CText::FillVertexBuffer()
{
    Vertex* pVertex = nullptr;
    const HRESULT hr = m_pVB->Lock(0, 0, reinterpret_cast<void**>(&pVertex), 0);
    if (FAILED(hr))
        return hr;
    if (!m_bOutlined) {
        PutGlyphs(pVertex, m_fX, m_fY, m_dwColor);
    } else {
        // The text goes after the ring, whose joins need its first vertex.
        // It is drawn opaque: the ring lies under every letter, and letters
        // let through would take on the ring's shade and lose the contrast
        // the ring was chosen for.
        PutGlyphs(pVertex + kRingCopies * RingStride(), m_fX, m_fY, m_dwColor | 0xFF000000);
        PutRing(pVertex);
    }
    m_pVB->Unlock();
    return S_OK;
}

void CText::PutRing(Vertex* pVertex) const
{
    // One strip through every copy and then the text: repeating the last
    // vertex of a copy and the first of the next joins them by triangles
    // without area, and as each copy has an even count of vertices, the
    // next one starts on an even vertex and keeps its winding. Copies are
    // written last first, so that the next copy is there to join.
    const DWORD dwOutline = OutlineColor(m_dwColor);
    const std::ptrdiff_t nStride = RingStride();
    for (int k = kRingCopies - 1; k >= 0; --k) {
        Vertex* pJoin = PutGlyphs(pVertex + k * nStride, m_fX + kRing[k][0], m_fY + kRing[k][1], dwOutline);
        pJoin[0] = pJoin[-1];
        pJoin[1] = pJoin[2];
    }
}

std::ptrdiff_t CText::RingStride() const
{
    // A copy of the glyphs and its two join vertices.
    return 4 * static_cast<std::ptrdiff_t>(m_strText.size()) + 2;
}

CText::Vertex* CText::PutGlyphs(Vertex* pVertex, float x, float y, DWORD color) const
{
    // One triangle strip: neighbouring glyphs touch, so the two triangles
    // that join them have no area.
    float fPen = x;
    for (char c : m_strText) {
        const float* g = Glyph(c);
        const float w = GlyphWidth(g);
        *pVertex++ = {fPen, y + kHeight, 0.9f, 1.0f, color, g[0], g[3]};
        *pVertex++ = {fPen, y, 0.9f, 1.0f, color, g[0], g[1]};
        *pVertex++ = {fPen + w, y + kHeight, 0.9f, 1.0f, color, g[2], g[3]};
        *pVertex++ = {fPen + w, y, 0.9f, 1.0f, color, g[2], g[1]};
        fPen += w;
    }
    return pVertex;
}

void CText::InvalidateDeviceObjects()
{
    // Labels keep nothing across a reset: the first restored label draws
    // the glyphs again.
    DeleteDeviceObjects();
}

void CText::DeleteDeviceObjects()
{
    InvalidateStaticDeviceObjects();
    if (m_pVB)
        m_pVB->Release();
    m_pVB = nullptr;
    m_nVertexCount = 0;
}
