/*
 * Plays the demo's dialogue files through the fixture, so that a change to their states, handlers
 * or sound names shows up here. Each test loads one file, sends the events a speaker would cause
 * and compares the position and the list of responses. The order of the events matters, since a
 * handler can move the dialogue on and so change what the next event finds.
 */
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
    Event("Heard", "Direction", "Left");
    Event("ErrorCode", "CompassDirection");
    // Going straight ends a perfect turning trial, which moves on to driving.
    Event("Heard", "Direction", "Straight");
    EXPECT_EQ(Spoken(), "Welcome.wav, TurningLeft.wav, NotCompass.wav, TurnCommands.wav, Straight.wav, "
                        "WellDone.wav, Perfect.wav, DriveCommands.wav");
    EXPECT_EQ(Position(), "Commands/Stage_0002");
    bool bAll = false;
    const auto rules = m_pDialogue->CollectActiveRules(&bAll);
    for (const char* rule : {"Direction", "Motion"})
        EXPECT_NE(std::find(rules.begin(), rules.end(), rule), rules.end()) << rule;

    // The reminder comes when the speaker says nothing for a while.
    CSpeechClock::SetTime(25);
    m_pDialogue->PollPushToTalk();
    // Takes the name after the last blank, so "..., DriveCommands.wav, Reminder.wav" gives
    // "Reminder.wav".
    EXPECT_EQ(Spoken().substr(Spoken().rfind(' ') + 1), "Reminder.wav");
}

TEST_F(DialogueFixture, TheDemoBriefDialogueTurnsThePageItHears)
{
    CGameObject::SetGameMode(2);
    // Start would write speechlogic.xml, so its steps are repeated here for OMRlogic.xml, with the
    // game mode set before the dialogue is built.
    WriteFile("speech/OMRlogic.xml", DemoLogic("OMRlogic.xml"));
    m_pDialogue = std::make_unique<CSpeechDialogue>(nullptr);
    m_pDialogue->AddUser("Tester");
    m_pDialogue->RunLogic();
    EXPECT_EQ(Position(), "Brief_0001");
    // What a phrase "show page three" leaves in the history.
    m_pDialogue->GetHeardEvents().Append("Heard", "PageNumber", "3");
    Event("Heard", "PageChange", "Page3");
    Event("Heard", "PageChange", "Page7");
    Event("ErrorCode", "MisHeard", "Stage3");
    EXPECT_EQ(Spoken(), "Welcome.wav, Page.wav, NoSuchPage.wav, PageCommands.wav");
}
