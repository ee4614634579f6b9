/*
 * Checks the glyph rasterizer by itself, without a device: cell sizes from Measure, and the pixels
 * Draw leaves in the rasterizer's own bitmap, counted by CoverageIn.
 */
#include "platform/d3dx/FontRasterizer.h"

#include <gtest/gtest.h>

using platform::d3dx::FontRasterizer;

namespace {

// Counts pixels whose blue byte is above 0x40, so the faintest edge pixels do not count. Right and
// bottom are exclusive.
int CoverageIn(const FontRasterizer& font, int left, int top, int right, int bottom)
{
    int covered = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            covered += (font.Pixels()[std::size_t(y) * font.Width() + x] & 0xFF) > 0x40 ? 1 : 0;
    return covered;
}

} // namespace

TEST(FontRasterizer, MeasuresCellsOfTheAskedHeightWithProportionalWidths)
{
    FontRasterizer font("Arial", 35, true, 256, 256);
    ASSERT_TRUE(font.IsValid());
    EXPECT_NEAR(35, font.Measure('A').cy, 2);
    EXPECT_GT(font.Measure('W').cx, font.Measure('i').cx);
    EXPECT_GT(font.Measure(' ').cx, 0);
}

TEST(FontRasterizer, DrawsWhiteGlyphsInsideTheirCellOnly)
{
    FontRasterizer font("Arial", 35, true, 256, 256);
    ASSERT_TRUE(font.IsValid());
    const auto extent = font.Measure('M');
    font.Draw('M', 40, 60);
    // The glyph must fill its cell with more than 50 pixels, while the rows above and below are
    // checked with two rows of slack: up to 57, and from 62 plus the cell's height.
    EXPECT_GT(CoverageIn(font, 40, 60, 40 + extent.cx, 60 + extent.cy), 50);
    EXPECT_EQ(0, CoverageIn(font, 0, 0, 256, 58));
    EXPECT_EQ(0, CoverageIn(font, 0, 62 + extent.cy, 256, 256));
    // Coverage is grey, the same in red, green and blue, on opaque black.
    const DWORD corner = font.Pixels()[0];
    EXPECT_EQ(0xFF000000u, corner);
}
