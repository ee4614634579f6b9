/*
 * Checks how a floating-point position becomes a whole trackbar position: held within the bar's
 * ends and otherwise cut towards zero.
 */
#include "platform/win/TrackbarPosition.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(TrackbarPositionTest, aValueBeyondTheBarStandsAtTheNearerEndAndAValueOnItIsTruncated)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // -3.7 gives -3, not -4. Casting a huge, infinite or NaN double straight to int is undefined
    // in C++, so those rows need handling before the cast. NaN on 0..100 gives 0.
    const struct {
        double position;
        int min, max, expected;
    } kCases[] = {
        {250.9, 0, 500, 250},        {-0.9, -10, 10, 0},         {-3.7, -10, 10, -3},
        {0.0, 0, 500, 0},            {500.0, 0, 500, 500},       {500.5, 0, 500, 500},
        {1e10, 1000, 15000, 15000},  {-1e10, 1000, 15000, 1000}, {1e300, 0, 100, 100},
        {-1e300, 0, 100, 0},         {kInf, 0, 100, 100},        {-kInf, 0, 100, 0},
        {std::nan(""), 0, 100, 0},   {999.99, 1000, 15000, 1000},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.expected, platform::TrackbarPositionOf(c.position, c.min, c.max))
            << c.position << " on " << c.min << ".." << c.max;
}

} // namespace
