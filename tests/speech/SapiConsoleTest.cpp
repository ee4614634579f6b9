/*
 * Tests the console's speech command and the results that a dialogue leaves behind. Sapi feeds a
 * line to SpeechConsoleCommand, which acts on the dialogue the fixture has started; the tests then
 * look at its position, responses and log lines. Destroying the dialogue writes the results to its
 * usual file, so tests reset m_pDialogue before reading that file, while Write does the same for a
 * name given by the test. When an existing file cannot be extended, the results go to a numbered
 * name beside it, and a save that fails is reported with its reason.
 */
#include "DialogueFixture.h"

#include "app/xml/XmlDocument.h"
#include "platform/win/MessageBox.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Stage states whose names carry their number in the tenth character.
const char* const kStages = R"(<Machine>
  <GoTo levelsUp="0"><TargetState name="Stage_0003"/></GoTo>
  <Event type="Heard" what="Turn"><Say filename="turn"/></Event>
  <State name="Stage_0001"><Say filename="s1"/></State>
  <State name="Stage_0003"><Say filename="s3"/></State>
  <State name="Stage_0004"><Say filename="s4"/></State>
  <State name="Stage_0009"><Say filename="s9"/></State>
  <State name="Short"><Say filename="short"/></State>
  <Event type="Go"><GoTo levelsUp="0"><TargetState name="Stage_0009"/></GoTo></Event>
  <Event type="Short"><GoTo levelsUp="0"><TargetState name="Short"/></GoTo></Event>
</Machine>)";

// Runs a console line as the console hands it over: split at blanks.
void Sapi(const std::string& line)
{
    // The first token stands for the command's own name, so the count passed on is one more than
    // the number of words in the line.
    std::istringstream words(line);
    std::vector<std::string> tokens{"sapi"};
    for (std::string word; words >> word;)
        tokens.push_back(word);
    // The pointers are taken only once the token list is complete. Adding a token can move the
    // strings and would leave earlier pointers dangling.
    std::vector<char*> pointers;
    for (std::string& token : tokens)
        pointers.push_back(token.data());
    SpeechConsoleCommand(pointers.data(), int(pointers.size()));
}

