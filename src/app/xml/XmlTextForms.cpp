#include "app/xml/XmlTextForms.h"

#include "platform/math/NumberText.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// The largest magnitude an int holds, that of INT_MIN.
constexpr long long kIntMagnitudeLimit = -static_cast<long long>(INT_MIN);

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// scanf's "%d": blanks, a sign, decimal digits. 0 when the text does not
// start with one, or holds one beyond an int: such a value is damage, and
// clamped it would be read as a number it never was.
int ScanInt(const char* text, int* value)
{
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if (*p < '0' || *p > '9')
        return 0;
    long long magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > kIntMagnitudeLimit)
            return 0;
    }
    long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT_MAX)
        return 0;
    *value = int(signedValue);
    return int(p - text);
}

// A number that is the whole of its piece of text: blanks may follow it,
// then only the end or the comma before the next piece.
template <typename T, typename Scan> int ScanWhole(const char* text, T* value, Scan scan)
{
    T parsed{};
    const int used = scan(text, &parsed);
    if (used == 0)
        return 0;
    const char* rest = text + used;
    while (IsBlank(*rest))
        ++rest;
    if (*rest != '\0' && *rest != ',')
        return 0;
    *value = parsed;
    return used;
}

int ScanWholeInt(const char* text, int* value) { return ScanWhole(text, value, ScanInt); }

int ScanWholeFloatPiece(const char* text, float* value)
{
    // "-0" reads as 0, as a single number does.
    const int used = ScanWhole(text, value, platform::ScanFloat);
    *value += 0.0f;
    return used;
}

template <typename T, typename Format> std::string Join(int count, const T* values, Format format)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ',';
        text += format(values[i]);
    }
    return text;
}

template <typename T, typename Scan> std::vector<T> Split(const char* text, Scan scan)
{
    std::vector<T> values;
    if (!text)
        return values;
    values.reserve(size_t(std::count(text, text + std::strlen(text), ',')) + 1);
    for (const char* piece = text;; ++piece) {
        T value{};
        if (scan(piece, &value) == 0)
            return {};
        values.push_back(value);
        piece = std::strchr(piece, ',');
        if (!piece)
            return values;
    }
}

} // namespace

std::string FormatXmlInt(int value) { return std::to_string(value); }

std::string FormatXmlFloat(float value) { return platform::FormatG(double(value)); }

std::string FormatXmlIntList(int count, const int* values) { return Join(count, values, FormatXmlInt); }

std::string FormatXmlFloatList(int count, const float* values) { return Join(count, values, FormatXmlFloat); }

std::string FormatXmlVector2(const D3DXVECTOR2& v) { return FormatXmlFloatList(2, &v.x); }

std::string FormatXmlVector3(const D3DXVECTOR3& v) { return FormatXmlFloatList(3, &v.x); }

std::string FormatXmlMatrix(const D3DXMATRIX& m) { return FormatXmlFloatList(16, &m.m[0][0]); }

std::string FormatXmlGuid(const GUID& id) { return platform::UuidToText(id); }

bool ReadXmlInt(const char* text, int* value)
{
    int parsed = 0;
    const int used = text ? ScanInt(text, &parsed) : 0;
    if (used == 0 || !platform::IsBlankToEnd(text + used))
        return false;
    *value = parsed;
    return true;
}

bool ReadXmlFloat(const char* text, float* value) { return platform::ScanWholeFloat(text, value); }

std::vector<int> ReadXmlIntList(const char* text) { return Split<int>(text, ScanWholeInt); }

std::vector<float> ReadXmlFloatList(const char* text) { return Split<float>(text, ScanWholeFloatPiece); }

D3DXVECTOR2 ReadXmlVector2(const char* text)
{
    std::vector<float> values = ReadXmlFloatList(text);
    return values.size() == 2 ? D3DXVECTOR2(values[0], values[1]) : D3DXVECTOR2(0, 0);
}

D3DXVECTOR3 ReadXmlVector3(const char* text)
{
    std::vector<float> values = ReadXmlFloatList(text);
    return values.size() == 3 ? D3DXVECTOR3(values[0], values[1], values[2]) : D3DXVECTOR3(0, 0, 0);
}

D3DXMATRIX ReadXmlMatrix(const char* text)
{
    std::vector<float> values = ReadXmlFloatList(text);
    D3DXMATRIX m;
    if (values.size() == 16)
        return D3DXMATRIX(values.data());
    return *D3DXMatrixIdentity(&m);
}

GUID ReadXmlGuid(const char* text)
{
    GUID id{};
    platform::UuidFromText(text, &id);
    return id;
}
