#include "platform/registry/RegistryFile.h"

#include "platform/fs/AtomicFile.h"
#include "platform/fs/NativeName.h"
#include "platform/fs/ReadFile.h"
#include "platform/fs/TextLines.h"
#include "platform/math/NumberText.h"
#include "platform/registry/Registry.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <sys/stat.h>

namespace platform {
namespace {

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: out += text[i];
        }
    }
    return out;
}

// The file is UTF-8, as every editor here writes it; the program's texts
// are its code page. A store written before (or by a tool of the code page)
// holds bytes that are no UTF-8: they are that code page's letters, so
// nothing a user had is lost. A letter beyond the code page is shown by its
// code point ("<U+4E94>"), never blanked.
std::string FromFileText(const std::string& fileText) { return fs::ShownNativeName(Unescape(fileText)); }

std::string ToFileText(const std::string& programText) { return Escape(fs::ToNativeText(programText)); }

// A text the program's code page cannot hold whole: the file's own text is
// written back while the program has not set the value anew, so a save of
// another setting does not put code points in the user's place.
std::string KeptFileText(const std::string& fileText)
{
    std::string program;
    return fs::ToProgramName(Unescape(fileText), &program) ? std::string() : fileText;
}

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// A tab in a name or a text is stored escaped, so every raw tab separates
// fields; a run of them after the name is one separator typed by hand to
// line values up ("sz<TAB>Gravity<TAB><TAB>5" holds 5).
std::vector<std::string> WithoutExtraTabs(std::vector<std::string> fields)
{
    for (std::size_t i = 2; fields.size() > 3 && i < fields.size();) {
        if (fields[i].empty())
            fields.erase(fields.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
    return fields;
}

std::mutex g_unreadLock;
std::vector<std::string> g_unreadLines;
// Enough to tell the user what went wrong; a store of garbage is not
// repeated line by line.
constexpr std::size_t kMaxUnreadLines = 8;

// The unread lines are those of the store read last: each read finds them
// again, and a store read since (another folder's) has its own.
void ForgetUnreadLines()
{
    std::lock_guard lock(g_unreadLock);
    g_unreadLines.clear();
}

bool HasUnreadLines()
{
    std::lock_guard lock(g_unreadLock);
    return !g_unreadLines.empty();
}

void NoteUnreadLine(const std::string& line)
{
    std::lock_guard lock(g_unreadLock);
    if (g_unreadLines.size() < kMaxUnreadLines)
        g_unreadLines.push_back(line);
}

// A dword as the file holds it: a whole decimal number as every number of
// the program is spelt, a minus sign allowed (what a signed value stored by
// hand would be), within 32 bits.
bool ParseDword(const std::string& text, DWORD* value)
{
    long long number = 0;
    if (ParseWholeDecimalInteger(text.c_str(), kDwordLowest, kDwordHighest, &number) != WholeDecimal::kNumber)
        return false;
    *value = static_cast<DWORD>(number);
    return true;
}

bool ParseValue(const std::vector<std::string>& fields, RegistryValue* value)
{
    if (fields.size() != 3)
        return false;
    if (fields[0] == "dword") {
        DWORD dword = 0;
        if (!ParseDword(fields[2], &dword)) {
            value->type = kUnreadableDword;
            value->bytes.assign(fields[2].begin(), fields[2].end());
            return true;
        }
        value->type = REG_DWORD;
        value->written = fields[2];
        value->bytes.resize(sizeof dword);
        std::memcpy(value->bytes.data(), &dword, sizeof dword);
        return true;
    }
    if (fields[0] == "sz") {
        const std::string text = FromFileText(fields[2]);
        value->type = REG_SZ;
        value->bytes.assign(text.begin(), text.end());
        value->written = KeptFileText(fields[2]);
        return true;
    }
    return false;
}

std::atomic<bool> g_bOversizedLines{false};

// Whether something stands at path, even what cannot be read or followed
// (a loop of links): only a file that is not there at all may be made anew.
bool IsThere(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 || errno != ENOENT;
}

} // namespace

bool RegistryFile::TakeOversizedLines() { return g_bOversizedLines.exchange(false); }

std::vector<std::string> RegistryFile::TakeUnreadLines()
{
    std::lock_guard lock(g_unreadLock);
    return std::move(g_unreadLines);
}

RegistryFile::RegistryFile(std::string path) : m_path(std::move(path))
{
    // Every read and write of a setting opens the store again, so it is read
    // in one piece and its lines taken from it in place: a store holding an
    // oversized line was otherwise copied whole several times each time.
    // A store that is no file to read (a folder, a pipe) is said by the
    // reader and reads as an empty one: every setting has its default.
    ForgetUnreadLines();
    std::string text;
    std::string reason;
    if (!fs::ReadNativeFile(m_path, &text, fs::FileKind::kSettings, &reason)) {
        if (IsThere(m_path))
            m_strNotRead = reason;
        return;
    }
    bool bOversized = false;
    if (Parse(text, &bOversized) || (!bOversized && !HasUnreadLines())) {
        if (bOversized)
            g_bOversizedLines = true;
        return;
    }
    // Text of which not one line is a key or a value is no store this
    // program wrote (another program's file, whose sections in brackets are
    // no registry paths; another encoding): a save would put the defaults in
    // its place. It is kept, as a file not read is, and said as one refusal
    // rather than line by line.
    ForgetUnreadLines();
    m_keys.clear();
    m_strNotRead = kNoSettingReason;
}

bool RegistryFile::Parse(const std::string& text, bool* pOversized)
{
    Key* current = nullptr;
    bool bUnderstood = false;
    fs::TextLines lines(text);
    for (std::string_view view; lines.Next(&view);) {
        if (view.size() > kMaxLineBytes) {
            *pOversized = true;
            continue;
        }
        const std::string line(view);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // A key that comes again takes the values under it: it is the
            // one already read, not the last one added.
            const std::string key = FromFileText(line.substr(1, line.size() - 2));
            AddKey(key);
            current = FindKey(key);
            // Every key this program makes is a registry path
            // ("Software\\...", its backslashes escaped or, typed by hand,
            // not); a section of another program's file ("[General]") is none.
            bUnderstood = bUnderstood || line.find('\\') != std::string::npos;
            continue;
        }
        // Lines that do not parse are dropped rather than failing the whole
        // store: one damaged value must not lose every other setting. They
        // are kept for the reader to say, as the next save drops them.
        std::vector<std::string> fields = WithoutExtraTabs(SplitTabs(line));
        RegistryValue value;
        if (current && ParseValue(fields, &value)) {
            SetValue(current->path, FromFileText(fields[1]), value);
            bUnderstood = true;
        } else if (!line.empty()) {
            NoteUnreadLine(line);
        }
    }
    return bUnderstood;
}

