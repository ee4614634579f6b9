// Glyphs drawn once into a pixel canvas with Qt's font rasteriser, for the
// glyph atlases the program builds (its text labels lay out the characters
// and copy the canvas into a texture).
//
// Offers: a font by face name, cell height in pixels (ascent plus descent,
// the font substituted when the face is missing) and weight; the extent of
// a character (advance width and cell height); drawing a character white on
// black, antialiased, at a pen position (top-left of its cell) on a canvas
// of 0xAARRGGBB pixels, row 0 at the top, opaque black where nothing is drawn.
// Characters are the program's own, of its code page (Windows-1252).
// Does not offer: kerning, text of more than one character per call,
// characters beyond the code page, or drawing without a Qt GUI application.
#pragma once

#include "platform/win/WinTypes.h"

#include <memory>
#include <vector>

class QFont;

namespace platform::d3dx {

struct GlyphExtent {
    int cx = 0;
    int cy = 0;
};

class FontRasterizer {
public:
    FontRasterizer(const char* face, int cellHeight, bool bold, int canvasWidth, int canvasHeight);
    ~FontRasterizer();

    // False when no Qt GUI application exists to rasterise with.
    bool IsValid() const { return m_font != nullptr; }
    GlyphExtent Measure(char character) const;
    // False for the code page's controls (below 32, and the five bytes it
    // leaves undefined), which have no shape to draw.
    static bool HasShape(char character);
    void Draw(char character, int x, int y);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<DWORD>& Pixels() const { return m_pixels; }

private:
    std::unique_ptr<QFont> m_font;
    int m_width;
    int m_height;
    std::vector<DWORD> m_pixels;
};

} // namespace platform::d3dx
