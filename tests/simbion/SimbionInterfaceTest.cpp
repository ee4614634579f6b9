/*
 * Checks the behaviour host CSimbionInterface from start to unloading, and the program's callbacks
 * on their own. Host tests choose an engine library, write or omit the project file, construct the
 * host, and then compare the engine's journal of calls and the log with what is expected. One test
 * drives the library's entry points by hand to follow its texts through counting callbacks. The
 * last group needs no engine: it calls CAppBehaviorCallbacks directly and reads the messages it
 * sends from the recording message service.
 */
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "platform/win/MessageBox.h"
#include "simbion/AppBehaviorCallbacks.h"
#include "simbion/HostFixture.h"
#include "simbion/ParamFixture.h"
#include "simbion/SimbionInterface.h"

#include <algorithm>
#include <memory>
#include <set>

namespace {

using testsupport::HostFixture;
using testsupport::LogLines;

// In the order of the start's stages: load, initialise, make the entity, set its behaviour. Cases
// refer to them by index, and whole log lines are compared, so the spelling must match the log
// exactly.
const char* const kFailureLines[] = {"Failed to load Simbion DLL", "Initilization Error", "Entity creation error",
                                     "Error setting behavior"};

// Keeps repeats and log order, so a failure logged twice, or two stages failing in one start,
// shows up as an extra entry.
std::vector<std::string> FailureLines()
{
    std::vector<std::string> found;
    for (const std::string& line : LogLines())
        for (const char* failure : kFailureLines)
            if (line == failure)
                found.push_back(line);
    return found;
}

class SimbionInterfaceTest : public HostFixture {};

TEST_F(SimbionInterfaceTest, anEngineThatCannotStartIsLoggedOnceAndNeverCalledAgain)
{
    // Gives a path that exists but cannot be loaded, as distinct from a missing file.
    std::ofstream(m_engineFolder.File("libSimbion.so")) << "not a library\n";
    // Each row stops the start at one stage. Rows that get past loading use their own copy of the
    // library, as the engine stays loaded with its state after a failed start.
    struct Case {
        const char* name;
        std::string library;
        const char* project; // null: no project file
        const char* line;
    } cases[] = {
        {"no library", m_engineFolder.File("missing/libSimbion.so"), testsupport::kTestProject, kFailureLines[0]},
        {"a file that is no library", m_engineFolder.File("libSimbion.so"), testsupport::kTestProject, kFailureLines[0]},
        {"all names but the last", Variant("missing_entry"), testsupport::kTestProject, kFailureLines[0]},
        {"no project file", CopyOf(Library()), nullptr, kFailureLines[1]},
        {"no entity made", CopyOf(Variant("no_entity")), testsupport::kTestProject, kFailureLines[2]},
        {"no behavior Main", CopyOf(Library()), "behavior Other\nend\n", kFailureLines[3]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::StartEmptyLog();
        // Removes what the previous case wrote; on the first pass there is nothing to remove,
        // which is no error.
        std::filesystem::remove(m_engineFolder.File("HelloWorld.sim"));
        if (c.project)
            WriteProject(c.project);
        UseLibrary(c.library);
        auto host = std::make_unique<CSimbionInterface>();
        EXPECT_TRUE(host->IsFailed());
        EXPECT_EQ(std::vector<std::string>{c.line}, FailureLines());
        // Compares pointers, not text, which works because the rows take their line from
        // kFailureLines itself. With no entry points to call, a further Initialize must return
        // kLoadFailed.
        if (c.line == kFailureLines[0]) {
            ENGINECONFIG config;
            EXPECT_EQ(CSimbionInterface::kLoadFailed, host->Initialize(host->GetCallbacks(), &config));
        }
        // Drops the calls made during the start, so that anything in the journal afterwards comes
        // from the destructor. A journal file that does not exist reads as empty.
        ClearJournal();
        host.reset();
        // Not terminated: a failed start leaves the engine alone.
        EXPECT_TRUE(Journal().empty());
    }
}

// An engine that is installed but does not start is a failure the user must
// see; one that was never installed is simply absent, and only logged.
TEST_F(SimbionInterfaceTest, anInstalledEngineThatCannotStartIsShownOnScreenNotOnlyLogged)
{
    std::ofstream(m_engineFolder.File("libSimbion.so")) << "not a library\n";
    struct Case {
        const char* name;
        std::string library;
        const char* line;
        // False only where no file exists at the library's path; once there is one, failing to
        // load or to initialise must be shown.
        bool shown;
    } cases[] = {
        {"no library installed", m_engineFolder.File("missing/libSimbion.so"), kFailureLines[0], false},
        {"a file that is no library", m_engineFolder.File("libSimbion.so"), kFailureLines[0], true},
        {"all names but the last", Variant("missing_entry"), kFailureLines[0], true},
        {"no project file", CopyOf(Library()), kFailureLines[1], true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::StartEmptyLog();
        // The history is shared by the whole process, so boxes from earlier cases would upset the
        // count.
        platform::MessageBoxService::ClearHistory();
        // No case writes a project file. The first three fail at loading, before it matters, and
        // the last needs it to be missing.
        std::filesystem::remove(m_engineFolder.File("HelloWorld.sim"));
        UseLibrary(c.library);
        auto host = std::make_unique<CSimbionInterface>();
        EXPECT_TRUE(host->IsFailed());
        EXPECT_EQ(std::vector<std::string>{c.line}, FailureLines()) << "logged either way";
        if (!c.shown) {
            EXPECT_TRUE(platform::MessageBoxService::History().empty());
            continue;
        }
        // Has to stop the test on failure, because the next line reads the first entry.
        ASSERT_EQ(1u, platform::MessageBoxService::History().size());
        const platform::MessageBoxRecord& box = platform::MessageBoxService::History()[0];
        // Position 0 means that the box opens with the same line as the log; more text may follow,
        // and it must name the project file.
        EXPECT_EQ(0u, box.text.find(c.line)) << box.text;
        EXPECT_NE(std::string::npos, box.text.find("HelloWorld.sim")) << box.text;
    }
}

TEST_F(SimbionInterfaceTest, theEngineStartsWithTheConfigurationAndTheEntityRunningMain)
{
    WriteProject();
    UseLibrary(Library());
    auto host = std::make_unique<CSimbionInterface>();
    ASSERT_FALSE(host->IsFailed()) << ::testing::PrintToString(LogLines());
    // The first three literals join into one journal line, as no comma separates them. The
    // comparison covers order and count too, so an extra engine call during the start fails here.
    const std::vector<std::string> expected = {
        "AI_Initialize project=HelloWorld.sim entities=100 pools=50,50,50,50,50,50,50,50 blackboard=250 "
        "queue=4000 update_ms=3 freq=50 priority=50 depth=30 packages=50 log=0 flags=0 logfile=\"\" debug=0 "
        "lines=30 profile=0 trace=0",
        "AI_MakeEntity Entity -> 0",
        "AI_SetBehavior 0 Main -> 0",
        "AI_SetUpdateFreq 50 0",
    };
    EXPECT_EQ(expected, Journal());
    EXPECT_TRUE(FailureLines().empty());
}

TEST_F(SimbionInterfaceTest, mainRunsEveryFrameAndRestartsInTheFrameItFinishes)
{
    WriteProject();
    UseLibrary(Library());
    auto host = std::make_unique<CSimbionInterface>();
    ASSERT_FALSE(host->IsFailed());
    // One row per frame, following the test project: the action runs in frame 1, "wait 2" uses up
    // frames 2 and 3, and the predicate ends the behaviour in frame 4. The host sees the 1 from
    // AI_IsEntityFinished and sets Main again within that frame, so frame 5 greets at once with no
    // idle frame between.
    const std::vector<std::vector<std::string>> frames = {
        {"AI_Update", "action 128 Hello world", "AI_IsEntityFinished 0 -> 0"},
        {"AI_Update", "AI_IsEntityFinished 0 -> 0"},
        {"AI_Update", "AI_IsEntityFinished 0 -> 0"},
        {"AI_Update", "predicate 128", "AI_IsEntityFinished 0 -> 1", "AI_SetBehavior 0 Main -> 0"},
        {"AI_Update", "action 128 Hello world", "AI_IsEntityFinished 0 -> 0"},
    };
    for (size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        // Leaves only this frame's calls in the journal; on the first pass it also drops those of
        // the start.
        ClearJournal();
        host->FrameMove(nullptr);
        std::vector<std::string> journal = Journal();
        // The predicate's answer is random: only its start is compared.
        for (std::string& line : journal)
            if (line.rfind("predicate 128 -> ", 0) == 0)
                line = "predicate 128";
        EXPECT_EQ(frames[f], journal);
    }
}

TEST_F(SimbionInterfaceTest, deletingTheHostTerminatesTheEngineAndUnloadsIt)
{
    WriteProject();
    // A copy with its own path makes IsLoaded answer for this host alone, whatever other tests
    // have left loaded.
    const std::string library = CopyOf(Library());
    UseLibrary(library);
    auto host = std::make_unique<CSimbionInterface>();
    ASSERT_FALSE(host->IsFailed());
    EXPECT_TRUE(IsLoaded(library));
    ClearJournal();
    host.reset();
    // The journal was cleared just before, so AI_Terminate has to be the one call the destructor
    // makes.
    EXPECT_EQ(std::vector<std::string>{"AI_Terminate"}, Journal());
    EXPECT_FALSE(IsLoaded(library));
}

TEST_F(SimbionInterfaceTest, theStandInExportsEveryEntryPoint)
{
    HMODULE module = LoadLibrary(Library().c_str());
    ASSERT_NE(nullptr, module);
    // Walks the host's own table of names, so an entry point added there is checked here without a
    // change.
    for (const char* name : CSimbionInterface::s_apszEntryPoints)
        EXPECT_NE(nullptr, GetProcAddress(module, name)) << name;
    // Shows that an unknown name gives null, without which the checks above would prove nothing.
    EXPECT_EQ(nullptr, GetProcAddress(module, "AI_NoSuchName"));
    FreeLibrary(module);
    EXPECT_EQ(nullptr, LoadLibrary(m_engineFolder.File("none.so").c_str()));
}

TEST_F(SimbionInterfaceTest, theEngineMakesAndFreesItsTextsThroughTheProgramsCallbacks)
{
    WriteProject();
    // A private copy, since this test starts the engine itself and must not meet state from
    // another.
    HMODULE module = LoadLibrary(CopyOf(Library()).c_str());
    ASSERT_NE(nullptr, module);
    // Results are cast to the type of the declared function; decltype only reads the declaration,
    // so the call goes to the loaded module.
    auto entry = [&](const char* name) { return GetProcAddress(module, name); };
    testsupport::CountingCallbacks callbacks;
    ENGINECONFIG config;
    config.pszProjectFile = "HelloWorld.sim";
    ASSERT_EQ(0, reinterpret_cast<decltype(&AI_Initialize)>(entry("AI_Initialize"))(&callbacks, &config));
    // The engine takes names and the entity by address, hence the local variables.
    const char* name = "Entity";
    const char* behavior = "Main";
    const int32_t entity = reinterpret_cast<decltype(&AI_MakeEntity)>(entry("AI_MakeEntity"))(&name);
    const AI_ParamList none;
    ASSERT_EQ(0, reinterpret_cast<decltype(&AI_SetBehavior)>(entry("AI_SetBehavior"))(&entity, &behavior, &none));
    // One update is enough, as the project's action runs in the first.
    reinterpret_cast<decltype(&AI_Update)>(entry("AI_Update"))();
    // "Hello world" went to the action, made and freed by our allocator.
    EXPECT_GE(callbacks.m_nAllocations, 1);
    // Checked before AI_Terminate, so the text must be freed by the update itself and not by the
    // engine's shutdown.
    EXPECT_EQ(callbacks.m_nAllocations, callbacks.m_nFrees);
    EXPECT_TRUE(callbacks.m_live.empty());
    // The engine was given the address of callbacks, so it is shut down and unloaded while that
    // object still exists.
    reinterpret_cast<decltype(&AI_Terminate)>(entry("AI_Terminate"))();
    FreeLibrary(module);
}

// The program's answers, without an engine.
class AppBehaviorCallbacksTest : public testsupport::ParamFixture {
protected:
    void SetUp() override
    {
        // The base class installs the counting callbacks and the report function first, as the
        // tests here create texts and expect reports.
        ParamFixture::SetUp();
        testsupport::StartEmptyLog();
        CMessageService::ClearRecorded();
        CMessageService::SetRecording(true);
    }
    void TearDown() override
    {
        // Recording is a process-wide switch, so it is turned off and emptied for the tests that
        // follow.
        CMessageService::SetRecording(false);
        CMessageService::ClearRecorded();
        ParamFixture::TearDown();
    }

    CAppBehaviorCallbacks m_app;
};

TEST_F(AppBehaviorCallbacksTest, predicate128AnswersBelowAHundredAndOthersNothing)
{
    // Collects the distinct answers: a fixed answer would leave one, whereas 2000 draws from 100
    // possible values leave ample room above 50.
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const AI_Param answer = m_app.OnPredicate(128, 0, AI_ParamList());
        ASSERT_EQ(kAI_Integer, answer.GetType());
        ASSERT_GE(answer.GetInteger(), 0);
        ASSERT_LT(answer.GetInteger(), 100);
        seen.insert(answer.GetInteger());
    }
    EXPECT_GT(seen.size(), 50u);
    // 127 and 129 show that the id must match exactly; other ids get an invalid value, not a
    // number.
    for (int id : {7, 0, 127, 129})
        EXPECT_EQ(kAI_Invalid, m_app.OnPredicate(id, 0, AI_ParamList()).GetType()) << id;
}

TEST_F(AppBehaviorCallbacksTest, action128SendsItsTextAndAnythingElseNothing)
{
    const AI_ParamList hello{AI_Param("Hello world")};
    m_app.OnAction(128, 3, hello);
    const std::vector<AppMessage>& sent = CMessageService::GetRecorded();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(WM_APP_BEHAVIOR_ACTION, sent[0].uMsg);
    // The message carries a bare pointer to the text, so it must be handled before the call
    // returns; a posted one could be read after the text is gone.
    EXPECT_FALSE(sent[0].bPosted);
    // The engine's own text, not a copy of it.
    EXPECT_EQ(WPARAM(hello[0].GetString()), sent[0].wParam);
    EXPECT_EQ(0, sent[0].lParam);

    CMessageService::ClearRecorded();
    // An unknown action is ignored without a report, even with a good text. Action 128 with a
    // number, or with no parameter at all, fails the text check and is reported.
    struct Case {
        int action;
        AI_ParamList params;
        bool reported;
    } cases[] = {
        {5, hello, false},
        {128, AI_ParamList{AI_Param(42)}, true},
        {128, AI_ParamList{}, true},
    };
    for (const Case& c : cases) {
        s_reports.clear();
        m_app.OnAction(c.action, 0, c.params);
        EXPECT_EQ(c.reported, s_reports == std::vector<std::string>{"ai_params: (type==kAI_String) || (type==kAI_StrConst)"});
    }
    // Looks at all three cases together: none may have sent a message, including the two that were
    // reported.
    EXPECT_TRUE(CMessageService::GetRecorded().empty());
}

} // namespace
