#include "resources/VoxelTextures.h"

#include "platform/res/ResourceTable.h"
#include "platform/win/WinTypes.h"
#include "resources/TgaImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr unsigned kCloudPuffResource = 851;
constexpr unsigned kDustPuffResource = 852;
constexpr unsigned kDustMaskResource = 1585;
constexpr unsigned kExplosionAtlasResource = 485;
constexpr unsigned kShockwaveRingResource = 984;

constexpr int kPuffSize = 64;
constexpr int kAtlasQuarter = 64;
constexpr int kRingWidth = 128;
constexpr int kRingHeight = 64;

std::uint8_t Byte(double v) { return std::uint8_t(std::lround(std::clamp(v, 0.0, 255.0))); }

// Smooth noise in 0..1 over a coarse lattice of cells, so that edges look
// torn rather than round; seed keeps two textures from sharing a pattern.
double Lumpy(double x, double y, double cell, std::uint32_t seed)
{
    const double gx = x / cell, gy = y / cell;
    const int ix = int(std::floor(gx)), iy = int(std::floor(gy));
    const double fx = gx - ix, fy = gy - iy;
    auto at = [seed](int i, int j) {
        return (TextureHash(std::uint32_t(i + 1000) * 7u + seed, std::uint32_t(j + 1000)) & 0xFFFF) / 65535.0;
    };
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const double bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

// A soft, irregular ball filling a square of the given side: 1 in the
// middle, 0 at and beyond the inscribed circle.
double SoftBall(int x, int y, int side, std::uint32_t seed)
{
    const double half = side / 2.0;
    const double dx = (x + 0.5 - half) / half, dy = (y + 0.5 - half) / half;
    const double r = std::sqrt(dx * dx + dy * dy);
    const double edge = 0.75 + 0.25 * Lumpy(x, y, side / 4.0, seed);
    const double f = std::clamp(1.0 - r / edge, 0.0, 1.0);
    return f * f * (3 - 2 * f);
}

TgaTexel CloudPuff(int x, int y)
{
    const double a = 231.0 * SoftBall(x, y, kPuffSize, 11) * (0.85 + 0.15 * Lumpy(x, y, 6.0, 12));
    return {255, 255, 255, Byte(a)};
}

// Sandy, a little lighter in the middle; clear at the corners.
TgaTexel DustPuff(int x, int y)
{
    const double half = kPuffSize / 2.0;
    const double dx = (x + 0.5 - half) / half, dy = (y + 0.5 - half) / half;
    const double r = std::sqrt(dx * dx + dy * dy) / std::sqrt(2.0);
    const double shade = 0.92 + 0.08 * Lumpy(x, y, 8.0, 21);
    const double fall = std::clamp(1.0 - r, 0.0, 1.0);
    const double a = 240.0 * fall * fall * (0.8 + 0.2 * Lumpy(x, y, 12.0, 22));
    return {Byte(89 * shade), Byte(196 * shade), Byte(255 * shade), Byte(a)};
}

TgaTexel DustMask(int, int y) { return {255, 255, 255, std::uint8_t(DustMaskRowAlpha(y))}; }

// One quarter of the explosion atlas, in its own 64 x 64 frame.
TgaTexel Flame(int x, int y)
{
    const double f = SoftBall(x, y, kAtlasQuarter, 31);
    const double hot = std::clamp(f * 1.4, 0.0, 1.0);
    return {Byte(30 + 40 * hot), Byte(80 + 90 * hot), Byte(180 + 75 * hot), Byte(235 * f)};
}

TgaTexel VoxelGlow(int x, int y)
{
    const double half = kAtlasQuarter / 2.0;
    const double dx = (x + 0.5 - half) / half, dy = (y + 0.5 - half) / half;
    const double f = std::clamp(1.0 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
    return {Byte(225 + 30 * f), Byte(230 + 25 * f), Byte(235 + 20 * f), Byte(255 * f * f)};
}

TgaTexel VoxelSmoke(int x, int y)
{
    const double f = SoftBall(x, y, kAtlasQuarter, 41);
    const double g = 110 + 40 * Lumpy(x, y, 8.0, 42);
    return {Byte(g), Byte(g), Byte(g), Byte(220 * f)};
}

TgaTexel Atlas(int x, int y)
{
    const int qx = x % kAtlasQuarter, qy = y % kAtlasQuarter;
    const bool right = x >= kAtlasQuarter, bottom = y >= kAtlasQuarter;
    if (!bottom)
        return right ? VoxelGlow(qx, qy) : Flame(qx, qy);
    return right ? TgaTexel{0, 0, 0, 0} : VoxelSmoke(qx, qy);
}

// v runs from the ring's outer edge (row 0) to its inner edge: nothing at
// the outer edge, strongest a third of the way in, nothing at the inner.
TgaTexel Ring(int x, int y)
{
    const double v = (y + 0.5) / kRingHeight;
    const double band = v < 1.0 / 3 ? v * 3 : (1 - v) * 1.5;
    const double a = 230.0 * band * band * (3 - 2 * band) * (0.65 + 0.35 * Lumpy(x, y, 10.0, 51));
    return {166, 181, 189, Byte(a)};
}

const char* Registered(unsigned id, const std::vector<std::uint8_t>& image)
{
    // Registering again is harmless; the bytes are static.
    platform::res::RegisterResource(id, image.data(), image.size());
    return MAKEINTRESOURCEA(id);
}

} // namespace

unsigned DustMaskRowAlpha(int row)
{
    static const unsigned kFall[] = {232, 197, 157, 116, 75, 42};
    if (row < 24)
        return 255;
    if (row < 30)
        return kFall[row - 24];
    return row < 60 ? 18 : 0;
}

const char* CloudPuffResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(kPuffSize, CloudPuff);
    return Registered(kCloudPuffResource, image);
}

const char* DustPuffResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(kPuffSize, DustPuff);
    return Registered(kDustPuffResource, image);
}

const char* DustMaskResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(kPuffSize, DustMask);
    return Registered(kDustMaskResource, image);
}

const char* ExplosionAtlasResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(2 * kAtlasQuarter, Atlas);
    return Registered(kExplosionAtlasResource, image);
}

const char* ShockwaveRingResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(kRingWidth, kRingHeight, Ring);
    return Registered(kShockwaveRingResource, image);
}
