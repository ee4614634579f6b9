/*
 * Builds the terrain's colour ramps and its mottling noise as TGA images and registers them
 * together. The work hangs on one static TerrainImages object: the first call of a public function
 * constructs it through Images, which makes the images and then registers their bytes. Each ramp
 * is kept twice, as a TGA for the texture loader and as plain texels for code that reads the
 * colours directly. Both forms come from the same array, so they cannot disagree.
 */
#include "resources/TerrainTextures.h"

#include "platform/res/ResourceTable.h"
#include "resources/TextureHelpers.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

constexpr int kMottlingResource = 291;
constexpr int kMottlingSize = 512;

// A colour at a place on the ramp; texels between two stops blend them.
struct Stop {
    // Position along the ramp, 0 at the left edge and 1 at the right.
    float u;
    int r, g, b;
};

// Ground at or below 0 m takes the texel at 0.05, land runs from 0.15 (the
// lowest) to 0.99 (the highest); the stops below 0.15 are the water.
struct Ramp {
    int resource;
    // Identical rows in the image; the colour varies only along the width.
    int rows;
    std::initializer_list<Stop> stops;
};

// Each list must start at 0, end at 1 and rise in between, because MakeTexels takes the first stop
// at or past a texel as its upper end.
const Ramp kRamps[] = {
    {156, 1, {{0.0f, 40, 70, 150}, {0.10f, 60, 100, 180}, {0.14f, 205, 195, 150}, {0.18f, 90, 140, 70},
              {0.40f, 120, 150, 80}, {0.60f, 160, 140, 90}, {0.80f, 140, 130, 120}, {0.93f, 220, 220, 220},
              {1.0f, 250, 250, 250}}},
    {157, 1, {{0.0f, 80, 130, 60}, {0.14f, 85, 135, 65}, {0.18f, 90, 140, 70}, {0.40f, 120, 150, 80},
              {0.60f, 160, 140, 90}, {0.80f, 140, 130, 120}, {0.93f, 220, 220, 220}, {1.0f, 250, 250, 250}}},
    {173, 8, {{0.0f, 50, 60, 120}, {0.10f, 70, 80, 140}, {0.14f, 150, 90, 50}, {0.40f, 180, 100, 50},
              {0.70f, 200, 130, 80}, {1.0f, 230, 180, 140}}},
    {234, 1, {{0.0f, 255, 255, 255}, {1.0f, 255, 255, 255}}},
    {243, 1, {{0.0f, 30, 60, 120}, {0.10f, 50, 80, 150}, {0.14f, 60, 90, 50}, {0.40f, 70, 100, 60},
              {0.65f, 120, 115, 105}, {0.85f, 170, 170, 170}, {1.0f, 245, 245, 250}}},
    {245, 1, {{0.0f, 40, 70, 140}, {0.10f, 60, 90, 160}, {0.14f, 190, 120, 70}, {0.50f, 170, 90, 50},
              {0.80f, 200, 140, 90}, {1.0f, 230, 200, 160}}},
    {396, 1, {{0.0f, 150, 140, 100}, {0.14f, 200, 180, 130}, {0.40f, 215, 190, 140}, {0.70f, 190, 160, 110},
              {1.0f, 240, 225, 190}}},
};

std::array<DWORD, kTerrainRampWidth> MakeTexels(const Ramp& ramp)
{
    std::array<DWORD, kTerrainRampWidth> texels{};
    for (int i = 0; i < kTerrainRampWidth; ++i) {
        // Samples the texel's centre, so u runs from about 0.002 to 0.998 and lies between the
        // first and last stops.
        const float u = (i + 0.5f) / kTerrainRampWidth;
        const Stop* pLow = ramp.stops.begin();
        const Stop* pHigh = pLow;
        // Leaves pLow on the last stop before u and pHigh on the first at or after it.
        for (const Stop& stop : ramp.stops) {
            pHigh = &stop;
            if (stop.u >= u)
                break;
            pLow = &stop;
        }
        const float span = pHigh->u - pLow->u;
        // Texel 32 of ramp 156 has u = 0.127, between the stops at 0.10 and 0.14, so f is about
        // 0.67 and red becomes 60 + 145 * 0.67, rounded to 158. The span test guards against
        // dividing by zero when both pointers rest on one stop.
        const float f = span > 0 ? (u - pLow->u) / span : 0.0f;
        auto blend = [f](int a, int b) { return DWORD(std::lround(a + (b - a) * f)); };
        // Blends stay within 0 to 255 because the stops do and f is at most 1; a larger value
        // would spill into the next channel.
        texels[i] = 0xFF000000u | blend(pLow->r, pHigh->r) << 16 | blend(pLow->g, pHigh->g) << 8 |
                    blend(pLow->b, pHigh->b);
    }
    return texels;
}

