/*
 * Drives small logic documents through the speech dialogue and checks which responses are played,
 * where the position ends and what is logged. Start runs the top-level statements until the logic
 * waits; Event then looks for a handler from the position outwards, and a GoTo inside it may move
 * the position for the events that follow. Timers and the talk key come in through PollPushToTalk,
 * which acts on the simulation clock that the test sets by hand. The log is shared by the steps of
 * a test, so the loops over cases empty it before each one.
 */
#include "DialogueFixture.h"
#include "app/log/Log.h"

#include "platform/input/KeyState.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

// Two states under the machine; "Main" has a sub-state of its own. The
// top-level GoTo enters "Main" at the start.
const char* const kStates = R"(<Machine>
  <GoTo levelsUp="0"><TargetState name="Main"/></GoTo>
  <Event type="Heard" what="Help"><Say filename="help.wav"/></Event>
  <Event type="Heard" what="Turn"><Say filename="machine-turn.wav"/></Event>
  <State name="Main">
    <Say filename="hello.wav"/>
    <Event type="Heard" what="Turn"><Say filename="main-turn.wav"/></Event>
    <Event type="Heard" what="ErrorCode"><Say filename="never.wav"/></Event>
    <Event type="Go" what="Inner"><GoTo levelsUp="0"><TargetState name="Inner"/></GoTo></Event>
    <Event type="Go" what="Other"><GoTo levelsUp="1"><TargetState name="Other"/></GoTo></Event>
    <Event type="Go" what="Missing"><GoTo levelsUp="1"><TargetState name="Nowhere"/></GoTo></Event>
    <Event type="Go" what="TooFar"><GoTo levelsUp="5"><TargetState name="Other"/></GoTo></Event>
    <Event type="Go" what="Nameless"><GoTo levelsUp="1"><TargetState/></GoTo><Say filename="after.wav"/></Event>
    <Event type="Go" what="Levelless"><GoTo><TargetState name="Other"/></GoTo><Say filename="after.wav"/></Event>
    <State name="Inner"><Say filename="inner.wav"/><Event type="Heard" what="Slower"/></State>
  </State>
  <State name="Other"><Say filename="other.wav"/><Event type="Heard"/></State>
</Machine>)";

} // namespace

TEST_F(DialogueFixture, TheStartJumpsIntoTheFirstStateAndWaitsAtItsFirstStatement)
{
    Start(kStates);
    EXPECT_EQ(Position(), "Main");
    EXPECT_EQ(Spoken(), "hello.wav");
    // The Say has been played already, yet the position stays on it rather than on the handlers
    // after it.
    EXPECT_EQ(m_pDialogue->GetLogic()->GetName(), "Say");
}

TEST_F(DialogueFixture, TheNearestHandlerWinsAndOuterLevelsCatchTheRest)
{
    Start(kStates);
    // Both "Main" and the machine handle "Turn", and the one in "Main" is nearer. "Help" is
    // handled by the machine alone, so that search has to climb. Neither handler has a GoTo, so
    // the position stays in "Main".
    EXPECT_EQ(Event("Heard", "Turn"), 1);
    EXPECT_EQ(Event("Heard", "Help"), 1);
    EXPECT_EQ(Spoken(), "hello.wav, main-turn.wav, help.wav");
    EXPECT_EQ(Position(), "Main");

    // No level has a handler for this phrase: the result is 0, and the log gets the error and the
    // phrase as separate lines.
    EXPECT_EQ(Event("Heard", "Faster"), 0);
    EXPECT_TRUE(Logged("Error: unrecognized phrase"));
    EXPECT_TRUE(Logged("Faster"));
    // A handler without statements handles nothing and leaves the position.
    Event("Go", "Inner");
    EXPECT_EQ(Event("Heard", "Slower"), 0);
    EXPECT_EQ(Position(), "Main/Inner");
}

