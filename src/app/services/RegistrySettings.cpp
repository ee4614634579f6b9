#include "app/services/RegistrySettings.h"

#include "app/log/Log.h"
#include "app/services/SaveFailures.h"
#include "app/services/UnreadFileKept.h"
#include "platform/fs/NativeName.h"
#include "platform/fs/RefusedNames.h"
#include "platform/win/MessageBox.h"
#include "platform/math/NumberText.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace {

// The store's file as the program's lines name it.
std::string ShownStorePath() { return platform::fs::ShownNativeName(platform::RegistryFilePath()); }

// A store that cannot be written fails every write alike: one box, logged
// as every box is, says so until a write reaches the file again. A change
// only gathered in memory has not reached it.
bool g_bLastWriteFailed = false;

int NoteWrite(bool bWritten, bool bReachedFile)
{
    if (!bWritten && !g_bLastWriteFailed)
        ReportFailedSave(ShownStorePath());
    if (!bWritten || bReachedFile)
        g_bLastWriteFailed = !bWritten;
    return bWritten ? 1 : 0;
}

int NoteWrite(bool bWritten) { return NoteWrite(bWritten, !platform::HasGatheredRegistryWrites()); }

// A damaged store with a huge value is told once: the value is left out.
void ReportOversizedValues()
{
    static bool s_bReported = false;
    if (!platform::TakeOversizedRegistryLines() || s_bReported)
        return;
    s_bReported = true;
    const std::string text = ShownStorePath() + " holds a value longer than " +
                             std::to_string(platform::MaxRegistryLineBytes()) +
                             " bytes, more than any setting uses. It is left out.";
    LogPrint(text.c_str(), false);
    MessageBox(nullptr, text.c_str(), "Settings", MB_OK | MB_ICONWARNING);
}

// A line of the store that is no setting is said once a run: it is left
// out, and the next save of the store drops it.
void ReportUnreadLines()
{
    // Its start tells enough.
    constexpr std::size_t kShownLength = 80;
    for (const std::string& line : platform::TakeUnreadRegistryLines()) {
        const std::string start = platform::fs::ShownNativeName(line.substr(0, kShownLength));
        const std::string shown = ShownFileText(start) + (line.size() > kShownLength ? "..." : "");
        const std::string text = "ERROR: " + ShownStorePath() + ": the line \"" + shown +
                                 "\" holds no setting; it is left out.";
        LogPrintOnce("unread setting\n" + line, text.c_str());
    }
}

// A number's text is at most this long; a longer text reads as the default.
constexpr DWORD kNumberTextRoom = 50;

// A stored value that is refused: said with the store's file and the
// value's section and name; the default stands in for it.
void SayRefusedSetting(const char* section, const char* valueName, const std::string& text,
                       const std::string& fault, const std::string& defaultText)
{
    // The store is a text file of this system: its text is shown as the
    // program's, the user's own characters and not the bytes of them.
    SayRefusedFileNumber(ShownStorePath(), std::string(section) + "\\" + valueName,
                         platform::fs::ShownNativeName(text), fault, defaultText + " is used");
}

void SayNotANumber(const char* section, const char* valueName, const std::string& text,
                   const std::string& defaultText, platform::WholeDecimal why)
{
    SayRefusedSetting(section, valueName, text, FileNumberFault(why), defaultText);
}

std::string SectionKey(const char* section)
{
    return std::string("Software\\Fenzik\\Brelmora\\") + section;
}

// A store that is there but cannot be read is said once, with the reader's
// reason, in the words and under the key of the reader's own refusals (a
// folder, a pipe, a file too large), so that each is said once either way.
// Whether the store could not be read the first time this run read it: a
// file read then and unreadable since is told so at the exit.
struct StoreAtStart {
    std::string path;
    bool bKept = false;
};
StoreAtStart g_storeAtStart;

bool WasStoreKeptAtStart()
{
    return g_storeAtStart.path != platform::RegistryFilePath() || g_storeAtStart.bKept;
}

void ReportUnreadStore()
{
    std::string reason;
    const bool bKept = platform::IsRegistryFileKept(&reason);
    if (g_storeAtStart.path != platform::RegistryFilePath())
        g_storeAtStart = {platform::RegistryFilePath(), bKept};
    if (!bKept)
        return;
    const std::string path = platform::RegistryFilePath();
    const std::string line = "ERROR: " + path + " is not read: " + reason + ".";
    LogPrintOnce("refused\n" + path + "\n" + reason, line.c_str());
}

