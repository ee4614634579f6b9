// The console's commands typed into its command line: what each logs and
// what it changes.
#include "app/log/Log.h"
#include "app/log/LogWindow.h"
#include "app/audio/MidiPlayer.h"
#include "app/audio/Sound.h"
#include "app/console/ConsoleCommands.h"
#include "environment/Explosion.h"
#include "platform/win/Window.h"
#include "scene/markers/Ellipsoid.h"
#include "scene/objects/GameObject.h"
#include "midigen/MidiSong.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"
#include "vehicles/NetworkRole.h"
#include "vehicles/Player.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Each test gets a main window, an empty log and a log window whose handler is
// ExecuteConsoleCommand. Run sends a line through CLogWindow to that handler and reads the answer
// back from the log. Players, game objects, music and the network role are reached through static
// functions and would leak into the next test, so TearDown clears them.
class ConsoleCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_mainWindow.setGeometry(100, 50, 800, 600);
        m_mainWindow.show();
        CGameObject::SetMainWindow(platform::HandleFromWidget(&m_mainWindow));
        testsupport::StartEmptyLog();
        CLogWindow::SetCommandHandler(ExecuteConsoleCommand);
        CreateLogWindow(nullptr);
    }

    void TearDown() override
    {
        ShutdownLog();
        CGameObject::DeleteAll();
        CPlayer::DeleteAll();
        // Music is taken down in the reverse of StartMusic's order: players, then DirectMusic,
        // then the DirectSound it was given. Tests that never started music pass through here too.
        CMidiPlayer::DeleteAll();
        CMidiPlayer::ShutdownDirectMusic();
        CSound::ShutdownDirectSound();
        // Empty unless StartMusic ran. The old folder comes back here because m_musicFolder is
        // destroyed only after TearDown.
        if (!m_previousFolder.empty())
            std::filesystem::current_path(m_previousFolder);
        SetNetworkRole(kNetworkStandalone);
        CLogWindow::SetCommandHandler(nullptr);
        // Cleared while m_mainWindow still exists, since members are destroyed after TearDown.
        CGameObject::SetMainWindow(nullptr);
    }

    // Music set up on the sound device, with "backgrnd.mid" in a working
    // folder of its own.
    void StartMusic()
    {
        // Saved before anything below can fail, so TearDown finds the way back even when an ASSERT
        // leaves this function early.
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_musicFolder.Path());
        // The name is relative, so the song lands in the temporary folder only because the working
        // folder was changed first.
        ASSERT_TRUE(midigen::WriteSong("backgrnd.mid", 4));
        ASSERT_EQ(S_OK, CSound::InitDirectSound(nullptr));
        ASSERT_EQ(S_OK, CMidiPlayer::InitDirectMusic(CSound::GetDirectSound(), nullptr));
    }

    // What the command logged after its echo.
    Lines Run(const std::string& command)
    {
        // Emptied for each command, so the lines returned belong to this one alone.
        testsupport::StartEmptyLog();
        CLogWindow::RunCommand(command);
        Lines lines = testsupport::LogLines();
        EXPECT_FALSE(lines.empty());
        // EXPECT_FALSE does not stop the test, so front() and erase() need their own guard against
        // an empty list.
        if (!lines.empty()) {
            EXPECT_EQ("> " + command, lines.front());
            lines.erase(lines.begin());
        }
        return lines;
    }

    testsupport::TempFolder m_musicFolder;
    std::filesystem::path m_previousFolder;

    QWidget* Console() { return platform::WidgetFromHandle(CLogWindow::GetHandle()); }
    // Searches all descendants of the console by exact label; null when none matches.
    QPushButton* Button(const char* text)
    {
        for (QPushButton* button : Console()->findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }

    QWidget m_mainWindow;
};

