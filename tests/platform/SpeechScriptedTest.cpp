/*
 * Runs the recognizer from utterance to event without a microphone: SayScripted hands in words, a
 * confidence and sound levels, and the tests then drain the resulting events. The fixture selects
 * scripted input, opens a recognizer on a grammar file in a temporary folder, activates and
 * commits the rules, and only then starts listening. The input mode and the recognizer properties
 * do not belong to a recognizer object, so whatever a test changes there has to be put back for
 * the tests after it.
 */
#include "platform/speech/SpeechInput.h"
#include "platform/speech/SpeechRecognizer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace platform::speech;

const char* const kScriptedGrammar = R"(<Grammar>
  <Rule name="Turn" id="1" top="yes">turn
    <OneOf>
      <Item property="1" value="1" string="Left">left</Item>
      <Item property="1" value="2" string="Right">right</Item>
    </OneOf>
  </Rule>
  <Rule name="Stop" id="2" top="yes"><Item property="1" value="8" string="Stop">stop</Item></Rule>
</Grammar>)";

class SpeechScriptedTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseScripted();
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before Open reads it.
        std::ofstream(m_folder.File("grammar.cfg")) << kScriptedGrammar;
        // The old threshold is read before it is overwritten, so that TearDown can restore it.
        SpeechRecognizer::GetProperty("LowConfidenceThreshold", &m_savedThreshold);
        SpeechRecognizer::SetProperty("LowConfidenceThreshold", 30);
        std::string error;
        m_pRecognizer = SpeechRecognizer::Open(m_folder.File("grammar.cfg"), nullptr, 0x813E, &error);
        ASSERT_TRUE(m_pRecognizer) << error;
        // A null name addresses the rules of the grammar together instead of one by one; the
        // change counts only after Commit.
        m_pRecognizer->SetRuleState(nullptr, true);
        ASSERT_TRUE(m_pRecognizer->Commit());
        m_pRecognizer->SetListening(true);
    }
    // GoogleTest runs this even when an ASSERT in SetUp has failed, so the recognizer may be null
    // here; resetting a null pointer does nothing.
    void TearDown() override
    {
        m_pRecognizer.reset();
        SpeechRecognizer::SetProperty("LowConfidenceThreshold", m_savedThreshold);
        UseMicrophone();
    }

    // Empties the queue, so a second call gives only what came after the first. The tests rely on
    // this to tie events to one utterance.
    std::vector<RecognizerEvent> TakeEvents()
    {
        std::vector<RecognizerEvent> events;
        RecognizerEvent event;
        while (m_pRecognizer->GetEvent(&event))
            events.push_back(event);
        return events;
    }

    testsupport::TempFolder m_folder;
    std::unique_ptr<SpeechRecognizer> m_pRecognizer;
    long m_savedThreshold = 0;
};

TEST_F(SpeechScriptedTest, utterancesBecomeRecognitionsFalseRecognitionsOrNothing)
{
    // The threshold of 30 stands for a confidence of 0.30: 0.3 is still recognized, 0.29 is not.
    // Words outside the grammar are a false recognition even at 0.9. Without words the levels
    // decide: {3, 2} ends in a false recognition, {0, 0} gives its two level events alone. The
    // event count is the levels plus at most one outcome, so {40, 55} with words makes 3.
    struct Case {
        const char* words;
        float confidence;
        std::vector<int> levels;
        int events; // levels included
        RecognizerEventKind last;
    } cases[] = {
        {"turn left", 0.9f, {40, 55}, 3, RecognizerEventKind::Recognition},
        {"Turn  RIGHT", 0.3f, {}, 1, RecognizerEventKind::Recognition},
        {"turn left", 0.29f, {}, 1, RecognizerEventKind::FalseRecognition},
        {"go home", 0.9f, {50}, 2, RecognizerEventKind::FalseRecognition},
        {"", 0.0f, {3, 2}, 3, RecognizerEventKind::FalseRecognition},
        {"", 0.0f, {0, 0}, 2, RecognizerEventKind::AudioLevel},
        {"", 0.0f, {}, 0, RecognizerEventKind::AudioLevel},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SayScripted({c.words, c.confidence, c.levels}));
        std::vector<RecognizerEvent> events = TakeEvents();
        ASSERT_EQ(events.size(), static_cast<size_t>(c.events)) << c.words;
        // back() on an empty vector is undefined, so the last kind in a row without events is not
        // looked at.
        if (events.empty())
            continue;
        EXPECT_EQ(events.back().kind, c.last) << c.words;
        // The levels come first and in the order given, before the outcome.
        for (size_t i = 0; i < c.levels.size(); ++i)
            EXPECT_EQ(events[i].level, c.levels[i]) << c.words;
    }
}

