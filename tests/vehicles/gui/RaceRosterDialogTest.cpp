// The "Configure race" dialog as a user drives it: the vehicle lists, the
// roster file read and written (names in any letter case, unknown names,
// damaged files), adding and removing opponents, and starting the race.
#include "../RaceFixture.h"

#include "app/log/Log.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "scene/meshes/MeshProperties.h"
#include "support/LogLines.h"
#include "support/NoFileToRead.h"
#include "vehicles/Player.h"
#include "vehicles/RaceRosterDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <sstream>

namespace vehicletest {
namespace {

// The tests put a roster file in the working folder, open the dialog on it and compare its lists,
// the file it saves and the message boxes it raises. Vehicles have to be registered before Open,
// since the dialog offers the ones it finds and drops roster names that match none. Message boxes
// are read from the recorded history, which a test clears just before the step whose boxes it
// counts. Only one dialog exists at a time, so a test that wants the file read again closes the
// dialog before it opens the next.
class RaceRosterDialogTest : public RaceTest {
protected:
    void SetUp() override
    {
        RaceTest::SetUp();
        m_parent = std::make_unique<QWidget>();
        m_parent->setGeometry(100, 100, 800, 600);
        m_parent->show();
    }
    void TearDown() override
    {
        // The dialog is closed and its events processed before its parent goes, and the players
        // are deleted before the base fixture is torn down.
        CloseRaceRosterDialog();
        QApplication::processEvents();
        m_parent.reset();
        CPlayer::DeleteAll();
        RaceTest::TearDown();
    }
    // Returns the dialog that is open once events have run, which may be one opened earlier, or
    // null when there is none; callers check before using it.
    CRaceRosterDialog* Open()
    {
        OpenRaceRosterDialog(platform::HandleFromWidget(m_parent.get()));
        QApplication::processEvents();
        return GetRaceRosterDialog();
    }
    // The names are neither in order nor in one letter case: sorted by character code, "Quad" and
    // "Truck" would come before "buggy", while without regard to case "buggy" comes first. The
    // lists show them without ".x".
    void Vehicles()
    {
        for (const char* name : {"Quad.x", "buggy.x", "Truck.x"})
            VehicleRecord(name);
    }
    // The stream is a temporary that closes at the end of the statement, so the whole text is in
    // the file before the dialog opens. An existing roster is replaced.
    static void WriteRoster(const std::string& text) { std::ofstream(CRaceRosterDialog::kRosterFile) << text; }
    // A missing file reads as an empty string, so a search for an expected element then fails the
    // test instead of stopping it.
    static std::string ReadRoster()
    {
        std::ifstream in(CRaceRosterDialog::kRosterFile);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static QStringList Lines(QListWidget* list)
    {
        QStringList lines;
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }

    std::unique_ptr<QWidget> m_parent;
};

TEST_F(RaceRosterDialogTest, withoutVehiclesTheListsAreEmptyAndTheRaceCannotStart)
{
    // Neither source of names is usable here: no vehicle is registered and the roster cannot be
    // parsed.
    WriteRoster("not xml at all");
    CRaceRosterDialog* d = Open();
    ASSERT_NE(nullptr, d);
    EXPECT_EQ("Configure race", d->GetWindow()->windowTitle());
    EXPECT_EQ(0, d->GetPlayerList()->count());
    EXPECT_FALSE(d->GetButton(CRaceRosterDialog::kStartRace)->isEnabled());
    EXPECT_FALSE(d->GetButton(CRaceRosterDialog::kAddOpponent)->isEnabled());
    EXPECT_FALSE(d->GetButton(CRaceRosterDialog::kRemoveOpponent)->isEnabled());
    // The second call brings no parent, yet the open dialog stays the current one.
    OpenRaceRosterDialog(nullptr);
    EXPECT_EQ(d, GetRaceRosterDialog()) << "one at a time";
}

TEST_F(RaceRosterDialogTest, theFileChoosesInAnyLetterCaseKeepsItsSpellingAndDropsUnknownNames)
{
    Vehicles();
    // The element is written "player" in lower case too, so element names are matched without
    // regard to case as well. "Boat" matches no registered vehicle.
    WriteRoster("<RaceRoster><player Name=\"TRUCK\"/><Opponents><Opponent Name=\"QUAD\"/>"
                "<Opponent Name=\"Boat\"/><Opponent Name=\"buggy\"/></Opponents></RaceRoster>");
    CRaceRosterDialog* d = Open();
    ASSERT_NE(nullptr, d);
    EXPECT_EQ((QStringList{"buggy", "Quad", "Truck"}), Lines(d->GetVehicleList())) << "sorted without case";
    // The player's choice picks an entry of the vehicle list and so shows "Truck", not the file's
    // "TRUCK"; the opponents below keep the file's "QUAD".
    EXPECT_EQ("Truck", d->GetPlayerList()->currentText());
    EXPECT_EQ((QStringList{"buggy", "QUAD"}), Lines(d->GetOpponentList()));
    EXPECT_EQ(0, d->GetOpponentList()->currentRow());
    EXPECT_TRUE(d->GetButton(CRaceRosterDialog::kRemoveOpponent)->isEnabled());
    std::vector<CMeshProperties*> roster;
    // The roster holds the player first and then the opponents in list order: 1 + 2 = 3. "QUAD"
    // resolves to the same vehicle as "Quad".
    ASSERT_EQ(3, d->GetRoster(&roster));
    EXPECT_EQ(CMeshProperties::GetByMeshName("Truck"), roster[0]);
    EXPECT_EQ(CMeshProperties::GetByMeshName("buggy"), roster[1]);
    EXPECT_EQ(CMeshProperties::GetByMeshName("Quad"), roster[2]);
    d->SaveRoster();
    const std::string saved = ReadRoster();
    EXPECT_NE(std::string::npos, saved.find("QUAD"));
    // A name dropped when the file was read is gone from it after the next save.
    EXPECT_EQ(std::string::npos, saved.find("Boat"));
}

TEST_F(RaceRosterDialogTest, opponentsAreAddedAsOftenAsChosenAndRemovedKeepingASelection)
{
    Vehicles();
    CRaceRosterDialog* d = Open();
    ASSERT_NE(nullptr, d);
    EXPECT_EQ("buggy", d->GetPlayerList()->currentText()) << "the first without a file";
    QPushButton* add = d->GetButton(CRaceRosterDialog::kAddOpponent);
    QPushButton* remove = d->GetButton(CRaceRosterDialog::kRemoveOpponent);
    EXPECT_FALSE(remove->isEnabled());
    // The rows are sorted, so row 1 is "Quad" and row 2, chosen further down, is "Truck".
    d->GetVehicleList()->setCurrentRow(1);
    for (int i = 0; i < 3; ++i)
        add->click();
    d->GetVehicleList()->setCurrentRow(2);
    add->click();
    EXPECT_EQ((QStringList{"Quad", "Quad", "Quad", "Truck"}), Lines(d->GetOpponentList()));
    std::vector<CMeshProperties*> roster;
    // Four opponents and the player make five.
    EXPECT_EQ(5, d->GetRoster(&roster));

    // Row 3 is the last of four lines. With it removed no line follows, so the selection moves
    // back to row 2.
    d->GetOpponentList()->setCurrentRow(3);
    remove->click();
    EXPECT_EQ(2, d->GetOpponentList()->currentRow()) << "the new last line";
    // The second click works without choosing again, because a line stays selected after each
    // removal; three lines become one.
    d->GetOpponentList()->setCurrentRow(0);
    remove->click();
    remove->click();
    EXPECT_EQ(1, d->GetOpponentList()->count());
    EXPECT_TRUE(remove->isEnabled());
    remove->click();
    EXPECT_FALSE(remove->isEnabled()) << "the only line removed";
}

TEST_F(RaceRosterDialogTest, startingARaceSavesTheRosterBuildsTheFieldAndClosesOnlyWhenItStands)
{
    Vehicles();
    CRaceRosterDialog* d = Open();
    ASSERT_NE(nullptr, d);
    d->GetVehicleList()->setCurrentRow(2);
    d->GetButton(CRaceRosterDialog::kAddOpponent)->click();
    // No course: the race cannot start and the dialog stays.
    d->GetButton(CRaceRosterDialog::kStartRace)->click();
    QApplication::processEvents();
    EXPECT_EQ(d, GetRaceRosterDialog());
    EXPECT_EQ(0, CVehicle::GetCount());
    // The roster is written before the race is tried, so the file is there although the start
    // failed.
    const std::string saved = ReadRoster();
    EXPECT_NE(std::string::npos, saved.find("<Player Name=\"buggy\""));
    EXPECT_NE(std::string::npos, saved.find("<Opponent Name=\"Truck\""));

    // The same dialog is used again: its lists survived the failed start, and with a course laid
    // the second click succeeds.
    Course({{30, 50}, {70, 50}, {70, 80}});
    d->GetButton(CRaceRosterDialog::kStartRace)->click();
    QApplication::processEvents();
    EXPECT_EQ(nullptr, GetRaceRosterDialog());
    // One vehicle for the player's "buggy" and one for the opponent "Truck", each with its own
    // player.
    EXPECT_EQ(2, CVehicle::GetCount());
    EXPECT_EQ(2, CPlayer::GetCount());
    EXPECT_STREQ("Player", CPlayer::GetFirst()->GetName());

    // Cancel closes without a race.
    Open()->GetButton(CRaceRosterDialog::kCancel)->click();
    QApplication::processEvents();
    EXPECT_EQ(nullptr, GetRaceRosterDialog());
}

// The dialog added opponents without end while the file is read back to its
// limit: one more than that was saved, then told as a file too large at the
// next opening and copied aside at the next race start.
TEST_F(RaceRosterDialogTest, addingStopsAtWhatTheRosterFileGivesBackAndSaysSo)
{
    Vehicles();
    CRaceRosterDialog* d = Open();
    ASSERT_NE(nullptr, d);
    d->GetVehicleList()->setCurrentRow(2);
    QPushButton* add = d->GetButton(CRaceRosterDialog::kAddOpponent);
    platform::MessageBoxService::ClearHistory();
    // The vehicle stays chosen between clicks, so the loop fills the list exactly to its limit,
    // which must not raise a box yet.
    for (int i = 0; i < CRaceRosterDialog::kMaxOpponents; ++i)
        add->click();
    EXPECT_TRUE(platform::MessageBoxService::History().empty());
    // One click past the limit adds nothing and raises a single box.
    add->click();
    EXPECT_EQ(CRaceRosterDialog::kMaxOpponents, d->GetOpponentList()->count());
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    const std::string box = platform::MessageBoxService::History()[0].text;
    EXPECT_NE(std::string::npos, box.find("at most " + std::to_string(CRaceRosterDialog::kMaxOpponents))) << box;
    EXPECT_EQ("Configure race", platform::MessageBoxService::History()[0].caption);

    // Saved, opened again and saved again: all of it comes back, nothing is
    // told and nothing is copied aside.
    d->GetButton(CRaceRosterDialog::kStartRace)->click();
    // No course is laid in this test, so the start saves the roster but leaves the dialog open. It
    // has to be closed by hand, or the next Open would return it with its lists still in memory
    // instead of reading the file.
    CloseRaceRosterDialog();
    QApplication::processEvents();
    platform::MessageBoxService::ClearHistory();
    d = Open();
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(CRaceRosterDialog::kMaxOpponents, d->GetOpponentList()->count());
    d->GetButton(CRaceRosterDialog::kStartRace)->click();
    // The text after the stream operator is evaluated only when the check fails, so the first
    // entry is not looked up in an empty history.
    EXPECT_TRUE(platform::MessageBoxService::History().empty()) << platform::MessageBoxService::History()[0].text;
    int rosters = 0;
    // Counts the names that begin with "RaceRoster". The roster itself gives 1; a copy kept beside
    // it, such as "RaceRoster-1.xml", would give 2.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        rosters += entry.path().filename().string().rfind("RaceRoster", 0) == 0 ? 1 : 0;
    EXPECT_EQ(1, rosters) << "no copy kept beside";
}

// A roster of a hundred thousand opponents kept the program busy for
// minutes; a roster that cannot be saved lost the user's choice silently.
TEST_F(RaceRosterDialogTest, aHugeRosterIsHeldToTheLimitAndAFailedSaveIsShown)
{
    Vehicles();
    std::string text = "<RaceRoster><Player Name=\"Quad\"/><Opponents>";
    // At 24 characters each the opponents come to about 2.4 MB, far below the 9 MB that another
    // test expects to be refused for its size, so the box speaks of the number of opponents.
    for (int i = 0; i < 100000; ++i)
        text += "<Opponent Name=\"Truck\"/>";
    WriteRoster(text + "</Opponents></RaceRoster>");
    platform::MessageBoxService::ClearHistory();
    CRaceRosterDialog* d = Open();
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(CRaceRosterDialog::kMaxOpponents, d->GetOpponentList()->count());
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    const std::string limitBox = platform::MessageBoxService::History()[0].text;
    EXPECT_NE(std::string::npos, limitBox.find(CRaceRosterDialog::kRosterFile)) << limitBox;
    EXPECT_NE(std::string::npos, limitBox.find(std::to_string(CRaceRosterDialog::kMaxOpponents))) << limitBox;

    // The folder refuses the new file that replaces the roster.
    const std::string blocker = std::string(CRaceRosterDialog::kRosterFile) + ".tmp" + std::to_string(getpid());
    // A folder under the temporary name, which is the roster's name with ".tmp" and the process
    // id, keeps the save from opening its new file there. The name must match the one the save
    // uses, or nothing is blocked.
    std::filesystem::create_directory(blocker);
    platform::MessageBoxService::ClearHistory();
    d->SaveRoster();
    // Removed before the first ASSERT, which would leave the test on failure and the folder with
    // it.
    std::filesystem::remove(blocker);
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    const std::string saveBox = platform::MessageBoxService::History()[0].text;
    EXPECT_NE(std::string::npos, saveBox.find(std::string(CRaceRosterDialog::kRosterFile) + ": Is a directory"))
        << saveBox;
}

// A file that is not a roster opened on defaults without a word, and the
// first race's roster was saved over it.
TEST_F(RaceRosterDialogTest, aDamagedRosterIsToldWhenTheDialogOpensAndKeptBesideWhenTheRaceIsSaved)
{
    // Half of these 93 characters is 46, which ends just after the opening of the opponents: the
    // cut file still holds a complete player element naming "Truck".
    const std::string whole = "<RaceRoster><Player Name=\"Truck\"/><Opponents><Opponent Name=\"Quad\"/>"
                              "</Opponents></RaceRoster>";
    // The first case passes its length of 10 because the text contains a zero byte, where a plain
    // C string would end. The caption has a default, so only the file that is too large names its
    // own.
    struct Case {
        const char* what;
        std::string bytes;
        const char* told;
        const char* caption = "Configure race";
    } cases[] = {
        {"random bytes", std::string("\x8f\x01<\xff\0zq&;\x93", 10) + std::string(500, '\xc3'), "cannot be read"},
        {"cut in half", whole.substr(0, whole.size() / 2), "cannot be read"},
        {"wrong root element", "<Roster><Player Name=\"Truck\"/></Roster>",
         "has the root element \"Roster\", not \"RaceRoster\""},
        {"no root element", "<?xml version=\"1.0\"?><!-- nothing -->", "cannot be read"},
        // Well formed, but megabytes: its size is told, not a reading error.
        {"too large", whole + "<!--" + std::string(9000000, ' ') + "-->", "is too large (9 MB)", "File too large"},
    };
    Vehicles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the copy the previous case left, so that the one read below belongs to this case
        // and gets the same name again.
        std::filesystem::remove("RaceRoster-1.xml");
        // Binary mode and truncation put exactly these bytes on disk, which the comparison with
        // the kept copy relies on.
        std::ofstream(CRaceRosterDialog::kRosterFile, std::ios::binary | std::ios::trunc) << c.bytes;
        platform::MessageBoxService::ClearHistory();
        CRaceRosterDialog* d = Open();
        ASSERT_NE(nullptr, d);
        // Several of the files name "Truck" as the player, so "buggy" shows that nothing of a
        // refused file is used, not even a part that could be read.
        EXPECT_EQ("buggy", d->GetPlayerList()->currentText()) << "the first vehicle";
        EXPECT_EQ(0, d->GetOpponentList()->count());
        ASSERT_EQ(1u, platform::MessageBoxService::History().size());
        const std::string box = platform::MessageBoxService::History()[0].text;
        // Found at position 0 means that the box begins with the file's name followed by the
        // reason.
        EXPECT_EQ(0u, box.find(std::string(CRaceRosterDialog::kRosterFile) + " " + c.told)) << box;
        EXPECT_EQ(c.caption, platform::MessageBoxService::History()[0].caption);

        platform::MessageBoxService::ClearHistory();
        d->SaveRoster();
        // The damaged file could be copied, so the save has nothing to tell; the warning came when
        // the dialog opened.
        EXPECT_TRUE(platform::MessageBoxService::History().empty());
        std::ifstream kept("RaceRoster-1.xml", std::ios::binary);
        EXPECT_EQ(c.bytes, std::string(std::istreambuf_iterator<char>(kept), {})) << "the file's bytes are kept";
        // The saved roster holds what the dialog showed, its default player, and not the "Truck"
        // of the damaged file.
        EXPECT_NE(std::string::npos, ReadRoster().find("<Player Name=\"buggy\"/>"));
        // The next case needs a new dialog, as one that is still open would not read the next
        // file.
        CloseRaceRosterDialog();
        QApplication::processEvents();
    }
}

// What stands in the roster's place and is no file to read is told once
// when the dialog opens, in its box, with the reason that fits.
TEST_F(RaceRosterDialogTest, aRosterThatIsNoFileToReadIsToldOnceWhenTheDialogOpens)
{
    Vehicles();
    CLog::SayRefusedFiles();
    for (const testsupport::NoFileToRead& c : testsupport::kNoFileToRead) {
        SCOPED_TRACE(c.what);
        c.make(CRaceRosterDialog::kRosterFile);
        // Emptied after the obstacle is made and before the dialog opens, so the count below
        // covers the opening alone.
        testsupport::StartEmptyLog();
        platform::MessageBoxService::ClearHistory();
        ASSERT_NE(nullptr, Open());
        ASSERT_EQ(1u, platform::MessageBoxService::History().size());
        const std::string box = platform::MessageBoxService::History()[0].text;
        // The closing bracket is left out of the expected text, so the box may say more after the
        // reason.
        EXPECT_EQ(0u, box.find(std::string(CRaceRosterDialog::kRosterFile) + " cannot be read (" + c.reason)) << box;
        // A separate log line naming the file beside the box's own would make this 2.
        EXPECT_EQ(1, testsupport::CountLogLinesWith(CRaceRosterDialog::kRosterFile))
            << "the box, as the log takes every box";
        CloseRaceRosterDialog();
        QApplication::processEvents();
        // Takes away whatever was made there, file or folder, so the next kind finds the place
        // free.
        std::filesystem::remove_all(CRaceRosterDialog::kRosterFile);
    }
}

// Where no copy can be kept, the file is left as it is and the race's
// roster is not saved: the user is told it could not be.
TEST_F(RaceRosterDialogTest, aDamagedRosterThatCannotBeCopiedIsLeftAsItIsAndTheSaveShownAsFailed)
{
    Vehicles();
    // A folder where the roster belongs can be neither read nor copied.
    std::filesystem::create_directory(CRaceRosterDialog::kRosterFile);
    std::ofstream(std::string(CRaceRosterDialog::kRosterFile) + "/inside") << "the user's";
    CRaceRosterDialog* d = Open();
    ASSERT_NE(nullptr, d);
    // Drops what opening the dialog told about the folder; the single box counted next comes from
    // the save.
    platform::MessageBoxService::ClearHistory();
    d->SaveRoster();
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    EXPECT_EQ("Save failed", platform::MessageBoxService::History()[0].caption);
    EXPECT_NE(std::string::npos, platform::MessageBoxService::History()[0].text.find(CRaceRosterDialog::kRosterFile));
    EXPECT_TRUE(std::filesystem::is_directory(CRaceRosterDialog::kRosterFile));
    // No copy may be left behind by the failed attempt either.
    EXPECT_FALSE(std::filesystem::exists("RaceRoster-1.xml"));
    // The folder holds a file, and a plain remove fails on a folder that is not empty.
    std::filesystem::remove_all(CRaceRosterDialog::kRosterFile);
}

} // namespace
} // namespace vehicletest
