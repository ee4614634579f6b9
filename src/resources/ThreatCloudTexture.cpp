/*
 * Makes the threat cloud's glow on first request, keeps it in a static vector and registers it
 * once.
 */
#include "resources/ThreatCloudTexture.h"

#include "platform/res/ResourceTable.h"
#include "platform/win/WinTypes.h"
#include "resources/TgaImage.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr unsigned kCloudResource = 3049;
constexpr int kCloudWidth = 128;
constexpr int kCloudHeight = 16;

// A smooth fall: full at the start of the spread, barely there at its front.
TgaTexel Glow(int x, int)
{
    const double u = (x + 0.5) / kCloudWidth;
    const double fade = 0.5 * (1 + std::cos(u * 3.14159265358979));
    // The texel order is blue, green, red, alpha. Alpha runs from 255 at x = 0 through 127 at x =
    // 64 to 2 at x = 127, so it never reaches zero.
    return {255, 0, 128, std::uint8_t(std::lround(2 + 253 * fade))};
}

} // namespace

const char* ThreatCloudTextureResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(kCloudWidth, kCloudHeight, Glow);
    static bool registered = false;
    if (!registered) {
        platform::res::RegisterResource(kCloudResource, image.data(), image.size());
        registered = true;
    }
    return MAKEINTRESOURCEA(kCloudResource);
}
