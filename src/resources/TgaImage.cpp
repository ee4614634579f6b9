/*
 * Builds TGA images by asking a callback for each texel, and offers the hash and the registration
 * step that go with them.
 */
#include "resources/TgaImage.h"

#include "platform/res/ResourceTable.h"
#include "platform/win/WinTypes.h"

std::vector<std::uint8_t> MakeTgaImage(int size, const std::function<TgaTexel(int x, int y)>& texel)
{
    return MakeTgaImage(size, size, texel);
}

std::vector<std::uint8_t> MakeTgaImage(int width, int height, const std::function<TgaTexel(int x, int y)>& texel)
{
    const auto byte = [](int v, int shift) { return std::uint8_t((v >> shift) & 0xFF); };
    // Two bytes hold each dimension, so sizes above 65535 do not fit.
    std::vector<std::uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, byte(width, 0), byte(width, 8),
                                       byte(height, 0), byte(height, 8), 32, 0x28};
    bytes.reserve(bytes.size() + std::size_t(width) * std::size_t(height) * 4);
    // The callback runs once per texel, left to right from the top row. A 128 x 16 image comes to
    // 18 + 8192 = 8210 bytes.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const TgaTexel t = texel(x, y);
            bytes.insert(bytes.end(), {t.b, t.g, t.r, t.a});
        }
    }
    return bytes;
}

std::uint32_t TextureHash(std::uint32_t x, std::uint32_t y)
{
    // Unsigned arithmetic wraps on overflow, which the mixing relies on.
    std::uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

const char* RegisterTgaResource(unsigned id, const std::vector<std::uint8_t>& image)
{
    platform::res::RegisterResource(id, image.data(), image.size());
    return MAKEINTRESOURCEA(id);
}
