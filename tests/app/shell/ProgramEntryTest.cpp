#include "app/script/Scenario.h"
#include "app/services/RegistrySettings.h"
#include "app/shell/WinMain.h"
#include "platform/win/MessageBox.h"
#include "scene/objects/GameObject.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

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
        char path[MAX_PATH] = "junk";
        GetScenarioPathFromCommandLine(c.line, path);
        EXPECT_STREQ(c.path, path);
    }
    char path[MAX_PATH];
    GetScenarioPathFromCommandLine(std::string(400, 'x').c_str(), path);
    EXPECT_EQ(size_t(MAX_PATH - 1), std::string(path).size());
}

TEST(CommandLine, separateArgumentsAreJoinedWithBlanksQuotedWhenTheyHoldOne)
{
    char program[] = "Brelmora", plain[] = "demo.scn", blank[] = "/home/me/my demo.scn";
    char* one[] = {program, plain};
    char* spaced[] = {program, blank};
    EXPECT_EQ("demo.scn", JoinCommandLine(2, one));
    EXPECT_EQ("\"/home/me/my demo.scn\"", JoinCommandLine(2, spaced));
    char path[MAX_PATH];
    GetScenarioPathFromCommandLine(JoinCommandLine(2, spaced).c_str(), path);
    EXPECT_STREQ(blank, path);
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

TEST_F(ProgramEntryTest, aScenarioThatDoesNotOpenOrNamesNoModeEndsTheProgram)
{
    std::ofstream(m_folder.File("nomode.scn")) << "<Quenlow/>";
    std::ofstream(m_folder.File("broken.scn")) << "<Brelmora>";
    const std::string open = "Error opening scenario file.\nCheck command line parameters\nand file format.";
    const std::string mode = "Scenario file invalid mode.\nCheck name of root node.";
    struct Case {
        std::string line;
        std::string text;
    } cases[] = {
        {"", open},
        {"\"" + m_folder.File("missing.scn") + "\"", open},
        {m_folder.File("broken.scn"), open},
        {m_folder.File("nomode.scn"), mode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WriteRegistryDword("SafeMode", "SuccessfulCompletion", 1);
        MessageBoxService::ClearHistory();
        EXPECT_EQ(0, WinMain(nullptr, nullptr, c.line.c_str(), 1));
        ASSERT_EQ(1u, MessageBoxService::History().size());
        EXPECT_EQ(c.text, MessageBoxService::History()[0].text);
        EXPECT_EQ("Quenlow", MessageBoxService::History()[0].caption);
        EXPECT_EQ(UINT(MB_ICONERROR), MessageBoxService::History()[0].type & 0xF0);
        CScenario::Destroy();
    }
}

TEST_F(ProgramEntryTest, everyStartAfterAnUncleanEndAsksAndTheAnswerSetsSafeMode)
{
    WinMain(nullptr, nullptr, "", 1);
    EXPECT_EQ(0u, ReadRegistryDword("SafeMode", "SuccessfulCompletion", 9));
    EXPECT_EQ(0, CGameObject::GetSafeMode());
    for (int answer : {IDYES, IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        CScenario::Destroy();
        MessageBoxService::ClearHistory();
        MessageBoxService::QueueAnswer(answer);
        WinMain(nullptr, nullptr, "", 1);
        ASSERT_EQ(2u, MessageBoxService::History().size());
        EXPECT_EQ("Safe Mode", MessageBoxService::History()[0].caption);
        EXPECT_EQ(UINT(MB_ICONQUESTION | MB_YESNO), MessageBoxService::History()[0].type);
        EXPECT_EQ(answer == IDYES ? 1 : 0, CGameObject::GetSafeMode());
        EXPECT_EQ(0u, ReadRegistryDword("SafeMode", "SuccessfulCompletion", 9));
    }
    CGameObject::SetSafeMode(0);
}

} // namespace
