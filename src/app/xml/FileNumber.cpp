#include "app/xml/FileNumber.h"

#include "app/log/Log.h"
#include "app/xml/XmlDocument.h"
#include "app/xml/XmlTextForms.h"
#include "platform/math/NumberText.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kOrigin = "the origin is used";

std::string Text(float value) { return platform::FormatG(value); }

} // namespace

bool IsFileNumberInRange(const std::string& file, const char* pszField, float value, FileNumberRange range,
                         const std::string& instead)
{
    if (value >= range.fLowest && value <= range.fHighest)
        return true;
    const std::string what = std::isnan(value) ? " is not a number; "
                                               : " " + Text(value) + " lies outside " + Text(range.fLowest) + ".." +
                                                     Text(range.fHighest) + "; ";
    LogPrint(("ERROR: " + file + ": " + pszField + what + instead).c_str());
    return false;
}

void SayNotAFileNumber(const std::string& file, const std::string& field, const std::string& text,
                       const std::string& instead)
{
    // A damaged file may hold a field of any length: its start tells enough.
    constexpr size_t kShownLength = 60;
    const std::string shown = text.size() > kShownLength ? text.substr(0, kShownLength) + "..." : text;
    LogPrint(("ERROR: " + file + ": " + field + " \"" + shown + "\" is not a number; " + instead).c_str());
}

float CheckFileNumber(const std::string& file, const char* pszField, float value, float fDefault,
                      FileNumberRange range)
{
    // Infinity is damage, not a large value; what stands in for it is the
    // reader's default, held to the range too.
    const bool bNoValue = !std::isfinite(value) || (range.bBelowTakesDefault && value < range.fLowest);
    const float used = std::clamp(bNoValue ? fDefault : value, range.fLowest, range.fHighest);
    return IsFileNumberInRange(file, pszField, value, range, Text(used) + " is used") ? value : used;
}

float CXmlDocument::GetCheckedFloatAttribute(XMLNODE node, const char* pszName, float fDefault,
                                             FileNumberRange range)
{
    // Only a number that is there is checked: a missing one is the reader's
    // own default, which it may keep outside the editors' range.
    char* pszText = GetStringAttribute(node, pszName, nullptr);
    if (!pszText)
        return fDefault;
    float value = fDefault;
    const bool bRead = ReadXmlFloat(pszText, &value);
    // Text that is no number stands for no value, as infinity does.
    const float fUsed = bRead ? CheckFileNumber(m_strPath, pszName, value, fDefault, range)
                              : std::clamp(fDefault, range.fLowest, range.fHighest);
    if (!bRead)
        SayNotAFileNumber(m_strPath, pszName, pszText, Text(fUsed) + " is used");
    delete[] pszText;
    return fUsed;
}

D3DXVECTOR2 CXmlDocument::GetCheckedVector2Attribute(XMLNODE node, const char* pszName, FileNumberRange range)
{
    const D3DXVECTOR2 v = GetVector2Attribute(node, pszName);
    // One line at most: the first coordinate out of range decides.
    const bool bUsable = IsFileNumberInRange(m_strPath, pszName, v.x, range, kOrigin) &&
                         IsFileNumberInRange(m_strPath, pszName, v.y, range, kOrigin);
    return bUsable ? v : D3DXVECTOR2(0, 0);
}

D3DXVECTOR3 CXmlDocument::GetCheckedVector3Attribute(XMLNODE node, const char* pszName, FileNumberRange range)
{
    const D3DXVECTOR3 v = GetVector3Attribute(node, pszName);
    const bool bUsable = IsFileNumberInRange(m_strPath, pszName, v.x, range, kOrigin) &&
                         IsFileNumberInRange(m_strPath, pszName, v.y, range, kOrigin) &&
                         IsFileNumberInRange(m_strPath, pszName, v.z, range, kOrigin);
    return bUsable ? v : D3DXVECTOR3(0, 0, 0);
}
