#include "app/controls/TypedNumber.h"

#include "platform/math/NumberText.h"

#include <cctype>
#include <climits>

namespace {

// A number spelt right but beyond its type lies on the side its sign says.
bool IsNegative(const std::string& text)
{
    for (const char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            return c == '-';
    return false;
}

template <typename T> TypedNumber Hold(T read, T lowest, T highest, T* value)
{
    if (read < lowest) {
        *value = lowest;
        return TypedNumber::kHeld;
    }
    if (read > highest) {
        *value = highest;
        return TypedNumber::kHeld;
    }
    *value = read;
    return TypedNumber::kTaken;
}

} // namespace

TypedNumber ReadTypedNumber(const std::string& text, double lowest, double highest, double* value)
{
    double read = 0;
    switch (platform::ParseWholeDecimal(text.c_str(), &read)) {
    case platform::WholeDecimal::kNotANumber: return TypedNumber::kNotANumber;
    case platform::WholeDecimal::kOutOfRange:
        *value = IsNegative(text) ? lowest : highest;
        return TypedNumber::kHeld;
    case platform::WholeDecimal::kNumber: break;
    }
    return Hold(read, lowest, highest, value);
}

TypedNumber ReadTypedInteger(const std::string& text, long long lowest, long long highest, long long* value)
{
    long long read = 0;
    switch (platform::ParseWholeDecimalInteger(text.c_str(), LLONG_MIN, LLONG_MAX, &read)) {
    case platform::WholeDecimal::kNotANumber: return TypedNumber::kNotANumber;
    case platform::WholeDecimal::kOutOfRange:
        *value = IsNegative(text) ? lowest : highest;
        return TypedNumber::kHeld;
    case platform::WholeDecimal::kNumber: break;
    }
    return Hold(read, lowest, highest, value);
}
