#include "semgen/Shapes.h"

#include <cmath>

namespace semgen {
namespace {

constexpr float kPi = 3.14159265f;

float Hills(float x, float y)
{
    return 60.0f * std::sin(x * 2 * kPi / 300.0f) * std::cos(y * 2 * kPi / 220.0f) +
           25.0f * std::sin((x + y) * 2 * kPi / 90.0f);
}

// A valley running north to south through the middle.
float Valley(float x, float width)
{
    float d = (x - width / 2) / (width / 6);
    return -80.0f * std::exp(-d * d);
}

// 1 in the town's middle, falling smoothly to 0 at its edge.
float TownWeight(float x, float y, float cx, float cy, float radius)
{
    float d = std::hypot(x - cx, y - cy) / radius;
    if (d >= 1)
        return 0;
    return 0.5f * (1 + std::cos(d * kPi));
}

constexpr int kDemoSize = 1001;

// The hills with the flat town in their middle.
float DemoLand(float x, float y)
{
    float land = 150.0f + Hills(x, y) + Valley(x, kDemoSize) * 0.5f;
    float town = 120.0f;
    float w = TownWeight(x, y, kDemoSize / 2.0f, kDemoSize / 2.0f, 260.0f);
    return w * town + (1 - w) * land;
}

// The race course starts on a hillside: a level pad is cut into it there,
// as wide as a race field's grid, so that a vehicle left at the start
// stands still (the driving step ignores slopes below one in twenty).
constexpr float kStartX = 380.0f, kStartY = 720.0f;
constexpr float kStartPadRadius = 24.0f;
constexpr float kStartPadBlend = 48.0f;

// 1 on the pad, falling smoothly to 0 over the blend beyond it.
float StartPadWeight(float x, float y)
{
    float d = (std::hypot(x - kStartX, y - kStartY) - kStartPadRadius) / kStartPadBlend;
    if (d <= 0)
        return 1;
    if (d >= 1)
        return 0;
    return 0.5f * (1 + std::cos(d * kPi));
}

ElevationGrid Demo()
{
    const float pad = DemoLand(kStartX, kStartY);
    return MakeGrid(kDemoSize, kDemoSize, 5.0f, [pad](int c, int r) {
        float x = static_cast<float>(c);
        float y = static_cast<float>(r);
        float w = StartPadWeight(x, y);
        return w * pad + (1 - w) * DemoLand(x, y);
    });
}

} // namespace

bool MakeShape(const std::string& name, ElevationGrid* grid)
{
    if (name == "flat")
        *grid = MakeGrid(65, 65, 10.0f, [](int, int) { return 100.0f; });
    else if (name == "sloped")
        *grid = MakeGrid(65, 65, 10.0f, [](int c, int) { return 10.0f + 5.0f * c; });
    else if (name == "hills")
        *grid = MakeGrid(257, 257, 10.0f, [](int c, int r) {
            return 200.0f + Hills(static_cast<float>(c), static_cast<float>(r)) +
                   Valley(static_cast<float>(c), 257);
        });
    else if (name == "demo")
        *grid = Demo();
    else
        return false;
    return true;
}

std::vector<std::string> ShapeNames() { return {"flat", "sloped", "hills", "demo"}; }

} // namespace semgen
