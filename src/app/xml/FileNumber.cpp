/*
 * Judges numbers read from files and words the log lines that refuse them. CheckFileNumber works
 * out the value to use, then IsFileNumberInRange decides whether it is needed and has the refusal
 * said. SayRefusedFileNumber escapes and shortens the quoted text and logs it under a key of file,
 * field and text. The checked vector readers of CXmlDocument read through its plain readers first,
 * then hold each coordinate to the range.
 */
#include "app/xml/FileNumber.h"

#include "app/log/Log.h"
#include "app/xml/XmlDocument.h"
#include "app/xml/XmlTextForms.h"
#include "platform/math/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kOrigin = "the origin is used";

std::string Text(float value) { return platform::FormatG(value); }

} // namespace

// A line break or a tab in a quoted value would otherwise break one refusal
// into several lines of the log, or hide itself.
std::string ShownFileText(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        // A plain char may be signed: a letter such as 0xE9 would then be negative, count as below
        // 0x20 and be escaped.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(byte));
            out += escaped;
        } else
            out += c;
    }
    return out;
}

void SayRefusedFileNumber(const std::string& file, const std::string& field, const std::string& text,
                          const std::string& fault, const std::string& instead)
{
    // A damaged file may hold a field of any length: its start tells enough.
    constexpr size_t kShownLength = 60;
    // Escaped before it is cut, so that sixty control bytes cannot grow to 240 characters in the
    // line.
    const std::string escaped = ShownFileText(text);
    const std::string shown = escaped.size() > kShownLength ? escaped.substr(0, kShownLength) + "..." : escaped;
    const std::string line = "ERROR: " + file + ": " + field + " \"" + shown + "\" " + fault + "; " + instead;
    // The key holds the whole text, not the shortened one: two long texts that differ only near
    // their ends are both said.
    LogPrintOnce(file + '\n' + field + '\n' + text, line.c_str());
}

void SayFileCountHeld(const std::string& file, const std::string& field, int nCount, const char* pszWhat,
                      int nLimit)
{
    const std::string count = std::to_string(nCount);
    const std::string line = "ERROR: " + file + ": " + field + " holds " + count + " " + pszWhat +
                             ", more than the program can use; the first " + std::to_string(nLimit) + " are read";
    // The count is part of the key, so the same field is said again if it later holds another
    // count.
    LogPrintOnce(file + '\n' + field + '\n' + count, line.c_str());
}

const char* FileNumberFault(platform::WholeDecimal why)
{
    return why == platform::WholeDecimal::kOutOfRange ? "is out of range" : "is not a number";
}

void SayNotAFileNumber(const std::string& file, const std::string& field, const std::string& text,
                       const std::string& instead)
{
    SayRefusedFileNumber(file, field, text, FileNumberFault(platform::WholeDecimal::kNotANumber), instead);
}

bool IsFileNumberInRange(const std::string& file, const char* pszField, float value, FileNumberRange range,
                         const std::string& instead, const char* pszText)
{
    // Both ends belong to the range. NaN fails both comparisons and so is refused here too.
    if (value >= range.fLowest && value <= range.fHighest)
        return true;
    const std::string text = pszText ? pszText : Text(value);
    const std::string fault = std::isnan(value) ? "is not a number"
                                                : "lies outside " + Text(range.fLowest) + ".." + Text(range.fHighest);
    SayRefusedFileNumber(file, pszField, text, fault, instead);
    return false;
}

float FileNumberFallback(float fDefault, FileNumberRange range)
{
    // A default of 0 in a range of 1..10 gives 1. The range's ends must be in order, as std::clamp
    // requires.
    return std::clamp(fDefault, range.fLowest, range.fHighest);
}

float CheckFileNumber(const std::string& file, const char* pszField, float value, float fDefault,
                      FileNumberRange range, const char* pszText)
{
    // Infinity is damage, not a large value; what stands in for it is the
    // reader's default, held to the range too.
    const bool bNoValue = !std::isfinite(value) || (range.bBelowTakesDefault && value < range.fLowest);
    // With a range of 0..10 and a default of 5, 12 gives 10, infinity gives 5, and -3 gives 0, or
    // 5 when bBelowTakesDefault is set. NaN has to be replaced before the clamp, which would let
    // it through.
    const float used = std::clamp(bNoValue ? fDefault : value, range.fLowest, range.fHighest);
    return IsFileNumberInRange(file, pszField, value, range, Text(used) + " is used", pszText) ? value : used;
}

namespace {

// The attribute's text as written, for the line that refuses a coordinate.
std::string AttributeShown(CXmlDocument* pDoc, XMLNODE node, const char* pszName)
{
    // The reader returns a new[] copy, or null for a node that is none; the copy is freed here.
    char* pszText = pDoc->GetStringAttribute(node, pszName, "");
    const std::string text = pszText ? pszText : "";
    delete[] pszText;
    return text;
}

} // namespace

D3DXVECTOR2 CXmlDocument::GetCheckedVector2Attribute(XMLNODE node, const char* pszName, FileNumberRange range)
{
    const D3DXVECTOR2 v = GetVector2Attribute(node, pszName);
    const std::string text = AttributeShown(this, node, pszName);
    // One line at most: the first coordinate out of range decides.
    const bool bUsable = IsFileNumberInRange(m_strPath, pszName, v.x, range, kOrigin, text.c_str()) &&
                         IsFileNumberInRange(m_strPath, pszName, v.y, range, kOrigin, text.c_str());
    // One bad coordinate drops the whole vector: x 5 and y 2000000 in kAnyCoordinate give (0, 0),
    // not (5, 1000000).
    return bUsable ? v : D3DXVECTOR2(0, 0);
}

D3DXVECTOR3 CXmlDocument::GetCheckedVector3Attribute(XMLNODE node, const char* pszName, FileNumberRange range)
{
    const D3DXVECTOR3 v = GetVector3Attribute(node, pszName);
    const std::string text = AttributeShown(this, node, pszName);
    const bool bUsable = IsFileNumberInRange(m_strPath, pszName, v.x, range, kOrigin, text.c_str()) &&
                         IsFileNumberInRange(m_strPath, pszName, v.y, range, kOrigin, text.c_str()) &&
                         IsFileNumberInRange(m_strPath, pszName, v.z, range, kOrigin, text.c_str());
    return bUsable ? v : D3DXVECTOR3(0, 0, 0);
}
