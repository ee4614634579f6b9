#include "app/services/RegistrySettings.h"

#include "app/log/Log.h"
#include "app/services/SaveFailures.h"
#include "platform/fs/NativeName.h"
#include "platform/win/MessageBox.h"
#include "platform/math/NumberText.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryFile.h"

#include <cmath>
#include <cstring>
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
        const std::string shown =
            ShownFileText(platform::fs::ShownNativeName(line.substr(0, kShownLength))) + (line.size() > kShownLength ? "..." : "");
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
    SayRefusedFileNumber(ShownStorePath(), std::string(section) + "\\" + valueName, platform::fs::ShownNativeName(text), fault,
                         defaultText + " is used");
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

LONG OpenSection(const char* section, HKEY* key)
{
    const LONG result = RegOpenKeyEx(HKEY_CURRENT_USER, SectionKey(section).c_str(), key);
    ReportOversizedValues();
    ReportUnreadLines();
    return result;
}

int WriteValue(const char* section, const char* valueName, DWORD type, const BYTE* data,
               DWORD size)
{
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

DWORD ReadRegistryDword(const char* section, const char* valueName, DWORD defaultValue)
{
    HKEY key = nullptr;
    if (OpenSection(section, &key) != ERROR_SUCCESS)
        return defaultValue;
    // Room for the text of a number that is not one, to say what it was.
    BYTE data[kNumberTextRoom] = {};
    DWORD type = 0;
    DWORD size = sizeof data;
    LONG result = RegQueryValueEx(key, valueName, &type, data, &size);
    RegCloseKey(key);
    if (type == platform::kUnreadableDword) {
        const std::string text = result == ERROR_SUCCESS ? std::string(data, data + size) : "...";
        long long number = 0;
        SayNotANumber(section, valueName, text, std::to_string(defaultValue),
                      platform::ParseWholeDecimalInteger(text.c_str(), platform::kDwordLowest,
                                                         platform::kDwordHighest, &number));
        return defaultValue;
    }
    DWORD value = defaultValue;
    if (result == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value)
        std::memcpy(&value, data, sizeof value);
    return value;
}

namespace {

// A stored number that picks nothing.
DWORD RefuseChoice(const char* section, const char* valueName, DWORD value, const std::string& fault,
                   DWORD defaultValue)
{
    SayRefusedSetting(section, valueName, std::to_string(value), fault, std::to_string(defaultValue));
    return defaultValue;
}

} // namespace

DWORD ReadRegistryChoice(const char* section, const char* valueName, DWORD defaultValue, DWORD lowest,
                         DWORD highest)
{
    const DWORD value = ReadRegistryDword(section, valueName, defaultValue);
    if (value >= lowest && value <= highest)
        return value;
    return RefuseChoice(section, valueName, value,
                        "lies outside " + std::to_string(lowest) + ".." + std::to_string(highest), defaultValue);
}

bool ReadRegistryFlag(const char* section, const char* valueName, bool bDefault)
{
    return ReadRegistryChoice(section, valueName, bDefault ? 1 : 0, 0, 1) != 0;
}

DWORD ReadRegistryChoice(const char* section, const char* valueName, DWORD defaultValue,
                         std::span<const DWORD> choices)
{
    const DWORD value = ReadRegistryDword(section, valueName, defaultValue);
    std::string listed;
    for (DWORD choice : choices) {
        if (value == choice)
            return value;
        listed += (listed.empty() ? "" : ", ") + std::to_string(choice);
    }
    return RefuseChoice(section, valueName, value, "is none of " + listed, defaultValue);
}

int WriteRegistryString(const char* section, const char* valueName, const char* text)
{
    return WriteValue(section, valueName, REG_SZ, reinterpret_cast<const BYTE*>(text),
                      static_cast<DWORD>(std::strlen(text) + 1));
}

int ReadRegistryString(const char* section, const char* valueName, const char* defaultText,
                       char* buf, DWORD size)
{
    HKEY key = nullptr;
    if (OpenSection(section, &key) == ERROR_SUCCESS) {
        DWORD type = 0;
        DWORD room = size;
        LONG result = RegQueryValueEx(key, valueName, &type, reinterpret_cast<BYTE*>(buf), &room);
        RegCloseKey(key);
        if (result == ERROR_SUCCESS && type == REG_SZ)
            return static_cast<int>(std::strlen(buf));
    }
    std::strcpy(buf, defaultText);
    return static_cast<int>(std::strlen(buf));
}

int WriteRegistryFloat(const char* section, const char* valueName, float value)
{
    return WriteRegistryString(section, valueName, platform::FormatG(value).c_str());
}

float ReadRegistryFloat(const char* section, const char* valueName, float defaultValue)
{
    char buf[kNumberTextRoom];
    ReadRegistryString(section, valueName, platform::FormatG(defaultValue).c_str(), buf,
                       sizeof buf);
    float value = defaultValue;
    // No setting of the program means anything as infinity or not a number,
    // nor as the first part of a longer text ("1,5", "12abc"); taking one
    // would also write it back at exit.
    const platform::WholeDecimal why = platform::ParseWholeDecimalFloat(buf, &value);
    if (why == platform::WholeDecimal::kNumber)
        return value;
    SayNotANumber(section, valueName, buf, platform::FormatG(defaultValue), why);
    return defaultValue;
}

float ReadCheckedRegistryFloat(const char* section, const char* valueName, float defaultValue,
                               FileNumberRange range)
{
    const std::string field = std::string(section) + "\\" + valueName;
    return CheckFileNumber(platform::RegistryFilePath(), field.c_str(),
                           ReadRegistryFloat(section, valueName, defaultValue), defaultValue, range);
}

void BeginGatheringSettings() { platform::DeferRegistryWrites(true); }

void FlushGatheredSettings()
{
    const bool bGathered = platform::HasGatheredRegistryWrites();
    NoteWrite(platform::FlushRegistryWrites(), bGathered);
}

void EndGatheringSettings()
{
    FlushGatheredSettings();
    platform::DeferRegistryWrites(false);
}