// Gives an empty string when the file cannot be opened, so a missing file shows up as a count of 0
// in CountOf.
std::string ReadFile(const char* pszPath)
{
    std::ifstream file(pszPath);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A file of the working folder as the log names it: absolute, in quotes.
std::string Where(const char* pszName)
{
    return "\"" + (std::filesystem::current_path() / pszName).string() + "\"";
}

// Searches on from one character after each hit, so overlapping hits count as well: "aa" is found
// twice in "aaa".
int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

TEST_F(DialogueFixture, TheConsoleCommandReportsWhatItCannotDo)
{
    // No dialogue has been started yet, so even a known command is refused.
    Sapi("echostate");
    EXPECT_TRUE(Logged("Error: SAPI not initialized"));

    Start(kStages);
    struct Case {
        const char* line;
        const char* logged;
    };
    // An event takes one to three words after it, so none and four are both refused. The last row
    // is a command that works and logs the state at the position.
    const Case cases[] = {
        {"user", "Invalid parameters for SAPI command."},
        {"bogus", "Invalid parameters for SAPI command."},
        {"event", "Error:  Invalid number of parameters for pseudoevent"},
        {"event a b c d", "Error:  Invalid number of parameters for pseudoevent"},
        {"EchoState", "Stage_0003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        testsupport::StartEmptyLog();
        Sapi(c.line);
        EXPECT_EQ(testsupport::LogLines(), std::vector<std::string>{c.logged});
    }
    testsupport::StartEmptyLog();
    // With the command name alone nothing is logged, not even the message for wrong parameters.
    Sapi("");
    EXPECT_TRUE(testsupport::LogLines().empty());
}

TEST_F(DialogueFixture, ConsoleEventsReachTheHandlersWithOnlyTheWordsGiven)
{
    Start(R"(<Machine>
      <Event type="Heard" what="Turn" which="Left"><Say filename="left"/></Event>
      <Event type="Heard" what="Turn"><Say filename="turn"/></Event>
      <Event type="Heard"><Say filename="anything"/></Event>
    </Machine>)");
    Sapi("event Heard Turn Left");
    // "Right" does not match the first handler's "Left", so the search goes on to the next one,
    // which accepts any third word.
    Sapi("event Heard Turn Right");
    // With the type alone, the first Heard handler takes it.
    Sapi("event Heard");
    // A word that the event leaves out does not rule a handler out, so the bare "Heard" is taken
    // by the handler for "Turn" and "Left".
    EXPECT_EQ(Spoken(), "left, turn, left");
}

TEST_F(DialogueFixture, SkipMovesToTheNextStageAndStartsOverAfterTheNinth)
{
    Start(kStages);
    // The tenth character of "Stage_0003" is 3, so the skip looks for the stage numbered 4.
    Sapi("skip");
    EXPECT_EQ(Position(), "Stage_0004");
    EXPECT_EQ(Spoken(), "s3, s4");
    EXPECT_EQ(m_pDialogue->GetResults().GetTesters().back().trials.size(), 1u);

    // Jumps to "Stage_0009", from where the skip has to wrap round to "Stage_0001" instead of
    // looking for a tenth stage.
    Event("Go");
    Sapi("skip");
    EXPECT_EQ(Position(), "Stage_0001");
    // Spoken joins the responses of all the tester's trials, so the list runs on although a new
    // trial has begun.
    EXPECT_EQ(Spoken(), "s3, s4, s9, s1");
    // The ninth stage ends a trial.
    EXPECT_EQ(m_pDialogue->GetResults().GetTesters().back().trials.size(), 2u);

    // "Short" has only five characters and so no tenth one to read a number from. The skip must
    // leave the position alone and log nothing.
    Event("Short");
    testsupport::StartEmptyLog();
    Sapi("skip");
    EXPECT_EQ(Position(), "Short");
    EXPECT_TRUE(testsupport::LogLines().empty());
}

TEST_F(DialogueFixture, TwoTestersGiveTwoTesterRecordsAndAResultsFileIsMadeWhenMissing)
{
    Start(kStages);
    Event("Heard", "Turn");
    Event("Go");
    // Naming another user starts a second tester record; the responses so far stay with the first.
    Sapi("user Second");
    // The results are written as the dialogue is destroyed, so the file can be read only after
    // this.
    m_pDialogue.reset();

    CXmlDocument results;
    // Loading the file proves that it is well-formed XML, which the text searches below cannot
    // show.
    ASSERT_EQ(results.Load(CSpeechDialogue::kResultsFileName), S_OK);
    const std::string text = ReadFile(CSpeechDialogue::kResultsFileName);
    EXPECT_EQ(CountOf(text, "<Results>"), 1);
    EXPECT_EQ(CountOf(text, "<Tester>"), 2);
    EXPECT_NE(text.find("<Psedunym>Tester</Psedunym>"), std::string::npos);
    EXPECT_NE(text.find("<Psedunym>Second</Psedunym>"), std::string::npos);
    EXPECT_NE(text.find("<Output>s3, turn, s9</Output>"), std::string::npos);
    // The first tester's jumps came while one result event was current; the
    // second tester's dialogue has not started (speech is off).
    EXPECT_EQ(CountOf(text, "<Advanced/>"), 1);
    const std::string where = Where("Results.xml");
    EXPECT_TRUE(Logged("Trial results written to " + where + ", a new file"));

    // A second run extends the same file.
    Start(kStages);
    testsupport::StartEmptyLog();
    m_pDialogue.reset();
    // The two testers of the first run are kept and this run adds one, which makes three.
    EXPECT_EQ(CountOf(ReadFile(CSpeechDialogue::kResultsFileName), "<Tester>"), 3);
    // The file existed this time, so the line must not end in "a new file".
    EXPECT_EQ(testsupport::LogLines(), std::vector<std::string>{"Trial results written to " + where});
}

// An experimenter's file that cannot be extended keeps every byte; the run's
// results go to the first free name beside it, and the log says why and where.
TEST_F(DialogueFixture, ADamagedResultsFileIsKeptAndTheResultsGoToANewFileBesideIt)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* damage;
    };
    // The binary row gives its length of 18 because it contains zero bytes, at which a plain
    // conversion to a string would stop.
    const Case cases[] = {
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18), "cannot be read"},
        {"truncated", "<Results><Tester><Psedunym>Ann</Psedunym><Tri", "cannot be read"},
        {"empty", "", "cannot be read (the file is empty)"},
        {"wrong root", "<Scene><Tester/></Scene>", "has the root element \"Scene\", not \"Results\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file of the case before, so that "Results-1.xml" is the first free name
        // again in each round.
        std::filesystem::remove("Results-1.xml");
        // Binary mode writes the bytes unchanged, as the comparison after the run depends on them.
        std::ofstream(CSpeechDialogue::kResultsFileName, std::ios::binary) << c.bytes;
        Start(kStages);
        testsupport::StartEmptyLog();
        m_pDialogue.reset();

        EXPECT_EQ(ReadFile(CSpeechDialogue::kResultsFileName), c.bytes);
        CXmlDocument beside;
        ASSERT_EQ(beside.Load("Results-1.xml"), S_OK);
        const std::string text = ReadFile("Results-1.xml");
        EXPECT_EQ(CountOf(text, "<Results>"), 1);
        EXPECT_EQ(CountOf(text, "<Psedunym>Tester</Psedunym>"), 1);
        const std::string where = Where("Results-1.xml");
        // The whole log is compared, so the reason must come first, then the new place, and
        // nothing else.
        EXPECT_EQ(testsupport::LogLines(),
                  (std::vector<std::string>{"Trial results: \"Results.xml\" " + std::string(c.damage) +
                                                "; it is kept as it is",
                                            "Trial results written to " + where + ", a new file"}));
    }

    // The next run leaves the earlier new file alone too.
    Start(kStages);
    // "Results.xml" still has the wrong root from the last case and "Results-1.xml" is taken, so
    // this run has to move on to "Results-2.xml".
    m_pDialogue.reset();
    EXPECT_EQ(CountOf(ReadFile("Results-1.xml"), "<Tester>"), 1);
    EXPECT_EQ(CountOf(ReadFile("Results-2.xml"), "<Tester>"), 1);
    // A folder where the file should be is left alone in the same way.
    std::filesystem::create_directory("Blocked.xml");
    Start(kStages);
    m_pDialogue->GetResults().Write("Blocked.xml");
    EXPECT_TRUE(std::filesystem::is_directory("Blocked.xml"));
    EXPECT_EQ(CountOf(ReadFile("Blocked-1.xml"), "<Tester>"), 1);
    m_pDialogue.reset();

    // Without a tester nothing is written at all.
    std::filesystem::remove(CSpeechDialogue::kResultsFileName);
    // Start would register a tester, so the dialogue is built by hand without one. The old results
    // file was removed first, or its presence would prove nothing.
    WriteFile("speech/speechlogic.xml", kStages);
    m_pDialogue = std::make_unique<CSpeechDialogue>(nullptr);
    m_pDialogue.reset();
    EXPECT_FALSE(std::filesystem::exists(CSpeechDialogue::kResultsFileName));
}

TEST_F(DialogueFixture, AFailedSaveOfTheResultsIsLoggedAndShownWithTheReason)
{
    Start(kStages);
    testsupport::StartEmptyLog();
    platform::MessageBoxService::ClearHistory();
    // The folder "Missing" does not exist, so the file cannot be created there.
    m_pDialogue->GetResults().Write("Missing/Results.xml");
    const std::string where = Where("Missing/Results.xml");
    // Said once: the box, which the log takes, with the whole path.
    const std::vector<std::string> log = testsupport::LogLines();
    ASSERT_EQ(1u, log.size());
    // Where puts the path in quotes and the message has none, so the first and last characters are
    // cut off before the system's reason is added.
    const std::string told = where.substr(1, where.size() - 2) + ": No such file or directory";
    EXPECT_NE(std::string::npos, log[0].find(told)) << log[0];
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    const platform::MessageBoxRecord& box = platform::MessageBoxService::History()[0];
    EXPECT_EQ("Save failed", box.caption);
    EXPECT_NE(std::string::npos, box.text.find(told)) << box.text;
}
