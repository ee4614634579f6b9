/*
 * Feeds scripted phrases to a speech dialogue and checks what it answers, logs, counts and keeps
 * in its history. The fixture writes a grammar file, StartListening starts the dialogue with an
 * XML logic and switches speech on, and Say passes one phrase through a press and release of the
 * talk key. Spoken lists the answers since the dialogue's start, so the order of the phrases in a
 * test matters. The last fixture adds real sounds, so that a response can still be playing when
 * the next phrase arrives.
 */
#include "DialogueFixture.h"

#include "app/audio/Sound.h"
#include "app/audio/WaveBuilder.h"
#include "platform/input/KeyState.h"
#include "platform/speech/SpeechInput.h"
#include "platform/speech/SpeechRecognizer.h"
#include "speech/VoiceResponse.h"

#include <string>
#include <vector>

namespace {

using platform::speech::SayScripted;

// Words carry property 1 with the text they stand for; "lift" is "left"
// mispronounced, with error 4. "alpha" and "bravo" are error codes the
// grammar knows on purpose.
const char* const kGrammarText = R"(<Grammar>
  <Rule name="Turn" id="1" top="yes">turn
    <OneOf>
      <Item property="1" value="1" string="Left">left</Item>
      <Item property="1" value="-4" string="Left">lift</Item>
      <Item property="1" value="2" string="Right">right</Item>
    </OneOf>
  </Rule>
  <Rule name="Page" id="2" top="yes">show page <RuleRef name="Number"/></Rule>
  <Rule name="Number" id="3">
    <OneOf>
      <Item property="2" value="3" string="three">three</Item>
      <Item property="2" value="4" string="four">four</Item>
    </OneOf>
  </Rule>
  <Rule name="Codes" id="4" top="yes">
    <Item property="33333" value="2" string="E2">alpha</Item>
    <Item property="33333" value="5" string="E5">bravo</Item>
    <Item property="33333" value="1" string="E1">charlie</Item>
  </Rule>
  <Rule name="Raw" id="5" top="yes"><Item property="7" value="1">nothing</Item> <Item property="1" string="Done">done</Item></Rule>
  <Rule name="Long" id="6" top="yes">
    <Item property="1" string="@A">one</Item>
    <Item property="1" string="@B">two</Item>
    <Item property="1" string="CCC">three</Item>
  </Rule>
</Grammar>)";

// Two words of 62 letters fill 124 of the 126 characters a phrase's words
// may take; a third word does not fit any more.
const std::string kLongA(62, 'A');
const std::string kLongB(62, 'B');

// Puts the long words in place of the markers @A and @B. Both markers must stay in the grammar
// text: find would otherwise give npos, and replace throws std::out_of_range at that position.
std::string Grammar()
{
    std::string text = kGrammarText;
    text.replace(text.find("@A"), 2, kLongA);
    text.replace(text.find("@B"), 2, kLongB);
    return text;
}

// The catch-all handler comes last: the first match in the file wins.
const char* const kLogic = R"(<Machine>
  <Event type="Heard" what="Turn" which="Left"><Say filename="left"/><Msg class="0"/></Event>
  <Event type="Heard" what="Page">
    <SeekEvent type="Heard" what="Number" which="three"><Say filename="page3"/></SeekEvent>
  </Event>
  <Event type="ErrorCode" what="Mispronounciation" which="4"><Say filename="say-left-again"/></Event>
  <Event type="ErrorCode" what="E2"><Say filename="e2"/></Event>
  <Event type="ErrorCode" what="E5"><Say filename="e5"/></Event>
  <Event type="ErrorCode" what="MisHeard" which="TooSoft"><Say filename="louder"/></Event>
  <Event type="ErrorCode" what="MisHeard" which="Stage1"><Say filename="stage1"/></Event>
  <Event type="ErrorCode" what="MisHeard" which="Stage2"><Say filename="stage2"/></Event>
  <Event type="ErrorCode" what="MisHeard" which="Stage3"><Say filename="stage3"/></Event>
  <Event type="Heard" what="Raw"><Done/></Event>
  <Event type="Evaluation" what="Perfect"><Say filename="perfect"/></Event>
  <Event type="Evaluation" what="Repeat"><Say filename="repeat"/></Event>
  <Event type="Evaluation" what="Better"><Say filename="better"/></Event>
  <Event type="Evaluation" what="Worse"><Say filename="worse"/></Event>
  <Event type="Heard"><Say filename="heard"/></Event>
</Machine>)";

