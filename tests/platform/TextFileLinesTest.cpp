// Every text file the program reads line by line reads the same whichever
// way an editor saved it: line feeds, carriage returns and line feeds,
// carriage returns alone, a UTF-8 byte-order mark at the start. The readers
// are those of the code: the settings store, effect files, shader files and
// the hosts file.
#include "platform/fs/TextLines.h"
#include "platform/gfx/effects/D3DXEffectFunctions.h"
#include "platform/gfx/effects/D3DXShader.h"
#include "platform/net/NameLookup.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryFile.h"
#include "support/TempFolder.h"

#include "NullDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Saved {
    const char* name;
    const char* lineEnd;
    bool bByteOrderMark;
};

// The first entry is the reference: the comparing test reads that form before the loop and
// measures the others against it, so it has to stay in front.
constexpr Saved kSavedAs[] = {
    {"line feeds", "\n", false},
    {"carriage returns and line feeds", "\r\n", false},
    {"a byte-order mark and line feeds", "\n", true},
    {"a byte-order mark, carriage returns and line feeds", "\r\n", true},
    {"carriage returns alone", "\r", false},
    {"a byte-order mark and carriage returns alone", "\r", true},
};

// Each line gets the line end, the last one included, and the mark is put once before the first
// line.
std::string Text(const std::vector<std::string>& lines, const Saved& saved)
{
    std::string text = saved.bByteOrderMark ? "\xEF\xBB\xBF" : "";
    for (const std::string& line : lines)
        text += line + saved.lineEnd;
    return text;
}

// What a reader made of the file, in a form to compare.
struct LineReader {
    const char* name;
    std::vector<std::string> lines;
    // Failure is reported in the returned text through the words "missing" and "refused", which
    // the test searches for. Sample lines whose content comes back in the result must therefore
    // not contain them.
    std::function<std::string(const std::string& path)> read;
};

std::string StoreValue(const platform::RegistryFile& store, const char* key, const char* name)
{
    platform::RegistryValue value;
    if (!store.GetValue(std::string("Software\\Fenzik\\Brelmora\\") + key, name, &value))
        return "missing";
    // A DWORD is turned into decimal digits; the bytes of other types are taken as text unchanged.
    if (value.type == REG_DWORD) {
        DWORD dword = 0;
        // Copied rather than cast, since the byte buffer promises no alignment for a DWORD. The
        // value must hold at least four bytes.
        std::memcpy(&dword, value.bytes.data(), sizeof dword);
        return std::to_string(dword);
    }
    return std::string(value.bytes.begin(), value.bytes.end());
}

