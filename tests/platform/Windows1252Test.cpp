/*
 * Checks the conversion between Windows-1252 bytes and UTF-8 in both directions, including
 * undefined bytes and characters that have no byte.
 */
#include "platform/xml/Windows1252.h"

#include <gtest/gtest.h>

namespace {

using platform::xml::Utf8ToWindows1252;
using platform::xml::Windows1252ToUtf8;

TEST(Windows1252Test, everyByteSurvivesARoundTrip)
{
    std::string all;
    for (int byte = 1; byte < 256; ++byte)
        all += char(byte);
    EXPECT_EQ(all, Utf8ToWindows1252(Windows1252ToUtf8(all)));
}

TEST(Windows1252Test, theHighControlsAreTheCodePagesOwnCharacters)
{
    EXPECT_EQ("\xE2\x82\xAC", Windows1252ToUtf8("\x80")) << "euro sign";
    EXPECT_EQ("\xC3\xA9", Windows1252ToUtf8("\xE9"));
    EXPECT_EQ("\xC2\x81", Windows1252ToUtf8("\x81")) << "an undefined byte keeps its number";
    EXPECT_EQ("\x80\x9F", Utf8ToWindows1252("\xE2\x82\xAC\xC5\xB8"));
}

TEST(Windows1252Test, charactersWithoutAByteBecomeTheReplacement)
{
    // The literal is split because a b straight after \xAD would be read as another hex digit.
    EXPECT_EQ("a b", Utf8ToWindows1252("a\xE4\xB8\xAD" "b")) << "a CJK character";
    EXPECT_EQ("a b", Utf8ToWindows1252("a\xF0\x9F\x98\x80" "b")) << "one blank for a character beyond 16 bits";
    // C3 opens a two-byte sequence that b cannot continue, so only C3 is replaced and b is kept.
    EXPECT_EQ("a?b", Utf8ToWindows1252("a\xC3" "b", '?')) << "a broken sequence";
}

} // namespace
