#include "resources/PivotTexture.h"

#include "platform/res/ResourceTable.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <vector>

namespace {

constexpr unsigned kPivotResource = 873;
constexpr int kPivotWidth = 256;
constexpr int kPivotHeight = 128;

// A white sphere wrap with orange grid lines every 30 degrees of longitude
// and latitude, and a brighter band at the equator; opaque, so the marker's
// fade alone sets its translucency. An uncompressed 32-bit TGA, rows from
// the top.
std::vector<std::uint8_t> MakePivotImage()
{
    std::vector<std::uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, std::uint8_t(kPivotWidth & 0xFF),
        std::uint8_t(kPivotWidth >> 8), std::uint8_t(kPivotHeight & 0xFF), std::uint8_t(kPivotHeight >> 8), 32, 0x28};
    for (int y = 0; y < kPivotHeight; ++y) {
        for (int x = 0; x < kPivotWidth; ++x) {
            const bool meridian = x % (kPivotWidth / 12) < 2;
            const bool parallel = y % (kPivotHeight / 6) < 2;
            const bool equator = y >= kPivotHeight / 2 - 3 && y < kPivotHeight / 2 + 3;
            std::uint8_t b = 255, g = 255, r = 255;
            if (equator) {
                b = 40; g = 200; r = 255;
            } else if (meridian || parallel) {
                b = 0; g = 128; r = 255;
            }
            bytes.insert(bytes.end(), {b, g, r, 255});
        }
    }
    return bytes;
}

} // namespace

const char* PivotTextureResource()
{
    static const std::vector<std::uint8_t> image = MakePivotImage();
    static bool registered = false;
    if (!registered) {
        platform::res::RegisterResource(kPivotResource, image.data(), image.size());
        registered = true;
    }
    return MAKEINTRESOURCEA(kPivotResource);
}
