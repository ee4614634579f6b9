#include "app/script/Scenario.h"
#include "app/services/RegistrySettings.h"
#include "app/shell/WinMain.h"
#include "platform/win/MessageBox.h"
#include "scene/objects/GameObject.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include "BuildPaths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::MessageBoxService;

TEST(CommandLine, theScenarioPathIsBetweenTheFirstAndLastQuoteOrTheWholeLine)
{
    struct Case {
        const char* line;
        const char* path;
    } cases[] = {
        {"demo.scn", "demo.scn"},
        {"  \"C:\\My Scenarios\\demo.scn\"  ", "C:\\My Scenarios\\demo.scn"},
        {"\"a b.scn", "a b.scn"},
        {"x \"a\" \"b\" y", "a\" \"b"},
        {"", ""},
        {"\"\"", ""},
        {"bare path with blanks.scn", "bare path with blanks.scn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(c.path, GetScenarioPathFromCommandLine(c.line));
    }
    // A path as long as the system takes stays whole.
    EXPECT_EQ(std::string(4000, 'x'), GetScenarioPathFromCommandLine(std::string(4000, 'x').c_str()));
}

TEST(CommandLine, separateArgumentsAreJoinedWithBlanksQuotedWhenTheyHoldOne)
{
    char program[] = "Brelmora", plain[] = "demo.scn", blank[] = "/home/me/my demo.scn";
    char* one[] = {program, plain};
    char* spaced[] = {program, blank};
    EXPECT_EQ("demo.scn", JoinCommandLine(2, one));
    EXPECT_EQ("\"/home/me/my demo.scn\"", JoinCommandLine(2, spaced));
    EXPECT_EQ(blank, GetScenarioPathFromCommandLine(JoinCommandLine(2, spaced).c_str()));
}

// A file manager gives a scenario by its whole path, which may run through a
// folder whose name the code page cannot hold ("x 目录"): a path that reaches
// the scenario from the working folder by names the program holds is taken
// that way, however it is written; only a path with no such way is refused,
// with its reason.
TEST(CommandLine, aScenarioUnderAFolderTheCodePageCannotNameIsTakenByTheWayFromTheWorkingFolder)
{
    namespace stdfs = std::filesystem;
    testsupport::TempFolder folder;
    const std::string foreign = "x \xE7\x9B\xAE\xE5\xBD\x95"; // x 目录
    const stdfs::path before = stdfs::current_path();
    const stdfs::path demo = folder.Path() / foreign / "demo";
    stdfs::create_directories(demo / "sub");
    std::ofstream(demo / "demo.scn") << "<Brelmora/>";
    std::ofstream(demo / "sub" / "inner.scn") << "<Brelmora/>";
    std::ofstream(folder.Path() / "outer.scn") << "<Brelmora/>";
    struct Case {
        const char* what;
        stdfs::path working;
        std::string given;
        std::optional<std::string> taken; // none: refused for the folder's name
    } cases[] = {
        {"absolute, the foreign folder above the working one", demo, (demo / "demo.scn").string(), "demo.scn"},
        {"absolute, into a folder below", demo, (demo / "sub" / "inner.scn").string(), "sub/inner.scn"},
        {"absolute, a path the program holds as it is", demo, (folder.Path() / "outer.scn").string(),
         (folder.Path() / "outer.scn").string()},
        {"relative", demo, "demo.scn", "demo.scn"},
        {"from here", demo, "./demo.scn", "./demo.scn"},
        {"up and back down through the foreign folder", demo / "sub", "../../../" + foreign + "/demo/demo.scn",
         "../demo.scn"},
        {"the foreign folder below the working one", folder.Path(), foreign + "/demo/demo.scn", std::nullopt},
        {"absolute, the foreign folder below the working one", folder.Path(), (demo / "demo.scn").string(),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stdfs::current_path(c.working);
        std::string word = c.given;
        char program[] = "Brelmora";
        char* argv[] = {program, word.data()};
        const std::string fault = CommandLineFault(2, argv);
        const std::string line = JoinCommandLine(2, argv);
        stdfs::current_path(before);
        if (!c.taken) {
            EXPECT_NE(std::string::npos, fault.find("its name holds <U+76EE>")) << fault;
            continue;
        }
        EXPECT_EQ("", fault);
        EXPECT_EQ(*c.taken, GetScenarioPathFromCommandLine(line.c_str()));
    }
}

class ProgramEntryTest : public testing::Test {
protected:
    void SetUp() override
    {
        WriteRegistryDword("SafeMode", "SuccessfulCompletion", 1);
        MessageBoxService::ClearHistory();
    }
    void TearDown() override
    {
        CScenario::Destroy();
        MessageBoxService::ClearHistory();
    }

    testsupport::TempFolder m_folder;
};

// A scenario that cannot be run is refused before anything else starts, in
// one box that names the file and why, and the start ends as a failure, but
// a clean one: the next start asks nothing. One that can be run opens
// wherever it lies and whatever its name.
TEST_F(ProgramEntryTest, aScenarioThatCannotRunIsRefusedWithItsFileAndReasonAndAnyOtherOpens)
{
    const std::string open = "Error opening scenario file.\nCheck command line parameters\nand file format.";
    const std::string mode = "Scenario file invalid mode.\nCheck name of root node.";
    const std::string scenario = "<Brelmora><Environment/></Brelmora>";
    // Folders of 240 bytes, as deep as a path of n bytes needs.
    auto deep = [this](std::size_t n) {
        std::filesystem::path folder = m_folder.Path();
        while (folder.string().size() + 241 + 20 <= n)
            folder /= std::string(240, 'd');
        folder /= std::string(n - folder.string().size() - 10, 'e');
        std::filesystem::create_directories(folder);
        return (folder / "demo.scn").string();
    };
    struct Case {
        std::string path;
        const char* bytes; // null: none written
        std::string text;  // empty: the scenario opens
        std::string reason;
    } cases[] = {
        {"", nullptr, open, "No scenario file is named on the command line."},
        {m_folder.File("empty.scn"), "", open, "the file is empty"},
        {m_folder.File("folder.scn"), nullptr, open, "it is a folder, not a regular file"},
        {m_folder.File("missing.scn"), nullptr, open, "No such file or directory"},
        {m_folder.File("unreadable.scn"), scenario.c_str(), open, "Permission denied"},
        {m_folder.File("text.scn"), "Brelmora", open, "it is not well-formed XML (line 1: "},
        {m_folder.File("broken.scn"), "<Brelmora>", open, "it is not well-formed XML (line 1: "},
        {m_folder.File("nomode.scn"), "<Quenlow/>", mode,
         "its root element is \"Quenlow\", not Plemwick, Brelmora, Tessivar, Corvandel or Wheelchair"},
        {deep(300), scenario.c_str(), "", ""},
        {deep(4000), scenario.c_str(), "", ""},
        {m_folder.File("My Scenarios/Übung Straße.scn"), scenario.c_str(), "", ""},
    };
    std::filesystem::create_directories(m_folder.File("folder.scn"));
    std::filesystem::create_directories(m_folder.File("My Scenarios"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 80) + " (" + std::to_string(c.path.size()) + " bytes)");
        if (c.bytes)
            std::ofstream(c.path) << c.bytes;
        if (c.path.find("unreadable") != std::string::npos) {
            // Root reads any file.
            if (::geteuid() == 0)
                continue;
            std::filesystem::permissions(c.path, std::filesystem::perms::none);
        }
        const std::string line = "\"" + c.path + "\"";
        if (c.text.empty()) {
            ASSERT_EQ(0, CScenario::Create(GetScenarioPathFromCommandLine(line.c_str()).c_str()));
            EXPECT_EQ("", CScenario::GetOpenFailure());
            EXPECT_EQ(1, CScenario::GetGameMode());
            CScenario::Destroy();
            continue;
        }
        WriteRegistryDword("SafeMode", "SuccessfulCompletion", 1);
        MessageBoxService::ClearHistory();
        EXPECT_EQ(kRefusedScenario, WinMain(nullptr, nullptr, line.c_str(), 1));
        ASSERT_EQ(1u, MessageBoxService::History().size());
        const platform::MessageBoxRecord& box = MessageBoxService::History()[0];
        EXPECT_EQ(0u, box.text.rfind(c.text + "\n\n" + c.path, 0)) << box.text;
        EXPECT_NE(std::string::npos, box.text.find(c.reason)) << box.text;
        EXPECT_EQ("Quenlow", box.caption);
        EXPECT_EQ(UINT(MB_ICONERROR), box.type & 0xF0);
        EXPECT_EQ(1u, ReadRegistryDword("SafeMode", "SuccessfulCompletion", 9));
        CScenario::Destroy();
    }
}

// The program itself: a scenario it refuses, or words that name no one
// scenario, end it with a failing status, before any window, the box that
// says what is wrong in its output.
TEST_F(ProgramEntryTest, theProgramEndsWithAFailingStatusWhenItRefusesItsScenario)
{
    const std::string empty = m_folder.File("empty.scn"), errors = m_folder.File("stderr.txt");
    const std::string scenario = m_folder.File("demo.scn"), other = m_folder.File("other.scn");
    std::ofstream(empty).flush();
    for (const std::string& file : {scenario, other})
        std::ofstream(file) << "<Brelmora><Environment/></Brelmora>";
    const struct {
        std::string words;
        std::string told;
    } cases[] = {
        {"'" + empty + "'", empty + ": the file is empty"},
        {"'" + scenario + "' '" + other + "'",
         "The command line names 2 scenario files; name one: " + scenario + ", " + other},
        {"--windowed '" + scenario + "'", "Unknown option on the command line: --windowed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        const std::string command = "env QT_QPA_PLATFORM=offscreen BRELMORA_SCRIPTED_ANSWERS=ok BRELMORA_CONFIG_DIR='" +
                                    m_folder.Path().string() + "' '" + BRELMORA_PROGRAM + "' " + c.words + " 2>'" +
                                    errors + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(kRefusedScenario, WEXITSTATUS(status));
        const std::string output = testsupport::ReadFileBytes(errors);
        EXPECT_NE(std::string::npos, output.find("Message box \"Quenlow\": Error opening scenario file."));
        EXPECT_NE(std::string::npos, output.find(c.told)) << output;
    }
}

// A run that ended uncleanly (a crash, a kill) leaves the mark of a run in
// progress; every start after it asks, until a run ends cleanly. A refused
// scenario is such a clean end.
TEST_F(ProgramEntryTest, everyStartAfterAnUncleanEndAsksAndTheAnswerSetsSafeMode)
{
    WinMain(nullptr, nullptr, "", 1);
    EXPECT_EQ(1u, ReadRegistryDword("SafeMode", "SuccessfulCompletion", 9));
    EXPECT_EQ(0, CGameObject::GetSafeMode());
    for (int answer : {IDYES, IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        CScenario::Destroy();
        WriteRegistryDword("SafeMode", "SuccessfulCompletion", 0);
        MessageBoxService::ClearHistory();
        MessageBoxService::QueueAnswer(answer);
        WinMain(nullptr, nullptr, "", 1);
        ASSERT_EQ(2u, MessageBoxService::History().size());
        EXPECT_EQ("Safe Mode", MessageBoxService::History()[0].caption);
        EXPECT_EQ(UINT(MB_ICONQUESTION | MB_YESNO), MessageBoxService::History()[0].type);
        EXPECT_EQ(answer == IDYES ? 1 : 0, CGameObject::GetSafeMode());
    }
    CGameObject::SetSafeMode(0);
}

} // namespace