TEST_F(SpeechScriptedTest, aRecognitionCarriesTextRuleAndProperties)
{
    SayScripted({"Turn Right", 0.75f, {}});
    std::vector<RecognizerEvent> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    const RecognizerEvent& event = events[0];
    // The text comes back in lower case, whereas the property string further down keeps its
    // capital because it is taken from the grammar.
    EXPECT_EQ(event.text, "turn right");
    EXPECT_EQ(event.elements, (std::vector<std::string>{"turn", "right"}));
    EXPECT_FLOAT_EQ(event.confidence, 0.75f);
    EXPECT_EQ(event.topRule.name, "Turn");
    EXPECT_EQ(event.topRule.id, 1);
    ASSERT_EQ(event.properties.size(), 1u);
    EXPECT_EQ(event.properties[0].value, 2);
    EXPECT_EQ(event.properties[0].string, "Right");
}

TEST_F(SpeechScriptedTest, onlyCommittedActiveRulesAreHeard)
{
    m_pRecognizer->SetRuleState(nullptr, false);
    EXPECT_TRUE(m_pRecognizer->SetRuleState("Stop", true));
    // Not yet committed: the old set still holds.
    SayScripted({"turn left", 1.0f, {}});
    // at(0) throws when there is no event, so a silent recognizer fails the test instead of
    // causing a read past the end.
    EXPECT_EQ(TakeEvents().at(0).kind, RecognizerEventKind::Recognition);
    ASSERT_TRUE(m_pRecognizer->Commit());
    SayScripted({"turn left", 1.0f, {}});
    EXPECT_EQ(TakeEvents().at(0).kind, RecognizerEventKind::FalseRecognition);
    SayScripted({"stop", 1.0f, {}});
    EXPECT_EQ(TakeEvents().at(0).topRule.name, "Stop");

    // An unknown rule name is refused by the call itself, without waiting for Commit.
    EXPECT_FALSE(m_pRecognizer->SetRuleState("Unknown", true));
}

TEST_F(SpeechScriptedTest, nothingIsHeardWhileNotListening)
{
    m_pRecognizer->SetListening(false);
    EXPECT_FALSE(m_pRecognizer->IsListening());
    // The refusal covers the sound levels too: the 40 must not reach the queue.
    EXPECT_FALSE(SayScripted({"turn left", 1.0f, {40}}));
    EXPECT_TRUE(TakeEvents().empty());
}

TEST(SpeechRecognizerTest, propertiesOutliveTheRecognizerAndUnknownNamesAreRefused)
{
    long saved = 0;
    // No recognizer is open in this test; the static calls alone read and write the property.
    ASSERT_TRUE(SpeechRecognizer::GetProperty("ResponseSpeed", &saved));
    ASSERT_TRUE(SpeechRecognizer::SetProperty("ResponseSpeed", 2000));
    long value = 0;
    EXPECT_TRUE(SpeechRecognizer::GetProperty("ResponseSpeed", &value));
    EXPECT_EQ(value, 2000);
    EXPECT_FALSE(SpeechRecognizer::GetProperty("Loudness", &value));
    EXPECT_FALSE(SpeechRecognizer::SetProperty("Loudness", 1));
    SpeechRecognizer::SetProperty("ResponseSpeed", saved);
}

TEST(SpeechRecognizerTest, aMissingOrBadGrammarOpensNothing)
{
    testsupport::TempFolder folder;
    std::ofstream(folder.File("bad.cfg")) << "<Grammar><Rule name='A'><RuleRef name='B'/></Rule></Grammar>";
    UseScripted();
    // The first file does not exist, the second holds a reference to an unknown rule. In both
    // cases the error has to contain the file name.
    for (const char* name : {"missing.cfg", "bad.cfg"}) {
        std::string error;
        EXPECT_FALSE(SpeechRecognizer::Open(folder.File(name), nullptr, 0x813E, &error)) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
    UseMicrophone();
}

} // namespace
