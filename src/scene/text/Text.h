// A line of text over the 3-D view, at a pixel position of the main
// window's client area, in one colour. Callers do not keep labels: every
// frame they ask for what they want shown with Print, and a request repeated
// with the same position, colour and text finds the label made before, with
// its geometry. A label not asked for in a frame is not drawn in it, and
// deletes itself in the update of the frame after.
//
// Labels are scene objects (type 0, never saved) drawn in the transparent
// pass over everything else, in the main view only. All glyphs come from one
// 256 x 256 texture rasterised when the device objects are restored.
#pragma once

#include "scene/objects/GameObject.h"

#include <cstddef>
#include <string>

class IDirect3DTexture9;

class CText : public CGameObject {
public:
    // Pixels: the height of every label and glyph.
    static constexpr float kHeight = 20.0f;

    // Null only when memory runs out.
    static CText* Print(float x, float y, DWORD color, const char* text);
    // Print with a one-pixel ring round every glyph, in black or in white,
    // whichever stands further from the colour, at the colour's alpha; the
    // letters themselves are opaque. The text then reads over any scene,
    // dark colours over dark ground included.
    static CText* PrintOutlined(float x, float y, DWORD color, const char* text);
    // The width in pixels that the text takes as a label.
    static float GetTextWidth(const char* text);
    // Draws every label asked for in this frame at once, in any view; for a
    // component that draws its labels inside its own rendering.
    static void RenderAll();
    static HRESULT RestoreStaticDeviceObjcts(IDirect3DDevice9* pDevice);
    static void InvalidateStaticDeviceObjects();

    static CText* GetFirstLabel() { return s_pFirst; }
    CText* GetNextLabel() const { return m_pNextLabel; }
    static int GetCount() { return s_nCount; }
    static void DeleteAll();

    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    DWORD GetColor() const { return m_dwColor; }
    bool IsOutlined() const { return m_bOutlined; }
    const char* GetText() const { return m_strText.c_str(); }
    // The frame counter of the label's last request.
    int GetFrameStamp() const { return m_nFrameStamp; }

    void DeleteDeviceObjects() override;
    void FrameMove() override;
    void InvalidateDeviceObjects() override;
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;

    // Where a character's glyph lies in the shared texture: left, top, right,
    // bottom in texture coordinates (all 0 before the glyphs were drawn).
    static const float* GetGlyphRect(char c) { return Glyph(c); }

private:
    // x, y, z, rhw, colour, u, v: 28 bytes.
    struct Vertex {
        float x, y, z, rhw;
        DWORD color;
        float u, v;
    };
    static constexpr DWORD kFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
    static constexpr int kFirstGlyph = 32;
    // Every character of the code page from the space on: a name beyond
    // ASCII ("Jürgen", "Zoë") is drawn as it is written.
    static constexpr int kGlyphCount = 224;

    CText(float x, float y, DWORD color, const char* text, bool bOutlined);
    ~CText() override;
    static CText* Request(float x, float y, DWORD color, const char* text, bool bOutlined);
    bool Matches(float x, float y, DWORD color, const char* text, bool bOutlined) const;
    bool IsDue() const;
    int CountVertices() const;
    HRESULT FillVertexBuffer();
    // Each writes its vertices from pVertex on; PutGlyphs returns the end.
    Vertex* PutGlyphs(Vertex* pVertex, float x, float y, DWORD color) const;
    void PutRing(Vertex* pVertex) const;
    std::ptrdiff_t RingStride() const;
    // Black or white, at the colour's alpha: the one of higher contrast.
    static DWORD OutlineColor(DWORD color);
    void Draw(IDirect3DDevice9* pDevice);

    // The glyph of a character: controls (codes below 32 and the code page's
    // undefined bytes) show the space.
    static const float* Glyph(char c);
    static float GlyphWidth(const float* pGlyph);
    static bool LayOutGlyphs(WORD* pTexels, int nPitch);

    CText* m_pPrevLabel = nullptr;
    CText* m_pNextLabel = nullptr;
    IDirect3DVertexBuffer9* m_pVB = nullptr;
    int m_nVertexCount = 0;
    float m_fX;
    float m_fY;
    DWORD m_dwColor;
    bool m_bOutlined;
    std::string m_strText;
    int m_nFrameStamp;

    static CText* s_pFirst;
    static CText* s_pLast;
    static int s_nCount;
    static IDirect3DTexture9* s_pTexture;
    // Left, top, right, bottom in texture coordinates, for codes 32 to 255.
    static float s_afGlyphs[kGlyphCount][4];
};
