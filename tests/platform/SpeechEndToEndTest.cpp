// The recognizer on the committed recordings of the demo's commands, each
// played as the microphone while listening, against the demo's grammars.
#include "BuildPaths.h"
#include "platform/speech/SpeechInput.h"
#include "platform/speech/SpeechRecognizer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

namespace {

using namespace platform::speech;

std::string Recording(const std::string& name)
{
    return std::string(BRELMORA_SOURCE_DIR) + "/tests/support/speech/" + name;
}

std::string DemoGrammar(const std::string& name)
{
    return std::string(BRELMORA_SOURCE_DIR) + "/data/demo/speech/" + name;
}

// What one recording gave: the levels and the one result, if any.
struct Heard {
    // In order of arrival, up to the result.
    std::vector<int> levels;
    // Holds one at most, since Play stops at the first; empty when the time ran out.
    std::vector<RecognizerEvent> results;
};

// Opens a recognizer on one of the demo's grammars and feeds it recordings in place of the
// microphone. The threshold and the sound source are set through static calls, not on the
// recognizer, so both are put back after each test.
class SpeechEndToEndTest : public testing::Test {
protected:
    void SetUp() override { SpeechRecognizer::GetProperty("LowConfidenceThreshold", &m_threshold); }

    void TearDown() override
    {
        SpeechRecognizer::SetProperty("LowConfidenceThreshold", m_threshold);
        // Closed before the source is switched back to the microphone.
        m_pRecognizer.reset();
        UseMicrophone();
    }

    // Starts on a silent file so that opening does not listen to a real microphone. A null rule
    // name switches on the grammar's rules together, and Commit follows that change. A failed
    // ASSERT returns from here only, not from the test.
    void Open(const std::string& grammar)
    {
        UseWaveFile(Recording("silence.wav"));
        std::string error;
        m_pRecognizer = SpeechRecognizer::Open(DemoGrammar(grammar), nullptr, 0x813E, &error);
        ASSERT_TRUE(m_pRecognizer) << error;
        m_pRecognizer->SetRuleState(nullptr, true);
        ASSERT_TRUE(m_pRecognizer->Commit());
    }

