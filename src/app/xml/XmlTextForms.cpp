/*
 * Converts numbers, vectors, matrices and GUIDs to the text stored in XML and back. Lists are
 * written through Join with one formatter for each element type, and read through Split, which
 * cuts the text at commas and hands each piece to a parser. Vectors and matrices go through the
 * float list, so they share its number format and its rejection of a whole list for one bad piece.
 * The vector, matrix and GUID readers give no sign of a refusal beyond the default they return; a
 * caller that must tell the difference needs the list or Judge forms.
 */
#include "app/xml/XmlTextForms.h"

#include "platform/math/NumberText.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// One piece of a list, up to the next comma, read whole.
template <typename T, typename Parse> platform::WholeDecimal ReadPiece(const char* piece, T* value, Parse parse)
{
    // The piece is copied so that the parser sees it end at the comma: "7,8" would otherwise be
    // refused as one number.
    const char* comma = std::strchr(piece, ',');
    const std::string text = comma ? std::string(piece, comma) : std::string(piece);
    return parse(text.c_str(), value);
}

platform::WholeDecimal ParseInt(const char* text, int* value)
{
    // Parsed wide and bounded to the range of int, so the narrowing below cannot lose anything.
    long long parsed = 0;
    const platform::WholeDecimal result = platform::ParseWholeDecimalInteger(text, INT_MIN, INT_MAX, &parsed);
    if (result == platform::WholeDecimal::kNumber)
        *value = int(parsed);
    return result;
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

template <typename T, typename Parse>
std::vector<T> Split(const char* text, platform::WholeDecimal* pWhy, Parse parse)
{
    std::vector<T> values;
    if (!text) {
        if (pWhy)
            *pWhy = platform::WholeDecimal::kNotANumber;
        return values;
    }
    // One value more than there are commas: "1,2,3" has two commas and three values.
    values.reserve(size_t(std::count(text, text + std::strlen(text), ',')) + 1);
    // Every piece is read: one out of range says more than one that is no
    // number, but only when the others are numbers.
    platform::WholeDecimal worst = platform::WholeDecimal::kNumber;
    // The body leaves piece on the comma and the increment steps past it, so "1," still yields a
    // last, empty piece.
    for (const char* piece = text;; ++piece) {
        T value{};
        const platform::WholeDecimal result = ReadPiece(piece, &value, parse);
        values.push_back(value);
        // Not a number is final, out of range is not: for ints, "99999999999,x" and
        // "x,99999999999" both end as not a number, "1,99999999999" as out of range.
        if (result != platform::WholeDecimal::kNumber && worst != platform::WholeDecimal::kNotANumber)
            worst = result;
        piece = std::strchr(piece, ',');
        if (!piece)
            break;
    }
    if (pWhy)
        *pWhy = worst;
    // Refused pieces left placeholder values in the list, which must not reach the caller.
    if (worst != platform::WholeDecimal::kNumber)
        values.clear();
    return values;
}

} // namespace

std::string FormatXmlInt(int value) { return std::to_string(value); }

std::string FormatXmlFloat(float value) { return platform::FormatG(double(value)); }

std::string FormatXmlIntList(int count, const int* values) { return Join(count, values, FormatXmlInt); }

std::string FormatXmlFloatList(int count, const float* values) { return Join(count, values, FormatXmlFloat); }

// Reads y through the address of x, so the members must lie next to each other in order.
std::string FormatXmlVector2(const D3DXVECTOR2& v) { return FormatXmlFloatList(2, &v.x); }

std::string FormatXmlVector3(const D3DXVECTOR3& v) { return FormatXmlFloatList(3, &v.x); }

std::string FormatXmlMatrix(const D3DXMATRIX& m) { return FormatXmlFloatList(16, &m.m[0][0]); }

std::string FormatXmlGuid(const GUID& id) { return platform::UuidToText(id); }

platform::WholeDecimal JudgeXmlInt(const char* text, int* value) { return ParseInt(text, value); }

platform::WholeDecimal JudgeXmlFloat(const char* text, float* value)
{
    return platform::ParseWholeDecimalFloat(text, value);
}

bool ReadXmlInt(const char* text, int* value) { return ParseInt(text, value) == platform::WholeDecimal::kNumber; }

bool ReadXmlFloat(const char* text, float* value) { return platform::ScanWholeFloat(text, value); }

std::vector<int> ReadXmlIntList(const char* text, platform::WholeDecimal* pWhy)
{
    return Split<int>(text, pWhy, ParseInt);
}

std::vector<float> ReadXmlFloatList(const char* text, platform::WholeDecimal* pWhy)
{
    return Split<float>(text, pWhy, platform::ParseWholeDecimalFloat);
}

D3DXVECTOR2 ReadXmlVector2(const char* text)
{
    std::vector<float> values = ReadXmlFloatList(text);
    // A rejected list is empty and so fails the count as well.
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
    // Zeroed first because the result of the conversion is not checked.
    GUID id{};
    platform::UuidFromText(text, &id);
    return id;
}
