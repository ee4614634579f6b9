#include "BuildPaths.h"
#include "DialogueFixture.h"

#include <fstream>
#include <sstream>

namespace {

std::string DemoLogic(const char* pszName)
{
    std::ifstream file(std::string(BRELMORA_SOURCE_DIR) + "/data/demo/speech/" + pszName);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

TEST_F(DialogueFixture, TheDemoConvoyDialogueTeachesTurningThenDriving)
{
    Start(DemoLogic("speechlogic.xml"));
    EXPECT_EQ(Position(), "Commands/Stage_0001");
    EXPECT_EQ(Spoken(), "Welcome.wav");
    Event("Heard", "Turn", "Left");
    Event("Heard", "Help");
    // A perfect trial moves on to driving, which starts with its commands.
    Event("Heard", "Finish", "Finished");
    EXPECT_EQ(Spoken(), "Welcome.wav, TurningLeft.wav, TurnCommands.wav, WellDone.wav, Perfect.wav, DriveCommands.wav");
    EXPECT_EQ(Position(), "Commands/Stage_0002");
    bool bAll = false;
    const auto rules = m_pDialogue->CollectActiveRules(&bAll);
    for (const char* rule : {"Turn", "Drive", "Finish", "Help"})
        EXPECT_NE(std::find(rules.begin(), rules.end(), rule), rules.end()) << rule;

    // The reminder comes when the speaker says nothing for a while.
    CSpeechClock::SetTime(25);
    m_pDialogue->PollPushToTalk();
    EXPECT_EQ(Spoken().substr(Spoken().rfind(' ') + 1), "Reminder.wav");
}

TEST_F(DialogueFixture, TheDemoBriefDialogueAnswersPageChanges)
{
    CGameObject::SetGameMode(2);
    WriteFile("speech/OMRlogic.xml", DemoLogic("OMRlogic.xml"));
    m_pDialogue = std::make_unique<CSpeechDialogue>(nullptr);
    m_pDialogue->AddUser("Tester");
    m_pDialogue->RunLogic();
    EXPECT_EQ(Position(), "Brief_0001");
    Event("Heard", "Page", "3");
    Event("ErrorCode", "MisHeard", "Stage3");
    EXPECT_EQ(Spoken(), "Welcome.wav, Page.wav, PageCommands.wav");
}
