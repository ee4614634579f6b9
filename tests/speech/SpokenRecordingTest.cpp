// The demo's dialogues hearing the committed recordings of its commands,
// each played as the microphone while the talk key is held.
#include "BuildPaths.h"
#include "DialogueFixture.h"

#include "platform/input/KeyState.h"
#include "platform/speech/SpeechInput.h"

#include <chrono>
#include <thread>

namespace {

std::string SourceFile(const std::string& path) { return std::string(BRELMORA_SOURCE_DIR) + "/" + path; }

class SpokenRecordingTest : public DialogueFixture {
protected:
    void TearDown() override
    {
        DialogueFixture::TearDown();
        platform::speech::UseMicrophone();
    }

    // The demo's dialogue of the game mode, recording a tester, speech on.
    void StartDemo(int nMode)
    {
        CGameObject::SetGameMode(nMode);
        for (const char* name : {"speechgrammar.cfg", "speechlogic.xml", "OMRgrammar.cfg", "OMRlogic.xml"})
            std::filesystem::copy_file(SourceFile(std::string("data/demo/speech/") + name),
                                       std::string("speech/") + name);
        platform::speech::UseWaveFile(SourceFile("tests/support/speech/silence.wav"));
        m_pDialogue = std::make_unique<CSpeechDialogue>(nullptr);
        m_pDialogue->AddUser("Tester");
        CSpeechDialogue::SetSapiEnabled(true);
        ASSERT_TRUE(m_pDialogue->GetRecognizer());
    }

    // Holds the talk key over the recording until the dialogue has taken
    // what was heard (its input is recorded), at most 30 s.
    void Hear(const char* pszRecording)
    {
        platform::speech::UseWaveFile(SourceFile(std::string("tests/support/speech/") + pszRecording));
        platform::input::SetKeyDown(VK_SPACE, true);
        m_pDialogue->PollPushToTalk();
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!LastEvent().input && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            m_pDialogue->OnSpeechEvent();
        }
        platform::input::SetKeyDown(VK_SPACE, false);
        m_pDialogue->PollPushToTalk();
    }

    const CTrialResults::CResultEvent& LastEvent()
    {
        return m_pDialogue->GetResults().GetTesters().back().trials.back().events.back();
    }
};

} // namespace

TEST_F(SpokenRecordingTest, EachRecordedCommandGetsItsAnswer)
{
    struct Case {
        int mode;
        const char* recording;
        const char* answer;
        const char* input;
    };
    const Case cases[] = {
        {1, "left.wav", "TurningLeft.wav", nullptr},
        {1, "faster.wav", "Faster.wav", nullptr},
        {1, "mispronounced.wav", "LeftNotLift.wav", nullptr},
        {1, "errorcode.wav", "NotCompass.wav", nullptr},
        {1, "quiet.wav", "SpeakUp.wav", "[Too Soft]"},
        {1, "outofgrammar.wav", "Pardon.wav", "[Unknown]"},
        {2, "page.wav", "Page.wav", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recording);
        m_pDialogue.reset();
        CSpeechDialogue::SetSapiEnabled(false);
        std::filesystem::remove_all("speech");
        std::filesystem::create_directory("speech");
        StartDemo(c.mode);
        Hear(c.recording);
        const auto& event = LastEvent();
        ASSERT_TRUE(event.input);
        if (c.input) {
            EXPECT_EQ(*event.input, c.input);
            EXPECT_EQ(event.confidence, 0.0f);
        } else {
            EXPECT_GT(event.confidence, 0.5f) << *event.input;
        }
        // The start's prompt was recorded in the same event, before any input.
        EXPECT_NE(event.output.value_or("").find(c.answer), std::string::npos) << *event.input;
    }
}
