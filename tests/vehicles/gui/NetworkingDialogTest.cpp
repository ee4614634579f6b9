// The networking dialog as a user drives it: the form of each role, the
// stepped player count, a failed start that keeps the dialog and opens the
// console, a started server whose choices are remembered, and the server
// form's choices.
#include "../NetworkFixture.h"

#include "app/log/Log.h"
#include "app/services/RegistrySettings.h"
#include "platform/win/Window.h"
#include "support/DialogFit.h"
#include "vehicles/NetworkingDialog.h"
#include "view/Camera.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QKeyEvent>

#include <thread>

#include <gmock/gmock.h>

namespace vehicletest {
namespace {

class NetworkingDialogTest : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        m_parent = std::make_unique<QWidget>();
        m_parent->setGeometry(100, 100, 800, 600);
        m_parent->show();
        // The console opens beside a real main window.
        CGameObject::SetMainWindow(platform::HandleFromWidget(m_parent.get()));
    }
    void TearDown() override
    {
        ShutdownLog();
        CNetworkingDialog::Close();
        QApplication::processEvents();
        m_parent.reset();
        NetworkTest::TearDown();
    }
    QWidget* Open()
    {
        QWidget* d = OpenNetworkingDialog(platform::HandleFromWidget(m_parent.get()));
        QApplication::processEvents();
        return d;
    }
    template <class T> static T* Get(int id)
    {
        return GetNetworkingDialog() ? GetNetworkingDialog()->findChild<T*>(QString::number(id)) : nullptr;
    }
    static void Ok()
    {
        Get<QPushButton>(CNetworkingDialog::kOk)->click();
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> m_parent;
};

TEST_F(NetworkingDialogTest, standaloneItOffersAServerWithRememberedSettingsAndASteppedPlayerCount)
{
    WriteRegistryDword(kNetworkingSection, "Max players", 6);
    WriteRegistryDword(kNetworkingSection, "Fill with bots", 1);
    WriteRegistryString(kNetworkingSection, "Host name", "10.0.0.5");
    QWidget* d = Open();
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(QString::number(CNetworkingDialog::kNetworkingDialog), d->objectName());
    EXPECT_EQ("Networking", d->windowTitle());
    EXPECT_TRUE(Get<QRadioButton>(CNetworkingDialog::kStartServer)->isChecked());
    EXPECT_FALSE(Get<QLineEdit>(CNetworkingDialog::kHostName)->isEnabled());
    EXPECT_EQ("10.0.0.5", Get<QLineEdit>(CNetworkingDialog::kHostName)->text());
    auto* stepper = Get<QSpinBox>(CNetworkingDialog::kMaxPlayersStepper);
    EXPECT_EQ(6, stepper->value());
    EXPECT_TRUE(Get<QCheckBox>(CNetworkingDialog::kFillWithBots)->isChecked());
    // Stepped between 2 and 16, never typed.
    auto* text = Get<QLineEdit>(CNetworkingDialog::kMaxPlayersText);
    ASSERT_NE(nullptr, text);
    EXPECT_TRUE(text->isReadOnly());
    stepper->setValue(40);
    EXPECT_EQ(16, stepper->value());
    stepper->setValue(1);
    EXPECT_EQ(2, stepper->value());
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(stepper, &up);
    EXPECT_EQ(3, stepper->value());

    Get<QRadioButton>(CNetworkingDialog::kConnect)->click();
    EXPECT_TRUE(Get<QLineEdit>(CNetworkingDialog::kHostName)->isEnabled());
    for (int id : {CNetworkingDialog::kMaxPlayersLabel, CNetworkingDialog::kMaxPlayersStepper,
                   CNetworkingDialog::kFillWithBots})
        EXPECT_FALSE(Get<QWidget>(id)->isEnabled()) << id;
}

TEST_F(NetworkingDialogTest, aFailedStartKeepsTheDialogOpensTheConsoleAndWritesNothing)
{
    WriteRegistryString(kNetworkingSection, "Host name", "");
    Open();
    Get<QRadioButton>(CNetworkingDialog::kConnect)->click();
    Get<QLineEdit>(CNetworkingDialog::kHostName)->setText("1.2.3");
    Ok();
    ASSERT_NE(nullptr, GetNetworkingDialog());
    EXPECT_TRUE(GetNetworkingDialog()->isVisible());
    EXPECT_TRUE(IsLogWindowOpen());
    EXPECT_EQ(kNetworkStandalone, GetNetworkRole());
    char host[64] = "unchanged";
    ReadRegistryString(kNetworkingSection, "Host name", "", host, sizeof host);
    EXPECT_STREQ("", host);
}

TEST_F(NetworkingDialogTest, aStartedServerClosesTheDialogRemembersItsChoiceAndReopensAsTheServerForm)
{
    Track();
    Open();
    Get<QSpinBox>(CNetworkingDialog::kMaxPlayersStepper)->setValue(3);
    Get<QCheckBox>(CNetworkingDialog::kFillWithBots)->setChecked(true);
    Ok();
    EXPECT_EQ(nullptr, GetNetworkingDialog());
    ASSERT_EQ(kNetworkServer, GetNetworkRole());
    EXPECT_EQ(3, CPlayer::GetCount());
    EXPECT_EQ(3u, ReadRegistryDword(kNetworkingSection, "Max players", 0));
    EXPECT_EQ(1u, ReadRegistryDword(kNetworkingSection, "Fill with bots", 0));

    QWidget* d = Open();
    EXPECT_EQ(QString::number(CNetworkingDialog::kServerDialog), d->objectName());
    EXPECT_EQ("Server running on " + QString::fromStdString(TestAddressText(1)),
              Get<QLabel>(CNetworkingDialog::kServerAddress)->text());
    EXPECT_TRUE(Get<QRadioButton>(CNetworkingDialog::kShutdown)->isChecked());
    EXPECT_TRUE(Get<QWidget>(CNetworkingDialog::kQuitRacing)->isEnabled());
    EXPECT_FALSE(Get<QWidget>(CNetworkingDialog::kRejoin)->isEnabled()) << "the local player races";
    EXPECT_TRUE(Get<QWidget>(CNetworkingDialog::kSpectate)->isEnabled());
    auto* list = Get<QListWidget>(CNetworkingDialog::kPlayerList);
    EXPECT_FALSE(list->isEnabled());
    ASSERT_EQ(2, list->count());
    EXPECT_EQ("Bot 1", list->item(0)->text());

    // Quit racing: the local player goes, a bot takes the place.
    Get<QRadioButton>(CNetworkingDialog::kQuitRacing)->click();
    Ok();
    EXPECT_EQ(nullptr, CPlayer::FindLocal());
    EXPECT_EQ(3, CPlayer::GetCount());
    // Rejoin: the race is full of bots, so one gives way.
    Open();
    EXPECT_TRUE(Get<QWidget>(CNetworkingDialog::kRejoin)->isEnabled());
    EXPECT_FALSE(Get<QWidget>(CNetworkingDialog::kQuitRacing)->isEnabled());
    Get<QRadioButton>(CNetworkingDialog::kRejoin)->click();
    Ok();
    EXPECT_NE(nullptr, CPlayer::FindLocal());
    EXPECT_EQ(3, CPlayer::GetCount());
    // Shut down.
    Open();
    Ok();
    EXPECT_EQ(kNetworkStandalone, GetNetworkRole());
    EXPECT_EQ(0, CNetsock::GetCount());
}

TEST_F(NetworkingDialogTest, rejoinIsDisabledWhenClientsFillTheRaceWithoutABot)
{
    Track();
    SetMaxPlayers(2);
    SetFillWithBots(0);
    ASSERT_EQ(1, StartNetworkServer());
    RawPeer client(TestAddress(2));
    NETMESSAGE join = Message(NETMSG_JOIN_REQUEST);
    join.strName = "Alpha";
    join.strVehicle = "Quad";
    client.Send(join, TestAddress(1));
    ASSERT_TRUE(Until([] { return CPlayer::FindByName("Alpha") != nullptr; }));
    RemovePlayerFromGame(CPlayer::FindLocal());
    RawPeer second(TestAddress(3));
    join.strName = "Bravo";
    second.Send(join, TestAddress(1));
    ASSERT_TRUE(Until([] { return CPlayer::FindByName("Bravo") != nullptr; }));
    Open();
    EXPECT_FALSE(Get<QWidget>(CNetworkingDialog::kRejoin)->isEnabled());
    // Opening again replaces the dialog by the current role's.
    QWidget* before = GetNetworkingDialog();
    Open();
    EXPECT_NE(before, GetNetworkingDialog());
}

// The server's list of players is a sorted list box: "alice" before "Bob"
// before "carl", and "Spectate" watches the first line of that order.
TEST_F(NetworkingDialogTest, theServerFormListsPlayersWithoutRegardToCaseAndSpectatesTheFirstLine)
{
    Track();
    SetMaxPlayers(4);
    SetFillWithBots(0);
    ASSERT_EQ(1, StartNetworkServer());
    auto* camera = new CCamera;
    const char* joining[3] = {"Bob", "carl", "alice"};
    std::vector<std::unique_ptr<RawPeer>> clients;
    NETMESSAGE join = Message(NETMSG_JOIN_REQUEST);
    join.strVehicle = "Quad";
    for (int i = 0; i < 3; ++i) {
        clients.push_back(std::make_unique<RawPeer>(TestAddress(2 + i)));
        join.strName = joining[i];
        clients.back()->Send(join, TestAddress(1));
        const char* name = joining[i];
        ASSERT_TRUE(Until([name] { return CPlayer::FindByName(name) != nullptr; })) << name;
    }
    Open();
    auto* list = Get<QListWidget>(CNetworkingDialog::kPlayerList);
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    EXPECT_EQ(QStringList({"alice", "Bob", "carl"}), lines);
    Get<QRadioButton>(CNetworkingDialog::kSpectate)->click();
    Ok();
    EXPECT_EQ(nullptr, CPlayer::FindLocal()) << "the host steps out to watch";
    EXPECT_EQ(CPlayer::FindByName("alice")->GetVehicle(), camera->GetTarget());
}

TEST_F(NetworkingDialogTest, theClientFormDisconnectsWithALeave)
{
    platform::net::SetOwnAddressOverride(TestAddress(2), "clienthost");
    RawPeer server(TestAddress(1));
    Track();
    ASSERT_EQ(1, StartNetworkClient(TestAddressText(1).c_str()));
    QWidget* d = Open();
    EXPECT_EQ("Network client dialog", d->windowTitle());
    Frame();
    server.Drain();
    Ok();
    EXPECT_EQ(nullptr, GetNetworkingDialog());
    EXPECT_EQ(kNetworkStandalone, GetNetworkRole());
    EXPECT_EQ(1, CountType(server.Drain(), NETMSG_LEAVE_GAME));
}

// A host name as long as the form takes is shown whole while it is joined,
// in rows, and the form does not grow past the screen for it.
TEST_F(NetworkingDialogTest, aLongHostNameShowsWholeWithoutWideningTheFormPastTheScreen)
{
    Open();
    Get<QRadioButton>(CNetworkingDialog::kConnect)->click();
    const QString host(259, QLatin1Char('h'));
    Get<QLineEdit>(CNetworkingDialog::kHostName)->setText(host);
    Ok();
    ASSERT_NE(nullptr, GetNetworkingDialog());
    EXPECT_EQ("Joining " + host + "...", Get<QLabel>(CNetworkingDialog::kJoinStatus)->text().remove('\n'));
    QWidget* form = GetNetworkingDialog();
    EXPECT_LE(form->frameGeometry().width(), form->screen()->availableGeometry().width());
    ShutdownNetworking();
}

// A join takes as long as the server takes to answer: meanwhile the form
// stays open saying so, with OK off; the answer closes it, a refusal says
// that it did not join and gives OK back.
TEST_F(NetworkingDialogTest, aJoinSaysItIsJoiningUntilTheServerAnswers)
{
    platform::net::SetOwnAddressOverride(TestAddress(2), "clienthost");
    RawPeer server(TestAddress(1));
    Track();
    for (int answer : {NETMSG_JOIN_CONFIRM, NETMSG_SERVER_FULL}) {
        Open();
        Get<QRadioButton>(CNetworkingDialog::kConnect)->click();
        Get<QLineEdit>(CNetworkingDialog::kHostName)->setText(QString::fromStdString(TestAddressText(1)));
        Ok();
        ASSERT_NE(nullptr, GetNetworkingDialog()) << answer;
        EXPECT_EQ("Joining " + QString::fromStdString(TestAddressText(1)) + "...",
                  Get<QLabel>(CNetworkingDialog::kJoinStatus)->text());
        EXPECT_FALSE(Get<QPushButton>(CNetworkingDialog::kOk)->isEnabled());
        ASSERT_TRUE(Until([&] { return CountType(server.Drain(), NETMSG_JOIN_REQUEST) > 0; })) << answer;
        server.Send(Message(answer, 1), TestAddress(2));
        const bool joined = answer == NETMSG_JOIN_CONFIRM;
        EXPECT_TRUE(Until([&] {
            QApplication::processEvents();
            return joined ? !GetNetworkingDialog() : Get<QPushButton>(CNetworkingDialog::kOk)->isEnabled();
        })) << answer;
        if (!joined) {
            EXPECT_EQ("Not joined: the console says why.", Get<QLabel>(CNetworkingDialog::kJoinStatus)->text());
            EXPECT_TRUE(IsLogWindowOpen());
        }
        EXPECT_EQ(joined ? kNetworkClient : kNetworkStandalone, GetNetworkRole()) << answer;
        ShutdownNetworking();
        CNetworkingDialog::Close();
        QApplication::processEvents();
    }
}

// With no name server reachable, finding the machine's own address waits on
// it for many seconds: OK says at once what it is doing and the program runs
// on meanwhile; the start follows as soon as the names are known.
TEST_F(NetworkingDialogTest, aStartThatWaitsOnTheNameServerSaysSoAtOnceAndFollowsItsAnswer)
{
    Track();
    RawPeer server(TestAddress(1));
    struct Case {
        int choice;
        int ownHost;
        const char* status;
        int role;
    } cases[] = {
        {CNetworkingDialog::kConnect, 2, "Joining ", kNetworkClient},
        {CNetworkingDialog::kStartServer, 3, "Starting the server...", kNetworkServer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        platform::net::SetOwnAddressOverride(0, nullptr);
        platform::net::SetHostNameForTests("farhost");
        HeldNameServer names({{"farhost", TestAddress(c.ownHost)}});
        Open();
        Get<QRadioButton>(c.choice)->click();
        Get<QLineEdit>(CNetworkingDialog::kHostName)->setText(QString::fromStdString(TestAddressText(1)));
        Ok();
        ASSERT_NE(nullptr, GetNetworkingDialog());
        EXPECT_TRUE(Get<QLabel>(CNetworkingDialog::kJoinStatus)->text().startsWith(c.status))
            << Get<QLabel>(CNetworkingDialog::kJoinStatus)->text().toStdString();
        EXPECT_FALSE(Get<QPushButton>(CNetworkingDialog::kOk)->isEnabled());
        EXPECT_FALSE(names.WasAskedBy(std::this_thread::get_id())) << "the program waited on the name server";
        EXPECT_EQ(kNetworkStandalone, GetNetworkRole());

        names.Release();
        EXPECT_TRUE(Until([&] {
            QApplication::processEvents();
            return GetNetworkRole() == c.role;
        }));
        if (c.role == kNetworkClient) {
            EXPECT_TRUE(Until([&] { return CountType(server.Drain(), NETMSG_JOIN_REQUEST) > 0; }));
        }
        CNetsock* pInput = GetNetworkInputSocket();
        ASSERT_NE(nullptr, pInput);
        EXPECT_EQ(TestAddress(c.ownHost), pInput->GetAddress());
        ShutdownNetworking();
        CNetworkingDialog::Close();
        QApplication::processEvents();
    }
    platform::net::SetHostNameForTests(nullptr);
}

// Names beyond ASCII, as the peers send them (the program's own text, their
// machines' names; the code page's own letters too, as "\x8C" for "Œ"): the
// server's list shows each as it is written, and
// "Spectate" finds the player by the line the user chose.
TEST_F(NetworkingDialogTest, theServersListShowsNamesBeyondAsciiAsWrittenAndSpectatesByThem)
{
    Track();
    SetMaxPlayers(5);
    SetFillWithBots(0);
    ASSERT_EQ(1, StartNetworkServer());
    auto* camera = new CCamera;
    struct Joining {
        const char* sent;
        QString shown;
    } joining[] = {
        {"Zo\xEB", QString::fromUtf8("Zo\xC3\xAB")},
        {"J\xFCrgen", QString::fromUtf8("J\xC3\xBCrgen")},
        {"<U+4E94>", "<U+4E94>"},
        {"\x8Cuvre \x80", QString::fromUtf8("\xC5\x92uvre \xE2\x82\xAC")},
    };
    std::vector<std::unique_ptr<RawPeer>> clients;
    NETMESSAGE join = Message(NETMSG_JOIN_REQUEST);
    join.strVehicle = "Quad";
    for (const Joining& j : joining) {
        clients.push_back(std::make_unique<RawPeer>(TestAddress(2 + int(clients.size()))));
        join.strName = j.sent;
        clients.back()->Send(join, TestAddress(1));
        const char* name = j.sent;
        ASSERT_TRUE(Until([name] { return CPlayer::FindByName(name) != nullptr; })) << name;
    }
    for (const Joining& j : joining) {
        SCOPED_TRACE(j.sent);
        Open();
        auto* list = Get<QListWidget>(CNetworkingDialog::kPlayerList);
        const QList<QListWidgetItem*> lines = list->findItems(j.shown, Qt::MatchExactly);
        ASSERT_EQ(1, lines.size()) << "the list does not show the name as written";
        Get<QRadioButton>(CNetworkingDialog::kSpectate)->click();
        list->setCurrentItem(lines.front());
        Ok();
        EXPECT_EQ(CPlayer::FindByName(j.sent)->GetVehicle(), camera->GetTarget());
    }
}

// A server's name typed in the form reaches the name server as this system
// names machines; a letter the program's code page cannot hold is refused
// as it is typed, so no other name is ever sent.
TEST_F(NetworkingDialogTest, aTypedServerNameBeyondAsciiIsLookedUpAsWrittenOrRefusedWithItsReason)
{
    platform::net::SetOwnAddressOverride(TestAddress(2), "clienthost");
    RawPeer server(TestAddress(1));
    HeldNameServer names({{"J\xC3\xBCrgen", TestAddress(1)}});
    names.Release();
    Track();
    struct Case {
        QString typed;
        QString kept; // what the field holds once the letters are typed
        const char* status;
        bool reached;
    } cases[] = {
        {QString::fromUtf8("\xE4\xBA\x94"), QString(), nullptr, false},
        {QString::fromUtf8("J\xC3\xBCrgen"), QString::fromUtf8("J\xC3\xBCrgen"), "Joining J\xC3\xBCrgen...", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Open();
        Get<QRadioButton>(CNetworkingDialog::kConnect)->click();
        auto* host = Get<QLineEdit>(CNetworkingDialog::kHostName);
        host->clear();
        host->setFocus();
        for (const QChar letter : c.typed) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
            QApplication::sendEvent(host, &press);
        }
        EXPECT_EQ(c.kept, host->text());
        Ok();
        if (c.status) {
            EXPECT_EQ(QString::fromUtf8(c.status), Get<QLabel>(CNetworkingDialog::kJoinStatus)->text());
        }
        int joins = 0;
        Until([&] {
            QApplication::processEvents();
            joins += CountType(server.Drain(), NETMSG_JOIN_REQUEST);
            return joins > 0 || !c.reached;
        });
        EXPECT_EQ(c.reached ? 1 : 0, joins) << "whether the server named was reached";
        ShutdownNetworking();
        CNetworkingDialog::Close();
        QApplication::processEvents();
    }
}

// The forms the dialog takes once the network runs open whole under a window
// manager's title bar: their titles, every control at its size and each
// value beside its label.
TEST_F(NetworkingDialogTest, theServerFormOpensWholeAndShutsTheServerDown)
{
    Track();
    Open();
    Ok();
    ASSERT_EQ(kNetworkServer, GetNetworkRole());
    QWidget* form = Open();
    EXPECT_THAT(testsupport::WholeWindowFaults(form), testing::IsEmpty())
        << '"' << form->windowTitle().toStdString() << "\" at " << form->width() << "x" << form->height();
    Ok();
    EXPECT_EQ(kNetworkStandalone, GetNetworkRole());
}

TEST_F(NetworkingDialogTest, theClientFormOpensWhole)
{
    platform::net::SetOwnAddressOverride(TestAddress(2), "clienthost");
    RawPeer server(TestAddress(1));
    Track();
    ASSERT_EQ(1, StartNetworkClient(TestAddressText(1).c_str()));
    QWidget* form = Open();
    EXPECT_THAT(testsupport::WholeWindowFaults(form), testing::IsEmpty())
        << '"' << form->windowTitle().toStdString() << "\" at " << form->width() << "x" << form->height();
    Ok();
    EXPECT_EQ(kNetworkStandalone, GetNetworkRole());
}

} // namespace
} // namespace vehicletest
