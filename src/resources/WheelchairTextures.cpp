#include "resources/WheelchairTextures.h"

#include "platform/win/WinTypes.h"
#include "resources/TextureHelpers.h"
#include "resources/TgaImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using Image = std::vector<std::uint8_t>;

// 5 x 7 capitals of the few words the screens carry, rows from the top.
struct ScreenGlyph {
    char c;
    const char* rows[7];
};
const ScreenGlyph kScreenGlyphs[] = {
    {'A', {"01110", "10001", "10001", "11111", "10001", "10001", "10001"}},
    {'C', {"01110", "10001", "10000", "10000", "10000", "10001", "01110"}},
    {'D', {"11110", "10001", "10001", "10001", "10001", "10001", "11110"}},
    {'E', {"11111", "10000", "10000", "11110", "10000", "10000", "11111"}},
    {'G', {"01110", "10001", "10000", "10111", "10001", "10001", "01111"}},
    {'I', {"01110", "00100", "00100", "00100", "00100", "00100", "01110"}},
    {'K', {"10001", "10010", "10100", "11000", "10100", "10010", "10001"}},
    {'L', {"10000", "10000", "10000", "10000", "10000", "10000", "11111"}},
    {'M', {"10001", "11011", "10101", "10101", "10001", "10001", "10001"}},
    {'N', {"10001", "11001", "10101", "10011", "10001", "10001", "10001"}},
    {'O', {"01110", "10001", "10001", "10001", "10001", "10001", "01110"}},
    {'P', {"11110", "10001", "10001", "11110", "10000", "10000", "10000"}},
    {'R', {"11110", "10001", "10001", "11110", "10100", "10010", "10001"}},
    {'S', {"01111", "10000", "10000", "01110", "00001", "00001", "11110"}},
    {'T', {"11111", "00100", "00100", "00100", "00100", "00100", "00100"}},
    {'U', {"10001", "10001", "10001", "10001", "10001", "10001", "01110"}},
    {'V', {"10001", "10001", "10001", "10001", "10001", "01010", "00100"}},
    {'W', {"10001", "10001", "10001", "10101", "10101", "11011", "10001"}},
    {'Y', {"10001", "10001", "01010", "00100", "00100", "00100", "00100"}},
    {'1', {"00100", "01100", "00100", "00100", "00100", "00100", "01110"}},
    {'5', {"11111", "10000", "11110", "00001", "00001", "10001", "01110"}},
    {'!', {"00100", "00100", "00100", "00100", "00100", "00000", "00100"}},
};

bool ScreenGlyphSet(char c, int col, int row)
{
    for (const ScreenGlyph& g : kScreenGlyphs)
        if (g.c == c)
            return g.rows[row][col] == '1';
    return false;
}

// Whether (x, y) lies on the text centred at (cx, cy), each glyph cell
// scale pixels square, one blank column between glyphs.
bool OnScreenText(const char* text, int x, int y, int cx, int cy, int scale)
{
    const int n = int(std::strlen(text));
    const int left = cx - (n * 6 - 1) * scale / 2, top = cy - 7 * scale / 2;
    if (x < left || y < top)
        return false;
    const int col = (x - left) / scale, row = (y - top) / scale;
    if (row >= 7 || col >= n * 6)
        return false;
    return col % 6 < 5 && ScreenGlyphSet(text[col / 6], col % 6, row);
}

// Seven-segment bits: a top, b upper right, c lower right, d bottom, e lower
// left, f upper left, g middle.
constexpr unsigned kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// One digit of the 25.6 x 32 cell at (x, y) inside it.
bool OnDigitSegment(unsigned s, double x, double y)
{
    const bool across = x >= 6 && x < 20, left = x >= 4 && x < 7, right = x >= 19 && x < 22;
    const bool upper = y >= 4 && y < 16, lower = y >= 16 && y < 28;
    return ((s & 0x01) && across && y >= 3 && y < 6) || ((s & 0x40) && across && y >= 14.5 && y < 17.5) ||
           ((s & 0x08) && across && y >= 26 && y < 29) || ((s & 0x02) && right && upper) ||
           ((s & 0x04) && right && lower) || ((s & 0x10) && left && lower) || ((s & 0x20) && left && upper);
}

TgaTexel DigitStrip(int x, int y)
{
    const int digit = std::min(x * 10 / 256, 9);
    const double cx = x - digit * 25.6;
    return OnDigitSegment(kSegments[digit], cx, y) ? TgaTexel{40, 255, 60, 255} : TgaTexel{0, 0, 0, 255};
}

// An apple of the colour, with a leaf, in a 64-texel quadrant.
TgaTexel Apple(int x, int y, TgaTexel colour, bool bBitten)
{
    const double dx = x - 32 + 0.5, dy = y - 36 + 0.5;
    const double r = std::hypot(dx * 1.05, dy);
    if (bBitten && std::hypot(x - 54.0, y - 30.0) < 12)
        return {0, 0, 0, 0};
    if (r < 22) {
        const double shade = 0.75 + 0.25 * (1 - r / 22) - 0.15 * (dx + dy) / 44;
        return {TextureByte(colour.b * shade), TextureByte(colour.g * shade), TextureByte(colour.r * shade), 255};
    }
    if (x >= 30 && x < 34 && y >= 6 && y < 15)
        return {20, 60, 90, 255};
    if (std::hypot((x - 40.0) * 0.6, y - 10.0) < 4)
        return {30, 170, 40, 255};
    return {0, 0, 0, 0};
}

