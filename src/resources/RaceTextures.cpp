#include "resources/RaceTextures.h"

#include "platform/res/ResourceTable.h"
#include "platform/win/WinTypes.h"
#include "resources/TextureHelpers.h"
#include "resources/TgaImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr unsigned kTireTrackResource = 920;
constexpr unsigned kGateEffectResource = 921;
constexpr unsigned kDirtResource = 489;
constexpr int kGateEffectHeight = 128;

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
    return {20, 28, 36, TextureByte(alpha)};
}

// White light, brightest a little above the column's foot and fading
// toward its top; v runs from the top (0) to the foot (1).
TgaTexel GateGlow(int, int y)
{
    const double v = (y + 0.5) / kGateEffectHeight;
    const double foot = std::clamp((1.0 - v) / 0.08, 0.0, 1.0);
    const double alpha = 255 * std::pow(v, 0.6) * foot;
    return {255, 255, 255, TextureByte(alpha)};
}

// Crumbs of earth scattered over a round patch with clear gaps between
// them, so that a cloud of these sprites reads as a spray, not a blob.
TgaTexel DirtCrumbs(int x, int y)
{
    constexpr int kSize = 64, kCell = 8;
    const int cx = x / kCell, cy = y / kCell;
    const std::uint32_t h = TextureHash(std::uint32_t(cx), std::uint32_t(cy));
    // One crumb in most cells, somewhere inside it, of 1.5 to 3.5 texels.
    const double px = cx * kCell + 2 + (h & 3), py = cy * kCell + 2 + ((h >> 2) & 3);
    const double radius = 1.5 + ((h >> 4) & 3) * 0.66;
    const bool present = ((h >> 6) & 7) < 6;
    const double d = std::hypot(x + 0.5 - px, y + 0.5 - py);
    const double patch = std::hypot((x + 0.5) / kSize * 2 - 1, (y + 0.5) / kSize * 2 - 1);
    const double alpha = present && patch < 0.9 ? std::clamp((radius - d) / 0.8, 0.0, 1.0) * 255 : 0;
    const std::uint32_t grain = (h >> 9) & 0x1F;
    return {TextureByte(30 + grain), TextureByte(60 + grain), TextureByte(95 + grain), TextureByte(alpha)};
}

} // namespace

const char* TireTrackTextureResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(64, TreadMark);
    static bool registered = false;
    return RegisterTextureOnce(kTireTrackResource, image, &registered);
}

const char* GateEffectTextureResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(1, kGateEffectHeight, GateGlow);
    static bool registered = false;
    return RegisterTextureOnce(kGateEffectResource, image, &registered);
}

const char* DirtTextureResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(64, DirtCrumbs);
    static bool registered = false;
    return RegisterTextureOnce(kDirtResource, image, &registered);
}