TEST_F(DialogueFixture, GoToClimbsTheLevelsItNamesBeforeLookingForItsTarget)
{
    struct Case {
        const char* jump;
        const char* position;
        const char* spoken;
        const char* logged;
    };
    // The levels are counted from the state that holds the handler, "Main": 0 looks among its own
    // sub-states and finds "Inner", 1 looks beside it and finds "Other". With "TooFar" the climb
    // fails before any search, so nothing is entered. "Nameless" climbs and enters "Main" afresh,
    // which plays hello.wav again and never reaches after.wav. "Levelless" skips the whole GoTo,
    // so the handler simply goes on to after.wav.
    const Case cases[] = {
        {"Inner", "Main/Inner", "hello.wav, inner.wav", nullptr},
        {"Other", "Other", "hello.wav, other.wav", nullptr},
        // The search ends at the last state it looked at and enters that one.
        {"Missing", "Other", "hello.wav, other.wav", "Error:  Could not find state!"},
        {"TooFar", "Main", "hello.wav", "GoTo requested to many levels up before seeking node"},
        {"Nameless", "Main", "hello.wav, hello.wav", "TargetState without name skipped"},
        {"Levelless", "Main", "hello.wav, after.wav", "GoTo without levelsUp skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jump);
        testsupport::StartEmptyLog();
        Start(kStates);
        // The result is 1 for the failing jumps too: it tells that a handler ran, not that its
        // GoTo arrived.
        EXPECT_EQ(Event("Go", c.jump), 1);
        EXPECT_EQ(Position(), c.position);
        EXPECT_EQ(Spoken(), c.spoken);
        if (c.logged) {
            EXPECT_TRUE(Logged(c.logged));
        }
    }
}

TEST_F(DialogueFixture, TheRulesListenedForAreTheHeardHandlersAroundThePosition)
{
    Start(kStates);
    bool bAll = true;
    // The names come from the nearest level outwards and repeats are kept: "Turn" from "Main",
    // then "Help" and "Turn" from the machine. The "ErrorCode" handler is left out although its
    // type is "Heard". The flag starts as true to show that the call clears it.
    EXPECT_EQ(m_pDialogue->CollectActiveRules(&bAll), (std::vector<std::string>{"Turn", "Help", "Turn"}));
    EXPECT_FALSE(bAll);

    Event("Go", "Inner");
    // "Slower" is listed even though its handler is empty and would handle nothing.
    EXPECT_EQ(m_pDialogue->CollectActiveRules(&bAll), (std::vector<std::string>{"Slower", "Turn", "Help", "Turn"}));
    EXPECT_FALSE(bAll);

    Start(kStates);
    Event("Go", "Other");
    // The handler in "Other" names no phrase, so it adds no rule of its own and sets the flag
    // instead.
    EXPECT_EQ(m_pDialogue->CollectActiveRules(&bAll), (std::vector<std::string>{"Help", "Turn"}));
    EXPECT_TRUE(bAll);
}

TEST_F(DialogueFixture, ASequenceGoesOnAfterItsLastBreakUnlessToldToStartOver)
{
    Start(R"(<Machine>
      <Event type="Heard" what="Again">
        <Sequence><Say filename="a"/><Break/><Say filename="b"/><Break/><Say filename="c"/></Sequence>
      </Event>
      <Event type="Heard" what="Cycle">
        <Sequence cycleToFirstEachTime="yes"><Say filename="x"/><Break/><Say filename="y"/></Sequence>
      </Event>
    </Machine>)");
    // Each event plays up to the next Break and the following one resumes there: a, b, c. The
    // third run reaches the end of the sequence, so the fourth starts again with a.
    for (int i = 0; i < 4; ++i)
        Event("Heard", "Again");
    // Here each run starts at the first statement, so y after the Break is not reached.
    Event("Heard", "Cycle");
    Event("Heard", "Cycle");
    EXPECT_EQ(Spoken(), "a, b, c, a, x, x");
}

TEST_F(DialogueFixture, QueueAndPlayQueueReplayTheQueuedStatements)
{
    Start(R"(<Machine>
      <Queue><Say filename="first"/><Say filename="second"/></Queue>
      <Event type="Heard" what="Repeat"><PlayQueue/><Say filename="done"/></Event>
    </Machine>)");
    // Running a Queue only stores its statements; nothing is played before PlayQueue.
    EXPECT_EQ(Spoken(), "");
    Event("Heard", "Repeat");
    // After the stored statements the run returns to the handler and plays what follows PlayQueue.
    EXPECT_EQ(Spoken(), "first, second, done");
}

TEST_F(DialogueFixture, SeekEventRunsForItsFirstMatchAndTakesItFromTheHistory)
{
    Start(R"(<Machine>
      <Event type="Check">
        <SeekEvent type="Heard" what="Target"><Say filename="found"/></SeekEvent>
        <Say filename="not-found"/>
      </Event>
    </Machine>)");
    CHeardEvent& heard = m_pDialogue->GetHeardEvents();
    heard.Append("Heard", "Other", "x");
    heard.Append("Heard", "Target", "first");
    heard.Append("Heard", nullptr, nullptr);
    Event("Check");
    // The entry without a what matches too, once the first is taken.
    Event("Check");
    // Only the "Other" entry is left and it does not match, so the run falls through to the next
    // statement. In the two runs before, the match kept "not-found" from being played.
    Event("Check");
    EXPECT_EQ(Spoken(), "found, found, not-found");
    ASSERT_EQ(heard.GetEntries().size(), 1u);
    EXPECT_EQ(heard.GetEntries().front().what, "Other");
}

TEST_F(DialogueFixture, ATimerRunsTheStatementAfterItOnceItsPauseIsOver)
{
    Start(R"(<Machine>
      <GoTo levelsUp="0"><TargetState name="Wait"/></GoTo>
      <State name="Wait"><Say filename="prompt"/><SetTimer pause="5"/><Say filename="reminder"/></State>
    </Machine>)");
    // The run halts at SetTimer, so the state's last Say has not been played yet.
    EXPECT_TRUE(m_pDialogue->IsTimerArmed());
    CSpeechClock::SetTime(4.9f);
    m_pDialogue->PollPushToTalk();
    EXPECT_EQ(Spoken(), "prompt");
    // The timer was set at time 0 with a pause of 5, and reaching exactly 5 is enough. It fires in
    // the poll, not when the clock is set.
    CSpeechClock::SetTime(5.0f);
    m_pDialogue->PollPushToTalk();
    EXPECT_EQ(Spoken(), "prompt, reminder");
    EXPECT_FALSE(m_pDialogue->IsTimerArmed());
    EXPECT_EQ(Position(), "Wait");

    // Pressing the talk key cancels the reminder.
    Start(R"(<Machine><SetTimer pause="1"/><Say filename="reminder"/></Machine>)");
    // The poll has to happen while the key is down, or the press goes unseen. The clock still
    // stands at 5 from above, so this timer would be due at 6, and the poll at 10 would play the
    // reminder if it were still armed.
    platform::input::SetKeyDown(VK_SPACE, true);
    m_pDialogue->PollPushToTalk();
    platform::input::SetKeyDown(VK_SPACE, false);
    CSpeechClock::SetTime(10);
    m_pDialogue->PollPushToTalk();
    EXPECT_EQ(Spoken(), "");
}

TEST_F(DialogueFixture, ARunThatNeverWaitsIsStoppedWithALogLine)
{
    // Puts 20000 empty Queue statements before one Say. Whatever stops endless runs has to let a
    // finite run of this length pass.
    const std::string bigChain = [] {
        std::ostringstream text;
        text << "<Machine><Event type=\"Long\">";
        for (int i = 0; i < 20000; ++i)
            text << "<Queue/>";
        text << "<Say filename=\"end\"/></Event></Machine>";
        return text.str();
    }();
    struct Case {
        const char* name;
        std::string logic;
        const char* spoken;
    };
    // Each document loops in a different way: by jumps, by nested events and by a queue within
    // itself. A null in the last field leaves the responses unchecked, because how often "x" plays
    // depends on where the run is cut off.
    const Case cases[] = {
        {"states jumping to each other",
         R"(<Machine><GoTo levelsUp="0"><TargetState name="A"/></GoTo>
            <State name="A"><GoTo levelsUp="1"><TargetState name="B"/></GoTo></State>
            <State name="B"><GoTo levelsUp="1"><TargetState name="A"/></GoTo></State></Machine>)",
         ""},
        {"a handler calling itself",
         R"(<Machine><Event type="Loop"><Say filename="x"/><CallEvent type="Loop"/></Event><CallEvent type="Loop"/></Machine>)",
         nullptr},
        {"a queue playing itself",
         R"(<Machine><Queue><PlayQueue/></Queue><PlayQueue/></Machine>)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::StartEmptyLog();
        Start(c.logic);
        EXPECT_TRUE(Logged("Dialogue logic stopped: it jumps on without waiting for the speaker"));
        if (c.spoken) {
            EXPECT_EQ(Spoken(), c.spoken);
        }
        // The dialogue still answers afterwards.
        EXPECT_EQ(Event("Nothing"), 0);
    }

    // A long chain of statements is no loop: it runs to its end.
    testsupport::StartEmptyLog();
    Start(bigChain);
    Event("Long");
    EXPECT_EQ(Spoken(), "end");
    EXPECT_FALSE(Logged("Dialogue logic stopped: it jumps on without waiting for the speaker"));
}

TEST_F(DialogueFixture, AnUnreadableLogicFileLeavesAnEmptyDialogue)
{
    // Said in one line, with the file and why it was not read.
    CLog::SayRefusedFiles();
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"<Machine><State name=\"A\">", "it is not well-formed XML"},
        {"", "the file is empty"},
        {"not xml at all", "it is not well-formed XML"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::StartEmptyLog();
        Start(c.text);
        // Collects the lines that name the file, so that a second report of the same failure would
        // make the count below fail.
        std::vector<std::string> naming;
        for (const std::string& line : testsupport::LogLines())
            if (line.find("speechlogic.xml") != std::string::npos)
                naming.push_back(line);
        ASSERT_EQ(1u, naming.size()) << testing::PrintToString(testsupport::LogLines());
        // A find result of 0 means that the line begins with this text, not merely that it
        // contains it.
        EXPECT_EQ(0u, naming[0].find("Some problem with the logic XML: ")) << naming[0];
        EXPECT_NE(std::string::npos, naming[0].find(c.reason)) << naming[0];
        // The dialogue still counts as usable: it takes events and finds no handler for them.
        EXPECT_TRUE(m_pDialogue->IsOk());
        EXPECT_EQ(Event("Heard", "Turn"), 0);
        EXPECT_TRUE(Logged("Error: unrecognized phrase"));
        // Nothing is compared here; the call only has to cope with a dialogue that has no states.
        m_pDialogue->EchoState();
    }
}

TEST_F(DialogueFixture, EchoStateNamesTheStatesAroundThePosition)
{
    Start(kStates);
    Event("Go", "Inner");
    testsupport::StartEmptyLog();
    m_pDialogue->EchoState();
    // The states are joined by ": " with the outermost first, and the machine itself is not named.
    EXPECT_EQ(testsupport::LogLines(), (std::vector<std::string>{"Main: Inner"}));
}
