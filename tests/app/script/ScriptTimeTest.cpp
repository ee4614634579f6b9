/*
 * Checks FormatScriptTime against a table of times on both sides of the first full minute and the
 * first full hour.
 */
#include "app/script/ScriptEvent.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptTimeTest, showsMinutesAndSecondsAndHoursFromAnHourOnTruncated)
{
    // 3725 s is 1 h, 2 min and 5 s, hence 1:02:05.
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {
        {0.0f, "0:00"}, {59.9f, "0:59"}, {60.0f, "1:00"}, {3599.9f, "59:59"}, {3600.0f, "1:00:00"},
        {3725.0f, "1:02:05"}, {36061.5f, "10:01:01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(c.text, FormatScriptTime(c.seconds));
    }
}

} // namespace