std::string RegistryFile::Serialise() const
{
    std::string text;
    for (const Key& key : m_keys) {
        text += "[" + ToFileText(key.path) + "]\n";
        for (const NamedValue& named : key.values) {
            const RegistryValue& value = named.value;
            if (value.type == REG_DWORD) {
                // A number read from the file keeps its spelling ("-1",
                // "-0"), so that what is said of it later quotes the user.
                DWORD dword = 0;
                std::memcpy(&dword, value.bytes.data(), sizeof dword);
                const std::string number = value.written.empty() ? std::to_string(dword) : value.written;
                text += "dword\t" + ToFileText(named.name) + "\t" + number + "\n";
            } else if (value.type == kUnreadableDword) {
                text += "dword\t" + ToFileText(named.name) + "\t" + std::string(value.bytes.begin(), value.bytes.end()) +
                        "\n";
            } else {
                const std::string content(value.bytes.begin(), value.bytes.end());
                const std::string written = value.written.empty() ? ToFileText(content) : value.written;
                text += "sz\t" + ToFileText(named.name) + "\t" + written + "\n";
            }
        }
    }
    return text;
}

RegistryFile::Key* RegistryFile::FindKey(const std::string& key)
{
    for (Key& candidate : m_keys)
        if (SameName(candidate.path, key))
            return &candidate;
    return nullptr;
}

const RegistryFile::Key* RegistryFile::FindKey(const std::string& key) const
{
    return const_cast<RegistryFile*>(this)->FindKey(key);
}

bool RegistryFile::HasKey(const std::string& key) const { return FindKey(key) != nullptr; }

void RegistryFile::AddKey(const std::string& key)
{
    if (!FindKey(key))
        m_keys.push_back({key, {}});
}

bool RegistryFile::GetValue(const std::string& key, const std::string& name,
                            RegistryValue* value) const
{
    const Key* found = FindKey(key);
    if (!found)
        return false;
    for (const NamedValue& named : found->values) {
        if (SameName(named.name, name)) {
            *value = named.value;
            return true;
        }
    }
    return false;
}

void RegistryFile::SetValue(const std::string& key, const std::string& name,
                            const RegistryValue& value)
{
    AddKey(key);
    Key* found = FindKey(key);
    for (NamedValue& named : found->values) {
        if (SameName(named.name, name)) {
            // The program writes back at its exit every text it read, in the
            // form it holds it: a text it could not hold whole keeps the
            // user's own until the program sets another.
            const bool bSameText = value.type == REG_SZ && named.value.type == REG_SZ &&
                                   value.written.empty() && value.bytes == named.value.bytes;
            const std::string kept = bSameText ? named.value.written : value.written;
            named.value = value;
            named.value.written = kept;
            return;
        }
    }
    found->values.push_back({name, value});
}

std::string RegistryFile::UnheldText(const RegistryValue& value)
{
    return value.type == REG_SZ ? Unescape(value.written) : std::string();
}

bool RegistryFile::Save() const { return m_strNotRead.empty() && WriteFileAtomically(m_path, Serialise(), true); }

} // namespace platform
