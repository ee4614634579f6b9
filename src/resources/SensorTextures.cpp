#include "resources/SensorTextures.h"

#include "platform/res/ResourceTable.h"
#include "platform/win/WinTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

constexpr unsigned kStaticNoiseResource = 499;
constexpr unsigned kVignetteResource = 974;
constexpr unsigned kIndicatorResource = 983;

struct Texel {
    std::uint8_t b, g, r, a;
};

// An uncompressed 32-bit TGA with its rows from the top.
std::vector<std::uint8_t> MakeImage(int size, const std::function<Texel(int x, int y)>& texel)
{
    const auto lo = std::uint8_t(size & 0xFF);
    const auto hi = std::uint8_t(size >> 8);
    std::vector<std::uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, lo, hi, lo, hi, 32, 0x28};
    bytes.reserve(bytes.size() + std::size_t(size) * std::size_t(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Texel t = texel(x, y);
            bytes.insert(bytes.end(), {t.b, t.g, t.r, t.a});
        }
    }
    return bytes;
}

// A fixed hash, not the program's generator, so the speckle is the same
// whatever was drawn before.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y)
{
    std::uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Opaque black or white; the loader's colour key makes the black clear.
Texel Speckle(int x, int y)
{
    const bool white = (Hash(std::uint32_t(x), std::uint32_t(y)) & 0xFF) < 96;
    const std::uint8_t v = white ? 0xFF : 0x00;
    return {v, v, v, 0xFF};
}

// Black, darkest (alpha 205) at the corner (0, 0), fading more slowly
// along the top edge than toward the middle: about 73 half-way along the
// top, nothing from (128, 128) inwards.
Texel VignetteCorner(int x, int y)
{
    const double fx = x / 319.0;
    const double fy = y / 140.0;
    const double shade = std::max(0.0, 1.0 - fx * fx - fy * fy);
    return {0, 0, 0, std::uint8_t(std::lround(205.0 * shade))};
}

// Red, not pure red: the loader keys opaque pure red out.
Texel Lamp(int x, int y)
{
    const double dx = x - 31.5;
    const double dy = y - 31.5;
    const double r = std::sqrt(dx * dx + dy * dy) / 32.0;
    const double glow = std::clamp(1.0 - r * r, 0.0, 1.0);
    return {40, 40, 0xFF, std::uint8_t(std::lround(250.0 * glow))};
}

const char* Registered(unsigned id, const std::vector<std::uint8_t>& image)
{
    // Registering again is harmless; the bytes are static.
    platform::res::RegisterResource(id, image.data(), image.size());
    return MAKEINTRESOURCEA(id);
}

} // namespace

const char* StaticNoiseResource()
{
    static const std::vector<std::uint8_t> image = MakeImage(256, Speckle);
    return Registered(kStaticNoiseResource, image);
}

const char* VignetteResource()
{
    static const std::vector<std::uint8_t> image = MakeImage(512, VignetteCorner);
    return Registered(kVignetteResource, image);
}

const char* IndicatorLampResource()
{
    static const std::vector<std::uint8_t> image = MakeImage(64, Lamp);
    return Registered(kIndicatorResource, image);
}
