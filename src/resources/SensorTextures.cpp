#include "resources/SensorTextures.h"

#include "platform/res/ResourceTable.h"
#include "platform/win/WinTypes.h"
#include "resources/TextureHelpers.h"
#include "resources/TgaImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

constexpr unsigned kStaticNoiseResource = 499;
constexpr unsigned kVignetteResource = 974;
constexpr unsigned kIndicatorResource = 983;

using Texel = TgaTexel;

// Opaque black or white; the loader's colour key makes the black clear.
Texel Speckle(int x, int y)
{
    const bool white = (TextureHash(std::uint32_t(x), std::uint32_t(y)) & 0xFF) < 96;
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

} // namespace

const char* StaticNoiseResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(256, Speckle);
    return RegisterTexture(kStaticNoiseResource, image);
}

const char* VignetteResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(512, VignetteCorner);
    return RegisterTexture(kVignetteResource, image);
}

const char* IndicatorLampResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(64, Lamp);
    return RegisterTexture(kIndicatorResource, image);
}