// The dialogue is not started in SetUp, so a test can still choose its logic or remove the grammar
// first.
class SpokenPhraseTest : public DialogueFixture {
protected:
    void SetUp() override
    {
        DialogueFixture::SetUp();
        platform::speech::UseScripted();
        // Speech cannot be switched on without this file, so it has to be there before
        // StartListening runs.
        WriteFile("speech/speechgrammar.cfg", Grammar());
    }
    void TearDown() override
    {
        DialogueFixture::TearDown();
        // The input source is chosen by free functions and outlives the test object, so it is put
        // back for the tests that follow.
        platform::speech::UseMicrophone();
    }

    // The dialogue with speech switched on, as the menu's "Enable" does.
    void StartListening(const std::string& logic = kLogic)
    {
        Start(logic);
        // Switching on can fail and leave speech off, as it does without a grammar, so the state
        // and the recogniser are both checked afterwards.
        CSpeechDialogue::SetSapiEnabled(true);
        ASSERT_TRUE(CSpeechDialogue::IsSapiEnabled());
        ASSERT_TRUE(m_pDialogue->GetRecognizer());
    }

    // Holds the talk key while the words are said, then lets the dialogue
    // take the recogniser's events.
    void Say(const char* pszWords, std::vector<int> levels = {50}, float fConfidence = 0.9f)
    {
        // A key change takes effect at the next poll, so each change is followed by one: the first
        // makes the recogniser listen, the second stops it. The phrase must come in between, since
        // SayScripted returns false while nobody listens. The default level of 50 counts as
        // neither too soft nor too loud.
        platform::input::SetKeyDown(VK_SPACE, true);
        m_pDialogue->PollPushToTalk();
        EXPECT_TRUE(SayScripted({pszWords, fConfidence, levels}));
        platform::input::SetKeyDown(VK_SPACE, false);
        m_pDialogue->PollPushToTalk();
        m_pDialogue->OnSpeechEvent();
    }

    // Gives each kept event as type|what|which. A missing field shows as "-" and an empty one as
    // nothing, so "Heard||-" has an empty what and no which.
    std::vector<std::string> History()
    {
        std::vector<std::string> lines;
        for (const auto& entry : m_pDialogue->GetHeardEvents().GetEntries())
            lines.push_back(entry.type.value_or("-") + "|" + entry.what.value_or("-") + "|" +
                            entry.which.value_or("-"));
        return lines;
    }
};

} // namespace

TEST_F(SpokenPhraseTest, APhraseIsDispatchedWithItsRuleAndWordsAndLeavesItsPartsInTheHistory)
{
    StartListening();
    Say("turn left");
    EXPECT_TRUE(Logged("turn left"));
    EXPECT_EQ(History(), (std::vector<std::string>{"Heard||-"}));

    // Each phrase starts the history afresh: the "Heard||-" of the first phrase is gone from the
    // next list.
    Say("show page three");
    EXPECT_EQ(Spoken(), "left, page3");
    // The referenced rule's part was taken by the SeekEvent; the child marks stay.
    EXPECT_EQ(History(), (std::vector<std::string>{"Heard|[Number]|-"}));

    // The SeekEvent asks for "three", so "four" finds no taker and its part stays in the history.
    // The Page handler has still matched, so the catch-all does not say "heard" either.
    Say("show page four");
    EXPECT_EQ(History(), (std::vector<std::string>{"Heard|Number|four", "Heard|[Number]|-"}));
    EXPECT_EQ(Spoken(), "left, page3");

    const auto& events = m_pDialogue->GetResults().GetTesters().back().trials.back().events;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].input, "turn left");
    EXPECT_FLOAT_EQ(events[0].confidence, 0.9f);
    EXPECT_EQ(events[0].output, "left");
}

TEST_F(SpokenPhraseTest, ErrorsInAPhraseAreRankedAndTheRestKeptInTheHistory)
{
    StartListening();
    // Both codes have handlers: the higher one answers, the other is kept.
    Say("alpha bravo charlie");
    EXPECT_EQ(Spoken(), "e5");
    // E1 has no handler in kLogic and is kept beside the outranked E2; the marks of the phrase
    // itself follow the codes.
    EXPECT_EQ(History(), (std::vector<std::string>{"ErrorCode|E2|-", "ErrorCode|E1|-", "Heard||-", "Heard|Codes|"}));
    // Three codes in one phrase raise the count by one.
    EXPECT_EQ(m_pDialogue->GetErrorCount(), 1);

    // A mispronounced word counts as an error and is answered as one; the
    // phrase it was meant as goes into the history.
    Say("turn lift");
    // The grammar gives "lift" the value -4, which reaches the logic as a Mispronounciation event
    // with which="4".
    EXPECT_EQ(Spoken(), "e5, say-left-again");
    EXPECT_EQ(History(), (std::vector<std::string>{"Heard||-", "Heard|Turn|Left"}));
    EXPECT_EQ(m_pDialogue->GetErrorCount(), 2);
}

