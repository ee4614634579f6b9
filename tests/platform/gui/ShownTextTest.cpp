// The two conversions between the program's text (Windows-1252) and Qt's:
// every byte of the code page shows as its own character and comes back as
// the same byte, and a character the code page lacks comes back as its code
// point, never as another byte.
#include "platform/win/ShownText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShownText, everyByteShowsAsItsCharacterAndComesBackTheSame)
{
    const struct {
        unsigned char byte;
        char16_t shown;
    } kCases[] = {{0x41, u'A'},    {0x80, u'\u20AC'}, {0x8C, u'\u0152'}, {0x93, u'\u201C'}, {0x94, u'\u201D'},
                  {0x96, u'\u2013'}, {0x97, u'\u2014'}, {0x9F, u'\u0178'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'},
                  // Undefined in the code page: the C1 control of that number.
                  {0x81, u'\u0081'}, {0x9D, u'\u009D'}};
    for (const auto& c : kCases) {
        const std::string program(1, char(c.byte));
        SCOPED_TRACE(int(c.byte));
        EXPECT_EQ(QString(QChar(c.shown)), platform::ShownText(program));
        EXPECT_EQ(program, platform::ProgramText(platform::ShownText(program)));
    }
    // All 256 bytes at once, the zero byte among them.
    std::string every;
    for (int b = 0; b < 256; ++b)
        every += char(b);
    EXPECT_EQ(256, platform::ShownText(every).size());
    EXPECT_EQ(every, platform::ProgramText(platform::ShownText(every)));
    EXPECT_EQ(QString(), platform::ShownText(static_cast<const char*>(nullptr)));
}

TEST(ShownText, aCharacterTheCodePageLacksComesBackAsItsCodePoint)
{
    const struct {
        const char* what;
        QString shown;
        const char* program;
        const char* firstLacking;
    } kCases[] = {
        {"a CJK letter", QString::fromUtf8("Caf\xC3\xA9 \xE4\xBA\x94"), "Caf\xE9 <U+4E94>", "\xE4\xBA\x94 (U+4E94)"},
        {"beyond the basic plane", QString::fromUtf8("a\xF0\x9F\x98\x80"), "a<U+1F600>", "\xF0\x9F\x98\x80 (U+1F600)"},
        {"the minus sign", QString::fromUtf8("\xE2\x88\x92" "1"), "<U+2212>1", "\xE2\x88\x92 (U+2212)"},
        {"none lacking", QString::fromUtf8("\xE2\x82\xAC 5"), "\x80 5", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.program, platform::ProgramText(c.shown));
        EXPECT_EQ(QString::fromUtf8(c.firstLacking), platform::FirstCharacterWithoutProgramForm(c.shown));
    }
}

} // namespace
