#include "app/shell/WinMain.h"
#include "platform/audio/MusicSynth.h"
#include "platform/fs/FolderFiles.h"
#include "platform/fs/NativeName.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

// A file of this system and the name the program knows it by; none when the
// program's code page cannot hold the name.
struct NameCase {
    const char* what;
    std::string native;
    std::optional<std::string> program;
};

const NameCase kNames[] = {
    {"ASCII", "TownRecon.mis", "TownRecon.mis"},
    {"a letter of the code page", "Re\xC3\xA7on.mis", "Re\xE7on.mis"},
    {"a letter beyond the code page", "Town\xE4\xBA\x94.mis", std::nullopt},
    {"a name that is no UTF-8", "Fa\xE7" "ade.mis", "Fa\xE7" "ade.mis"},
};

// The smallest song the MIDI reader takes: the files are read as every kind.
const std::string kContent("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\0", 22);

// What the program writes when it names the file in capitals.
std::string UpperCase(std::string name)
{
    for (char& c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7))
            c = char(byte - 0x20);
    }
    return name;
}

// The working folder holds Missions/<each name> and Folders/<each name>/,
// as a data folder does.
class NativeNameTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previous = stdfs::current_path();
        stdfs::current_path(m_folder.Path());
        stdfs::create_directories("Missions");
        for (const NameCase& name : kNames) {
            std::ofstream("Missions/" + name.native, std::ios::binary) << kContent;
            stdfs::create_directories("Folders/" + name.native);
        }
        platform::fs::SetRefusedFileSink([this](const std::string& file, const std::string& reason) {
            m_refusals.push_back(platform::fs::ShownNativeName(file) + ": " + reason);
        });
        platform::FileDialogService::SetScripted(true);
        platform::FileDialogService::ClearHistory();
        platform::MessageBoxService::ClearHistory();
    }
    void TearDown() override
    {
        platform::fs::SetRefusedFileSink(nullptr);
        stdfs::current_path(m_previous);
    }

    testsupport::TempFolder m_folder;
    stdfs::path m_previous;
    std::vector<std::string> m_refusals;
};

// Where a program name becomes a name of this system: each must reach the
// file, whichever way it is named there.
struct ToNativePlace {
    const char* where;
    std::function<std::string(const std::string& program)> reach; // the native name reached
};

std::string Proposed(const std::string& program)
{
    char file[260];
    std::snprintf(file, sizeof file, "%s", program.c_str());
    OPENFILENAME ofn{};
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = "Open Mission file";
    GetOpenFileName(&ofn); // no answer queued: cancelled
    return platform::FileDialogService::History().back().proposed;
}

const ToNativePlace kToNative[] = {
    {"the path conversion", [](const std::string& p) { return platform::fs::ToNativePath("Missions\\" + p); }},
    {"the case-blind lookup",
     [](const std::string& p) { return platform::fs::ToNativePath("MISSIONS\\" + UpperCase(p)); }},
    {"reading a file",
     [](const std::string& p) {
         std::string bytes;
         return platform::fs::ReadWholeFile("missions\\" + p, &bytes, platform::fs::FileKind::kXml) &&
                        bytes == kContent
                    ? "read"
                    : "not read";
     }},
    {"reading a song",
     [](const std::string& p) {
         std::vector<unsigned char> song;
         return platform::audio::MusicSynth::LoadMidiFile(("Missions\\" + p).c_str(), &song) ? "read" : "not read";
     }},
    {"the file dialog's proposal", [](const std::string& p) { return Proposed("Missions\\" + p); }},
};

TEST_F(NativeNameTest, everyPlaceAProgramNameBecomesANativeOneReachesTheFile)
{
    for (const NameCase& name : kNames) {
        if (!name.program)
            continue; // the program has no name for it
        const std::string native = "Missions/" + name.native;
        for (const ToNativePlace& place : kToNative) {
            const std::string expected = std::string(place.where).rfind("reading", 0) == 0 ? "read" : native;
            EXPECT_EQ(expected, place.reach(*name.program)) << name.what << ", " << place.where;
        }
    }
}

// Where a name of this system becomes a program name: each gives the
// program's name, or refuses one the code page cannot hold and says why.
struct ToProgramPlace {
    const char* where;
    // The program name given, or "refused: " and what was said.
    std::function<std::string(const std::string& native, const std::vector<std::string>& refusals)> take;
};

std::string Refusal(const std::string& text) { return "refused: " + text; }

std::string Chosen(const std::string& native)
{
    platform::FileDialogService::QueueAnswer((stdfs::current_path() / "Missions" / native).string());
    char file[260] = "";
    OPENFILENAME ofn{};
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = "Open Mission file";
    if (GetOpenFileName(&ofn))
        return stdfs::path(file).filename().string();
    const auto& boxes = platform::MessageBoxService::History();
    return Refusal(boxes.empty() ? "nothing said" : boxes.back().text);
}

std::string Listed(const std::string& native, const std::vector<std::string>& refusals)
{
    std::string program;
    platform::fs::ToProgramName(native, &program);
    for (const std::string& file : platform::fs::ListFolderFiles("Missions", ".mis"))
        if (file == program)
            return file;
    return Refusal(refusals.empty() ? "nothing said" : refusals.back());
}

std::string FromCommandLine(const std::string& native)
{
    std::string word = native;
    char* argv[] = {const_cast<char*>("Brelmora"), word.data()};
    const std::string fault = CommandLineFault(2, argv);
    return fault.empty() ? JoinCommandLine(2, argv) : Refusal(fault);
}