    // Plays the recording with listening on, as push-to-talk held over it,
    // and collects the events until a result or, for silence, a second of
    // levels. Anything louder waits for its result however slowly the
    // decoder runs: a result left behind would be taken by the next play.
    Heard Play(const std::string& name)
    {
        // The source is chosen before listening starts.
        UseWaveFile(Recording(name));
        m_pRecognizer->SetListening(true);
        Heard heard;
        // Silence gives no result: a second of its levels is enough to know.
        using Clock = std::chrono::steady_clock;
        // The hard stop, counted from the start of the play. The second deadline starts out equal
        // to it, so until a level arrives only the 30 seconds count.
        Clock::time_point limit = Clock::now() + std::chrono::seconds(30);
        Clock::time_point quietEnd = limit;
        while (Clock::now() < std::min(limit, quietEnd)) {
            RecognizerEvent event;
            if (!m_pRecognizer->GetEvent(&event)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            if (event.kind == RecognizerEventKind::AudioLevel) {
                // Only the first level starts the one-second wait, so this must be tested before
                // the level is stored. If it comes at 0.2 s and all stays silent, the play ends at
                // 1.2 s.
                if (heard.levels.empty())
                    quietEnd = Clock::now() + std::chrono::seconds(1);
                // Any sound puts the deadline back to the full limit, and later silence does not
                // shorten it again. It comes after the check above so that a first level that is
                // already loud also gets the full time.
                if (event.level > 0)
                    quietEnd = limit;
                heard.levels.push_back(event.level);
                continue;
            }
            // Every event that is not a level counts as the result, whatever its kind; the tests
            // check the kind themselves.
            heard.results.push_back(event);
            break;
        }
        m_pRecognizer->SetListening(false);
        return heard;
    }

    std::unique_ptr<SpeechRecognizer> m_pRecognizer;
    long m_threshold = 0;
};

// All the rows run on one open recognizer, so each command must also be recognized after the ones
// before it. The property, not the spoken text, is what tells the commands apart.
TEST_F(SpeechEndToEndTest, everySpokenConvoyCommandReachesItsRule)
{
    Open("speechgrammar.cfg");
    struct Case {
        const char* file;
        const char* rule;
        int propertyId;
        int value;
        const char* string;
    } cases[] = {
        {"left.wav", "Direction", 1, 1, "Left"},
        {"right.wav", "Direction", 1, 2, "Right"},
        {"straight.wav", "Direction", 1, 3, "Straight"},
        {"forward.wav", "Motion", 1, 4, "Forward"},
        {"back.wav", "Motion", 1, 5, "Back"},
        {"faster.wav", "Motion", 1, 6, "Faster"},
        {"slower.wav", "Motion", 1, 7, "Slower"},
        {"stop.wav", "Motion", 1, 8, "Stop"},
        // "turn lift": a known mispronunciation of "left".
        {"mispronounced.wav", "Direction", 1, -1, "Left"},
        // "turn north": an error code the dialogue answers.
        {"errorcode.wav", "Direction", 33333, 5, "CompassDirection"},
    };
    for (const Case& c : cases) {
        Heard heard = Play(c.file);
        // ASSERT, because the first result is read next and a play that timed out has none.
        ASSERT_EQ(heard.results.size(), 1u) << c.file;
        const RecognizerEvent& event = heard.results[0];
        ASSERT_EQ(event.kind, RecognizerEventKind::Recognition) << c.file << " heard as \"" << event.text << "\"";
        EXPECT_EQ(event.topRule.name, c.rule) << c.file;
        EXPECT_GE(event.confidence, 0.3f) << c.file;
        ASSERT_EQ(event.properties.size(), 1u) << c.file << ": " << event.text;
        EXPECT_EQ(event.properties[0].id, c.propertyId) << c.file;
        EXPECT_EQ(event.properties[0].value, c.value) << c.file;
        EXPECT_EQ(event.properties[0].string, c.string) << c.file;
        // Speech lies in the ordinary band: neither too soft nor too loud.
        EXPECT_GE(*std::max_element(heard.levels.begin(), heard.levels.end()), 30) << c.file;
    }
}

// The two plays in between matter only for what they might leave behind: one is rejected, one is a
// command. The same recording must then give the same text and the same confidence.
TEST_F(SpeechEndToEndTest, aCommandIsHeardAlikeWhateverWasSaidBefore)
{
    Open("speechgrammar.cfg");
    Heard first = Play("left.wav");
    Play("outofgrammar.wav");
    Play("stop.wav");
    Heard again = Play("left.wav");
    ASSERT_EQ(first.results.size(), 1u);
    ASSERT_EQ(again.results.size(), 1u);
    EXPECT_EQ(again.results[0].text, first.results[0].text);
    EXPECT_FLOAT_EQ(again.results[0].confidence, first.results[0].confidence);
}

// Positions count words from 0: in "show page three" the number is word 2 and one word long. The
// child rule and the second property both point at it.
TEST_F(SpeechEndToEndTest, aPageNumberIsAChildRuleWithItsSpan)
{
    Open("OMRgrammar.cfg");
    Heard heard = Play("page.wav");
    ASSERT_EQ(heard.results.size(), 1u);
    const RecognizerEvent& event = heard.results[0];
    ASSERT_EQ(event.kind, RecognizerEventKind::Recognition) << event.text;
    EXPECT_EQ(event.text, "show page three");
    EXPECT_EQ(event.topRule.name, "PageChange");
    ASSERT_EQ(event.topRule.children.size(), 1u);
    EXPECT_EQ(event.topRule.children[0].name, "PageNumber");
    EXPECT_EQ(event.topRule.children[0].firstElement, 2);
    EXPECT_EQ(event.topRule.children[0].elementCount, 1);
    ASSERT_EQ(event.properties.size(), 2u);
    EXPECT_EQ(event.properties[0].string, "Page");
    EXPECT_EQ(event.properties[1].string, "3");
    EXPECT_EQ(event.properties[1].firstElement, 2);
}

TEST_F(SpeechEndToEndTest, otherSpeechIsAFalseRecognitionOnEitherGrammar)
{
    for (const char* grammar : {"speechgrammar.cfg", "OMRgrammar.cfg"}) {
        // Opening again replaces the recognizer of the pass before.
        Open(grammar);
        Heard heard = Play("outofgrammar.wav");
        ASSERT_EQ(heard.results.size(), 1u) << grammar;
        EXPECT_EQ(heard.results[0].kind, RecognizerEventKind::FalseRecognition)
            << grammar << " heard \"" << heard.results[0].text << "\" at " << heard.results[0].confidence;
    }
}

// The quiet recording peaks above 0 but under 30, the level the spoken commands must reach, and
// still yields a result, a rejected one. Silence has levels of exactly 0 and no result, so its
// play ends by the one-second wait.
TEST_F(SpeechEndToEndTest, aWhisperIsHeardTooSoftAndSilenceNotAtAll)
{
    Open("speechgrammar.cfg");
    Heard quiet = Play("quiet.wav");
    ASSERT_EQ(quiet.results.size(), 1u);
    EXPECT_EQ(quiet.results[0].kind, RecognizerEventKind::FalseRecognition);
    int loudest = *std::max_element(quiet.levels.begin(), quiet.levels.end());
    EXPECT_GT(loudest, 0);
    EXPECT_LT(loudest, 30);

    Heard silence = Play("silence.wav");
    EXPECT_TRUE(silence.results.empty());
    ASSERT_FALSE(silence.levels.empty());
    EXPECT_EQ(*std::max_element(silence.levels.begin(), silence.levels.end()), 0);
}

// Loud enough to decode, and still no command: the recognizer itself turns
// these down, whatever threshold the dialogue sets.
TEST_F(SpeechEndToEndTest, whatIsNoCommandIsRejectedEvenWithoutAThreshold)
{
    // With the threshold at 0 a rejection cannot be put down to low confidence against it.
    // TearDown restores the old value.
    SpeechRecognizer::SetProperty("LowConfidenceThreshold", 0);
    Open("speechgrammar.cfg");
    struct Case {
        const char* file;
        const char* what;
    } cases[] = {
        {"notacommand.wav", "\"turn on the radio\": a sentence sharing a word with a command"},
        {"whisper.wav", "\"go back\" whispered"},
        {"breathing.wav", "breath-like noise with no words"},
    };
    for (const Case& c : cases) {
        Heard heard = Play(c.file);
        ASSERT_EQ(heard.results.size(), 1u) << c.what;
        EXPECT_EQ(heard.results[0].kind, RecognizerEventKind::FalseRecognition)
            << c.what << " heard as \"" << heard.results[0].text << "\" at " << heard.results[0].confidence;
        // Shows that the sound was as loud as a command, so softness is not why it was turned
        // down.
        EXPECT_GE(*std::max_element(heard.levels.begin(), heard.levels.end()), 30) << c.what;
    }
}

// Levels of 0 before the word start the one-second wait in Play, so the word has to begin within
// that second. The text is the word heard, "start", while the property carries the command it
// stands for, "Forward".
TEST_F(SpeechEndToEndTest, aCommandBetweenExactSilencesIsHeardAsThatCommand)
{
    Open("speechgrammar.cfg");
    Heard heard = Play("padded.wav");
    ASSERT_EQ(heard.results.size(), 1u);
    const RecognizerEvent& event = heard.results[0];
    ASSERT_EQ(event.kind, RecognizerEventKind::Recognition) << "heard as \"" << event.text << "\"";
    EXPECT_EQ(event.text, "start");
    ASSERT_EQ(event.properties.size(), 1u);
    EXPECT_EQ(event.properties[0].string, "Forward");
}

TEST_F(SpeechEndToEndTest, aGrammarWordOutsideTheDictionaryIsNamedAtOpen)
{
    UseWaveFile(Recording("silence.wav"));
    testsupport::TempFolder folder;
    // The temporary stream closes at the end of this statement, so the grammar is on disk before
    // it is opened.
    std::ofstream(folder.File("odd.cfg")) << "<Grammar><Rule name='Odd' top='yes'>turn zqxwv</Rule></Grammar>";
    std::string error;
    // Opening fails as a whole and returns null, even though only one of the rule's words is
    // unknown.
    EXPECT_FALSE(SpeechRecognizer::Open(folder.File("odd.cfg"), nullptr, 0x813E, &error));
    // Looks for the part that names the word, so the rest of the message is free to differ.
    EXPECT_NE(error.find("\"zqxwv\" is not in the speech dictionary"), std::string::npos) << error;
}

} // namespace
