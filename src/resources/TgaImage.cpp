#include "resources/TgaImage.h"

std::vector<std::uint8_t> MakeTgaImage(int size, const std::function<TgaTexel(int x, int y)>& texel)
{
    const auto lo = std::uint8_t(size & 0xFF);
    const auto hi = std::uint8_t(size >> 8);
    std::vector<std::uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, lo, hi, lo, hi, 32, 0x28};
    bytes.reserve(bytes.size() + std::size_t(size) * std::size_t(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const TgaTexel t = texel(x, y);
            bytes.insert(bytes.end(), {t.b, t.g, t.r, t.a});
        }
    }
    return bytes;
}

std::uint32_t TextureHash(std::uint32_t x, std::uint32_t y)
{
    std::uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
