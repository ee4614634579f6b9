// The registry's store on disk: keys in order of creation, each with its
// values. One line a key ("[path]") and one line a value
// ("dword<TAB>name<TAB>number" or "sz<TAB>name<TAB>text"); backslash, tab,
// carriage return and line feed in names and texts are escaped, so any text
// survives. Key and value names compare without case, as the platform's do.
// The file is UTF-8; the program's texts in it are converted both ways, and
// a store that is no UTF-8 (written in the code page) is read as the code
// page's text.
#pragma once

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A "dword" line whose number is not one (empty, "12abc", beyond 32 bits):
// kept as its text, under a type of its own, so that the reader can say so
// and a save writes the line back as it was.
constexpr DWORD kUnreadableDword = 0x7FFFFFF0;
// What a dword line may hold: a signed or an unsigned 32-bit number.
constexpr long long kDwordLowest = INT32_MIN;
constexpr long long kDwordHighest = 0xFFFFFFFFLL;

struct RegistryValue {
    DWORD type = 0;
    std::vector<BYTE> bytes; // a dword's four bytes, or a text without its zero
    // A dword read from the file: its number as the file spells it ("-1").
    // A text read from the file that the program's code page cannot hold
    // whole: the file's own text, written back unchanged.
    std::string written;
};

class RegistryFile {
public:
    // No setting of the program comes near this; a longer line is damage,
    // and carrying it would cost every read and write of the store.
    static constexpr std::size_t kMaxLineBytes = 65536;
    // Why a file holding text of which no line is a setting is not read.
    static constexpr const char* kNoSettingReason = "not one line of it is a setting of this program";

    // Reads the file; a missing or unreadable file reads as an empty registry.
    // Lines longer than kMaxLineBytes are left out (and so dropped at the
    // next save); TakeOversizedLines tells that this happened.
    explicit RegistryFile(std::string path);

    // Why a file that is there was not read (too large, a folder, a pipe,
    // unreadable, or not one line of it a setting): it holds settings this
    // store does not, so it is never written over. Empty when it was read
    // whole or is not there.
    const std::string& NotReadReason() const { return m_strNotRead; }

    bool HasKey(const std::string& key) const;
    void AddKey(const std::string& key);
    bool GetValue(const std::string& key, const std::string& name, RegistryValue* value) const;
    void SetValue(const std::string& key, const std::string& name, const RegistryValue& value);

    // A text value that the program's code page cannot hold whole, as this
    // system spells it (UTF-8); empty for any other value.
    static std::string UnheldText(const RegistryValue& value);

    // Writes the whole file or nothing; nothing, and false, for a file that
    // was not read.
    bool Save() const;
    const std::string& GetPath() const { return m_path; }
    // Whether any file read since the last call left out an oversized line.
    static bool TakeOversizedLines();
    // The lines of the file read last that hold no key and no value (a few
    // at most), unless taken since: left out, and so dropped at the next save.
    static std::vector<std::string> TakeUnreadLines();

private:
    struct NamedValue {
        std::string name;
        RegistryValue value;
    };
    struct Key {
        std::string path;
        std::vector<NamedValue> values;
    };

    // Whether any line was a value, or a key of this program's form (a
    // registry path); *pOversized tells of a line left out as too long.
    bool Parse(const std::string& text, bool* pOversized);
    std::string Serialise() const;
    Key* FindKey(const std::string& key);
    const Key* FindKey(const std::string& key) const;

    std::string m_path;
    std::string m_strNotRead;
    std::vector<Key> m_keys;
};

} // namespace platform
