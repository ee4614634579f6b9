/*
 * Passes single pixels through CRolloverButton::ReplaceKeyColors and compares what comes back. The
 * rows cover each of the five replacements, the kept top byte, and colours that must pass through
 * unchanged.
 */
#include "app/controls/RolloverButton.h"

#include <gtest/gtest.h>

namespace {

// Pixels as 0xAARRGGBB values, which lie in memory as blue, green, red, alpha.
TEST(RolloverColors, keyColoursTakeThePalettesColoursAndEverythingElseStays)
{
    // The fifteen colour bytes all differ, so a wrong entry or swapped channels would show in the
    // result.
    const DWORD replacements[5] = {0x010203, 0x111213, 0x212223, 0x313233, 0x414243};
    struct Case {
        const char* what;
        DWORD pixel, expected;
    };
    const Case cases[] = {
        {"dark shadow", 0xFF1E001E, 0xFF010203},
        {"shadow", 0xFF970097, 0xFF111213},
        {"face", 0xFFFF00FF, 0xFF212223},
        {"light", 0xFFFF54FB, 0xFF313233},
        {"highlight", 0xFFFF9DFF, 0xFF414243},
        {"the fourth byte is kept", 0x12FF00FF, 0x12212223},
        {"one step off a key", 0xFFFF00FE, 0xFFFF00FE},
        {"blue and red swapped", 0xFF1E0000 | 0x1E, 0xFF010203},
        {"an ordinary colour", 0xFF336699, 0xFF336699},
        {"a replacement is not replaced again", 0xFF010203, 0xFF010203},
    };
    for (const Case& c : cases) {
        // Copied because the function rewrites the pixel in place.
        DWORD pixel = c.pixel;
        CRolloverButton::ReplaceKeyColors(&pixel, 1, replacements);
        EXPECT_EQ(c.expected, pixel) << c.what;
    }
}

} // namespace
