#include "resources/TreadTexture.h"

#include "resources/TgaImage.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr unsigned kTreadResource = 875;
constexpr int kTreadWidth = 64;
constexpr int kTreadHeight = 32;
// Two chevrons across the image, each a solid band of this many texels.
constexpr int kPeriod = kTreadWidth / 2;
constexpr int kBand = 12;
constexpr std::uint8_t kSolid = 255;
// Between the chevrons the ground shows through a faint veil, so that the
// ribbon still reads as one band from far away.
constexpr std::uint8_t kGap = 48;

TgaTexel Tread(int x, int y)
{
    // A V lying on its side: its point in the middle row.
    const int along = (x + std::abs(y - kTreadHeight / 2)) % kPeriod;
    return {255, 255, 255, along < kBand ? kSolid : kGap};
}

} // namespace

const char* TreadTextureResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(kTreadWidth, kTreadHeight, Tread);
    return RegisterTgaResource(kTreadResource, image);
}
