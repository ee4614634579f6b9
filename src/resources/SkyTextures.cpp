/*
 * Paints the sky's pictures in memory as complete image files and registers them under their
 * resource numbers. RegisterSkyResource asks MakeImage for the bytes, which picks the painter by
 * number, and keeps them in a map so that a repeated request returns at once. The skies and the
 * disc-and-ring picture go texel by texel through MakeBitmap; the skyline bands take each row's
 * alpha from SkylineAlpha, which other code can query too. The noise hashes lattice positions, so
 * a picture comes out the same on every run.
 */
#include "resources/SkyTextures.h"

#include "platform/math/Pi.h"
#include "platform/res/ResourceTable.h"
#include "resources/TextureHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace {

constexpr int kFogSkyline = 3057;
constexpr int kFoglessSkyline = 3058;
constexpr int kSkyObjectTexture = 235;
constexpr int kSkylineWidth = 64;
constexpr int kSkylineHeight = 512;

using Bytes = std::vector<std::uint8_t>;

// Channels run from 0 to 255 as floats, so that blends keep their fractions until MakeBitmap cuts
// them to bytes.
struct Rgb {
    float r, g, b;
};

// The colours of one sky: zenith, horizon, clouds and the distant range.
struct SkyLook {
    int resource;
    int width, height;
    Rgb zenith, horizon, cloud, range;
};

const SkyLook kSkies[] = {
    {246, 1024, 256, {40, 70, 140}, {170, 190, 215}, {235, 235, 240}, {95, 105, 120}},
    {247, 1024, 256, {20, 30, 70}, {200, 120, 80}, {150, 110, 120}, {50, 45, 60}},
    {284, 1024, 256, {30, 80, 170}, {150, 190, 230}, {245, 245, 250}, {90, 110, 130}},
    {285, 1024, 256, {60, 95, 165}, {185, 195, 205}, {230, 230, 235}, {140, 150, 160}},
    {287, 1024, 256, {90, 60, 40}, {215, 170, 120}, {230, 200, 170}, {120, 80, 55}},
    {288, 1024, 256, {110, 80, 60}, {225, 190, 150}, {240, 215, 190}, {150, 110, 80}},
    {397, 1024, 256, {50, 90, 160}, {215, 205, 180}, {245, 240, 230}, {160, 130, 95}},
    {398, 1024, 256, {10, 15, 35}, {60, 60, 90}, {80, 80, 100}, {25, 25, 35}},
    {174, 2048, 512, {35, 75, 155}, {165, 195, 225}, {240, 240, 245}, {85, 100, 115}},
    {286, 2048, 512, {70, 100, 150}, {175, 185, 195}, {215, 215, 220}, {120, 125, 135}},
};

// Smooth noise that wraps round in x after period cells, as heading does.
float Noise(float x, float y, int period)
{
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    // Eases the fractions so that the slope is zero at the lattice points and no creases show
    // along the cell edges.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    // The double modulo handles negative cells too: with a period of 24, cell 24 reads as 0 and
    // cell -1 as 23. Only x wraps; y is hashed as it is.
    auto at = [period](int i, int j) { return TexelHash(((i % period) + period) % period, j); };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

Rgb Mix(const Rgb& a, const Rgb& b, float f)
{
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
}

// A 24-bit bitmap file; pixel(column, rowFromBottom) gives each texel.
template <typename Pixel>
Bytes MakeBitmap(int width, int height, Pixel pixel)
{
    // Bitmap rows are padded to a multiple of four bytes: 5 texels need 15 bytes and take 16.
    const int stride = (width * 3 + 3) & ~3;
    const std::uint32_t imageSize = std::uint32_t(stride * height), fileSize = 54 + imageSize;
    Bytes bytes(fileSize, 0);
    auto put32 = [&bytes](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = std::uint8_t(v >> (8 * i));
    };
    bytes[0] = 'B', bytes[1] = 'M';
    put32(2, fileSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, std::uint32_t(width));
    // A positive height means rows stored from the bottom up, which is why pixel gets its row
    // counted from there.
    put32(22, std::uint32_t(height));
    bytes[26] = 1, bytes[28] = 24;
    put32(34, imageSize);
    put32(38, 2834), put32(42, 2834);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const Rgb c = pixel(column, row);
            std::uint8_t* p = &bytes[54 + row * stride + column * 3];
            // Clamped before the cast, because converting an out-of-range float to a byte is
            // undefined.
            p[0] = std::uint8_t(std::clamp(c.b, 0.0f, 255.0f));
            p[1] = std::uint8_t(std::clamp(c.g, 0.0f, 255.0f));
            p[2] = std::uint8_t(std::clamp(c.r, 0.0f, 255.0f));
        }
    return bytes;
}

