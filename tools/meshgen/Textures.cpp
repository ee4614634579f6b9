#include "meshgen/Textures.h"

#include "meshgen/NineLinePages.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace meshgen {
namespace {

struct Rgb {
    int r, g, b;
};

// A reproducible speckle so the surfaces do not look flat.
int Noise(int x, int y)
{
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return int((h >> 24) & 15) - 8;
}

// Alpha is what the infrared view shows: how warm the surface runs, from
// cold foliage and masonry to running engines, tyres and people.
namespace heat {
constexpr int kFoliage = 40;
constexpr int kMasonry = 60;
constexpr int kTimber = 70;
constexpr int kPaint = 80;
constexpr int kSteel = 110;
constexpr int kAircraft = 170;
constexpr int kVehicle = 200;
constexpr int kTyre = 220;
constexpr int kBody = 235;
} // namespace heat

bool Write(const std::string& path, int size, const std::function<Rgb(int, int)>& pixel, int nHeat)
{
    std::vector<std::uint8_t> rgba(std::size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Rgb c = pixel(x, y);
            const int n = Noise(x, y);
            std::uint8_t* p = &rgba[(std::size_t(y) * size + x) * 4];
            p[0] = std::uint8_t(std::clamp(c.r + n, 0, 255));
            p[1] = std::uint8_t(std::clamp(c.g + n, 0, 255));
            p[2] = std::uint8_t(std::clamp(c.b + n, 0, 255));
            p[3] = std::uint8_t(std::clamp(nHeat + n, 0, 255));
        }
    return stbi_write_png(path.c_str(), size, size, 4, rgba.data(), size * 4) != 0;
}

// Wooden planks running across, a frame round the edge.
Rgb Crate(int x, int y)
{
    const bool frame = x < 6 || x > 57 || y < 6 || y > 57;
    if (frame)
        return {120, 78, 36};
    if (y % 13 == 0)
        return {90, 58, 26};
    return {170, 120, 64};
}

// Light grey panels with darker seams.
Rgb DroneSkin(int x, int y)
{
    if (x % 32 == 0 || y % 16 == 0)
        return {120, 124, 130};
    return {184, 188, 194};
}

// Red bricks in staggered rows with pale mortar.
Rgb Brick(int x, int y)
{
    const int row = y / 8;
    const int shift = (row % 2) * 8;
    if (y % 8 == 7 || (x + shift) % 16 == 15)
        return {200, 196, 184};
    return {156, 60, 44};
}

// Olive paint.
Rgb Olive(int x, int y)
{
    return {96 + (y % 32 == 0 ? -20 : 0), 104 + (y % 32 == 0 ? -20 : 0), 56};
}

// Blue steel with two darker hoops.
Rgb Barrel(int x, int y)
{
    const bool hoop = (y > 18 && y < 23) || (y > 40 && y < 45);
    return hoop ? Rgb{24, 40, 90} : Rgb{40, 70, 150};
}

// Green leaves in blotches.
Rgb Leaves(int x, int y)
{
    return ((x / 4 + y / 4) % 3 == 0) ? Rgb{40, 100, 36} : Rgb{56, 130, 48};
}

// Red and white stripes of a road barrier.
Rgb Stripes(int x, int y)
{
    return ((x + y) / 16) % 2 ? Rgb{220, 220, 220} : Rgb{200, 30, 30};
}

// Black rubber of the tyres.
Rgb Rubber(int, int) { return {28, 28, 30}; }

// Woven cloth, light enough for the material colours to show through.
Rgb Cloth(int x, int y)
{
    const int v = (x % 4 == 0 || y % 4 == 0) ? 205 : 235;
    return {v, v, v};
}

} // namespace

