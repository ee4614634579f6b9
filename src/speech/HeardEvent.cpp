/*
 * Keeps events in the order they arrive and searches them by a pattern in which an absent text is
 * a wildcard.
 */
#include "speech/HeardEvent.h"

namespace {

std::optional<std::string> Copy(const char* pszText)
{
    // An empty text that is not null stays a present value, so it has to match exactly.
    return pszText ? std::optional<std::string>(pszText) : std::nullopt;
}

// An entry stored with type "Heard" alone therefore fits a pattern of "Heard" and "Yes".
bool SideMatches(const std::optional<std::string>& entry, const std::string* pPattern)
{
    return !entry || !pPattern || *entry == *pPattern;
}

} // namespace

void CHeardEvent::Append(const char* pszType, const char* pszWhat, const char* pszWhich)
{
    m_entries.push_back({Copy(pszType), Copy(pszWhat), Copy(pszWhich)});
}

CHeardEvent::Iterator CHeardEvent::Find(const std::string* pType, const std::string* pWhat,
                                        const std::string* pWhich)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (SideMatches(it->type, pType) && SideMatches(it->what, pWhat) && SideMatches(it->which, pWhich))
            return it;
    return m_entries.end();
}
