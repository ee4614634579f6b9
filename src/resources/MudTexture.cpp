#include "resources/MudTexture.h"

#include "platform/res/ResourceTable.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <vector>

namespace {

constexpr unsigned kMudResource = 491;
constexpr int kMudSize = 512;

// Blotches of brown mud whose opacity varies, as an uncompressed 32-bit TGA
// with its rows from the top.
std::vector<std::uint8_t> MakeMudImage()
{
    std::vector<std::uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        std::uint8_t(kMudSize & 0xFF), std::uint8_t(kMudSize >> 8),
        std::uint8_t(kMudSize & 0xFF), std::uint8_t(kMudSize >> 8),
        32, 0x28};
    // A fixed hash, not the program's generator, so the texture is the same
    // whatever was drawn before.
    auto hash = [](std::uint32_t x, std::uint32_t y) {
        std::uint32_t h = x * 374761393u + y * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return (h ^ (h >> 16)) & 0xFF;
    };
    for (int y = 0; y < kMudSize; ++y) {
        for (int x = 0; x < kMudSize; ++x) {
            const std::uint32_t coarse = hash(std::uint32_t(x / 32), std::uint32_t(y / 32));
            const std::uint32_t fine = hash(std::uint32_t(x), std::uint32_t(y));
            const std::uint8_t alpha = std::uint8_t(coarse > 110 ? 120 + (fine & 0x7F) : fine & 0x3F);
            bytes.insert(bytes.end(), {std::uint8_t(30 + (fine & 0x0F)), std::uint8_t(55 + (fine & 0x1F)),
                                          std::uint8_t(80 + (fine & 0x1F)), alpha});
        }
    }
    return bytes;
}

} // namespace

const char* MudTextureResource()
{
    static const std::vector<std::uint8_t> image = MakeMudImage();
    static bool registered = false;
    if (!registered) {
        platform::res::RegisterResource(kMudResource, image.data(), image.size());
        registered = true;
    }
    return MAKEINTRESOURCEA(kMudResource);
}
