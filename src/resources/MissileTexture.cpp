#include "resources/MissileTexture.h"

#include "platform/res/ResourceTable.h"
#include "platform/win/WinTypes.h"
#include "resources/TgaImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr unsigned kTrailResource = 979;
constexpr int kMissileTextureSize = 64;

// Pale smoke, densest when fresh and thinning to nothing as it ages, with
// a grain that keeps the tube from looking like a solid pipe.
TgaTexel Smoke(int x, int y)
{
    const double v = (y + 0.5) / kMissileTextureSize;
    const double fade = std::pow(std::clamp(1.0 - v, 0.0, 1.0), 1.5);
    const std::uint32_t grain = TextureHash(std::uint32_t(x / 4), std::uint32_t(y / 4)) & 0x3F;
    const double alpha = (170.0 + grain) * fade;
    const std::uint8_t shade = std::uint8_t(200 + (grain >> 1));
    return {shade, shade, shade, std::uint8_t(std::clamp(alpha, 0.0, 255.0))};
}

} // namespace

const char* MissileTrailTextureResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(kMissileTextureSize, Smoke);
    static bool registered = false;
    if (!registered) {
        platform::res::RegisterResource(kTrailResource, image.data(), image.size());
        registered = true;
    }
    return MAKEINTRESOURCEA(kTrailResource);
}
