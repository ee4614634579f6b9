#include "resources/RaceTextures.h"

#include "platform/res/ResourceTable.h"
#include "platform/win/WinTypes.h"
#include "resources/TgaImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr unsigned kTireTrackResource = 920;
constexpr unsigned kGateEffectResource = 921;
constexpr unsigned kDirtResource = 489;
constexpr int kGateHeight = 128;

std::uint8_t Byte(double v) { return std::uint8_t(std::clamp(v, 0.0, 255.0)); }

// Tread blocks pressed into the ground: dark across the middle of the mark
// with its edges softened, broken by gaps between the lugs.
TgaTexel TreadMark(int x, int y)
{
    constexpr int kSize = 64;
    const double across = std::fabs((y + 0.5) / kSize * 2 - 1);
    const double edge = std::clamp((1.0 - across) / 0.3, 0.0, 1.0);
    const bool lug = ((x + (y < kSize / 2 ? 0 : 4)) % 8) < 5;
    const std::uint32_t grain = TextureHash(std::uint32_t(x), std::uint32_t(y)) & 0x1F;
    const double alpha = (lug ? 200.0 : 110.0) * edge + grain;
    return {20, 28, 36, Byte(alpha)};
}

// White light, brightest a little above the column's foot and fading
// toward its top; v runs from the top (0) to the foot (1).
TgaTexel GateGlow(int, int y)
{
    const double v = (y + 0.5) / kGateHeight;
    const double foot = std::clamp((1.0 - v) / 0.08, 0.0, 1.0);
    const double alpha = 255 * std::pow(v, 0.6) * foot;
    return {255, 255, 255, Byte(alpha)};
}

// A round, lumpy clod: opaque in its middle, ragged at its edge.
TgaTexel DirtClod(int x, int y)
{
    constexpr int kSize = 64;
    const double dx = (x + 0.5) / kSize * 2 - 1, dy = (y + 0.5) / kSize * 2 - 1;
    const double r = std::hypot(dx, dy);
    const std::uint32_t lump = TextureHash(std::uint32_t(x / 4), std::uint32_t(y / 4)) & 0xFF;
    const double rim = 0.75 + lump / 255.0 * 0.25;
    const double alpha = std::clamp((rim - r) / 0.2, 0.0, 1.0) * 255;
    const std::uint32_t grain = TextureHash(std::uint32_t(x), std::uint32_t(y)) & 0x1F;
    return {Byte(40 + grain), Byte(70 + grain), Byte(100 + grain), Byte(alpha)};
}

const char* Register(unsigned nId, const std::vector<std::uint8_t>& image, bool* pRegistered)
{
    if (!*pRegistered) {
        platform::res::RegisterResource(nId, image.data(), image.size());
        *pRegistered = true;
    }
    return MAKEINTRESOURCEA(nId);
}

} // namespace

const char* TireTrackTextureResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(64, TreadMark);
    static bool registered = false;
    return Register(kTireTrackResource, image, &registered);
}

const char* GateEffectTextureResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(1, kGateHeight, GateGlow);
    static bool registered = false;
    return Register(kGateEffectResource, image, &registered);
}

const char* DirtTextureResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(64, DirtClod);
    static bool registered = false;
    return Register(kDirtResource, image, &registered);
}
