#include "platform/math/NumberText.h"

#include <charconv>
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

bool ScanWholeFloat(const char* text, float* value)
{
    float parsed = 0;
    const int used = text ? ScanFloat(text, &parsed) : 0;
    if (used == 0 || !IsBlankToEnd(text + used))
        return false;
    *value = parsed + 0.0f;
    return true;
}

} // namespace platform
