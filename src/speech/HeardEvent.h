// The events of the last recognised phrase, oldest first, for the logic's
// SeekEvent to look through. Each event is a (type, what, which) triple of
// texts; what and which may be absent.
#pragma once

#include <list>
#include <optional>
#include <string>

class CHeardEvent {
public:
    struct Entry {
        std::optional<std::string> type;
        std::optional<std::string> what;
        std::optional<std::string> which;
    };
    using Iterator = std::list<Entry>::iterator;

    // Null texts are absent ones.
    void Append(const char* pszType, const char* pszWhat, const char* pszWhich);
    void Clear() { m_entries.clear(); }
    bool IsEmpty() const { return m_entries.empty(); }
    // The first entry, oldest first, that the pattern matches; a side that is
    // absent in the pattern or in the entry matches anything.
    Iterator Find(const std::string* pType, const std::string* pWhat, const std::string* pWhich);
    Iterator End() { return m_entries.end(); }
    void Remove(Iterator entry) { m_entries.erase(entry); }
    const std::list<Entry>& GetEntries() const { return m_entries; }

private:
    std::list<Entry> m_entries;
};