TEST_F(SpokenPhraseTest, PropertiesWithoutTextAreSkippedAndOverlongWordsCutAtAWholeWord)
{
    StartListening(R"(<Machine>
      <Event type="Heard" what="Long"><Say filename="long"/></Event>
      <Event type="Heard" what="Raw" which="Done"><Say filename="raw"/></Event>
    </Machine>)");
    // "nothing" has a value but no string. The answer "raw" needs which="Done", so it comes only
    // if that item is passed over and "done" is still taken.
    Say("nothing done");
    EXPECT_TRUE(Logged("Error with XML.  Null VALSTR"));
    Say("one two three");
    EXPECT_EQ(Spoken(), "raw, long");
    // The first two words make 62 + 62 = 124 characters; the three of CCC would bring them to 127,
    // past the limit of 126.
    EXPECT_TRUE(Logged(kLongA + kLongB));
}

TEST_F(SpokenPhraseTest, AFalseRecognitionIsTooSoftTooLoudOrAStageThatGrowsUntilAPhraseIsHeard)
{
    StartListening();
    struct Case {
        std::vector<int> levels;
        const char* answer;
        const char* input;
    };
    // The too soft answer has its own handler and uses up no stage, so the next case still gets
    // stage1. Levels of 20 and 60 together count as neither too soft nor too loud. The last case
    // repeats stage3 because the stage stops growing there.
    const Case cases[] = {
        {{25}, "louder", "[Too Soft]"},
        // No handler for too loud: the stage answers.
        {{70, 80}, "stage1", "[Too Loud]"},
        {{20, 60}, "stage2", "[Unknown]"},
        {{50}, "stage3", "[Unknown]"},
        {{50}, "stage3", "[Unknown]"},
    };
    std::string spoken;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // "go home" is not in the grammar, so every case is a false recognition and the levels
        // alone tell them apart.
        Say("go home", c.levels);
        spoken += (spoken.empty() ? "" : ", ") + std::string(c.answer);
        EXPECT_EQ(Spoken(), spoken);
        EXPECT_EQ(m_pDialogue->GetResults().GetTesters().back().trials.back().events.back().input, c.input);
    }
    // No Turn handler takes "Right", so the catch-all says "heard". Any recognised phrase sets the
    // stage back to 1, and the next failure is answered by stage1 again.
    Say("turn right");
    EXPECT_EQ(m_pDialogue->GetMisheardStage(), 1);
    Say("go home");
    EXPECT_EQ(Spoken(), spoken + ", heard, stage1");
}

TEST_F(SpokenPhraseTest, DoneJudgesATrialAgainstThePreviousOne)
{
    StartListening();
    // Errors per trial, and the judgement at its end.
    const std::vector<std::pair<int, const char*>> trials = {{1, "repeat"}, {2, "worse"}, {1, "better"}, {0, "perfect"}};
    // "nothing done" reaches the Raw handler, whose Done ends the trial. The first trial has none
    // before it and gives "repeat"; then 2 errors after 1 are worse, 1 after 2 is better, and 0 is
    // perfect.
    for (const auto& [errors, judgement] : trials) {
        SCOPED_TRACE(judgement);
        for (int i = 0; i < errors; ++i)
            Say("turn lift");
        Say("nothing done");
        // Takes the last entry of the list: "say-left-again, repeat" gives "repeat". Without a
        // space, rfind gives npos, and npos + 1 wraps to 0, which takes the whole text.
        EXPECT_EQ(Spoken().substr(Spoken().rfind(' ') + 1), judgement);
        EXPECT_EQ(m_pDialogue->GetErrorCount(), 0);
    }
    const auto& trialRecords = m_pDialogue->GetResults().GetTesters().back().trials;
    // Four trials have ended, and the last Done has already opened a fifth.
    ASSERT_EQ(trialRecords.size(), 5u);
    EXPECT_EQ(trialRecords[1].errors, 2);
}