TEST_F(ConsoleCommandsTest, anExplosionOfSizeTenGoesOffAtThePivotWhenThereIsOne)
{
    // Has to run before the pivot is made below; the refusal must also leave no explosion behind.
    EXPECT_EQ(Lines{"ERROR: No pivot ellipsoid"}, Run("explosion"));
    EXPECT_EQ(nullptr, CExplosion::GetFirst());
    D3DXMATRIX at;
    // A D3DX translation sits in the matrix's fourth row, so 12, 34 and 5 are looked for in _41,
    // _42 and _43.
    D3DXMatrixTranslation(&at, 12, 34, 5);
    new CEllipsoid(&at, D3DXVECTOR3(1, 1, 1), CEllipsoid::kKindPivot, nullptr);
    // Also shows that the command's case does not matter and that extra words are ignored.
    EXPECT_EQ(Lines{}, Run("Explosion extra words"));
    CExplosion* explosion = CExplosion::GetFirst();
    ASSERT_NE(nullptr, explosion);
    EXPECT_EQ(10.0f, explosion->GetSize());
    EXPECT_EQ(12.0f, explosion->GetWorldMatrix()->_41);
    EXPECT_EQ(34.0f, explosion->GetWorldMatrix()->_42);
    EXPECT_EQ(5.0f, explosion->GetWorldMatrix()->_43);
}

