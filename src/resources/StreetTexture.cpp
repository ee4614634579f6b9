#include "resources/StreetTexture.h"

#include "platform/res/ResourceTable.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <vector>

namespace {

constexpr unsigned kStreetResource = 407;
// Each surface is a square tile; a street repeats it every width along.
constexpr int kTile = 128;
constexpr int kRows = 16;

struct Surface {
    std::uint8_t r, g, b;
    bool bCentreLine; // a dashed white line down the middle
    bool bCobbles;    // a grid of set stones instead of a smooth top
};

// Asphalt in several shades, then concrete, dirt, sand and cobbles.
constexpr Surface kSurfaces[kRows] = {
    {70, 70, 72, true, false},    {60, 60, 62, false, false},  {85, 85, 88, true, false},
    {50, 52, 55, false, false},   {120, 118, 112, false, false}, {140, 138, 130, true, false},
    {110, 90, 65, false, false},  {150, 130, 95, false, false}, {175, 160, 120, false, false},
    {95, 92, 90, false, true},    {120, 105, 90, false, true},  {75, 75, 80, true, false},
    {100, 100, 100, false, false}, {90, 80, 70, false, true},   {65, 70, 65, false, false},
    {130, 125, 120, true, false},
};

// Alpha is the heat the infrared view shows: the darker the surface, the
// more sun it has taken in, yet every street runs cooler than the walls
// beside it and warmer than open ground.
std::uint8_t Heat(const Surface& surface)
{
    const int luminance = (surface.r * 3 + surface.g * 6 + surface.b) / 10;
    return std::uint8_t(130 - luminance / 3);
}

std::uint32_t Hash(std::uint32_t x, std::uint32_t y)
{
    std::uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// One texel of a surface; u runs along the street, v across it.
void WriteTexel(const Surface& surface, int u, int v, std::vector<std::uint8_t>* pBytes)
{
    int shade = int(Hash(std::uint32_t(u), std::uint32_t(v)) & 0x1F) - 16;
    if (surface.bCobbles && (u % 16 == 0 || v % 16 == 0))
        shade -= 35;
    const bool bEdge = v < 4 || v >= kTile - 4;
    const bool bLine = surface.bCentreLine && v >= kTile / 2 - 2 && v < kTile / 2 + 2 && u < kTile / 2;
    auto channel = [&](int base) {
        const int value = (bEdge || bLine) ? 220 : base + shade;
        return std::uint8_t(value < 0 ? 0 : value > 255 ? 255 : value);
    };
    // TGA keeps blue, green, red, alpha.
    pBytes->insert(pBytes->end(), {channel(surface.b), channel(surface.g), channel(surface.r), Heat(surface)});
}

// An uncompressed 32-bit TGA with its rows from the top.
std::vector<std::uint8_t> MakeStreetImage()
{
    const int nHeight = kTile * kRows;
    std::vector<std::uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, std::uint8_t(kTile & 0xFF),
        std::uint8_t(kTile >> 8), std::uint8_t(nHeight & 0xFF), std::uint8_t(nHeight >> 8), 32, 0x28};
    bytes.reserve(bytes.size() + size_t(kTile) * size_t(nHeight) * 4);
    for (int y = 0; y < nHeight; ++y) {
        for (int x = 0; x < kTile; ++x)
            WriteTexel(kSurfaces[y / kTile], x, y % kTile, &bytes);
    }
    return bytes;
}

} // namespace

const char* StreetTextureResource()
{
    static const std::vector<std::uint8_t> image = MakeStreetImage();
    static bool registered = false;
    if (!registered) {
        platform::res::RegisterResource(kStreetResource, image.data(), image.size());
        registered = true;
    }
    return MAKEINTRESOURCEA(kStreetResource);
}
