/*
 * Drives the static CScenario reader and writer with small XML files made on the spot, then checks
 * what its getters, script events and save path give back. A test writes its XML through Open,
 * which leaves one scenario loaded in state that all the CScenario calls share; Destroy must drop
 * it before the next load. Saving and the closing question run without a user: answers are queued
 * in the dialog and message box services before the call that needs them, and the box history is
 * read afterwards. What a save wrote is judged both as raw text and by loading it again.
 */
#include "app/script/Scenario.h"
#include "platform/fs/ReadFile.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include <sstream>
#include <string>

namespace {

using platform::FileDialogService;
using platform::MessageBoxService;

using testsupport::ReadFileBytes;

// Holds a temporary folder of its own for each test, since gtest builds a new fixture object every
// time. The scenario and the two dialog histories are static and outlive that object, so they are
// reset by hand in TearDown, which gtest also runs after a failed ASSERT has left the test body
// early.
class ScenarioTest : public testing::Test {
protected:
    void TearDown() override
    {
        CScenario::Destroy();
        MessageBoxService::ClearHistory();
        FileDialogService::ClearHistory();
    }

    // Writes the XML over whatever an earlier call left at Path() and returns Create's result, 0
    // for success. The stream is a temporary that closes at the end of its statement, so the whole
    // text is on disk before Create reads it.
    int Open(const std::string& xml)
    {
        std::ofstream(Path()) << xml;
        return CScenario::Create(Path().c_str());
    }

    std::string Path() const { return m_folder.File("test.scn"); }

