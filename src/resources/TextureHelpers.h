// Small helpers of the generated textures: a channel value clamped into a
// byte, a noise value hashed from a texel's position, and a generated image
// registered as a resource.
#pragma once

#include "platform/res/ResourceTable.h"
#include "platform/win/WinTypes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

inline std::uint8_t TextureByte(double v) { return std::uint8_t(std::clamp(v, 0.0, 255.0)); }

// A value in [0, 1] that looks random from texel to texel.
inline float TexelHash(int x, int y)
{
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Registers the image under the id and returns the id as a resource name.
inline const char* RegisterTexture(unsigned nId, const std::vector<std::uint8_t>& image)
{
    platform::res::RegisterResource(nId, image.data(), image.size());
    return MAKEINTRESOURCEA(nId);
}

// As RegisterTexture, registering only the first time *pRegistered is false.
inline const char* RegisterTextureOnce(unsigned nId, const std::vector<std::uint8_t>& image, bool* pRegistered)
{
    if (!*pRegistered) {
        platform::res::RegisterResource(nId, image.data(), image.size());
        *pRegistered = true;
    }
    return MAKEINTRESOURCEA(nId);
}
