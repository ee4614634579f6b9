/*
 * Draws a soft-edged white disc as a TGA file in memory and registers it as a resource. The first
 * call of BombSchemaTextureResource builds the image and registers it; later calls just return the
 * resource name. The image is a function static because the registration gets a pointer to its
 * bytes, which then stay in place for the whole run.
 */
#include "resources/BombSchemaTexture.h"

#include "platform/res/ResourceTable.h"
#include "platform/win/WinTypes.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr unsigned kBombSchemaResource = 874;
constexpr int kBombSchemaSize = 128;

// An uncompressed 32-bit TGA with its rows from the top.
std::vector<std::uint8_t> MakeDiscImage()
{
    std::vector<std::uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        std::uint8_t(kBombSchemaSize & 0xFF), std::uint8_t(kBombSchemaSize >> 8),
        std::uint8_t(kBombSchemaSize & 0xFF), std::uint8_t(kBombSchemaSize >> 8), 32, 0x28};
    // The centre, 63.5, lies between two pixels, so the disc is symmetrical. Pixel (0, 63) has r
    // of about 0.992 and so an alpha of 9.
    const float centre = (kBombSchemaSize - 1) / 2.0f, radius = kBombSchemaSize / 2.0f;
    for (int y = 0; y < kBombSchemaSize; ++y) {
        for (int x = 0; x < kBombSchemaSize; ++x) {
            const float r = std::hypot(float(x) - centre, float(y) - centre) / radius;
            // Solid to 80 % of the radius, then fading to nothing at the rim.
            const float a = r <= 0.8f ? 1.0f : r >= 1.0f ? 0.0f : (1.0f - r) / 0.2f;
            bytes.insert(bytes.end(), {255, 255, 255, std::uint8_t(a * 255)});
        }
    }
    return bytes;
}

} // namespace

const char* BombSchemaTextureResource()
{
    static const std::vector<std::uint8_t> image = MakeDiscImage();
    static bool registered = false;
    if (!registered) {
        platform::res::RegisterResource(kBombSchemaResource, image.data(), image.size());
        registered = true;
    }
    return MAKEINTRESOURCEA(kBombSchemaResource);
}
