// A refused setting is said in the file's own words, once, and replaced by
// the default it read as, so that the next start has nothing to say: a
// number spelt another way, a value of the other type, a NUL byte inside a
// text, a pick outside its range. A save of other settings in between
// keeps the file's words.
#include "app/services/RegistrySettings.h"
#include "platform/registry/Registry.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One row of the table: a stored line, the read that meets it, and what the answer, the log and
// the file must show. Answers are compared as text, so dword, float and string settings fit one
// loop.
struct Refused {
    const char* name;
    const char* section;
    // The value's line as a hand edit leaves it.
    std::string storedLine;
    // Called three times a case, so whatever a row writes before its read is written again each
    // time.
    std::function<std::string()> read;
    const char* value;
    std::string said;
    // Searched for as part of the file. The NUL row ends with a line break, since the name and an
    // empty value alone would also match the refused line.
    std::string lineAfter;
};

std::string Text(DWORD value) { return std::to_string(value); }

// A stream prints 100.0f as "100", as the table spells it; std::to_string would give "100.000000".
std::string Text(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

std::vector<Refused> Cases()
{
    // The gravity row expects the nearer bound: 1e3 is 1000, above 100, so 100 is used and not the
    // 15 passed in. The NUL row gives its length, 18, because a string built from the bare literal
    // would end after "trial".
    return {
        {"a signed dword outside its range", "Terrain Editor", "dword\tMode\t-1",
         [] { return Text(ReadRegistryChoice("Terrain Editor", "Mode", 0, 0, 2)); }, "0",
         "Terrain Editor\\Mode \"-1\" lies outside 0..2; 0 is used", "dword\tMode\t0"},
        // Another setting written first, as the start marks the run: the
        // file's spelling survives that save.
        {"a minus zero outside its range, after a save", "Terrain Editor", "dword\tMode\t-0",
         [] {
             WriteRegistryDword("SafeMode", "SuccessfulCompletion", 0);
             // -0 counts as 0, below the lowest pick 1. The message can quote "-0" only if the
             // save just before did not write the number back as "0".
             return Text(ReadRegistryChoice("Terrain Editor", "Mode", 1, 1, 2));
         },
         "1", "Terrain Editor\\Mode \"-0\" lies outside 1..2; 1 is used", "dword\tMode\t1"},
        {"a negative number outside its range, after a save", "Terrain Editor", "dword\tMode\t-640",
         [] {
             WriteRegistryDword("SafeMode", "SuccessfulCompletion", 0);
             return Text(ReadRegistryChoice("Terrain Editor", "Mode", 0, 0, 2));
         },
         "0", "Terrain Editor\\Mode \"-640\" lies outside 0..2; 0 is used", "dword\tMode\t0"},
        {"a float spelt with an exponent, outside its range", "Globals", "sz\tGravity\t1e3",
         [] { return Text(ReadCheckedRegistryFloat("Globals", "Gravity", 15, {0.0f, 100.0f})); }, "100",
         "Globals\\Gravity \"1e3\" lies outside 0..100; 100 is used", "sz\tGravity\t100"},
        {"a float stored as a dword", "Sound", "dword\tMaster volume\t1",
         [] { return Text(ReadRegistryFloat("Sound", "Master volume", 1)); }, "1",
         "Sound\\Master volume \"1\" is stored as a number (dword) where this setting is text (sz); 1 is used",
         "sz\tMaster volume\t1"},
        {"a dword stored as text", "Main Window", "sz\tTop\t7",
         [] { return Text(ReadRegistryDword("Main Window", "Top", 0)); }, "0",
         "Main Window\\Top \"7\" is stored as text (sz) where this setting is a number (dword); 0 is used",
         "dword\tTop\t0"},
        {"a text with a NUL byte", "Message archive", std::string("sz\tFile\ttrial\0.evt", 18),
         [] {
             char buf[64];
             ReadRegistryString("Message archive", "File", "", buf, sizeof buf);
             // The copy ends at the first NUL in buf, so the expected "" means that not even
             // "trial" was handed over.
             return std::string(buf);
         },
         "", "Message archive\\File \"trial\\x00.evt\" holds a NUL byte; the empty text is used", "sz\tFile\t\n"},
        {"a pick the program never writes back", "D3D Device Settings", "dword\tMulti-sample type\t77",
         [] { return Text(ReadRegistryChoice("D3D Device Settings", "Multi-sample type", 0, 0, 16)); }, "0",
         "D3D Device Settings\\Multi-sample type \"77\" lies outside 0..16; 0 is used",
         "dword\tMulti-sample type\t0"},
    };
}

std::string StoreText()
{
    std::ifstream in(platform::RegistryFilePath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int LinesWith(const std::string& part)
{
    int n = 0;
    for (const std::string& line : testsupport::LogLines())
        n += line.find(part) != std::string::npos;
    return n;
}

TEST(SettingsSaidAsWrittenTest, aRefusedSettingIsSaidInTheFilesWordsOnceAndItsDefaultWrittenInItsPlace)
{
    for (const Refused& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A folder for each case keeps one case's repaired file from being read by the next.
        testsupport::TempFolder folder;
        setenv("BRELMORA_CONFIG_DIR", folder.Path().c_str(), 1);
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the first read.
        std::ofstream(platform::RegistryFilePath(), std::ios::binary)
            << "[Software\\\\Fenzik\\\\Brelmora\\\\" << c.section << "]\n"
            << c.storedLine << "\ndword\tNeighbour\t5\n";
        testsupport::StartEmptyLog();
        EXPECT_EQ(c.value, c.read());
        EXPECT_EQ(c.value, c.read()) << "read again, as at the next opening";
        EXPECT_EQ(1, LinesWith(platform::RegistryFilePath() + ": " + c.said))
            << testing::PrintToString(testsupport::LogLines());
        // Together with the count above, this rules out a second line of any other wording, such
        // as one about the SafeMode write.
        EXPECT_EQ(1u, testsupport::LogLines().size()) << testing::PrintToString(testsupport::LogLines());
        const std::string after = StoreText();
        EXPECT_NE(std::string::npos, after.find(c.lineAfter)) << testing::PrintToString(after);
        EXPECT_NE(std::string::npos, after.find("dword\tNeighbour\t5\n")) << "the other settings stay";

        // The next start: nothing left to say.
        testsupport::StartEmptyLog();
        // Only the log was emptied. The file still holds what the earlier reads left, so silence
        // here shows that the written value is itself accepted.
        EXPECT_EQ(c.value, c.read());
        EXPECT_TRUE(testsupport::LogLines().empty()) << testing::PrintToString(testsupport::LogLines());
    }
}

} // namespace