// A working folder the program cannot name is named "." for it, which still
// reaches it.
std::string InWorkingFolder(const std::string& native)
{
    const stdfs::path before = stdfs::current_path();
    stdfs::current_path(before / "Folders" / native);
    const std::string folder = platform::fs::ProgramWorkingFolder();
    const bool reached = stdfs::equivalent(platform::fs::ToNativePath(folder), stdfs::current_path());
    stdfs::current_path(before);
    if (!reached)
        return "another folder";
    return folder == "." ? Refusal("its name holds <U+4E94>, named \".\"") : stdfs::path(folder).filename().string();
}

TEST_F(NativeNameTest, everyPlaceANativeNameBecomesAProgramOneKeepsItOrRefusesIt)
{
    const ToProgramPlace places[] = {
        {"the file dialog's answer", [](const std::string& n, const auto&) { return Chosen(n); }},
        {"a folder listed", Listed},
        {"the command line", [](const std::string& n, const auto&) { return FromCommandLine(n); }},
        {"the working folder", [](const std::string& n, const auto&) { return InWorkingFolder(n); }},
    };
    for (const NameCase& name : kNames) {
        for (const ToProgramPlace& place : places) {
            platform::MessageBoxService::ClearHistory();
            m_refusals.clear();
            const std::string taken = place.take(name.native, m_refusals);
            if (name.program)
                EXPECT_EQ(*name.program, taken) << name.what << ", " << place.where;
            else
                EXPECT_TRUE(taken.rfind("refused: ", 0) == 0 && taken.find("holds <U+4E94>") != std::string::npos)
                    << place.where << ": " << taken;
        }
    }
}

// The working folder's own name holds a letter beyond the code page: the
// program reads its files there by relative names. A file the dialogs give
// in that folder is named the same way, and so reached; only a name whose
// own part the code page lacks is refused.
TEST_F(NativeNameTest, aFileChosenUnderAWorkingFolderTheProgramCannotNameIsNamedFromThere)
{
    const stdfs::path working = stdfs::current_path() / "Folders" / "Town\xE4\xBA\x94.mis";
    stdfs::create_directories(working / "Missions");
    stdfs::create_directories(working.parent_path() / "Other");
    stdfs::current_path(working);
    struct Case {
        stdfs::path chosen;
        std::optional<std::string> program;
    } cases[] = {
        {working / "saved.txt", "saved.txt"},
        {working / "Missions" / "Re\xC3\xA7on.mis", "Missions/Re\xE7on.mis"},
        // Outside it, a whole path the program can hold stays whole.
        {working.parent_path() / "Other" / "x.txt", (working.parent_path() / "Other" / "x.txt").string()},
        {working / "Re\xE4\xBA\x94on.mis", std::nullopt},
    };
    for (BOOL (*ask)(OPENFILENAME*) : {&GetOpenFileName, &GetSaveFileName}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.chosen.string());
            std::ofstream(c.chosen) << "x";
            platform::MessageBoxService::ClearHistory();
            platform::FileDialogService::QueueAnswer(c.chosen.string());
            char file[260] = "";
            OPENFILENAME ofn{};
            ofn.lpstrFile = file;
            ofn.nMaxFile = sizeof file;
            ofn.lpstrTitle = "Save Log File";
            if (!c.program) {
                EXPECT_FALSE(ask(&ofn));
                const auto& boxes = platform::MessageBoxService::History();
                ASSERT_FALSE(boxes.empty());
                EXPECT_NE(std::string::npos, boxes.back().text.find("its name holds <U+4E94>")) << boxes.back().text;
                continue;
            }
            ASSERT_TRUE(ask(&ofn)) << "refused";
            EXPECT_EQ(*c.program, file);
            EXPECT_TRUE(stdfs::equivalent(platform::fs::ToNativePath(file), c.chosen)) << "another file";
        }
    }
}

// A listed folder gives each file it can name once, in name order, and says
// the one it cannot, once.
TEST_F(NativeNameTest, aFolderListsTheNamesTheProgramCanHoldAndSaysTheOther)
{
    const std::vector<std::string> expected = {"Fa\xE7" "ade.mis", "Re\xE7on.mis", "TownRecon.mis"};
    EXPECT_EQ(expected, platform::fs::ListFolderFiles("missions", ".MIS"));
    ASSERT_EQ(1u, m_refusals.size());
    EXPECT_NE(std::string::npos, m_refusals[0].find("Missions/Town<U+4E94>.mis: its name holds <U+4E94>, a character "
                                                    "the program's code page (Windows-1252) does not have"))
        << m_refusals[0];
}

// Windows compares names without case across its code page: a name written
// in capitals by the program finds the accented file, and only that one.
TEST(NativeNameCaseTest, lettersOfTheCodePageCompareWithoutCase)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Re\xE7on", "RE\xC7ON", true},   // ç Ç
        {"\x9C" "uvre", "\x8C" "UVRE", true}, // œ Œ
        {"\xFF", "\x9F", true},            // ÿ Ÿ
        {"\xF7", "\xD7", false},           // ÷ is no small ×
        {"Recon", "Re\xE7on", false},
        {"ab", "abc", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.same, platform::fs::SameNameWithoutCase(c.a, c.b)) << c.a << " / " << c.b;
}

} // namespace
