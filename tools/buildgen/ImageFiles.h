// Writing 0xAARRGGBB pixel images, row 0 at the top, as uncompressed TGA
// (32-bit) and BMP (24-bit) files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace buildgen {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Picture(int w, int h, std::uint32_t fill) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
    void Set(int x, int y, std::uint32_t c)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[size_t(y) * size_t(width) + size_t(x)] = c;
    }
    void Fill(int x, int y, int w, int h, std::uint32_t c)
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                Set(i, j, c);
    }
};

bool WriteTga(const std::string& path, const Picture& picture);
bool WriteBmp(const std::string& path, const Picture& picture);

} // namespace buildgen
