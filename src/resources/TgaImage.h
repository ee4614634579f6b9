// The embedded textures the program makes for itself are handed to the
// texture loader as uncompressed 32-bit TGA images with their rows from the
// top; this builds one texel by texel.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct TgaTexel {
    std::uint8_t b, g, r, a;
};

std::vector<std::uint8_t> MakeTgaImage(int size, const std::function<TgaTexel(int x, int y)>& texel);
std::vector<std::uint8_t> MakeTgaImage(int width, int height, const std::function<TgaTexel(int x, int y)>& texel);

// A fixed hash, not the program's random generator, so that a texture is
// the same whatever was drawn before it.
std::uint32_t TextureHash(std::uint32_t x, std::uint32_t y);

// Registers the image under the resource number and returns the name to
// hand to the texture loader; registering again is harmless. The bytes
// must be static.
const char* RegisterTgaResource(unsigned id, const std::vector<std::uint8_t>& image);
