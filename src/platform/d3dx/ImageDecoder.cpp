#include "platform/d3dx/ImageDecoder.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <algorithm>

namespace platform::d3dx {

bool IsImageTooLarge(const void* data, UINT size, UINT* pWidth, UINT* pHeight)
{
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(static_cast<const stbi_uc*>(data), int(size), &width, &height, &channels))
        return false;
    *pWidth = UINT(width);
    *pHeight = UINT(height);
    return static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) > kMaxImagePixels;
}

bool DecodeImage(const void* data, UINT size, Image& image)
{
    UINT nWidth = 0, nHeight = 0;
    if (IsImageTooLarge(data, size, &nWidth, &nHeight))
        return false;
    int width = 0, height = 0, channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(static_cast<const stbi_uc*>(data), int(size), &width, &height, &channels, 4);
    if (!rgba)
        return false;
    image.width = UINT(width);
    image.height = UINT(height);
    image.pixels.resize(std::size_t(width) * height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const stbi_uc* p = rgba + i * 4;
        image.pixels[i] = DWORD(p[3]) << 24 | DWORD(p[0]) << 16 | DWORD(p[1]) << 8 | DWORD(p[2]);
    }
    stbi_image_free(rgba);
    return true;
}

void ApplyColorKey(Image& image, DWORD key)
{
    for (DWORD& pixel : image.pixels)
        if (pixel == key)
            pixel = 0;
}

Image HalveImage(const Image& image)
{
    Image half;
    half.width = std::max(1u, image.width / 2);
    half.height = std::max(1u, image.height / 2);
    half.pixels.resize(std::size_t(half.width) * half.height);
    for (UINT y = 0; y < half.height; ++y) {
        for (UINT x = 0; x < half.width; ++x) {
            DWORD sums[4] = {};
            int count = 0;
            for (UINT dy = 0; dy < 2; ++dy)
                for (UINT dx = 0; dx < 2; ++dx) {
                    const UINT sx = std::min(image.width - 1, x * 2 + dx), sy = std::min(image.height - 1, y * 2 + dy);
                    const DWORD p = image.pixels[std::size_t(sy) * image.width + sx];
                    for (int c = 0; c < 4; ++c)
                        sums[c] += (p >> (c * 8)) & 0xFF;
                    ++count;
                }
            DWORD out = 0;
            for (int c = 0; c < 4; ++c)
                out |= ((sums[c] + DWORD(count / 2)) / DWORD(count)) << (c * 8);
            half.pixels[std::size_t(y) * half.width + x] = out;
        }
    }
    return half;
}

} // namespace platform::d3dx