    testsupport::TempFolder m_folder;
};

TEST_F(ScenarioTest, theRootNamesTheGameModeWithoutRegardToCase)
{
    // The root's whole name must match: "TESSIVAR" gives 2 in capitals, but "Brelmora2" gives -1
    // and not the 1 of "Brelmora". An unknown root is no load failure, so Create still returns 0
    // for it.
    struct Case {
        const char* root;
        int mode;
    } cases[] = {
        {"Plemwick", 0}, {"Brelmora", 1}, {"TESSIVAR", 2}, {"corvandel", 3},
        {"wheelchair", 4}, {"Quenlow", -1}, {"Brelmora2", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        ASSERT_EQ(0, Open(std::string("<") + c.root + "/>"));
        EXPECT_EQ(c.mode, CScenario::GetGameMode());
        CScenario::Destroy();
    }
}

TEST_F(ScenarioTest, aFileThatDoesNotLoadFailsAndEveryGetterGivesItsDefault)
{
    // Neither element is closed, so this is not well-formed XML. Edit='0' stands in the part that
    // could be read, yet IsEditAllowed must give its default of 1: nothing of a broken file may
    // show through.
    std::ofstream(Path()) << "<Brelmora><Environment Edit='0'>";
    EXPECT_NE(0, CScenario::Create(Path().c_str()));
    char name[MAX_PATH] = "untouched";
    // A value the test's files never hold, so a getter that wrote to cache in spite of failing
    // would be noticed.
    int cache = -5;
    EXPECT_EQ(-1, CScenario::GetGameMode());
    EXPECT_EQ(1, CScenario::IsEditAllowed());
    EXPECT_EQ(nullptr, CScenario::GetLogfileName());
    EXPECT_FALSE(CScenario::GetTerrainName(name, &cache));
    EXPECT_EQ(-5, cache);
    EXPECT_FALSE(CScenario::GetSceneName(0, name));
    EXPECT_EQ(0, CScenario::GetScriptState());
    CScenario::Destroy();
    EXPECT_NE(0, CScenario::Create(m_folder.File("missing.scn").c_str()));
    CScenario::Destroy();
    EXPECT_NE(0, CScenario::Create(""));
}

TEST_F(ScenarioTest, theEnvironmentGettersFollowTheFileAndTheirDefaults)
{
    // Edit and Cache are left out here, so the 1 expected for both below is their default.
    ASSERT_EQ(0, Open(R"(<Brelmora Logfile="run.log">
  <Environment>
    <Terrain Name="Terrain\demo.sem"/>
    <Map Name="map.bmp"/>
    <Scenes><Scene Name="a.mob"/><Other Name="b.mob"/><Scene Name="c.mob"/></Scenes>
    <Missions><Mission Name="one.mis"/><Mission/><Mission Name="three.mis"/></Missions>
  </Environment>
</Brelmora>)"));
    char name[MAX_PATH] = "";
    int cache = 0;
    ASSERT_TRUE(CScenario::GetTerrainName(name, &cache));
    EXPECT_STREQ("Terrain\\demo.sem", name);
    EXPECT_EQ(1, cache);
    EXPECT_EQ(1, CScenario::IsEditAllowed());
    ASSERT_TRUE(CScenario::GetMapName(name));
    EXPECT_STREQ("map.bmp", name);
    EXPECT_FALSE(CScenario::GetOverlayName(name));
    char* log = CScenario::GetLogfileName();
    ASSERT_NE(nullptr, log);
    EXPECT_STREQ("run.log", log);
    // GetLogfileName hands over a new array that the caller must free with delete[]; the other
    // name getters fill the caller's buffer.
    delete[] log;

    // The index counts the children of Scenes whatever their element is called: the one named
    // Other is still number 1.
    const char* scenes[] = {"a.mob", "b.mob", "c.mob"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(CScenario::GetSceneName(i, name)) << i;
        EXPECT_STREQ(scenes[i], name);
    }
    EXPECT_FALSE(CScenario::GetSceneName(3, name));
    EXPECT_FALSE(CScenario::GetSceneName(-1, name));
    // A child without a Name ends the list.
    EXPECT_TRUE(CScenario::GetMissionName(0, name));
    EXPECT_FALSE(CScenario::GetMissionName(1, name));
}

// Every file the scenario names keeps its letters: one of the code page
// ("\xE7") names its file, one beyond it ("&#20116;") is written by its code
// point, never blanked into another name, and said once with the reason.
TEST_F(ScenarioTest, aFileNameBeyondTheCodePageIsSaidWithItsReasonAndNeverBlanked)
{
    std::vector<std::string> said;
    // The sink keeps a reference to said, a local of this test, so it is taken out again at the
    // end before said goes away.
    platform::fs::SetRefusedFileSink(
        [&said](const std::string& file, const std::string& reason) { said.push_back(file + ": " + reason); });
    struct Letter {
        const char* xml;
        const char* program;
        bool refused;
    } letters[] = {{"&#231;", "\xE7", false}, {"&#20116;", "<U+4E94>", true}};
    using Getter = std::function<bool(char*)>;
    // Gives all six getters one shape, so the loop below can run the same checks on each; the null
    // passed to GetTerrainName leaves out the cache value.
    const std::pair<const char*, Getter> getters[] = {
        {"Terrain", [](char* n) { return CScenario::GetTerrainName(n, nullptr); }},
        {"Map", [](char* n) { return CScenario::GetMapName(n); }},
        {"Overlay", [](char* n) { return CScenario::GetOverlayName(n); }},
        {"Scene", [](char* n) { return CScenario::GetSceneName(0, n); }},
        {"Mission", [](char* n) { return CScenario::GetMissionName(0, n); }},
        {"Logfile",
         [](char* n) {
             // The unique_ptr frees the array after its text is copied, so this getter fills a
             // buffer like the others.
             std::unique_ptr<char[]> log(CScenario::GetLogfileName());
             std::snprintf(n, MAX_PATH, "%s", log ? log.get() : "");
             return log != nullptr;
         }},
    };
    for (const Letter& letter : letters) {
        // The letter goes in as a character reference, so the file on disk stays plain ASCII and
        // the XML parser makes the letter: 231 is hex E7 and 20116 is hex 4E94.
        const std::string name = std::string("Re") + letter.xml + "on";
        ASSERT_EQ(0, Open("<Brelmora Logfile=\"" + name + ".log\"><Environment><Terrain Name=\"" + name +
                          ".sem\"/><Map Name=\"" + name + ".bmp\"/><Overlay Name=\"" + name +
                          ".ovl\"/><Scenes><Scene Name=\"" + name + ".mob\"/></Scenes><Missions><Mission "
                          "Name=\"Missions\\" + name + ".mis\"/></Missions></Environment></Brelmora>"));
        for (const auto& [what, get] : getters) {
            SCOPED_TRACE(std::string(what) + " " + letter.xml);
            // Cleared after the load and before every getter, so the count of one below belongs to
            // this single call.
            said.clear();
            char got[MAX_PATH] = "";
            ASSERT_TRUE(get(got));
            EXPECT_NE(std::string::npos, std::string(got).find(std::string("Re") + letter.program + "on."));
            if (letter.refused) {
                ASSERT_EQ(1u, said.size());
                // The sink is told the name in UTF-8, where U+4E94 is the bytes E4 BA 94, while
                // the getter's buffer holds the code page form with <U+4E94> written out.
                EXPECT_NE(std::string::npos, said[0].find("Re\xE4\xBA\x94on.")) << said[0];
                EXPECT_NE(std::string::npos, said[0].find(": its name holds <U+4E94>, a character the program's code "
                                                          "page (Windows-1252) does not have"))
                    << said[0];
            } else {
                // gtest evaluates the streamed said[0] only when the check fails, which is when
                // said has an element.
                EXPECT_TRUE(said.empty()) << said[0];
            }
        }
        CScenario::Destroy();
    }
    platform::fs::SetRefusedFileSink(nullptr);
}

TEST_F(ScenarioTest, editCacheAndLogfileAttributes)
{
    // The name and the cache value are independent: in the third row Terrain has no Name, so the
    // getter returns false, yet it still writes the 0 from Cache. An empty Logfile counts as none.
    struct Case {
        const char* xml;
        int edit;
        int cache; // -1: no Terrain element, cache left alone
        bool terrainName;
        bool logfile;
    } cases[] = {
        {"<Brelmora/>", 1, -1, false, false},
        {"<Brelmora Logfile=''><Environment Edit='0'/></Brelmora>", 0, -1, false, false},
        {"<Brelmora><Environment><Terrain Cache='0'/></Environment></Brelmora>", 1, 0, false, false},
        {"<Brelmora Logfile='x.txt'><Environment Edit='1'><Terrain Name='t.sem' Cache='0'/></Environment></Brelmora>",
         1, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        ASSERT_EQ(0, Open(c.xml));
        EXPECT_EQ(c.edit, CScenario::IsEditAllowed());
        char name[MAX_PATH] = "";
        int cache = -1;
        EXPECT_EQ(c.terrainName, CScenario::GetTerrainName(name, &cache));
        EXPECT_EQ(c.cache, cache);
        char* log = CScenario::GetLogfileName();
        EXPECT_EQ(c.logfile, log != nullptr);
        delete[] log;
        CScenario::Destroy();
    }
}

// The events stand against their time order, at 30, 20, 10 and no time at all, so reading them in
// file order would fail the tests. The convoy mixes a Leg with a PathSegment, and After follows
// Script so that a save can be seen to move the script.
const char* kScripted = R"(<Brelmora Logfile="keep.log">
  <!-- kept as it was -->
  <Environment Edit="0"><Terrain Name="t.sem" Cache="0"/></Environment>
  <Script>
    <ThreatCloud Time="30" Coords="1,2,0"/>
    <LaunchConvoy Time="20" ManifestName="Trucks"><Leg StartCoords="1,2" EndCoords="3,4"/><PathSegment StartCoords="3,4" EndCoords="5,6"/></LaunchConvoy>
    <LaunchMission Time="10" Name="Missions\a.mis"/>
    <LaunchConvoy ManifestName="Jeeps" MissionName="b.mis"/>
  </Script>
  <After Name="x"/>
</Brelmora>)";

TEST_F(ScenarioTest, theScriptIsReadSortedByStartTimeWithItsDefaults)
{
    ASSERT_EQ(0, Open(kScripted));
    ASSERT_EQ(4, CScenario::GetEventCount());
    EXPECT_EQ(1, CScenario::GetScriptState());
    // The convoy without a Time starts at 0 and so comes first, before the mission at 10, the
    // trucks at 20 and the cloud at 30.
    const SCRIPTEVENT* jeeps = CScenario::GetEvent(0);
    EXPECT_EQ(SCRIPTEVENT::kLaunchConvoy, jeeps->nKind);
    EXPECT_STREQ("Jeeps", jeeps->pszName);
    EXPECT_STREQ("b.mis", jeeps->pszMissionName);
    EXPECT_STREQ("Missions\\a.mis", CScenario::GetEvent(1)->pszName);
    const SCRIPTEVENT* trucks = CScenario::GetEvent(2);
    ASSERT_EQ(2, trucks->nLegs);
    EXPECT_EQ(nullptr, trucks->pszMissionName);
    // The second leg is the PathSegment ending at "5,6": both element names are read into the same
    // list, in file order.
    EXPECT_EQ(5.0f, trucks->pLegs[1].fEndX);
    const SCRIPTEVENT* cloud = CScenario::GetEvent(3);
    EXPECT_EQ(SCRIPTEVENT::kThreatCloud, cloud->nKind);
    // The cloud names no Speed, so this is the default.
    EXPECT_EQ(0.5f, cloud->fSpeed);
    EXPECT_EQ(2.0f, cloud->afCoords[1]);
}

TEST_F(ScenarioTest, anUnknownScriptElementLeavesNoScript)
{
    // The valid LaunchMission before the unknown element is dropped as well, while the load itself
    // still succeeds.
    ASSERT_EQ(0, Open("<Brelmora><Script><LaunchMission Time='1'/><Explode/></Script></Brelmora>"));
    EXPECT_EQ(0, CScenario::GetEventCount());
    EXPECT_EQ(0, CScenario::GetScriptState());
}

TEST_F(ScenarioTest, savingRewritesOnlyTheScriptAndPutsItLast)
{
    ASSERT_EQ(0, Open(kScripted));
    std::string saved = m_folder.File("saved.scn");
    FileDialogService::QueueAnswer(saved);
    ASSERT_TRUE(CScenario::SaveAs());
    EXPECT_EQ(saved, CScenario::GetPath());
    CScenario::Destroy();

    std::string text = ReadFileBytes(saved);
    EXPECT_NE(std::string::npos, text.find("<!-- kept as it was -->"));
    EXPECT_NE(std::string::npos, text.find("Logfile=\"keep.log\""));
    EXPECT_NE(std::string::npos, text.find("<Terrain Name=\"t.sem\" Cache=\"0\"/>"));
    // In the source After followed Script; the save takes the old script out and appends the new
    // one at the end of the root.
    EXPECT_LT(text.find("<After"), text.find("<Script>"));
    // A leg read from a Leg element is written as PathSegment, so the old spelling is gone from
    // the saved file.
    EXPECT_NE(std::string::npos, text.find("<PathSegment StartCoords=\"1,2\" EndCoords=\"3,4\"/>"));
    EXPECT_EQ(std::string::npos, text.find("<Leg"));

    // What was written reads back as the same events.
    ASSERT_EQ(0, CScenario::Create(saved.c_str()));
    ASSERT_EQ(4, CScenario::GetEventCount());
    EXPECT_STREQ("b.mis", CScenario::GetEvent(0)->pszMissionName);
    EXPECT_EQ(10.0f, CScenario::GetEvent(1)->fStartTime);
    EXPECT_EQ(2, CScenario::GetEvent(2)->nLegs);
    EXPECT_EQ(30.0f, CScenario::GetEvent(3)->fStartTime);
    EXPECT_EQ(0, CScenario::IsEditAllowed());
}

TEST_F(ScenarioTest, aScenarioWithoutEventsLosesItsScriptElementWhenSaved)
{
    ASSERT_EQ(0, Open("<Brelmora><Script/><Environment/></Brelmora>"));
    std::string saved = m_folder.File("empty.scn");
    FileDialogService::QueueAnswer(saved);
    ASSERT_TRUE(CScenario::SaveAs());
    std::string text = ReadFileBytes(saved);
    EXPECT_EQ(std::string::npos, text.find("Script"));
    EXPECT_NE(std::string::npos, text.find("<Environment/>"));
}

TEST_F(ScenarioTest, closingAsksToSaveOnlyAChangedScenario)
{
    ASSERT_EQ(0, Open(kScripted));
    // -1 means that closing may go on with nothing left to ask; a successful save gives the same
    // result below.
    EXPECT_EQ(-1, CScenario::PromptSave());
    EXPECT_TRUE(MessageBoxService::History().empty());

    // The row that saves stands last, because a save moves the scenario to the chosen file while
    // the question's text is compared with the original Path(). Answering No leaves the scenario
    // marked as changed.
    struct Case {
        const char* name;
        int answer;
        std::optional<std::string> file;
        int result;
        bool stillChanged;
    } cases[] = {
        {"cancel keeps running", IDCANCEL, std::nullopt, IDCANCEL, true},
        {"no closes without saving", IDNO, std::nullopt, IDNO, true},
        {"yes then cancelling the dialog keeps running", IDYES, std::nullopt, IDCANCEL, true},
        {"yes and a file saves", IDYES, m_folder.File("yes.scn"), -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScenario::MarkScriptChanged();
        MessageBoxService::ClearHistory();
        MessageBoxService::QueueAnswer(c.answer);
        // Only Yes leads on to the file dialog; a nullopt answer stands for a user who cancels it.
        if (c.answer == IDYES)
            FileDialogService::QueueAnswer(c.file);
        EXPECT_EQ(c.result, CScenario::PromptSave());
        EXPECT_EQ(c.stillChanged, CScenario::IsChanged());
        ASSERT_EQ(1u, MessageBoxService::History().size());
        EXPECT_EQ("Save scenario changes", MessageBoxService::History()[0].caption);
        EXPECT_EQ(Path() + " has changed.\nDo you want to save the changes?", MessageBoxService::History()[0].text);
        EXPECT_EQ(UINT(MB_YESNOCANCEL | MB_ICONQUESTION), MessageBoxService::History()[0].type);
    }
}

TEST_F(ScenarioTest, aFailedSaveIsReportedAndKeepsTheChanges)
{
    ASSERT_EQ(0, Open(kScripted));
    CScenario::MarkScriptChanged();
    MessageBoxService::QueueAnswer(IDYES);
    // The folders in this path do not exist, so the file cannot be created.
    FileDialogService::QueueAnswer(m_folder.File("no/such/folder/x.scn"));
    // A failed save gives the same result as Cancel, so the caller keeps running and the changes
    // are not lost.
    EXPECT_EQ(IDCANCEL, CScenario::PromptSave());
    EXPECT_TRUE(CScenario::IsChanged());
    EXPECT_EQ(Path(), CScenario::GetPath());
    // The first box is the question, the second the report of the failure.
    ASSERT_EQ(2u, MessageBoxService::History().size());
    EXPECT_EQ("Save failed", MessageBoxService::History()[1].caption);
}

} // namespace