// The effect reader keeps the device pointer, so the device must outlive the returned list.
std::vector<LineReader> Readers(IDirect3DDevice9* device)
{
    // Four backslashes in a section line of the source are two in the file, while the key that
    // StoreValue looks up has one: the file form doubles them. Each sample puts something that is
    // checked on or near its first line, where a byte-order mark would do harm, and something
    // further down that depends on the line ends.
    return {
        {"settings store",
         {"[Software\\\\Fenzik\\\\Brelmora\\\\Globals]", "sz\tGravity\t9", "[Software\\\\Fenzik\\\\Brelmora\\\\Sound]",
          "sz\tMaster volume\t0.5", "[Software\\\\Fenzik\\\\Brelmora\\\\VideoCapture]", "dword\tLengthSeconds\t12"},
         [](const std::string& path) {
             platform::RegistryFile store(path);
             std::string said;
             // Lines the store could not read are added to the result, so a stray carriage return
             // or mark shows up even when the three values are right. The list is fetched through
             // a static call, hence after the store has been made from the file.
             for (const std::string& line : platform::RegistryFile::TakeUnreadLines())
                 said += " unread: " + line;
             return StoreValue(store, "Globals", "Gravity") + " " + StoreValue(store, "Sound", "Master volume") +
                    " " + StoreValue(store, "VideoCapture", "LengthSeconds") + said;
         }},
        {"effect file",
         {"//! effect Probe 1", "//! common", "uniform float fProbe;", "//! vertex V", "void VertexMain() {}",
          "//! pixel P", "vec4 PixelMain() { return vec4(1.0); }", "//! technique T",
          "//! pass P0 vertex=V pixel=P shader=2.0"},
         [device](const std::string& path) {
             LPD3DXEFFECT effect = nullptr;
             LPD3DXBUFFER errors = nullptr;
             if (FAILED(D3DXCreateEffectFromFileA(device, path.c_str(), nullptr, nullptr, 0, nullptr, &effect,
                                                  &errors)))
                 return std::string("refused: ") +
                        (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
             // The parameter is declared near the top and the technique near the end, so together
             // they show that the file was read through. The answer is put into a string of its
             // own before the effect is released.
             const std::string found =
                 std::string(effect->GetTechniqueByName("T") ? "technique" : "missing technique") +
                 (effect->GetParameterByName(nullptr, "fProbe") ? " parameter" : " missing parameter");
             effect->Release();
             return found;
         }},
        {"shader file",
         {"uniform float fProbe;", "void main() {", "}"},
         [](const std::string& path) {
             LPD3DXBUFFER code = nullptr;
             LPD3DXBUFFER errors = nullptr;
             if (FAILED(D3DXCompileShaderFromFileA(path.c_str(), nullptr, nullptr, "main", "vs_2_0", 0, &code,
                                                   &errors, nullptr)))
                 return std::string("refused: ") +
                        (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
             // The program text handed on to the device.
             std::string text(static_cast<const char*>(code->GetBufferPointer()), code->GetBufferSize());
             // The text has been copied out by now; the buffer's bytes must not be used after the
             // release.
             code->Release();
             return text;
         }},
        {"hosts file",
         {"127.0.0.5 first-host", "127.0.0.6 second-host"},
         [](const std::string& path) {
             // The hosts file is set for the whole process, so both names are asked while it is in
             // force, and the null afterwards withdraws it again before the next reader runs.
             platform::net::SetHostsFileForTests(path.c_str());
             const bool bFirst = platform::net::IsNameAnswered("first-host");
             const bool bSecond = platform::net::IsNameAnswered("second-host");
             platform::net::SetHostsFileForTests(nullptr);
             return std::string(bFirst ? "first" : "missing first") + (bSecond ? " second" : " missing second");
         }},
    };
}

TEST(TextFileLinesTest, everyLineReadFileReadsAlikeWhateverItsLineEndsAndByteOrderMark)
{
    testsupport::TempFolder folder;
    nulltest::NullDevice device;
    const std::string path = folder.File("text");
    for (const LineReader& reader : Readers(device.Get())) {
        SCOPED_TRACE(reader.name);
        // Binary mode keeps the runtime on Windows from turning line feeds into pairs, which would
        // change the form under test. The stream closes at the end of the statement, before the
        // file is read.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << Text(reader.lines, kSavedAs[0]);
        const std::string expected = reader.read(path);
        // Without these two checks a reader that fails on every form alike would pass the
        // comparison.
        EXPECT_EQ(std::string::npos, expected.find("refused")) << expected;
        EXPECT_EQ(std::string::npos, expected.find("missing")) << expected;
        for (const Saved& saved : kSavedAs) {
            SCOPED_TRACE(saved.name);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << Text(reader.lines, saved);
            EXPECT_EQ(expected, reader.read(path));
        }
    }
}

// A carriage return and the line feed after it are one line end; a last
// line without an end is a line.
TEST(TextFileLinesTest, aLineFeedACarriageReturnOrBothInThatOrderEndALine)
{
    // The reverse order, a line feed and then a carriage return, makes two line ends, so "a\n\rb"
    // has an empty line in the middle. An end after the last line adds no empty line: "a\r" is one
    // line. The mark is dropped only at the very start; after the x it stays part of the text.
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\xEF\xBB\xBF", {}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\n\r\n", {"a", "b", ""}},
        {"a\r", {"a"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\n\n", {"", ""}},
        {"x\xEF\xBB\xBF\n", {"x\xEF\xBB\xBF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        platform::fs::TextLines lines(c.text);
        std::vector<std::string> got;
        for (std::string_view line; lines.Next(&line);)
            got.emplace_back(line);
        EXPECT_EQ(c.lines, got);
        std::string joined;
        for (const std::string& line : c.lines)
            joined += line + "\n";
        // The plain form keeps a missing last line end missing: "a\r\nb" becomes "a\nb", but "a\r"
        // becomes "a\n". Testing joined first also keeps back() away from the empty text.
        if (!joined.empty() && std::string(c.text).back() != '\n' && std::string(c.text).back() != '\r')
            joined.pop_back();
        EXPECT_EQ(joined, platform::fs::WithPlainLineEnds(c.text));
    }
}

} // namespace