TEST_F(ConsoleCommandsTest, kickRemovesOnlyARemotePlayerOfThisServer)
{
    auto* remote = new CPlayer("Big Al", nullptr, 1, 0);
    remote->SetNetworkAddress(0x0A000002);
    new CPlayer("Local", nullptr, 2, CPlayer::kFlagLocal);
    new CPlayer("Robot", nullptr, 3, CPlayer::kFlagBot);
    const std::string format = "ERROR:  Command format is 'kick playername'";
    // The rows share one set of players, so the row that removes Big Al comes last. Names match
    // without regard to case, and a name with a blank needs quotes: without them "Big Al" would be
    // two words and fail like "kick a b".
    struct Case {
        int role;
        const char* command;
        Lines lines;
    } cases[] = {
        {kNetworkServer, "kick", {format}},
        {kNetworkServer, "kick a b", {format}},
        {kNetworkClient, "kick \"Big Al\"", {"ERROR:  This computer is not a game server"}},
        {kNetworkServer, "kick Nobody", {"ERROR:  No such player"}},
        {kNetworkServer, "kick local", {"ERROR:  Player is not a client of this server"}},
        {kNetworkServer, "kick Robot", {"ERROR:  Player is not a client of this server"}},
        {kNetworkServer, "KICK \"big al\"", {"Big Al is leaving the game"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // The role is set for each row because the client row would otherwise make the rows after
        // it fail.
        SetNetworkRole(c.role);
        EXPECT_EQ(c.lines, Run(c.command));
    }
    // The refused kicks must have left the local player in place.
    EXPECT_EQ(nullptr, CPlayer::FindByName("Big Al"));
    EXPECT_NE(nullptr, CPlayer::FindByName("LOCAL"));
}

TEST_F(ConsoleCommandsTest, midiInitAddsAPlayingPlayerEachTimeAndOtherWordsDoNothing)
{
    StartMusic();
    const std::string format = "ERROR:  Command format is 'midi <command>'";
    EXPECT_EQ(Lines{format}, Run("midi"));
    EXPECT_EQ(Lines{format}, Run("midi init now"));
    EXPECT_EQ(Lines{}, Run("midi start"));
    // Neither the two malformed lines nor the unknown word may have made a player.
    EXPECT_EQ(0, CMidiPlayer::GetCount());
    // The extra parentheses keep the comma between the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((Lines{"Opening MIDI file backgrnd.mid", "CMidiPlayer::Play() completed successfully"}),
              Run("midi INIT"));
    Run("midi init");
    // ASSERT rather than EXPECT, because the lines below follow GetNext() from the first player
    // without a null check.
    ASSERT_EQ(2, CMidiPlayer::GetCount());
    for (CMidiPlayer* p = CMidiPlayer::GetFirst(); p; p = p->GetNext())
        EXPECT_STREQ("backgrnd.mid", p->GetPath());
    EXPECT_TRUE(CMidiPlayer::GetFirst()->GetNext()->IsPlaying());
    EXPECT_TRUE(CMidiPlayer::GetFirst()->GetNext()->IsRepeating());
    EXPECT_EQ(1, CMidiPlayer::GetReverb());
}

TEST_F(ConsoleCommandsTest, volumeReadsItsLevelHoweverItIsWrittenAndKeepsItOnAWrongLine)
{
    StartMusic();
    const std::string format = "ERROR:  Command format is 'volume <level>'";
    for (const char* command : {"volume 0.5", "VOLUME,0.5", "volume \"0.5\""}) {
        SCOPED_TRACE(command);
        // Moved away from 0.5 first, so a spelling that sets nothing cannot pass on the value left
        // by the one before.
        CMidiPlayer::SetVolume(0.0f);
        EXPECT_EQ(Lines{}, Run(command));
        EXPECT_NEAR(0.5f, CMidiPlayer::GetVolume(), 1e-3);
    }
    // A level is one finite number from -3 (-200 dB) to 1 (+20 dB); a
    // refused one says which of the two it is not.
    const std::string range = "ERROR:  The level must lie from -3 (-200 dB) to 1 (+20 dB)";
    // The volume is still 0.5 from the loop above, and each refusal must leave it there. 1e39 is
    // beyond the largest float, about 3.4e38, yet counts as a number out of range, as the
    // infinities do; "nan" and "12abc" count as no number at all.
    const struct {
        const char* command;
        Lines said;
    } refused[] = {
        {"volume", {format}},
        {"volume 0.2 0.3", {format}},
        {"volume loud", {format, "ERROR:  The level 'loud' is not a number"}},
        {"volume 12abc", {format, "ERROR:  The level '12abc' is not a number"}},
        {"volume nan", {format, "ERROR:  The level 'nan' is not a number"}},
        {"volume inf", {format, range}},
        {"volume -inf", {format, range}},
        {"volume 1e39", {format, range}},
        {"volume 1.01", {format, range}},
        {"volume -3.01", {format, range}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(c.said, Run(c.command));
        EXPECT_NEAR(0.5f, CMidiPlayer::GetVolume(), 1e-3);
    }
    // Both ends of the range are accepted, but -3 reads back as 0, not as -3.
    const struct {
        const char* command;
        float level;
    } ends[] = {{"volume 1", 1.0f}, {"volume -3", 0.0f}};
    for (const auto& c : ends) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(Lines{}, Run(c.command));
        EXPECT_NEAR(c.level, CMidiPlayer::GetVolume(), 1e-3);
    }
}

TEST_F(ConsoleCommandsTest, netviewSapiHelpAndUnknownWordsLogTheirLines)
{
    // The last two rows stand on either side of the token limit. The letters a to y make 25 words
    // and are refused before any command is looked up; "jump" with b to x makes 24, gets through,
    // and fails only as an unknown command. A line of blanks and commas logs nothing beyond its
    // echo.
    struct Case {
        const char* command;
        Lines lines;
    } cases[] = {
        {"netview", {"No LAN connections found"}},
        // Without a spoken dialogue (no scene started here) the command says so.
        {"sapi grammar \"load now\"", {"Error: SAPI not initialized"}},
        {"help me", {"", "Recognized primary commands:", "explosion", "kick", "midi", "volume", "netview", "sapi",
                     "cls", "help", "", "Recognized secondary commands:", "init"}},
        {"jump", {"Error: Unrecognized command"}},
        {" , ", {}},
        {"help \"open", {"ERROR: Close quote expected."}},
        {"a b c d e f g h i j k l m n o p q r s t u v w x y", {"ERROR: Too many command parameters"}},
        {"jump b c d e f g h i j k l m n o p q r s t u v w x", {"Error: Unrecognized command"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(c.lines, Run(c.command));
    }
}

TEST_F(ConsoleCommandsTest, clsTypedIntoTheCommandLineEmptiesTheListAndDisablesItsButtons)
{
    // Gives the list something to lose, so that finding it empty afterwards means something.
    LogPrint("an earlier line");
    auto* commandLine = Console()->findChild<QLineEdit*>();
    commandLine->setText("cls");
    // The Return key goes to the edit field itself, so this test covers the typed path that Run
    // skips.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(commandLine, &enter);
    // Run is not used, so no echo is stripped here: not even a "> cls" line may remain.
    EXPECT_EQ(Lines{}, testsupport::LogLines());
    EXPECT_FALSE(Button("Save...")->isEnabled());
    EXPECT_FALSE(Button("Clear")->isEnabled());
}

} // namespace