// What this run read of each setting and what it wrote last, by section and
// name: a store that was not read is told kept at the exit only when the run
// changed a setting, since writing back what was read loses nothing.
struct SettingSeen {
    std::optional<std::string> read;
    std::optional<std::string> written;
};
std::map<std::string, SettingSeen> g_seen;
// The store they were seen in: another one (the folder switched) starts anew.
std::string g_seenStore;
// A setting may be read on a network thread.
std::mutex g_seenLock;

std::string SeenKey(const char* section, const char* valueName)
{
    std::string key = std::string(section) + "\\" + valueName;
    for (char& c : key)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// Under the lock.
SettingSeen& Seen(const char* section, const char* valueName)
{
    if (const std::string store = platform::RegistryFilePath(); store != g_seenStore) {
        g_seen.clear();
        g_seenStore = store;
    }
    return g_seen[SeenKey(section, valueName)];
}

void NoteRead(const char* section, const char* valueName, const std::string& value)
{
    std::lock_guard lock(g_seenLock);
    SettingSeen& seen = Seen(section, valueName);
    if (!seen.read)
        seen.read = value;
}

void NoteWritten(const char* section, const char* valueName, const std::string& value)
{
    std::lock_guard lock(g_seenLock);
    Seen(section, valueName).written = value;
}

bool WasAnySettingChanged()
{
    std::lock_guard lock(g_seenLock);
    return std::any_of(g_seen.begin(), g_seen.end(),
                       [](const auto& entry) { return entry.second.written && entry.second.written != entry.second.read; });
}

std::string BytesText(const BYTE* data, DWORD size) { return std::string(reinterpret_cast<const char*>(data), size); }

LONG OpenSection(const char* section, HKEY* key)
{
    const LONG result = RegOpenKeyEx(HKEY_CURRENT_USER, SectionKey(section).c_str(), key);
    ReportUnreadStore();
    ReportOversizedValues();
    ReportUnreadLines();
    return result;
}

int WriteValue(const char* section, const char* valueName, DWORD type, const BYTE* data,
               DWORD size)
{
    NoteWritten(section, valueName, BytesText(data, size));
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, SectionKey(section).c_str(), &key) != ERROR_SUCCESS)
        return NoteWrite(false);
    LONG result = RegSetValueEx(key, valueName, type, data, size);
    RegCloseKey(key);
    return NoteWrite(result == ERROR_SUCCESS);
}

} // namespace

int WriteRegistryDword(const char* section, const char* valueName, DWORD value)
{
    return WriteValue(section, valueName, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                      sizeof value);
}

namespace {

// What a refusal calls a type where the other was expected.
constexpr const char* kStoredAsText = "is stored as text (sz) where this setting is a number (dword)";
constexpr const char* kStoredAsDword = "is stored as a number (dword) where this setting is text (sz)";

// A dword as the file spells it, or as the program wrote it.
std::string DwordText(DWORD value, const std::string& written)
{
    return written.empty() ? std::to_string(value) : written;
}

// The value, with its text as stored in *pWritten (empty when none is).
// A stored value that is refused is said, and its default written in its
// place: it is said once, not at every start.
DWORD ReadStoredDword(const char* section, const char* valueName, DWORD defaultValue, std::string* pWritten)
{
    pWritten->clear();
    HKEY key = nullptr;
    if (OpenSection(section, &key) != ERROR_SUCCESS)
        return defaultValue;
    // Room for the text of a number that is not one, to say what it was.
    BYTE data[kNumberTextRoom] = {};
    DWORD type = 0;
    DWORD size = sizeof data;
    LONG result = RegQueryValueEx(key, valueName, &type, data, &size);
    *pWritten = platform::RegistryDwordText(key, valueName);
    RegCloseKey(key);
    if (result == ERROR_SUCCESS && type == REG_DWORD && size == sizeof(DWORD)) {
        DWORD value = 0;
        std::memcpy(&value, data, sizeof value);
        return value;
    }
    if (type != platform::kUnreadableDword && type != REG_SZ)
        return defaultValue;
    const bool bWhole = result == ERROR_SUCCESS;
    std::string text = bWhole ? std::string(data, data + size - (type == REG_SZ ? 1 : 0)) : "...";
    if (type == REG_SZ) {
        SayRefusedSetting(section, valueName, text, kStoredAsText, std::to_string(defaultValue));
    } else {
        long long number = 0;
        SayNotANumber(section, valueName, text, std::to_string(defaultValue),
                      platform::ParseWholeDecimalInteger(text.c_str(), platform::kDwordLowest,
                                                         platform::kDwordHighest, &number));
    }
    WriteRegistryDword(section, valueName, defaultValue);
    pWritten->clear();
    return defaultValue;
}

DWORD ReadDword(const char* section, const char* valueName, DWORD defaultValue, std::string* pWritten)
{
    const DWORD value = ReadStoredDword(section, valueName, defaultValue, pWritten);
    NoteRead(section, valueName, BytesText(reinterpret_cast<const BYTE*>(&value), sizeof value));
    return value;
}

// A stored number that picks nothing: said as the file spells it, and
// replaced by the default.
DWORD RefuseChoice(const char* section, const char* valueName, DWORD value, const std::string& written,
                   const std::string& fault, DWORD defaultValue)
{
    SayRefusedSetting(section, valueName, DwordText(value, written), fault, std::to_string(defaultValue));
    WriteRegistryDword(section, valueName, defaultValue);
    return defaultValue;
}

} // namespace