// A gradient from the horizon up to the zenith with drifting clouds, over a
// distant range whose ridge line differs at every heading, so the picture's
// heading can be told from any part of it. The left edge meets the right.
Bytes MakeSky(const SkyLook& look)
{
    const int w = look.width, h = look.height;
    return MakeBitmap(w, h, [&look, w, h](int column, int row) {
        const float up = float(row) / float(h - 1);
        const float heading = float(column) / float(w);
        // The power below 1 brings the zenith colour in early: a quarter of the way up, the blend
        // is already about 0.44.
        Rgb c = Mix(look.horizon, look.zenith, std::pow(up, 0.6f));
        // The cells across must equal the period (24 and 24, 64 and 64), or a seam shows where the
        // right edge meets the left.
        const float cloud = Noise(heading * 24, up * 6, 24) * 0.65f + Noise(heading * 64, up * 16, 64) * 0.35f;
        // Cloud begins above a noise of 0.55 and is full at about 0.88. The second factor clears
        // the horizon: no cloud up to 0.08 of the height, full strength from about 0.25.
        const float cover = std::clamp((cloud - 0.55f) * 3.0f, 0.0f, 1.0f) * std::clamp((up - 0.08f) * 6, 0.0f, 1.0f);
        c = Mix(c, look.cloud, cover * 0.8f);
        // The ridge stays between 0.03 and 0.19 of the height, so dividing by it below is never a
        // division by zero.
        const float ridge = 0.03f + 0.09f * Noise(heading * 12, 0.5f, 12) + 0.03f * Noise(heading * 48, 3.5f, 48) +
                            0.04f * std::max(0.0f, std::sin(heading * 2 * kPi));
        if (up < ridge)
            c = Mix(look.range, look.horizon, up / ridge * 0.5f);
        return c;
    });
}

struct AlphaRow {
    int row, alpha;
};

const std::vector<AlphaRow>& SkylineTable(int nResource)
{
    // Rows must rise from 0 and the last alpha must be 0: SkylineAlpha interpolates between
    // neighbours and returns 0 past the end.
    static const std::vector<AlphaRow> fog = {{0, 254},   {32, 233},  {64, 202},  {96, 166}, {128, 127},
                                              {160, 87},  {192, 51},  {224, 21},  {248, 3},  {256, 0}};
    static const std::vector<AlphaRow> fogless = {{0, 251}, {8, 195}, {16, 117}, {24, 43}, {32, 0}};
    return nResource == kFogSkyline ? fog : fogless;
}

// A 32-bit TGA stored bottom row first: white, the alpha of each row.
Bytes MakeSkyline(int nResource)
{
    // The final 0x08 declares eight alpha bits and a bottom-left origin. The width's high byte is
    // a fixed 0, so the width must stay below 256.
    Bytes bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, std::uint8_t(kSkylineWidth), 0,
                   std::uint8_t(kSkylineHeight & 0xFF), std::uint8_t(kSkylineHeight >> 8), 32, 0x08};
    for (int row = 0; row < kSkylineHeight; ++row) {
        const auto alpha = std::uint8_t(SkylineAlpha(nResource, row));
        for (int column = 0; column < kSkylineWidth; ++column)
            bytes.insert(bytes.end(), {255, 255, 255, alpha});
    }
    return bytes;
}

// 256 x 128 on black: a soft disc on the left, a ring with four ticks on
// its axes on the right.
Bytes MakeDiscAndRing()
{
    return MakeBitmap(256, 128, [](int column, int row) {
        const float y = row + 0.5f - 64;
        float grey;
        if (column < 128) {
            const float r = std::hypot(column + 0.5f - 64, y) / 60;
            // The test keeps the base positive; a negative one would give NaN outside the disc.
            grey = r < 1 ? 255 * std::pow(1 - r * r, 1.5f) : 0;
        } else {
            const float x = column + 0.5f - 192;
            const float r = std::hypot(x, y);
            const bool ring = std::fabs(r - 40) < 3;
            const bool tick = (std::fabs(x) < 2.5f || std::fabs(y) < 2.5f) && r > 44 && r < 58;
            grey = ring || tick ? 255 : 0;
        }
        return Rgb{grey, grey, grey};
    });
}

Bytes MakeImage(int nResource)
{
    if (nResource == kFogSkyline || nResource == kFoglessSkyline)
        return MakeSkyline(nResource);
    if (nResource == kSkyObjectTexture)
        return MakeDiscAndRing();
    for (const SkyLook& look : kSkies)
        if (look.resource == nResource)
            return MakeSky(look);
    // Empty tells RegisterSkyResource that the number is none of the sky's.
    return {};
}

} // namespace

bool RegisterSkyResource(int nResource)
{
    // Each image is made only when first asked for: the large skies take
    // a moment and most runs use one or two of them.
    static std::map<int, Bytes> images;
    if (images.count(nResource))
        return true;
    Bytes bytes = MakeImage(nResource);
    if (bytes.empty())
        return false;
    // Map nodes stay put when others are added, so the registered pointer outlives this call and
    // later insertions.
    const Bytes& kept = images.emplace(nResource, std::move(bytes)).first->second;
    platform::res::RegisterResource(unsigned(nResource), kept.data(), kept.size());
    return true;
}

int SkylineAlpha(int nResource, int nRow)
{
    const std::vector<AlphaRow>& table = SkylineTable(nResource);
    // Starts at 1 so that a previous entry exists. A row equal to an entry falls in the span after
    // it and gives that entry's alpha exactly.
    for (size_t i = 1; i < table.size(); ++i)
        if (nRow < table[i].row) {
            const AlphaRow& a = table[i - 1];
            const AlphaRow& b = table[i];
            // Row 4 without fog lies between rows 0 (251) and 8 (195): 251 - 56 * 4 / 8 = 223.
            return int(std::lround(a.alpha + float(b.alpha - a.alpha) * float(nRow - a.row) / float(b.row - a.row)));
        }
    return 0;
}
