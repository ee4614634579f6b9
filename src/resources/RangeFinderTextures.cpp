#include "resources/RangeFinderTextures.h"

#include "resources/TgaImage.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr unsigned kEyepieceResource = 494;
constexpr unsigned kGlyphResource = 495;
constexpr unsigned kControlsResource = 497;
constexpr unsigned kDialResource = 498;

using Texel = TgaTexel;

constexpr Texel kClear{0, 0, 0, 0};
// Not pure black, which the loader keys out.
constexpr Texel kMask{1, 1, 1, 0xFF};
constexpr Texel kRed{0, 0, 0xFF, 0xFF};
constexpr Texel kOpaqueWhite{0xFF, 0xFF, 0xFF, 0xFF};
constexpr Texel kGrey{0x80, 0x80, 0x80, 0xFF};

// Seven-segment bits: a top, b upper right, c lower right, d bottom, e lower
// left, f upper left, g middle.
enum : unsigned { kSegA = 1, kSegB = 2, kSegC = 4, kSegD = 8, kSegE = 16, kSegF = 32, kSegG = 64 };

// Whether (x, y) of a 32 x 64 cell is on one of the lit segments.
bool OnReadoutSegment(unsigned segments, int x, int y)
{
    const bool left = x >= 5 && x < 10;
    const bool right = x >= 22 && x < 27;
    const bool across = x >= 7 && x < 25;
    const bool upper = y >= 8 && y < 32;
    const bool lower = y >= 32 && y < 56;
    return ((segments & kSegA) && across && y >= 6 && y < 11) ||
           ((segments & kSegG) && across && y >= 30 && y < 35) ||
           ((segments & kSegD) && across && y >= 53 && y < 58) || ((segments & kSegB) && right && upper) ||
           ((segments & kSegC) && right && lower) || ((segments & kSegE) && left && lower) ||
           ((segments & kSegF) && left && upper);
}

bool InDisc(int x, int y, double cx, double cy, double r)
{
    const double dx = x - cx;
    const double dy = y - cy;
    return dx * dx + dy * dy <= r * r;
}

const unsigned kDigits[10] = {kSegA | kSegB | kSegC | kSegD | kSegE | kSegF,
                              kSegB | kSegC,
                              kSegA | kSegB | kSegD | kSegE | kSegG,
                              kSegA | kSegB | kSegC | kSegD | kSegG,
                              kSegB | kSegC | kSegF | kSegG,
                              kSegA | kSegC | kSegD | kSegF | kSegG,
                              kSegA | kSegC | kSegD | kSegE | kSegF | kSegG,
                              kSegA | kSegB | kSegC,
                              kSegA | kSegB | kSegC | kSegD | kSegE | kSegF | kSegG,
                              kSegA | kSegB | kSegC | kSegD | kSegF | kSegG};

// The glyph of atlas cell (column, row) at (x, y) inside the cell.
bool GlyphLit(int column, int row, int x, int y)
{
    switch (row) {
    case 0: return OnReadoutSegment(kDigits[column], x, y);
    case 1:
        switch (column) {
        case 0: return InDisc(x, y, 16, 32, 9);                                               // round lamp dot
        case 1: return OnReadoutSegment(kSegA | kSegB | kSegC | kSegE | kSegF | kSegG, x, y); // A
        case 2: return OnReadoutSegment(kSegA | kSegD | kSegE | kSegF | kSegG, x, y);         // E
        case 3: return InDisc(x, y, 5, 55, 4);                                                // decimal point
        case 4: return InDisc(x, y, 16, 32, 8) && !InDisc(x, y, 16, 32, 5);                   // small lamp o
        case 5: return OnReadoutSegment(kSegG, x, y);                                         // minus
        case 6: return OnReadoutSegment(kSegB | kSegC | kSegD | kSegE | kSegG, x, y);         // d
        default: return false;
        }
    case 2: {
        const unsigned letters[9] = {kSegD | kSegE | kSegF,
                                     kSegA | kSegC | kSegD | kSegF | kSegG,
                                     kSegA | kSegD | kSegE | kSegF,
                                     kSegA | kSegB | kSegC | kSegD | kSegE | kSegF | kSegG,
                                     kSegC | kSegE | kSegF | kSegG,
                                     kSegA | kSegB | kSegF,
                                     kSegC | kSegD | kSegG,
                                     kSegC | kSegD | kSegE,
                                     kSegD | kSegE | kSegG};
        return column < 9 && OnReadoutSegment(letters[column], x, y);
    }
    default: return false;
    }
}

// 320 x 256: ten columns of 32, four rows of 64; the reticle is one cross
// over columns 8 and 9 of the second row.
Texel ReticleGlyph(int x, int y)
{
    const int column = x / 32;
    const int row = y / 64;
    const int cx = x % 32;
    const int cy = y % 64;
    if (row == 1 && column >= 8) {
        const int rx = x - 256;
        const bool vertical = std::abs(rx - 31) <= 1 && std::abs(cy - 32) <= 26 && std::abs(cy - 32) >= 5;
        const bool horizontal = std::abs(cy - 32) <= 1 && std::abs(rx - 31) <= 28 && std::abs(rx - 31) >= 5;
        return vertical || horizontal ? kRed : kClear;
    }
    return GlyphLit(column, row, cx, cy) ? kRed : kClear;
}

