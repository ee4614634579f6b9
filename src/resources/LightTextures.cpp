/*
 * Builds the light's icon and halo images in memory and registers them as resources. MakeTga
 * writes a header and then asks a callback for each texel's colour; MakeIcon and MakeHalo supply
 * those callbacks. Each public function keeps its image and resource name in statics, so both are
 * made on the first call only.
 */
#include "resources/LightTextures.h"

#include "platform/res/ResourceTable.h"
#include "platform/win/WinTypes.h"
#include "resources/TextureHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

constexpr unsigned kIconResource = 546;
constexpr unsigned kSelectedIconResource = 547;
constexpr unsigned kHaloResource = 982;

struct Bgra {
    std::uint8_t b, g, r, a;
};

// An uncompressed 32-bit TGA, rows from the top.
std::vector<std::uint8_t> MakeTga(int width, int height, const std::function<Bgra(int, int)>& pixel)
{
    // Sizes are stored low byte first in two bytes, so neither side may exceed 65535.
    std::vector<std::uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, std::uint8_t(width & 0xFF),
        std::uint8_t(width >> 8), std::uint8_t(height & 0xFF), std::uint8_t(height >> 8), 32, 0x28};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Bgra c = pixel(x, y);
            bytes.insert(bytes.end(), {c.b, c.g, c.r, c.a});
        }
    return bytes;
}

std::vector<std::uint8_t> MakeIcon(Bgra sides)
{
    return MakeTga(32, 16, [sides](int x, int) { return x < 16 ? Bgra{200, 255, 255, 255} : sides; });
}

// White, opaque in the middle and fading to nothing at the edge.
std::vector<std::uint8_t> MakeHalo()
{
    constexpr int kSize = 128;
    return MakeTga(kSize, kSize, [](int x, int y) {
        const float dx = (float(x) + 0.5f) / (kSize / 2) - 1, dy = (float(y) + 0.5f) / (kSize / 2) - 1;
        // Corners lie about 1.4 from the centre; without the cap the square below would rise again
        // there, to an alpha of about 41.
        const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
        // Halfway out, r = 0.5 gives 0.25, an alpha of 64.
        const float glow = (1 - r) * (1 - r);
        return Bgra{255, 255, 255, std::uint8_t(std::lround(255 * glow))};
    });
}

} // namespace

const char* LightIconTextureResource()
{
    static const std::vector<std::uint8_t> image = MakeIcon(Bgra{197, 197, 197, 255});
    // Initialised after image, whose bytes it registers; keep this order.
    static const char* name = RegisterTexture(kIconResource, image);
    return name;
}

const char* LightSelectedIconTextureResource()
{
    static const std::vector<std::uint8_t> image = MakeIcon(Bgra{152, 229, 154, 255});
    static const char* name = RegisterTexture(kSelectedIconResource, image);
    return name;
}

const char* LightHaloTextureResource()
{
    static const std::vector<std::uint8_t> image = MakeHalo();
    static const char* name = RegisterTexture(kHaloResource, image);
    return name;
}
