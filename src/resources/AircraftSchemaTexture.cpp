#include "resources/AircraftSchemaTexture.h"

#include "platform/res/ResourceTable.h"
#include "platform/win/WinTypes.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr unsigned kAircraftSchemaResource = 853;
constexpr int kAircraftSchemaSize = 128;
// The rim's width in pixels.
constexpr int kRim = 4;

// The plan of the aeroplane in texture units, centred on (0.5, 0.5): a
// fuselage along u, swept wings and a tailplane.
bool InsidePlane(float u, float v)
{
    const float side = std::fabs(v - 0.5f);
    const bool fuselage = u >= 0.08f && u <= 0.96f && side <= 0.07f;
    // The wing's leading edge sweeps back toward the tips.
    const bool wing = side <= 0.46f && u >= 0.42f - side * 0.3f && u <= 0.62f - side * 0.3f;
    const bool tail = side <= 0.2f && u >= 0.08f && u <= 0.2f - side * 0.2f;
    return fuselage || wing || tail;
}

bool InsidePixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= kAircraftSchemaSize || y >= kAircraftSchemaSize)
        return false;
    return InsidePlane((float(x) + 0.5f) / kAircraftSchemaSize, (float(y) + 0.5f) / kAircraftSchemaSize);
}

// Inside, but near the outline: some pixel within the rim's reach is out.
bool OnRim(int x, int y)
{
    for (int dy = -kRim; dy <= kRim; ++dy)
        for (int dx = -kRim; dx <= kRim; ++dx)
            if (dx * dx + dy * dy <= kRim * kRim && !InsidePixel(x + dx, y + dy))
                return true;
    return false;
}

// An uncompressed 32-bit TGA with its rows from the top, bytes blue, green,
// red, alpha.
std::vector<std::uint8_t> MakePlaneImage()
{
    std::vector<std::uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        std::uint8_t(kAircraftSchemaSize & 0xFF), std::uint8_t(kAircraftSchemaSize >> 8),
        std::uint8_t(kAircraftSchemaSize & 0xFF), std::uint8_t(kAircraftSchemaSize >> 8), 32, 0x28};
    for (int y = 0; y < kAircraftSchemaSize; ++y) {
        for (int x = 0; x < kAircraftSchemaSize; ++x) {
            if (!InsidePixel(x, y))
                bytes.insert(bytes.end(), {0, 0, 0, 0});
            else if (OnRim(x, y))
                bytes.insert(bytes.end(), {0, 0, 0, 255});
            else
                bytes.insert(bytes.end(), {255, 255, 255, 255});
        }
    }
    return bytes;
}

} // namespace

const char* AircraftSchemaTextureResource()
{
    static const std::vector<std::uint8_t> image = MakePlaneImage();
    static bool registered = false;
    if (!registered) {
        platform::res::RegisterResource(kAircraftSchemaResource, image.data(), image.size());
        registered = true;
    }
    return MAKEINTRESOURCEA(kAircraftSchemaResource);
}