// An uncompressed 32-bit TGA whose rows run from the top.
std::vector<std::uint8_t> TgaHeader(int width, int height)
{
    // In the final 0x28, 0x20 puts the first row at the top and 8 is the number of alpha bits.
    // Sizes are stored low byte first.
    return {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, std::uint8_t(width & 0xFF), std::uint8_t(width >> 8),
            std::uint8_t(height & 0xFF), std::uint8_t(height >> 8), 32, 0x28};
}

void AppendPixel(std::vector<std::uint8_t>* pBytes, DWORD argb)
{
    // Lowest byte first, which turns 0xAARRGGBB into the blue, green, red, alpha order of a TGA.
    pBytes->insert(pBytes->end(), {std::uint8_t(argb), std::uint8_t(argb >> 8), std::uint8_t(argb >> 16),
                                   std::uint8_t(argb >> 24)});
}

struct RampImage {
    int resource;
    std::array<DWORD, kTerrainRampWidth> texels;
    std::vector<std::uint8_t> tga;
};

std::vector<RampImage> MakeRampImages()
{
    std::vector<RampImage> images;
    for (const Ramp& ramp : kRamps) {
        RampImage image{ramp.resource, MakeTexels(ramp), TgaHeader(kTerrainRampWidth, ramp.rows)};
        for (int row = 0; row < ramp.rows; ++row)
            for (DWORD texel : image.texels)
                AppendPixel(&image.tga, texel);
        images.push_back(std::move(image));
    }
    return images;
}

// A fixed hash rather than the program's generator, so the noise is the
// same whatever was drawn before.
// Smooth noise that wraps at the image's edge, so the texture tiles.
float ValueNoise(float x, float y, int period)
{
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    // Both axes wrap, unlike the sky's noise, since the ground repeats this texture in both
    // directions.
    auto at = [period](int i, int j) {
        return TexelHash(((i % period) + period) % period, ((j % period) + period) % period);
    };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

std::vector<std::uint8_t> MakeMottlingImage()
{
    std::vector<std::uint8_t> bytes = TgaHeader(kMottlingSize, kMottlingSize);
    bytes.reserve(bytes.size() + std::size_t(kMottlingSize) * kMottlingSize * 4);
    for (int y = 0; y < kMottlingSize; ++y) {
        for (int x = 0; x < kMottlingSize; ++x) {
            float sum = 0, weight = 0, amplitude = 1;
            // Five layers, with cells from 64 texels down to 4, each 0.55 times as strong as the
            // one before. Passing cells as the period makes every layer wrap exactly at 512
            // texels.
            for (int cells = 8; cells <= 128; cells *= 2) {
                const float scale = float(cells) / kMottlingSize;
                sum += amplitude * ValueNoise(x * scale, y * scale, cells);
                weight += amplitude;
                amplitude *= 0.55f;
            }
            // Light greys: the noise shades the ground, it does not blacken it.
            const DWORD grey = DWORD(175 + 80 * (sum / weight));
            AppendPixel(&bytes, 0xFF000000u | grey << 16 | grey << 8 | grey);
        }
    }
    return bytes;
}

struct TerrainImages {
    std::vector<RampImage> ramps = MakeRampImages();
    std::vector<std::uint8_t> mottling = MakeMottlingImage();
    // Members are initialised before this body runs, so the registered pointers refer to vectors
    // already in their final place.
    TerrainImages()
    {
        for (const RampImage& ramp : ramps)
            platform::res::RegisterResource(unsigned(ramp.resource), ramp.tga.data(), ramp.tga.size());
        platform::res::RegisterResource(kMottlingResource, mottling.data(), mottling.size());
    }
};

const TerrainImages& Images()
{
    // Built once and kept until the program ends, which keeps the registered bytes and the texel
    // pointers handed out valid.
    static const TerrainImages images;
    return images;
}

const RampImage* FindRamp(int nResource)
{
    // Going through Images means that even a lookup that finds nothing makes and registers all the
    // textures.
    for (const RampImage& ramp : Images().ramps)
        if (ramp.resource == nResource)
            return &ramp;
    return nullptr;
}

} // namespace

const char* TerrainRampResource(int nResource)
{
    return FindRamp(nResource) ? MAKEINTRESOURCEA(unsigned(nResource)) : nullptr;
}

const char* TerrainMottlingResource()
{
    // Called only for its effect: the first use registers the bytes that the returned name refers
    // to.
    Images();
    return MAKEINTRESOURCEA(kMottlingResource);
}

const DWORD* TerrainRampTexels(int nResource)
{
    const RampImage* pRamp = FindRamp(nResource);
    return pRamp ? pRamp->texels.data() : nullptr;
}
