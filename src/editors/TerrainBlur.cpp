// The Smooth shape's kernel and its two divisions.
#include "editors/TerrainBlur.h"

namespace terrainblur {

namespace {

constexpr int kReach = 2;
constexpr int kGrowth = 5;
// The fixed blur leaves this many rows and columns at the patch's top and
// left alone, and one fewer at its bottom and right.
constexpr int kFixedBorder = 3;

constexpr int kKernel[2 * kReach + 1][2 * kReach + 1] = {
    {1, 4, 7, 4, 1}, {4, 16, 26, 16, 4}, {7, 26, 41, 26, 7}, {4, 16, 26, 16, 4}, {1, 4, 7, 4, 1},
};

} // namespace

RECT GrowRectangle(const RECT& r, const RECT& view)
{
    // A side grows only while it stays strictly inside the view: one that
    // would reach the edge stops a sample short of it.
    RECT grown;
    grown.left = r.left - kGrowth > view.left ? r.left - kGrowth : view.left + 1;
    grown.top = r.top - kGrowth > view.top ? r.top - kGrowth : view.top + 1;
    grown.right = r.right + kGrowth < view.right ? r.right + kGrowth : view.right - 1;
    grown.bottom = r.bottom + kGrowth < view.bottom ? r.bottom + kGrowth : view.bottom - 1;
    return grown;
}

std::int16_t NormalisedBlurAt(const HeightPatch& patch, int x, int y)
{
    const RECT& r = patch.rect;
    int sum = 0, weight = 0;
    for (int u = -kReach; u <= kReach; ++u) {
        for (int v = -kReach; v <= kReach; ++v) {
            const int nx = x - v, ny = y - u;
            if (ny <= r.top || ny >= r.bottom || nx <= r.left || nx >= r.right)
                continue;
            const int w = kKernel[u + kReach][v + kReach];
            sum += w * patch.At(nx, ny);
            weight += w;
        }
    }
    return weight == 0 ? patch.At(x, y) : std::int16_t(sum / weight);
}

std::int16_t FixedBlurAt(const HeightPatch& patch, int x, int y)
{
    const RECT& r = patch.rect;
    if (y < r.top + kFixedBorder || y > r.bottom - kFixedBorder || x < r.left + kFixedBorder ||
        x > r.right - kFixedBorder)
        return patch.At(x, y);
    int sum = 0;
    for (int u = -kReach; u <= kReach; ++u)
        for (int v = -kReach; v <= kReach; ++v)
            sum += kKernel[u + kReach][v + kReach] * patch.At(x - v, y - u);
    return std::int16_t(sum / kKernelSum);
}

} // namespace terrainblur
