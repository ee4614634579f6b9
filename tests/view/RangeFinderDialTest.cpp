// The range finder's dial face as the program draws it: six labels that a
// trainee reads one by one, and a knob whose picture for each position
// points at its own label.
#include "platform/res/ResourceTable.h"
#include "resources/RangeFinderTextures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kControlsResource = 497;
constexpr unsigned kDialResource = 498;
// The display lays the knob's quad (s / 12 square) over the dial's (s / 6):
// 0.4 knob widths in from the dial's right edge and down from its top.
constexpr double kKnobX = 0.55 * 128;
constexpr double kKnobY = 0.45 * 128;
// The knob's disc within its 64-texel cell.
constexpr double kKnobRadius = 28;

// A registered TGA image: 32-bit texels, rows from the top.
struct Picture {
    int width = 0, height = 0;
    const std::uint8_t* texels = nullptr;

    explicit Picture(unsigned id)
    {
        const platform::res::ResourceData found = platform::res::FindResourceData(id);
        const auto* bytes = static_cast<const std::uint8_t*>(found.data);
        if (!bytes || found.size < 18)
            return;
        width = bytes[12] | bytes[13] << 8;
        height = bytes[14] | bytes[15] << 8;
        texels = bytes + 18;
    }
    bool White(int x, int y) const
    {
        const std::uint8_t* t = texels + 4 * (std::size_t(y) * std::size_t(width) + std::size_t(x));
        return t[0] > 200 && t[1] > 200 && t[2] > 200 && t[3] > 200;
    }
};

struct Point {
    double x, y;
};

// The white marks of the picture, texels nearer than the gap joined into
// one: each label's letters are two texels apart.
std::vector<std::vector<Point>> Marks(const Picture& picture, int gap)
{
    std::vector<int> owner(std::size_t(picture.width * picture.height), -1);
    std::vector<std::vector<Point>> marks;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            if (!picture.White(x, y) || owner[std::size_t(y * picture.width + x)] >= 0)
                continue;
            const int mark = int(marks.size());
            marks.emplace_back();
            std::vector<std::pair<int, int>> open{{x, y}};
            owner[std::size_t(y * picture.width + x)] = mark;
            while (!open.empty()) {
                const auto [cx, cy] = open.back();
                open.pop_back();
                marks[std::size_t(mark)].push_back({double(cx), double(cy)});
                for (int ny = std::max(0, cy - gap); ny <= std::min(picture.height - 1, cy + gap); ++ny)
                    for (int nx = std::max(0, cx - gap); nx <= std::min(picture.width - 1, cx + gap); ++nx) {
                        int& o = owner[std::size_t(ny * picture.width + nx)];
                        if (o < 0 && picture.White(nx, ny)) {
                            o = mark;
                            open.push_back({nx, ny});
                        }
                    }
            }
        }
    return marks;
}

Point Centre(const std::vector<Point>& points)
{
    Point sum{0, 0};
    for (const Point& p : points)
        sum.x += p.x, sum.y += p.y;
    return {sum.x / double(points.size()), sum.y / double(points.size())};
}

// Radians from straight up, clockwise on the screen.
double Bearing(Point from, Point to) { return std::atan2(to.x - from.x, from.y - to.y); }

} // namespace

TEST(RangeFinderDialTest, theSixLabelsStandApartRoundTheKnobAndEachKnobPositionPointsAtItsOwn)
{
    RangeFinderDialResource();
    RangeFinderControlsResource();
    const Picture dial(kDialResource);
    ASSERT_EQ(128, dial.width);
    // Four texels of clear dial between two labels: about six pixels on a
    // 1200-line screen.
    const std::vector<std::vector<Point>> labels = Marks(dial, 4);
    ASSERT_EQ(6u, labels.size()) << "labels run together";
    for (const std::vector<Point>& label : labels)
        for (const Point& p : label)
            ASSERT_GT(std::hypot(p.x - kKnobX, p.y - kKnobY), kKnobRadius + 2) << "a label under the knob";

    const Picture controls(kControlsResource);
    ASSERT_EQ(256, controls.width);
    std::set<std::size_t> pointedAt;
    for (int position = 0; position < 6; ++position) {
        SCOPED_TRACE(position);
        // Cell k = 5 - position, four cells of 64 to a row.
        const int k = 5 - position;
        std::vector<Point> pointer;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (controls.White((k % 4) * 64 + x, (k / 4) * 64 + y))
                    pointer.push_back({double(x), double(y)});
        ASSERT_FALSE(pointer.empty());
        const double aim = Bearing({31.5, 31.5}, Centre(pointer));
        std::size_t nearest = 0;
        double miss = 10;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const double off = std::fabs(std::remainder(Bearing({kKnobX, kKnobY}, Centre(labels[i])) - aim, 2 * M_PI));
            if (off < miss)
                miss = off, nearest = i;
        }
        EXPECT_LT(miss, 0.2) << "the knob points between labels";
        pointedAt.insert(nearest);
    }
    EXPECT_EQ(6u, pointedAt.size()) << "two positions point at one label";
}
