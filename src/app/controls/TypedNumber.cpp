#include "app/controls/TypedNumber.h"

#include "platform/math/NumberText.h"

#include <cctype>
#include <cfloat>
#include <cmath>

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
    // "1.000" is a thousand on many desktops: a count takes no point at all.
    double read = 0;
    if (text.find('.') != std::string::npos ||
        ReadTypedNumber(text, -DBL_MAX, DBL_MAX, &read) == TypedNumber::kNotANumber || read != std::floor(read))
        return TypedNumber::kNotANumber;
    // At an end, the end itself: the largest integers have no exact double.
    if (read <= double(lowest) || read >= double(highest)) {
        *value = read <= double(lowest) ? lowest : highest;
        return read < double(lowest) || read > double(highest) ? TypedNumber::kHeld : TypedNumber::kTaken;
    }
    *value = std::llround(read);
    return TypedNumber::kTaken;
}