// 512 x 512: opaque outside a round opening; the lower part of the circle
// is covered where the instrument's display sits.
Texel Eyepiece(int x, int y)
{
    const bool open = InDisc(x, y, 255.5, 255.5, 240) && y < 400;
    return open ? kClear : kMask;
}

// A tiny 3 x 5 font for the dial's and the switch's labels.
bool LabelPixel(char c, int x, int y)
{
    struct Letter {
        char c;
        const char* rows[5];
    };
    static const Letter kFont[] = {
        {'A', {"###", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
        {'C', {"###", "#..", "#..", "#..", "###"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
        {'F', {"###", "#..", "##.", "#..", "#.."}}, {'G', {"###", "#..", "#.#", "#.#", "###"}},
        {'L', {"#..", "#..", "#..", "#..", "###"}}, {'M', {"#.#", "###", "###", "#.#", "#.#"}},
        {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}}, {'O', {"###", "#.#", "#.#", "#.#", "###"}},
        {'R', {"##.", "#.#", "##.", "#.#", "#.#"}}, {'S', {"###", "#..", "###", "..#", "###"}},
        {'T', {"###", ".#.", ".#.", ".#.", ".#."}}, {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
    };
    for (const Letter& letter : kFont) {
        if (letter.c == c)
            return letter.rows[y][x] == '#';
    }
    return false;
}

// Whether (x, y) lies on the text placed with its top-left at (left, top),
// each font pixel scale texels square.
bool OnLabelText(const char* text, int left, int top, int scale, int x, int y)
{
    const int dx = x - left;
    const int dy = y - top;
    if (dx < 0 || dy < 0 || dy >= 5 * scale)
        return false;
    const int index = dx / (4 * scale);
    if (index >= int(std::strlen(text)))
        return false;
    const int px = (dx % (4 * scale)) / scale;
    return px < 3 && LabelPixel(text[index], px, dy / scale);
}

// The knob's pointer angles for positions FST (0) to OFF (5), radians from
// straight up, clockwise on the screen: spread wide enough round the knob
// that neighbouring labels stand apart.
double KnobAngle(int position) { return (position - 2.5) * 0.9; }

// The display lays the knob's quad over the dial's, off the dial's centre:
// the knob's centre in the dial's texels.
constexpr double kKnobCentreX = 70.4;
constexpr double kKnobCentreY = 57.6;
// The labels' centres lie on a ring round the knob, clear of its disc.
constexpr double kLabelRing = 46;
// A label of three letters, 2 texels a font pixel: 22 x 10 texels.
constexpr int kLabelHalfWidth = 11;
constexpr int kLabelHalfHeight = 5;

// 128 x 128: the six labels round the knob's place, from FST to OFF.
Texel Dial(int x, int y)
{
    static const char* kLabels[6] = {"FST", "LST", "DMC", "SYS", "BRT", "OFF"};
    for (int k = 0; k < 6; ++k) {
        const double a = KnobAngle(k);
        const int lx = int(std::lround(kKnobCentreX + kLabelRing * std::sin(a))) - kLabelHalfWidth;
        const int ly = int(std::lround(kKnobCentreY - kLabelRing * std::cos(a))) - kLabelHalfHeight;
        if (OnLabelText(kLabels[k], lx, ly, 2, x, y))
            return kOpaqueWhite;
    }
    return InDisc(x, y, kKnobCentreX, kKnobCentreY, 32) ? kGrey : kClear;
}

// One knob picture of a 64 x 64 cell pointing at the position's label.
Texel Knob(int position, int x, int y)
{
    if (!InDisc(x, y, 31.5, 31.5, 28))
        return kClear;
    const double a = KnobAngle(position);
    const double dx = x - 31.5;
    const double dy = y - 31.5;
    const double along = dx * std::sin(a) - dy * std::cos(a);
    const double across = dx * std::cos(a) + dy * std::sin(a);
    return along > 0 && std::fabs(across) < 4 ? kOpaqueWhite : kGrey;
}

// 256 x 128: the knob at cells k = 5 - position (column k mod 4, row k div
// 4); in the right half of the lower row the switch, set to NGT in its
// upper quarter and to DAY in its lower one.
Texel Controls(int x, int y)
{
    const int k = (y / 64) * 4 + x / 64;
    if (k < 6)
        return Knob(5 - k, x % 64, y % 64);
    const bool day = y >= 96;
    const int sy = y % 32;
    const int sx = x - 128;
    const bool lever = sy >= 10 && sy < 22 && (day ? sx >= 80 && sx < 120 : sx >= 8 && sx < 48);
    if (lever)
        return kOpaqueWhite;
    if (OnLabelText(day ? "DAY" : "NGT", 52, 11, 2, sx, sy))
        return kOpaqueWhite;
    return sy >= 8 && sy < 24 && sx >= 4 && sx < 124 ? kGrey : kClear;
}

} // namespace

const char* RangeFinderEyepieceResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(512, Eyepiece);
    return RegisterTgaResource(kEyepieceResource, image);
}

const char* RangeFinderGlyphResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(320, 256, ReticleGlyph);
    return RegisterTgaResource(kGlyphResource, image);
}

const char* RangeFinderControlsResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(256, 128, Controls);
    return RegisterTgaResource(kControlsResource, image);
}

const char* RangeFinderDialResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(128, Dial);
    return RegisterTgaResource(kDialResource, image);
}
