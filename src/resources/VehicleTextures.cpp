#include "resources/VehicleTextures.h"

#include "platform/res/ResourceTable.h"
#include "platform/win/WinTypes.h"
#include "resources/TextureHelpers.h"
#include "resources/TgaImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr unsigned kWheelResource = 296;
constexpr unsigned kVehicleShadowResource = 306;
constexpr unsigned kWheelMudResource = 492;
constexpr unsigned kConvoyWheelResource = 991;
constexpr int kWheelSize = 128;

// The wheel's cylinder maps its two faces onto the upper half of the
// texture (an ellipse round (0.5, 0.25)) and its tread, four times round,
// onto the lower half: a hub of the given colour in a dark tyre wall, and
// dark rubber crossed by lugs.
TgaTexel WheelTexel(int x, int y, TgaTexel hub)
{
    const double u = (x + 0.5) / kWheelSize, v = (y + 0.5) / kWheelSize;
    if (v >= 0.5) {
        const bool lug = (x % 16) < 6;
        const std::uint8_t rubber = lug ? 22 : 48;
        return {rubber, rubber, rubber, 255};
    }
    const double d = std::hypot((u - 0.5) / 0.49, (v - 0.25) / 0.245);
    if (d < 0.12)
        return {40, 40, 40, 255}; // the axle nut
    if (d < 0.5)
        return hub;
    if (d < 0.58)
        return {TextureByte(hub.b * 0.6), TextureByte(hub.g * 0.6), TextureByte(hub.r * 0.6), 255};
    return {38, 38, 38, 255};
}

TgaTexel SteelWheel(int x, int y) { return WheelTexel(x, y, {190, 190, 185, 255}); }

TgaTexel OliveWheel(int x, int y) { return WheelTexel(x, y, {60, 115, 105, 255}); }

// Brown splashes whose opacity varies in coarse blobs, as on the bodies.
TgaTexel WheelMud(int x, int y)
{
    const std::uint32_t coarse = TextureHash(std::uint32_t(x / 16), std::uint32_t(y / 16)) & 0xFF;
    const std::uint32_t fine = TextureHash(std::uint32_t(x), std::uint32_t(y)) & 0xFF;
    const std::uint8_t alpha = std::uint8_t(coarse > 100 ? 120 + (fine & 0x7F) : fine & 0x3F);
    return {std::uint8_t(30 + (fine & 0x0F)), std::uint8_t(55 + (fine & 0x1F)), std::uint8_t(80 + (fine & 0x1F)),
            alpha};
}

// Black, most opaque in the middle and fading to nothing at the edges.
TgaTexel SoftShadow(int x, int y)
{
    constexpr int kSize = 64;
    const double dx = (x + 0.5) / kSize * 2 - 1, dy = (y + 0.5) / kSize * 2 - 1;
    const double r = std::hypot(dx, dy);
    const double fade = std::clamp((1.0 - r) / 0.45, 0.0, 1.0);
    return {0, 0, 0, TextureByte(200 * fade * fade * (3 - 2 * fade))};
}

} // namespace

const char* WheelTextureResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(kWheelSize, SteelWheel);
    static bool registered = false;
    return RegisterTextureOnce(kWheelResource, image, &registered);
}

const char* ConvoyWheelTextureResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(kWheelSize, OliveWheel);
    static bool registered = false;
    return RegisterTextureOnce(kConvoyWheelResource, image, &registered);
}

const char* WheelMudTextureResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(kWheelSize, WheelMud);
    static bool registered = false;
    return RegisterTextureOnce(kWheelMudResource, image, &registered);
}

const char* VehicleShadowResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(64, SoftShadow);
    static bool registered = false;
    return RegisterTextureOnce(kVehicleShadowResource, image, &registered);
}
