#include "resources/MissionTextures.h"

#include "platform/res/ResourceTable.h"
#include "platform/win/WinTypes.h"
#include "resources/TextureHelpers.h"
#include "resources/TgaImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr unsigned kShadowResource = 200;
constexpr unsigned kSplineResource = 213;
constexpr unsigned kGateResource = 330;
constexpr int kShadowSize = 128;
constexpr int kSplineWidth = 256;
constexpr int kGateWidth = 512;
constexpr int kGateHeight = 128;

// The image must stay for the rest of the run: the table keeps its address.
TgaTexel SplineTexel(int x, int)
{
    if (x < kSplineWidth / 2)
        return {255, 255, 255, 255};
    return {0, 0, 255, 255};
}

// Distance from p to the segment ab, signed by the side: negative on the
// left of a→b.
double SideDistance(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    return ((px - ax) * dy - (py - ay) * dx) / std::hypot(dx, dy);
}

// The marker's wedge seen from above on the quad from (-3, -3) to (3, 3):
// the tip at (3, 0), the rear corners at (-0.9, +-1.56); opaque inside,
// fading over a quarter unit at the edges.
TgaTexel ShadowTexel(int x, int y)
{
    const double px = (x + 0.5) / kShadowSize * 6.0 - 3.0;
    const double py = (y + 0.5) / kShadowSize * 6.0 - 3.0;
    const double tx = 2.8, ty = 0.0, rx = -0.85, ry = 1.45;
    // Counter-clockwise corners: each edge's inside lies on its left.
    const double d = std::max({SideDistance(px, py, tx, ty, rx, ry), SideDistance(px, py, rx, ry, rx, -ry),
                               SideDistance(px, py, rx, -ry, tx, ty)});
    const double alpha = std::clamp(0.5 - d / 0.25, 0.0, 1.0);
    return {0, 0, 0, std::uint8_t(alpha * 255.0 + 0.5)};
}

// The banner: a chequered band round a plain middle, red on the front and
// blue on the back; the posts striped red and white along their height.
TgaTexel GateTexel(int x, int y)
{
    const double u = (x + 0.5) / kGateWidth, v = (y + 0.5) / kGateHeight;
    if (u > 0.85) {
        const bool white = int(v * 24.0) % 2 == 0;
        return white ? TgaTexel{240, 240, 240, 255} : TgaTexel{30, 30, 210, 255};
    }
    const bool front = v < 0.5;
    const double w = front ? v * 2.0 : (v - 0.5) * 2.0;
    const bool edge = w < 0.2 || w > 0.8;
    if (edge) {
        const bool dark = (int(u * 64.0) + int(w * 10.0)) % 2 == 0;
        return dark ? TgaTexel{20, 20, 20, 255} : TgaTexel{245, 245, 245, 255};
    }
    return front ? TgaTexel{40, 40, 220, 255} : TgaTexel{200, 90, 30, 255};
}

} // namespace

const char* SplineTextureResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(kSplineWidth, 1, SplineTexel);
    static const char* name = RegisterTexture(kSplineResource, image);
    return name;
}

const char* WaypointShadowResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(kShadowSize, ShadowTexel);
    static const char* name = RegisterTexture(kShadowResource, image);
    return name;
}

const char* CourseGateResource()
{
    static const std::vector<std::uint8_t> image = MakeTgaImage(kGateWidth, kGateHeight, GateTexel);
    static const char* name = RegisterTexture(kGateResource, image);
    return name;
}
