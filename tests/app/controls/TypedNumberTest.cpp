// A typed number: read whole as the program's files spell numbers, and held
// to its field's range on the side its sign says, even past what any float
// or integer holds. A count is a whole number written without a point.
#include "app/controls/TypedNumber.h"

#include <gtest/gtest.h>

namespace {

TEST(TypedNumberTest, aTextIsTakenHeldOrNoNumber)
{
    const struct {
        const char* text;
        TypedNumber read;
        double value;
        TypedNumber count;
        long long counted;
    } cases[] = {
        {"7", TypedNumber::kTaken, 7, TypedNumber::kTaken, 7},
        {" 2.5 ", TypedNumber::kTaken, 2.5, TypedNumber::kNotANumber, 0},
        {"12abc", TypedNumber::kNotANumber, 0, TypedNumber::kNotANumber, 0},
        {"0x10", TypedNumber::kNotANumber, 0, TypedNumber::kNotANumber, 0},
        {"nan", TypedNumber::kNotANumber, 0, TypedNumber::kNotANumber, 0},
        {"-inf", TypedNumber::kNotANumber, 0, TypedNumber::kNotANumber, 0},
        {"", TypedNumber::kNotANumber, 0, TypedNumber::kNotANumber, 0},
        {"-3", TypedNumber::kHeld, -1, TypedNumber::kHeld, -1},
        {"1e9", TypedNumber::kHeld, 100, TypedNumber::kHeld, 100},
        {"-1e999", TypedNumber::kHeld, -1, TypedNumber::kHeld, -1},
        {"1e999", TypedNumber::kHeld, 100, TypedNumber::kHeld, 100},
        {"1e2", TypedNumber::kTaken, 100, TypedNumber::kTaken, 100},
        {"1e-1", TypedNumber::kTaken, 0.1, TypedNumber::kNotANumber, 0},
        {"1.000", TypedNumber::kTaken, 1, TypedNumber::kNotANumber, 0},
        {"-99999999999999999999999", TypedNumber::kHeld, -1, TypedNumber::kHeld, -1},
        {"99999999999999999999999", TypedNumber::kHeld, 100, TypedNumber::kHeld, 100},
    };
    for (const auto& c : cases) {
        double value = 0;
        EXPECT_EQ(c.read, ReadTypedNumber(c.text, -1, 100, &value)) << c.text;
        EXPECT_EQ(c.value, value) << c.text;
        long long counted = 0;
        EXPECT_EQ(c.count, ReadTypedInteger(c.text, -1, 100, &counted)) << c.text;
        EXPECT_EQ(c.counted, counted) << c.text;
    }
}

} // namespace