DWORD ReadRegistryDword(const char* section, const char* valueName, DWORD defaultValue)
{
    std::string written;
    return ReadDword(section, valueName, defaultValue, &written);
}

DWORD ReadRegistryChoice(const char* section, const char* valueName, DWORD defaultValue, DWORD lowest,
                         DWORD highest)
{
    std::string written;
    const DWORD value = ReadDword(section, valueName, defaultValue, &written);
    if (value >= lowest && value <= highest)
        return value;
    return RefuseChoice(section, valueName, value, written,
                        "lies outside " + std::to_string(lowest) + ".." + std::to_string(highest), defaultValue);
}

bool ReadRegistryFlag(const char* section, const char* valueName, bool bDefault)
{
    return ReadRegistryChoice(section, valueName, bDefault ? 1 : 0, 0, 1) != 0;
}

DWORD ReadRegistryChoice(const char* section, const char* valueName, DWORD defaultValue,
                         std::span<const DWORD> choices)
{
    std::string written;
    const DWORD value = ReadDword(section, valueName, defaultValue, &written);
    std::string listed;
    for (DWORD choice : choices) {
        if (value == choice)
            return value;
        listed += (listed.empty() ? "" : ", ") + std::to_string(choice);
    }
    return RefuseChoice(section, valueName, value, written, "is none of " + listed, defaultValue);
}

int ReadRegistryCount(const char* section, const char* valueName, int defaultValue, int lowest, int highest)
{
    std::string written;
    // Stored as a dword: a negative number written in the file reads as
    // its two's complement.
    const int value = static_cast<int>(ReadDword(section, valueName, static_cast<DWORD>(defaultValue), &written));
    if (value >= lowest && value <= highest)
        return value;
    const int used = value > highest ? highest : defaultValue;
    return static_cast<int>(RefuseChoice(section, valueName, static_cast<DWORD>(value),
                                         written.empty() ? std::to_string(value) : written,
                                         "lies outside " + std::to_string(lowest) + ".." + std::to_string(highest),
                                         static_cast<DWORD>(used)));
}

int WriteRegistryString(const char* section, const char* valueName, const char* text)
{
    return WriteValue(section, valueName, REG_SZ, reinterpret_cast<const BYTE*>(text),
                      static_cast<DWORD>(std::strlen(text) + 1));
}

namespace {

// A text refused: said, and the default written in its place.
void RefuseText(const char* section, const char* valueName, const std::string& text, const char* fault,
                const char* defaultText)
{
    SayRefusedSetting(section, valueName, text, fault,
                      *defaultText ? std::string(defaultText) : std::string("the empty text"));
    WriteRegistryString(section, valueName, defaultText);
}

// A value of the other type, as the file spells it.
std::string StoredDwordText(HKEY key, const char* valueName, DWORD type, const char* buf, DWORD size)
{
    if (type == platform::kUnreadableDword)
        return std::string(buf, size);
    DWORD value = 0;
    if (size == sizeof value)
        std::memcpy(&value, buf, sizeof value);
    return DwordText(value, platform::RegistryDwordText(key, valueName));
}

// The text, or the default text, in buf; its length.
int ReadStoredString(const char* section, const char* valueName, const char* defaultText, char* buf, DWORD size)
{
    HKEY key = nullptr;
    if (OpenSection(section, &key) == ERROR_SUCCESS) {
        DWORD type = 0;
        DWORD room = size;
        LONG result = RegQueryValueEx(key, valueName, &type, reinterpret_cast<BYTE*>(buf), &room);
        const bool bOtherType = type == REG_DWORD || type == platform::kUnreadableDword;
        const std::string other =
            bOtherType && result == ERROR_SUCCESS ? StoredDwordText(key, valueName, type, buf, room) : "...";
        RegCloseKey(key);
        if (result == ERROR_SUCCESS && type == REG_SZ) {
            const std::size_t length = std::strlen(buf);
            if (length + 1 == room)
                return static_cast<int>(length);
            // The program's texts end at their first NUL: what follows it
            // would be lost without a word.
            RefuseText(section, valueName, std::string(buf, room - 1), "holds a NUL byte", defaultText);
        } else if (bOtherType) {
            RefuseText(section, valueName, other, kStoredAsDword, defaultText);
        }
    }
    std::strcpy(buf, defaultText);
    return static_cast<int>(std::strlen(buf));
}

} // namespace

