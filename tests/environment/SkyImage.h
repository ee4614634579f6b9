// Small synthetic sky pictures registered as embedded resources, so a test
// knows the colour of every heading and height of its sky.
#pragma once

#include "platform/res/ResourceTable.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace skytest {

// pixel(column, rowFromTop) as 0x00RRGGBB; the bytes are a 32-bit TGA kept
// for the rest of the run, as the resource table needs.
inline void RegisterSky(unsigned id, int width, int height, const std::function<DWORD(int, int)>& pixel)
{
    static std::map<unsigned, std::vector<std::uint8_t>> images;
    std::vector<std::uint8_t>& bytes = images[id];
    bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, std::uint8_t(width & 0xFF), std::uint8_t(width >> 8),
             std::uint8_t(height & 0xFF), std::uint8_t(height >> 8), 32, 0x28};
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const DWORD c = pixel(column, row);
            bytes.insert(bytes.end(), {std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16), 255});
        }
    platform::res::RegisterResource(id, bytes.data(), bytes.size());
}

// Red tells the column, green the row from the top.
constexpr unsigned kCodedSky = 40001;
constexpr int kCodedWidth = 200;
constexpr int kCodedHeight = 50;

inline void RegisterCodedSky()
{
    RegisterSky(kCodedSky, kCodedWidth, kCodedHeight,
                [](int column, int row) { return DWORD(column) << 16 | DWORD(row) << 8; });
}

} // namespace skytest