TEST_F(SpokenPhraseTest, TheRecogniserListensOnlyWhileTheTalkKeyIsHeld)
{
    StartListening();
    auto* pRecognizer = m_pDialogue->GetRecognizer();
    EXPECT_FALSE(pRecognizer->IsListening());
    EXPECT_FALSE(SayScripted({"turn left", 0.9f, {50}}));
    platform::input::SetKeyDown(VK_SPACE, true);
    m_pDialogue->PollPushToTalk();
    EXPECT_TRUE(pRecognizer->IsListening());
    platform::input::SetKeyDown(VK_SPACE, false);
    m_pDialogue->PollPushToTalk();
    EXPECT_FALSE(pRecognizer->IsListening());

    // Switching speech off lets the recogniser go; the logic stays.
    CSpeechDialogue::SetSapiEnabled(false);
    EXPECT_FALSE(m_pDialogue->GetRecognizer());
    EXPECT_EQ(Event("Heard", "Turn", "Left"), 1);
}

TEST_F(SpokenPhraseTest, WithoutAGrammarSpeechGoesOffAndTheConsoleStillDrivesTheLogic)
{
    std::filesystem::remove("speech/speechgrammar.cfg");
    Start(kLogic);
    CSpeechDialogue::SetSapiEnabled(true);
    EXPECT_TRUE(Logged("SAPI Initialization failed"));
    EXPECT_FALSE(CSpeechDialogue::IsSapiEnabled());
    EXPECT_FALSE(m_pDialogue->GetRecognizer());

    // The command takes an array of char*, to which string literals do not convert, hence the
    // local arrays.
    char sapi[] = "sapi", event[] = "event", heard[] = "Heard", turn[] = "Turn", left[] = "Left";
    char* tokens[] = {sapi, event, heard, turn, left};
    SpeechConsoleCommand(tokens, 5);
    EXPECT_EQ(Spoken(), "left");
}

// Responses are real sounds here, played into OpenAL Soft's file output.
class VoiceResponseBusyTest : public SpokenPhraseTest {
protected:
    void SetUp() override
    {
        SpokenPhraseTest::SetUp();
        std::filesystem::create_directories("Sounds/VoiceResponse");
        testsupport::WaveSpec long_;
        // Long enough for the prompt to be still playing when the phrase is taken.
        long_.seconds = 3;
        for (const char* name : {"prompt", "left", "heard", "stage1"})
            testsupport::WriteBytes(std::string("Sounds/VoiceResponse/") + name, testsupport::MakeWave(long_));
        ASSERT_EQ(S_OK, CSound::InitDirectSound(nullptr));
    }
    void TearDown() override
    {
        SpokenPhraseTest::TearDown();
        // Sounds and responses are held in static state, so they are cleared here, before the
        // sound device is shut down.
        CSound::DeleteAll();
        CVoiceResponse::ForgetAll();
        CSound::ShutdownDirectSound();
    }
};

TEST_F(VoiceResponseBusyTest, AResponseThatMayNotBeInterruptedMakesTheDialogueWait)
{
    struct Case {
        const char* bargeIn;
        const char* spoken;
        bool busy;
    };
    const Case cases[] = {
        {"false", "prompt", true},
        {"true", "prompt, left", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bargeIn);
        // The second case expects no "SAPI Busy, wait", which the first case has logged.
        testsupport::StartEmptyLog();
        StartListening(std::string(R"(<Machine><Say filename="prompt" bargeIn=")") + c.bargeIn + R"("/>
          <Event type="Heard" what="Turn"><Say filename="left"/></Event></Machine>)");
        ASSERT_TRUE(CVoiceResponse::IsAnyPlaying());
        // Said without the talk key, which would stop the prompt first.
        m_pDialogue->GetRecognizer()->SetListening(true);
        SayScripted({"turn left", 0.9f, {50}});
        m_pDialogue->OnSpeechEvent();
        EXPECT_EQ(Spoken(), c.spoken);
        EXPECT_EQ(Logged("SAPI Busy, wait"), c.busy);
        SayScripted({"go home", 0.9f, {50}});
        m_pDialogue->OnSpeechEvent();
        // A mumble never interrupts, whichever response plays.
        EXPECT_TRUE(Logged("I am busy, stop muttering"));
        // A response left playing would make the next case's dialogue busy from its start.
        m_pDialogue.reset();
        CVoiceResponse::StopAll();
    }
}

TEST_F(VoiceResponseBusyTest, PressingTheTalkKeyStopsAPlayingResponse)
{
    StartListening(R"(<Machine><Say filename="prompt" bargeIn="false"/></Machine>)");
    ASSERT_TRUE(CVoiceResponse::IsAnyPlaying());
    platform::input::SetKeyDown(VK_SPACE, true);
    m_pDialogue->PollPushToTalk();
    // No poll follows: the key is released just so that the next test does not find it held.
    platform::input::SetKeyDown(VK_SPACE, false);
    EXPECT_FALSE(CVoiceResponse::IsAnyPlaying());
}