int ReadRegistryString(const char* section, const char* valueName, const char* defaultText,
                       char* buf, DWORD size)
{
    const int length = ReadStoredString(section, valueName, defaultText, buf, size);
    NoteRead(section, valueName, std::string(buf, std::size_t(length)) + '\0');
    return length;
}

int ReadRegistryFileName(const char* section, const char* valueName, const char* defaultText, char* buf,
                         DWORD size)
{
    const int length = ReadRegistryString(section, valueName, defaultText, buf, size);
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, SectionKey(section).c_str(), &key) != ERROR_SUCCESS)
        return length;
    const std::string unheld = platform::RegistryUnheldText(key, valueName);
    RegCloseKey(key);
    // Said once, and remembered so that no file is made under the form it
    // reads as; the store keeps the user's text.
    if (!unheld.empty())
        platform::fs::ReadFileName(unheld, ShownStorePath() + " (" + section + "\\" + valueName + ")");
    return length;
}

int WriteRegistryFloat(const char* section, const char* valueName, float value)
{
    return WriteRegistryString(section, valueName, platform::FormatG(value).c_str());
}

namespace {

// The value, with its text as stored in *pText.
float ReadFloat(const char* section, const char* valueName, float defaultValue, std::string* pText)
{
    char buf[kNumberTextRoom];
    ReadRegistryString(section, valueName, platform::FormatG(defaultValue).c_str(), buf, sizeof buf);
    *pText = buf;
    float value = defaultValue;
    // No setting of the program means anything as infinity or not a number,
    // nor as the first part of a longer text ("1,5", "12abc"); taking one
    // would also write it back at exit.
    const platform::WholeDecimal why = platform::ParseWholeDecimalFloat(buf, &value);
    if (why == platform::WholeDecimal::kNumber)
        return value;
    SayNotANumber(section, valueName, buf, platform::FormatG(defaultValue), why);
    WriteRegistryFloat(section, valueName, defaultValue);
    return defaultValue;
}

} // namespace

float ReadRegistryFloat(const char* section, const char* valueName, float defaultValue)
{
    std::string text;
    return ReadFloat(section, valueName, defaultValue, &text);
}

float ReadCheckedRegistryFloat(const char* section, const char* valueName, float defaultValue,
                               FileNumberRange range)
{
    const std::string field = std::string(section) + "\\" + valueName;
    std::string text;
    const float value = ReadFloat(section, valueName, defaultValue, &text);
    const float used = CheckFileNumber(platform::RegistryFilePath(), field.c_str(), value, defaultValue, range,
                                       text.c_str());
    if (used != value)
        WriteRegistryFloat(section, valueName, used);
    return used;
}

void BeginGatheringSettings() { platform::DeferRegistryWrites(true); }

namespace {

// A store that could not be read is never written: told with the failed
// saves of the exit. One refused at the start has been said then: it is told
// again only when this run changed a setting, which is then lost; a run that
// changed nothing loses nothing.
void TellKeptStore(const std::string& reason)
{
    const bool bAtStart = WasStoreKeptAtStart();
    if (IsGatheringFailedSaves() && (!bAtStart || WasAnySettingChanged()))
        TellUnreadFileKept(platform::RegistryFilePath(), reason, bAtStart);
}

} // namespace

void FlushGatheredSettings()
{
    if (std::string reason; platform::IsRegistryFileKept(&reason)) {
        TellKeptStore(reason);
        return;
    }
    const bool bGathered = platform::HasGatheredRegistryWrites();
    NoteWrite(platform::FlushRegistryWrites(), bGathered);
}

void EndGatheringSettings()
{
    FlushGatheredSettings();
    platform::DeferRegistryWrites(false);
}
