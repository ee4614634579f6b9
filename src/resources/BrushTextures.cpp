/*
 * Draws plant pictures from formulas and registers each as a resource when its index is first
 * asked for. MakePlantImage goes over the pixels, asks the test for the plant's shape whether the
 * pixel's centre is covered, and shades the covered ones. The variation comes from Unit, which
 * depends on plant, part and salt but not on the pixel, so a blade or lobe keeps its form across
 * the whole image.
 */
#include "resources/BrushTextures.h"

#include "platform/res/ResourceTable.h"
#include "platform/win/WinTypes.h"
#include "resources/TgaImage.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

enum class Shape { Grass, Bush, Leaves };

struct PlantLook {
    unsigned resource;
    int width, height;
    Shape shape;
    int parts; // blades, lobes or leaves
    TgaTexel colour;
};

// The row number is the index callers pass and also feeds the hash in Unit, so moving a row
// changes the plant's drawing as well as its index.
const PlantLook kPlants[kBrushTextureCount] = {
    {897, 128, 256, Shape::Grass, 9, {40, 150, 70, 255}},
    {910, 256, 128, Shape::Bush, 7, {30, 110, 50, 255}},
    {911, 176, 256, Shape::Leaves, 6, {50, 140, 90, 255}},
    {912, 128, 256, Shape::Grass, 6, {60, 160, 140, 255}},
    {913, 128, 128, Shape::Bush, 4, {35, 125, 80, 255}},
    {914, 128, 128, Shape::Leaves, 5, {45, 120, 60, 255}},
    {915, 64, 128, Shape::Grass, 4, {70, 170, 120, 255}},
    {916, 128, 128, Shape::Bush, 5, {40, 100, 110, 255}},
};

// 0 .. 1 from a fixed hash, so every run draws the same plants.
float Unit(int plant, int part, int salt)
{
    // The factor 97 keeps the parts of different plants apart while a plant has at most 97 of
    // them. Each property takes its own salt, 1 to 7, so that a blade's height does not follow
    // from its lean.
    return float(TextureHash(std::uint32_t(plant * 97 + part), std::uint32_t(salt)) & 0xFFFF) / 65535.0f;
}

// Blades rising from the middle of the bottom edge and bending outwards;
// u across (0 .. 1), t up (0 at the foot).
bool InGrass(int plant, int parts, float u, float t)
{
    for (int k = 0; k < parts; ++k) {
        const float lean = (Unit(plant, k, 1) - 0.5f) * 0.8f;
        const float height = 0.55f + 0.45f * Unit(plant, k, 2);
        if (t > height)
            continue;
        // The bend grows with the square of the way up: with a lean of 0.4 the blade has moved 0.1
        // sideways halfway up and 0.4 at its tip, where its width reaches zero.
        const float centre = 0.5f + (Unit(plant, k, 3) - 0.5f) * 0.2f + lean * (t / height) * (t / height);
        const float halfWidth = 0.035f * (1 - t / height);
        if (std::fabs(u - centre) < halfWidth)
            return true;
    }
    return false;
}

// Round lobes piled on the ground.
bool InBush(int plant, int parts, float u, float t)
{
    for (int k = 0; k < parts; ++k) {
        const float cu = 0.2f + 0.6f * Unit(plant, k, 4);
        const float ct = 0.2f + 0.4f * Unit(plant, k, 5);
        const float r = 0.15f + 0.15f * Unit(plant, k, 6);
        if ((u - cu) * (u - cu) + (t - ct) * (t - ct) < r * r && t < ct + r)
            return true;
    }
    return false;
}

// A stem with long oval leaves to either side.
bool InLeaves(int plant, int parts, float u, float t)
{
    if (std::fabs(u - 0.5f) < 0.02f && t < 0.9f)
        return true;
    for (int k = 0; k < parts; ++k) {
        const float side = k % 2 ? 1.0f : -1.0f;
        const float ct = 0.15f + 0.7f * float(k) / float(parts);
        const float cu = 0.5f + side * (0.18f + 0.1f * Unit(plant, k, 7));
        // The leaf is an ellipse 0.2 by 0.06 in half-axes. Multiplying by side makes its axis rise
        // away from the stem on both sides.
        const float du = (u - cu) / 0.2f, dt = (t - ct - 0.4f * (u - 0.5f) * side) / 0.06f;
        if (du * du + dt * dt < 1)
            return true;
    }
    return false;
}

std::vector<std::uint8_t> MakePlantImage(int plant)
{
    const PlantLook& look = kPlants[plant];
    return MakeTgaImage(look.width, look.height, [plant, &look](int x, int y) {
        const float u = (float(x) + 0.5f) / float(look.width);
        const float t = 1 - (float(y) + 0.5f) / float(look.height); // rows run from the top
        bool inside = false;
        switch (look.shape) {
        case Shape::Grass: inside = InGrass(plant, look.parts, u, t); break;
        case Shape::Bush: inside = InBush(plant, look.parts, u, t); break;
        case Shape::Leaves: inside = InLeaves(plant, look.parts, u, t); break;
        }
        if (!inside)
            return TgaTexel{0, 0, 0, 0};
        // Darker at the foot, lighter towards the top, with a little speckle.
        const float shade = 0.6f + 0.4f * t + 0.1f * (float(TextureHash(x, y) & 0xFF) / 255.0f - 0.5f);
        const auto scaled = [shade](std::uint8_t c) { return std::uint8_t(std::fmin(255.0f, float(c) * shade)); };
        return TgaTexel{scaled(look.colour.b), scaled(look.colour.g), scaled(look.colour.r), 255};
    });
}

} // namespace

const char* BrushTextureResource(int nIndex)
{
    static std::vector<std::uint8_t> images[kBrushTextureCount];
    std::vector<std::uint8_t>& image = images[nIndex];
    // A filled vector marks a plant that is already registered. It is not changed afterwards, so
    // the pointer handed to RegisterResource stays valid. nIndex is used directly as an array
    // index and must be 0 to 7.
    if (image.empty()) {
        image = MakePlantImage(nIndex);
        platform::res::RegisterResource(kPlants[nIndex].resource, image.data(), image.size());
    }
    return MAKEINTRESOURCEA(kPlants[nIndex].resource);
}
