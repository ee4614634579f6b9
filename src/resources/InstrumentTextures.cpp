/*
 * Paints three instrument textures from arithmetic, one texel at a time. Compass, Speedometer and
 * Logo each turn a column and row into white or opaque black; the two dials use OnText for
 * lettering and OnNeedle for the pointer in their right half. Each public function builds its
 * image once in a function-local static, then passes it to RegisterTexture on every call. The
 * static keeps the bytes alive for the resource table, which holds their address.
 */
#include "resources/InstrumentTextures.h"

#include "platform/res/ResourceTable.h"
#include "platform/win/WinTypes.h"
#include "resources/TextureHelpers.h"
#include "resources/TgaImage.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr unsigned kCompassResource = 172;
constexpr unsigned kSpeedometerResource = 298;
constexpr unsigned kLogoResource = 159;
constexpr double kDialPi = 3.14159265358979323846;

constexpr TgaTexel kWhite{0xFF, 0xFF, 0xFF, 0xFF};
constexpr TgaTexel kBlack{0, 0, 0, 0xFF};

// 5 x 7 glyphs of the few characters the dials carry, rows from the top.
struct Glyph {
    char c;
    // Each row must hold five characters, '#' for a lit cell, because GlyphSet indexes columns 0
    // to 4 without a check.
    const char* rows[7];
};
const Glyph kGlyphs[] = {
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
};

bool GlyphSet(char c, int col, int row)
{
    for (const Glyph& g : kGlyphs)
        if (g.c == c)
            return g.rows[row][col] == '#';
    return false;
}

// Whether (x, y) falls on text centred at (cx, cy), each glyph cell scale
// pixels square, one blank column between glyphs.
bool OnText(const std::string& text, double cx, double cy, int scale, double x, double y)
{
    // Each character takes six columns, less the blank after the last: "120" is 17 columns, or 51
    // pixels at scale 3.
    const double width = (double(text.size()) * 6 - 1) * scale;
    const double left = cx - width / 2;
    const double top = cy - 3.5 * scale;
    // This has to precede the casts, which round toward zero and would put -0.5 in column 0.
    if (x < left || y < top)
        return false;
    const int col = int((x - left) / scale);
    const int row = int((y - top) / scale);
    if (row >= 7 || col >= int(text.size()) * 6)
        return false;
    return col % 6 < 5 && GlyphSet(text[std::size_t(col / 6)], col % 6, row);
}

// A spike pointing up in a square of side size, its base at the centre's
// lower side.
bool OnNeedle(double x, double y, double size)
{
    const double half = size / 2;
    const double fromTip = y - size * 0.06;
    if (fromTip < 0 || y > half + size * 0.08)
        return false;
    // The half-width grows linearly from the tip to 3.5% of size at the base. For size 128 the tip
    // is at y = 7.68 and the base at 74.24, where it reaches 4.48. The extra 0.5 keeps the tip
    // from vanishing between texel centres.
    const double width = size * 0.035 * fromTip / (half + size * 0.02);
    return std::fabs(x - half) <= width + 0.5;
}

TgaTexel Compass(int x, int y)
{
    if (x >= 128)
        return OnNeedle(x - 128 + 0.5, y + 0.5, 128) ? kWhite : kBlack;
    const double dx = x + 0.5 - 64;
    const double dy = y + 0.5 - 64;
    const double r = std::sqrt(dx * dx + dy * dy);
    if (r > 56 && r < 62)
        return kWhite;
    const struct {
        const char* text;
        double cx, cy;
    } letters[] = {{"E", 64, 28}, {"S", 100, 64}, {"W", 64, 100}, {"N", 28, 64}};
    for (const auto& l : letters)
        if (OnText(l.text, l.cx, l.cy, 3, x + 0.5, y + 0.5))
            return kWhite;
    return kBlack;
}

TgaTexel Speedometer(int x, int y)
{
    if (x >= 256)
        return OnNeedle(x - 256 + 0.5, y + 0.5, 256) ? kWhite : kBlack;
    const double dx = x + 0.5 - 128;
    const double dy = y + 0.5 - 128;
    const double r = std::sqrt(dx * dx + dy * dy);
    // Ticks are 22.5 degrees apart: tick 0 has a = 135 degrees and points lower left, tick 6 (60)
    // points straight up, tick 12 (120) lower right.
    for (int tick = 0; tick <= 12; ++tick) {
        // The needle's turn for this value; screen direction (-sin a, -cos a).
        const double a = 3 * kDialPi / 4 - tick * 10 * (3 * kDialPi / 2) / 120;
        const double ux = -std::sin(a);
        const double uy = -std::cos(a);
        // Projection onto the tick's direction and distance from its axis; along is negative on
        // the far side of the dial, so no mirrored tick appears.
        const double along = dx * ux + dy * uy;
        const double across = std::fabs(dx * uy - dy * ux);
        const double inner = tick % 2 == 0 ? 96 : 104;
        if (along > inner && along < 120 && across < 2.5)
            return kWhite;
        if (tick % 2 == 0 && OnText(std::to_string(tick * 10), 128 + ux * 74, 128 + uy * 74, 3, x + 0.5, y + 0.5))
            return kWhite;
    }
    // The arc leaves open the quarter straight below the centre.
    const bool inOpening = dy > 0 && std::fabs(dx) < dy;
    // The band is centred on radius 120, where the ticks end, so they run into the arc.
    if (r > 118 && r < 122 && !inOpening)
        return kWhite;
    return kBlack;
}

// A white ring around a four-pointed star.
TgaTexel Logo(int x, int y)
{
    const double dx = std::fabs(x + 0.5 - 64);
    const double dy = std::fabs(y + 0.5 - 64);
    const double r = std::sqrt(dx * dx + dy * dy);
    if (r > 52 && r < 60)
        return kWhite;
    // The curve reaches 49 along each axis, inside the ring's 52, but only 12.25 in x and y on the
    // diagonal, which pinches the star into four points.
    const double star = std::sqrt(dx) + std::sqrt(dy);
    return star < 7.0 ? kWhite : kBlack;
}

} // namespace

const char* CompassResource()
{
    // The width must stay twice the height, as Compass switches to the needle at x = 128.
    static const std::vector<std::uint8_t> image = MakeTgaImage(256, 128, Compass);
    return RegisterTexture(kCompassResource, image);
}

const char* SpeedometerResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(512, 256, Speedometer);
    return RegisterTexture(kSpeedometerResource, image);
}

const char* LogoResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(128, 128, Logo);
    return RegisterTexture(kLogoResource, image);
}
