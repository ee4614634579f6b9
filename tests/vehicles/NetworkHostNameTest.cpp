// A player's name in network play is the machine's host name, which this
// system gives in UTF-8: every place the name reaches holds it in the
// program's own text, a letter beyond the code page as its code point.
#include "NetworkFixture.h"

#include "scene/text/Text.h"
#include "view/MapOverlay.h"

namespace vehicletest {
namespace {

struct HostName {
    const char* native;  // as the machine reports it
    const char* program; // as the program holds, shows and sends it
};

const HostName kHostNames[] = {
    {"Zo\xC3\xAB", "Zo\xEB"},
    {"J\xC3\xBCrgen", "J\xFCrgen"},
    {"\xE4\xBA\x94", "<U+4E94>"},
};

class NetworkHostName : public NetworkTest {
protected:
    void TearDown() override
    {
        CText::DeleteAll();
        NetworkTest::TearDown();
    }

    // The server's own player, started on a machine of that name.
    static void StartServerOn(const HostName& host)
    {
        platform::net::SetOwnAddressOverride(TestAddress(1), host.native);
        SetMaxPlayers(2);
        SetFillWithBots(0);
        ASSERT_EQ(1, StartNetworkServer());
    }

    // The standings row that names the player, under the map.
    static std::string StandingsRow(const std::string& name)
    {
        BITMAP image{};
        image.bmWidth = image.bmHeight = 64;
        if (!CMapOverlay::GetMapOverlay())
            new CMapOverlay(&image, "map.bmp");
        CText::DeleteAll();
        CGameObject::IncrementFrameCount();
        UpdateRaceStandings();
        for (CText* t = CText::GetFirstLabel(); t; t = t->GetNextLabel()) {
            const std::string text = t->GetText();
            if (text.size() > name.size() && text.compare(text.size() - name.size(), name.size(), name) == 0)
                return text;
        }
        return "no row";
    }
};

TEST_F(NetworkHostName, aHostNameReachesEveryPlaceAsTheProgramsOwnText)
{
    Track();
    for (const HostName& host : kHostNames) {
        SCOPED_TRACE(host.program);
        testsupport::StartEmptyLog();
        StartServerOn(host);
        CPlayer* local = CPlayer::FindLocal();
        ASSERT_NE(nullptr, local);
        EXPECT_STREQ(host.program, local->GetName()) << "the player";
        EXPECT_TRUE(Logged(std::string("Server started on ") + host.program + " (")) << "the console";
        EXPECT_TRUE(Logged(std::string(host.program) + " entered the game")) << "the console";

        // A client hears the server's player by that name, and the
        // standings list it so once two race.
        RawPeer client(TestAddress(2));
        NETMESSAGE join = Message(NETMSG_JOIN_REQUEST);
        join.strName = "Alpha";
        join.strVehicle = "quad";
        client.Send(join, TestAddress(1));
        ASSERT_TRUE(Until([&] { return CPlayer::FindByAddress(client.Address()) != nullptr; }));
        client.Drain();
        client.Send(Message(NETMSG_PLAYER_QUERY, 0), TestAddress(1));
        std::string heard = "nothing heard";
        Until([&] {
            for (const NETMESSAGE& m : client.Drain())
                if (m.nType == NETMSG_ADD_PLAYER)
                    heard = m.strName;
            return heard != "nothing heard";
        });
        EXPECT_EQ(host.program, heard) << "the wire";
        const std::string row = StandingsRow(host.program);
        EXPECT_EQ(host.program, row.substr(row.find(' ') + 1)) << "the standings";

        ShutdownNetworkServer();
        CPlayer::DeleteAll();
    }
}

// A client sends its machine's name in its join request, as the server
// shows it; a server named beyond ASCII is reached by the name typed.
TEST_F(NetworkHostName, aClientJoinsByItsNameAndReachesAServerByItsName)
{
    RawPeer server(TestAddress(1));
    for (const HostName& host : kHostNames) {
        SCOPED_TRACE(host.program);
        platform::net::SetOwnAddressOverride(TestAddress(2), host.native);
        HeldNameServer names({{"J\xC3\xBCrgen", TestAddress(1)}});
        names.Release();
        Track();
        ASSERT_EQ(1, StartNetworkClient("J\xFCrgen"));
        std::vector<NETMESSAGE> got;
        ASSERT_TRUE(Until([&] {
            got = server.Drain();
            return !got.empty();
        }));
        EXPECT_EQ(NETMSG_JOIN_REQUEST, got[0].nType);
        EXPECT_EQ(host.program, got[0].strName);
        ShutdownNetworkClient(true);
        server.Drain();
    }
}

} // namespace
} // namespace vehicletest