// Quadrants: eaten (0, 0), good (0.5, 0), rotting (0, 0.5), rotten (0.5, 0.5).
TgaTexel IconAtlas(int x, int y)
{
    const int qx = x / 64, qy = y / 64, lx = x % 64, ly = y % 64;
    if (qx == 1 && qy == 0)
        return Apple(lx, ly, {30, 30, 220, 255}, false);
    if (qx == 0 && qy == 1)
        return Apple(lx, ly, {30, 110, 150, 255}, false);
    if (qx == 1 && qy == 1)
        return Apple(lx, ly, {20, 60, 80, 255}, true);
    return Apple(lx, ly, {40, 70, 90, 255}, true);
}

TgaTexel Frame(int x, int y)
{
    const bool border = x < 4 || x >= 252 || y < 4 || y >= 124;
    if (border || OnScreenText("TIME", x, y, 128, 18, 3))
        return {40, 220, 50, 255};
    // The colon falls between the minutes digit and the tens digit.
    const bool colon = x >= 104 && x < 108 && ((y >= 52 && y < 56) || (y >= 72 && y < 76));
    if (colon)
        return {40, 255, 60, 255};
    // Opaque: the scene must not show through the display behind the digits.
    return {0, 0, 0, 255};
}

// The words of the round's screens and banners stand in the left part of the
// view: the Course Editor opens at the screen's top right over the view
// wherever the screen has no room beside the main window, and covers up to
// the right 44 % of it (a 1024-pixel screen); the left 55 % stays in sight.
constexpr double kWordsCentreShare = 0.29;
constexpr double kWordsWidthShare = 0.5;

// The glyph scale that fits the text into the words' width of a picture
// that wide, at most the one given.
int WordsScale(const char* text, int nPictureWidth, int nLargest)
{
    const int cells = int(std::strlen(text)) * 6 - 1;
    return std::max(1, std::min(nLargest, int(kWordsWidthShare * nPictureWidth) / cells));
}

bool OnWords(const char* text, int x, int y, int nPictureWidth, int cy, int nLargest)
{
    const int cx = int(kWordsCentreShare * nPictureWidth);
    return OnScreenText(text, x, y, cx, cy, WordsScale(text, nPictureWidth, nLargest));
}

TgaTexel Banner(int x, int y, const char* text)
{
    if (OnWords(text, x, y, 1024, 128, 18))
        return {20, 20, 220, 255};
    // A dark halo round the letters keeps them readable over the scene.
    for (int d = 4; d <= 8; d += 4)
        if (OnWords(text, x - d, y - d, 1024, 128, 18))
            return {0, 0, 0, 160};
    return {0, 0, 0, 0};
}

TgaTexel Screen(int x, int y, const char* title, const char* line, TgaTexel background)
{
    if (OnWords(title, x, y, 512, 100, 7))
        return {30, 40, 200, 255};
    if (OnWords(line, x, y, 512, 170, 3))
        return {240, 240, 240, 255};
    const std::uint32_t grain = TextureHash(std::uint32_t(x), std::uint32_t(y)) & 0xF;
    return {TextureByte(background.b + grain), TextureByte(background.g + grain), TextureByte(background.r + grain),
            255};
}

TgaTexel StripBanner(int x, int y)
{
    if (OnScreenText("PICK 15 GOOD APPLES", x, y, 256, 16, 3))
        return {255, 255, 255, 255};
    return {20, 60, 20, 170};
}

// Dark in the middle, fading to nothing at the edge.
TgaTexel Shadow(int x, int y)
{
    const double dx = (x + 0.5) / 64 * 2 - 1, dy = (y + 0.5) / 64 * 2 - 1;
    const double edge = std::clamp((1 - std::max(std::fabs(dx), std::fabs(dy))) / 0.4, 0.0, 1.0);
    return {90, 90, 90, TextureByte(200 * edge)};
}

Image Draw(unsigned nId)
{
    switch (nId) {
    case 306: return MakeTgaImage(64, Shadow);
    case 3050: return MakeTgaImage(256, 32, DigitStrip);
    case 3051: return MakeTgaImage(128, IconAtlas);
    case 3052: return MakeTgaImage(256, 128, Frame);
    case 3053: return MakeTgaImage(512, 256, [](int x, int y) {
        return Screen(x, y, "GAME OVER", "CLICK TO PLAY AGAIN", {30, 20, 20, 255});
    });
    case 3054: return MakeTgaImage(1024, 256, [](int x, int y) { return Banner(x, y, "GAME OVER"); });
    case 3055: return MakeTgaImage(1024, 256, [](int x, int y) { return Banner(x, y, "YOU WIN!!"); });
    case 3056: return MakeTgaImage(512, 256, [](int x, int y) {
        return Screen(x, y, "APPLE GAME", "CLICK TO START", {30, 70, 30, 255});
    });
    case 3059: return MakeTgaImage(512, 32, StripBanner);
    default: return {};
    }
}

} // namespace

const char* WheelchairTextureResource(unsigned nId)
{
    static std::map<unsigned, Image> images;
    auto found = images.find(nId);
    if (found == images.end()) {
        Image image = Draw(nId);
        if (image.empty())
            return nullptr;
        found = images.emplace(nId, std::move(image)).first;
    }
    return RegisterTgaResource(nId, found->second);
}
