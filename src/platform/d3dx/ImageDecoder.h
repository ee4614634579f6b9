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

// A picture holding more pixels than the device's largest texture (4096 x
// 4096) is refused before anything is decoded: every picture decoded here
// becomes a texture or is laid out like one, and a few kilobytes of a
// compressed picture can say gigabytes.
inline constexpr unsigned kMaxImageSide = 4096;
inline constexpr unsigned long long kMaxImagePixels = 1ull * kMaxImageSide * kMaxImageSide;

bool DecodeImage(const void* data, UINT size, Image& image);
// True when data's header says a picture of more than kMaxImagePixels, with
// its size in *pWidth and *pHeight.
bool IsImageTooLarge(const void* data, UINT size, UINT* pWidth, UINT* pHeight);
// Texels equal to the key (alpha included) become transparent black.
void ApplyColorKey(Image& image, DWORD key);
// The next mip level: each texel the mean of up to four.
Image HalveImage(const Image& image);

} // namespace platform::d3dx
