// Decoding image files into 0xAARRGGBB pixels, row 0 at the top, and the
// pixel work a texture needs: colour keys and halving for mip levels.
#pragma once

#include "platform/win/WinTypes.h"

#include <vector>

namespace platform::d3dx {

struct Image {
    UINT width = 0;
    UINT height = 0;
    std::vector<DWORD> pixels;
};

bool DecodeImage(const void* data, UINT size, Image& image);
// Texels equal to the key (alpha included) become transparent black.
void ApplyColorKey(Image& image, DWORD key);
// The next mip level: each texel the mean of up to four.
Image HalveImage(const Image& image);

} // namespace platform::d3dx
