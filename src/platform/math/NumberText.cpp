#include "platform/math/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace platform {

namespace {

// strtod reads the process locale's decimal point; the _l variants take a
// locale object instead, and "C" never changes underneath us.
locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

template <typename T, typename Parse> int Scan(const char* text, T* value, Parse parse)
{
    char* end = nullptr;
    T parsed = parse(text, &end, CLocale());
    if (end == text)
        return 0;
    *value = parsed;
    return int(end - text);
}

} // namespace

bool IsBlankToEnd(const char* text)
{
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\v' || *text == '\f' || *text == '\r')
        ++text;
    return *text == '\0';
}

std::string FormatG(double value)
{
    // to_chars with a precision writes what printf("%.*g") writes in the C
    // locale, and never consults the process locale.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

int ScanFloat(const char* text, float* value) { return Scan(text, value, strtof_l); }
int ScanDouble(const char* text, double* value) { return Scan(text, value, strtod_l); }

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* SkipDigits(const char* p)
{
    while (IsDigit(*p))
        ++p;
    return p;
}

// The span of a decimal number at p, or null when there is none there.
const char* DecimalEnd(const char* p, bool bFraction)
{
    if (*p == '+' || *p == '-')
        ++p;
    const char* digits = p;
    p = SkipDigits(p);
    bool bDigits = p != digits;
    if (bFraction && *p == '.') {
        const char* fraction = ++p;
        p = SkipDigits(p);
        bDigits = bDigits || p != fraction;
    }
    if (!bDigits)
        return nullptr;
    if (bFraction && (*p == 'e' || *p == 'E')) {
        const char* exponent = p + 1;
        if (*exponent == '+' || *exponent == '-')
            ++exponent;
        if (!IsDigit(*exponent))
            return nullptr;
        p = SkipDigits(exponent);
    }
    return p;
}

// The number's first character, when the whole text is one number spelt so.
const char* WholeDecimalStart(const char* text, bool bFraction)
{
    if (!text)
        return nullptr;
    while (IsBlank(*text))
        ++text;
    const char* end = DecimalEnd(text, bFraction);
    return end && IsBlankToEnd(end) ? text : nullptr;
}

} // namespace

WholeDecimal ParseWholeDecimal(const char* text, double* value)
{
    const char* start = WholeDecimalStart(text, true);
    if (!start)
        return WholeDecimal::kNotANumber;
    // The spelling is a part of strtod's: it reads the same span.
    const double parsed = strtod_l(start, nullptr, CLocale());
    if (!std::isfinite(parsed))
        return WholeDecimal::kOutOfRange;
    *value = parsed + 0.0;
    return WholeDecimal::kNumber;
}

WholeDecimal ParseWholeDecimalFloat(const char* text, float* value)
{
    double parsed = 0;
    const WholeDecimal result = ParseWholeDecimal(text, &parsed);
    if (result != WholeDecimal::kNumber)
        return result;
    if (std::fabs(parsed) > double(std::numeric_limits<float>::max()))
        return WholeDecimal::kOutOfRange;
    *value = float(parsed) + 0.0f;
    return WholeDecimal::kNumber;
}

WholeDecimal ParseWholeDecimalInteger(const char* text, long long lowest, long long highest, long long* value)
{
    const char* p = WholeDecimalStart(text, false);
    if (!p)
        return WholeDecimal::kNotANumber;
    const bool bNegative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    // Beyond 18 digits no range of ours reaches: the count stops there.
    unsigned long long magnitude = 0;
    for (; IsDigit(*p); ++p) {
        magnitude = magnitude * 10 + unsigned(*p - '0');
        if (magnitude > 999'999'999'999'999'999ULL)
            return WholeDecimal::kOutOfRange;
    }
    const long long parsed = bNegative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    if (parsed < lowest || parsed > highest)
        return WholeDecimal::kOutOfRange;
    *value = parsed;
    return WholeDecimal::kNumber;
}

bool ScanWholeFloat(const char* text, float* value)
{
    return ParseWholeDecimalFloat(text, value) == WholeDecimal::kNumber;
}

} // namespace platform