// A 32-pixel-square map icon: the shape in the colour given, with a dark
// outline, on a clear ground.
bool WriteIcon(const std::string& path, Rgb colour, bool (*inShape)(int x, int y))
{
    constexpr int kSize = 32;
    std::vector<std::uint8_t> rgba(kSize * kSize * 4, 0);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            std::uint8_t* p = &rgba[std::size_t(y * kSize + x) * 4];
            if (inShape(x, y)) {
                p[0] = std::uint8_t(colour.r), p[1] = std::uint8_t(colour.g), p[2] = std::uint8_t(colour.b), p[3] = 255;
            } else if (inShape(x - 1, y) || inShape(x + 1, y) || inShape(x, y - 1) || inShape(x, y + 1)) {
                p[3] = 255; // the outline
            }
        }
    return stbi_write_png(path.c_str(), kSize, kSize, 4, rgba.data(), kSize * 4) != 0;
}

// A standing figure: head, body, arms and legs.
bool InFigure(int x, int y)
{
    const int dx = x - 16, dy = y - 7;
    return dx * dx + dy * dy <= 16 ||                        // head
           (x >= 13 && x <= 19 && y >= 12 && y <= 21) ||     // body
           (y >= 13 && y <= 15 && x >= 7 && x <= 25) ||      // arms
           (y >= 22 && y <= 30 && ((x >= 13 && x <= 15) || (x >= 17 && x <= 19))); // legs
}

// A tree seen from the side: a round crown on a trunk.
bool InTree(int x, int y)
{
    const int dx = x - 16, dy = y - 12;
    return dx * dx + dy * dy <= 81 || (x >= 14 && x <= 18 && y >= 18 && y <= 29);
}

bool WriteWalkerTexture(const std::string& path)
{
    return Write(path, 64, Cloth, heat::kBody);
}

// Brown mud in blotches whose opacity varies, for the vehicles' mud layer
// (the texture the mud dialog reloads).
bool WriteMudTexture(const std::string& path)
{
    constexpr int kSize = 256;
    constexpr int kBlotch = 16;
    std::vector<std::uint8_t> rgba(std::size_t(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int coarse = Noise(x / kBlotch, y / kBlotch) + 8; // 0..15
            const int fine = Noise(x, y) + 8;
            std::uint8_t* p = &rgba[(std::size_t(y) * kSize + x) * 4];
            p[0] = std::uint8_t(80 + fine * 2);
            p[1] = std::uint8_t(55 + fine * 2);
            p[2] = std::uint8_t(30 + fine);
            p[3] = std::uint8_t(coarse > 6 ? 120 + fine * 8 : fine * 4);
        }
    return stbi_write_png(path.c_str(), kSize, kSize, 4, rgba.data(), kSize * 4) != 0;
}

bool WriteTextures(const std::string& folder)
{
    struct Texture {
        const char* name;
        Rgb (*pixel)(int, int);
        int heat;
    } textures[] = {
        {"Crate.png", Crate, heat::kTimber},         {"DroneSkin.png", DroneSkin, heat::kAircraft},
        {"Brick.png", Brick, heat::kMasonry},        {"Olive.png", Olive, heat::kVehicle},
        {"Barrel.png", Barrel, heat::kSteel},        {"Leaves.png", Leaves, heat::kFoliage},
        {"Stripes.png", Stripes, heat::kPaint},      {"Rubber.png", Rubber, heat::kTyre},
    };
    for (const Texture& t : textures)
        if (!Write(folder + "/" + t.name, 64, t.pixel, t.heat))
            return false;
    return WriteMudTexture(folder + "/MuddyRam.png") && WriteNineLinePages(folder);
}

bool WriteFigureIcons(const std::string& folder)
{
    return WriteIcon(folder + "/495.png", {60, 200, 90}, InFigure) &&
           WriteIcon(folder + "/496.png", {255, 220, 40}, InFigure);
}

bool WriteTreeIcons(const std::string& folder)
{
    return WriteIcon(folder + "/433.png", {40, 150, 50}, InTree) && WriteIcon(folder + "/434.png", {255, 220, 40}, InTree);
}

} // namespace meshgen
