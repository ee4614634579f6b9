// A server in this process and clients made of plain sockets on their own
// loopback addresses: joining in place of a bot, a full race, leaving and
// refilling, questions about players, a client's controls driving its own
// vehicle, and datagrams that must change nothing.
#include "NetworkFixture.h"

#include "scene/meshes/MeshProperties.h"

namespace vehicletest {
namespace {

// Runs a real server inside the test process at loopback address 1 and talks to it through raw
// peers at other addresses. A test starts the server, joins peers by sending requests, waits with
// Until for the effect to show, and then judges the player list, the log and the messages a peer
// drained. Those lists and the log are global, so a failed start or a shutdown shows in them
// directly. Draining empties a peer's queue, so a test drains before it sends the message whose
// answer it wants to see.
class NetworkServer : public NetworkTest {
protected:
    // A started server with the given places; bots fill them when asked.
    void StartServer(int maxPlayers, bool fill)
    {
        // The course comes first: with no current mission StartNetworkServer returns 0.
        Track();
        SetMaxPlayers(maxPlayers);
        SetFillWithBots(fill);
        // ASSERT needs a function returning void and leaves only this helper, not the test that
        // called it.
        ASSERT_EQ(1, StartNetworkServer());
        ASSERT_EQ(kNetworkServer, GetNetworkRole());
    }

    // The client at the peer's address, joined with the record's vehicle.
    CPlayer* Join(RawPeer& peer, const char* name)
    {
        NETMESSAGE join = Message(NETMSG_JOIN_REQUEST);
        join.strName = name;
        join.strVehicle = "quad";
        peer.Send(join, TestAddress(1));
        // The result of the wait is not used: if the player never appears, the lookup below
        // returns null, and the callers that need the join assert on that.
        Until([&] { return CPlayer::FindByAddress(peer.Address()) != nullptr; });
        return CPlayer::FindByAddress(peer.Address());
    }

    // Counts by flag and not by name, so the server's own player and joined clients add 0.
    static int Bots()
    {
        int n = 0;
        for (CPlayer* p = CPlayer::GetFirst(); p; p = p->GetNext())
            n += (p->GetFlags() & CPlayer::kFlagBot) ? 1 : 0;
        return n;
    }
};

TEST_F(NetworkServer, aStartedServerHasItsOwnPlayerAndBotsUpToTheQuota)
{
    // Four places are the server's own player and three bots.
    StartServer(4, true);
    ASSERT_EQ(4, CPlayer::GetCount());
    CPlayer* local = CPlayer::FindLocal();
    ASSERT_NE(nullptr, local);
    EXPECT_STREQ("racehost", local->GetName());
    EXPECT_EQ(TestAddress(1), local->GetAddress());
    EXPECT_EQ(3, Bots());
    // The server's player holds id 0, so the first bot gets id 1 and takes its name from it.
    EXPECT_STREQ("Bot 1", CPlayer::FindById(1)->GetName());
    EXPECT_NE(nullptr, CPlayer::FindById(1)->GetVehicle()->GetRaceCourse()) << "bots drive the course";
    EXPECT_EQ(local->GetVehicle(), CVehicle::GetPlayerVehicle(false));
    EXPECT_TRUE(Logged("Server started on racehost (" + TestAddressText(1) + ")"));
}

TEST_F(NetworkServer, aJoiningClientTakesABotsPlaceAndHearsOfEveryPlayer)
{
    // All four places are taken before the client arrives, so one of the three bots has to go and
    // the total stays 4.
    StartServer(4, true);
    RawPeer first(TestAddress(2));
    CPlayer* joined = Join(first, "Alpha");
    ASSERT_NE(nullptr, joined);
    EXPECT_EQ(4, CPlayer::GetCount());
    EXPECT_EQ(2, Bots());
    EXPECT_TRUE(CPlayer::IsRemote(joined));
    EXPECT_EQ(nullptr, joined->GetVehicle()->GetRaceCourse()) << "the client drives it";
    EXPECT_TRUE(Logged("Bot 1 is leaving the game"));
    EXPECT_TRUE(Logged("Alpha entered the game"));
    // The confirmation must lead the queue, as it carries the id by which the client knows itself
    // among the players listed after it.
    const std::vector<NETMESSAGE> got = first.Drain();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(NETMSG_JOIN_CONFIRM, got[0].nType);
    EXPECT_EQ(joined->GetId(), got[0].nId);
    // Four players less the joined client itself leave 3.
    EXPECT_EQ(3, CountType(got, NETMSG_ADD_PLAYER)) << "the server's player and the two bots";

    // A second client hears of the first, and the first of it.
    RawPeer second(TestAddress(3));
    ASSERT_NE(nullptr, Join(second, "Bravo"));
    const std::vector<NETMESSAGE> toFirst = first.Drain();
    // The first client may hear of other changes in the same batch, so the loop looks for the one
    // announcement that names Bravo.
    bool toldOfBravo = false;
    for (const NETMESSAGE& m : toFirst)
        toldOfBravo |= m.nType == NETMSG_ADD_PLAYER && m.strName == "Bravo";
    EXPECT_TRUE(toldOfBravo);
    // No two vehicles start on one place.
    for (CVehicle* a = CVehicle::GetFirst(); a; a = a->GetNext())
        for (CVehicle* b = a->GetNext(); b; b = b->GetNext())
            EXPECT_GT(Distance(Position(a), Position(b)), 6.0f);
}

TEST_F(NetworkServer, aFullRaceWithoutABotAnswersServerFullAndALeaveRefillsWithABot)
{
    // Two places without bots: the server's player and Alpha fill them, and there is nobody to
    // displace for a third.
    StartServer(2, false);
    RawPeer first(TestAddress(2));
    ASSERT_NE(nullptr, Join(first, "Alpha"));
    RawPeer second(TestAddress(3));
    NETMESSAGE join = Message(NETMSG_JOIN_REQUEST);
    join.strName = "Late";
    join.strVehicle = "Quad";
    second.Send(join, TestAddress(1));
    // Each Drain hands a message over once, so the polls gather them here for the checks after the
    // wait.
    std::vector<NETMESSAGE> got;
    ASSERT_TRUE(Until([&] {
        for (const NETMESSAGE& m : second.Drain())
            got.push_back(m);
        return !got.empty();
    }));
    EXPECT_EQ(NETMSG_SERVER_FULL, got[0].nType);
    EXPECT_EQ(2, CPlayer::GetCount());

    // Filling is switched on only now. Earlier, a bot could have held a place that the late client
    // would then have taken over.
    SetFillWithBots(1);
    first.Drain();
    first.Send(Message(NETMSG_LEAVE_GAME), TestAddress(1));
    // The address no longer being found is the sign that the leave was handled. The count is then
    // 2 again: the server's player and one new bot.
    ASSERT_TRUE(Until([&] { return CPlayer::FindByAddress(TestAddress(2)) == nullptr; }));
    EXPECT_EQ(2, CPlayer::GetCount());
    EXPECT_EQ(1, Bots()) << "the place is filled again";
    EXPECT_TRUE(Logged("Alpha is leaving the game"));
}

TEST_F(NetworkServer, aPlayerQueryIsAnsweredWithThatPlayerOnlyForAKnownSender)
{
    StartServer(3, true);
    RawPeer client(TestAddress(2));
    ASSERT_NE(nullptr, Join(client, "Alpha"));
    // Joining already brought ADD_PLAYER messages. Left in the queue, they would end the wait
    // below without the query being answered.
    client.Drain();
    client.Send(Message(NETMSG_PLAYER_QUERY, 0), TestAddress(1));
    std::vector<NETMESSAGE> got;
    ASSERT_TRUE(Until([&] {
        for (const NETMESSAGE& m : client.Drain())
            if (m.nType == NETMSG_ADD_PLAYER)
                got.push_back(m);
        return !got.empty();
    }));
    EXPECT_EQ(0, got[0].nId);
    EXPECT_EQ("racehost", got[0].strName);
    EXPECT_EQ("Quad", got[0].strVehicle);
    CVehicle* local = CPlayer::FindById(0)->GetVehicle();
    // The wire carries the gate's index among visible waypoints, not the raw one, so the expected
    // value goes through the same conversion. The check after it pins the number itself.
    EXPECT_EQ(CMission::GetCurrentMission()->GetVisibleWaypointIndex(local->GetNextGate()), got[0].nGate);
    EXPECT_EQ(1, got[0].nGate) << "the target gate, counted over visible waypoints";
}

TEST_F(NetworkServer, aClientsThrottleDrivesItsOwnVehicleAndEveryStateGoesToEveryClient)
{
    StartServer(3, false);
    RawPeer client(TestAddress(2));
    CPlayer* joined = Join(client, "Alpha");
    ASSERT_NE(nullptr, joined);
    // Both places are noted before any controls are sent, which lets the server's own vehicle be
    // compared for exact equality at the end.
    const D3DXVECTOR3 start = Position(joined->GetVehicle());
    const D3DXVECTOR3 serverStart = Position(CPlayer::FindLocal()->GetVehicle());
    NETMESSAGE controls = Message(NETMSG_PLAYER_CONTROLS);
    controls.fThrottle = 1;
    // The listener thread hands the first controls over when a loaded
    // machine lets it; the 60 frames that are judged start once they drive.
    ASSERT_TRUE(Until([&] {
        client.Send(controls, TestAddress(1));
        return Distance(Position(joined->GetVehicle()), start) > 0;
    }));
    for (int i = 0; i < 60; ++i) {
        client.Send(controls, TestAddress(1));
        // A little real time between the send and the frame lets the listener thread pick up the
        // datagram.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frame();
    }
    EXPECT_GT(Distance(Position(joined->GetVehicle()), start), 1.0f);
    EXPECT_EQ(serverStart, Position(CPlayer::FindLocal()->GetVehicle())) << "only the sender's vehicle moves";
    const std::vector<NETMESSAGE> got = client.Drain();
    // Two vehicles times 30, half of the frames judged, make a lower bound of 60 states.
    EXPECT_GE(CountType(got, NETMSG_VEHICLE_STATE), 2 * 30);
    // Points into got, which therefore has to stay unchanged while last is in use.
    const NETMESSAGE* last = nullptr;
    for (const NETMESSAGE& m : got)
        if (m.nType == NETMSG_VEHICLE_STATE && m.nId == joined->GetId())
            last = &m;
    ASSERT_NE(nullptr, last);
    // The last state received may trail the vehicle's present place a little, hence a tolerance of
    // one unit.
    EXPECT_NEAR(joined->GetVehicle()->GetWorldMatrix()->_41, last->afPosition[0], 1.0f);
}

TEST_F(NetworkServer, strayAndMalformedDatagramsAreLoggedAndDroppedAndReceptionGoesOn)
{
    StartServer(3, false);
    RawPeer client(TestAddress(2));
    CPlayer* joined = Join(client, "Alpha");
    ASSERT_NE(nullptr, joined);
    RawPeer stranger(TestAddress(9));
    // The three-byte and the empty datagram fall short of the four bytes the log line asks for;
    // the other entries are long enough to get past that check.
    std::vector<std::vector<uint8_t>> junk = {
        {0, 0, 0}, {0, 0, 0, 0x0f}, {}, std::vector<uint8_t>(300, 0x0b), {0, 0, 0, 1, 'x'},
        {0, 0, 0, 0x0b, 0, 0, 0x80},
    };
    for (const std::vector<uint8_t>& j : junk)
        stranger.SendRaw(j, TestAddress(1));
    NETMESSAGE controls = Message(NETMSG_PLAYER_CONTROLS);
    controls.fThrottle = 1;
    // These controls are well formed, so only the sender's not having joined can be the reason to
    // drop them.
    stranger.Send(controls, TestAddress(1));
    uint8_t nan[kNetMessageMax];
    NETMESSAGE nanControls = controls;
    // Here the sender has joined, so only the value that is not a number can be the reason.
    nanControls.fThrottle = std::nanf("");
    // The encoder returns the length it wrote, and just that many bytes of the buffer are sent.
    const int n = EncodeNetMessage(nanControls, nan);
    client.SendRaw(std::vector<uint8_t>(nan, nan + n), TestAddress(1));
    std::vector<D3DXVECTOR3> before;
    for (CVehicle* v = CVehicle::GetFirst(); v; v = v->GetNext())
        before.push_back(Position(v));
    ASSERT_TRUE(Until([] { return Logged("which has not joined"); }));
    // Ten more frames give an accepted datagram the time to move something.
    for (int i = 0; i < 10; ++i)
        Frame();
    // The index pairs each vehicle with its earlier place by list order, which holds while no
    // vehicle is added or removed.
    int k = 0;
    for (CVehicle* v = CVehicle::GetFirst(); v; v = v->GetNext(), ++k)
        EXPECT_EQ(before[size_t(k)], Position(v)) << "vehicle " << k;
    EXPECT_TRUE(Logged("ERROR: Received message < 4 bytes long"));
    EXPECT_TRUE(Logged("ERROR: Received unknown packet type f"));
    EXPECT_TRUE(Logged("controls not a number"));
    EXPECT_EQ(2, CPlayer::GetCount()) << "nobody joined or left";

    // Reception goes on: a sound query is still answered.
    client.Drain();
    client.Send(Message(NETMSG_PLAYER_QUERY, 0), TestAddress(1));
    // Each poll counts only what came since the last one, so a single answer in one batch ends the
    // wait.
    EXPECT_TRUE(Until([&] { return CountType(client.Drain(), NETMSG_ADD_PLAYER) == 1; }));
}

TEST_F(NetworkServer, aSenderThatHasNotJoinedIsReportedOnceHoweverLongItSends)
{
    // A client whose join was lost sends its controls every frame.
    StartServer(3, false);
    RawPeer unanswered(TestAddress(2));
    RawPeer other(TestAddress(3));
    const NETMESSAGE controls = Message(NETMSG_PLAYER_CONTROLS);
    // The second sender speaks at rounds 0, 10, 20 and 30, in between the first one's 40 messages.
    // Remembering just the latest stranger would report both again.
    for (int i = 0; i < 40; ++i) {
        unanswered.Send(controls, TestAddress(1));
        if (i % 10 == 0)
            other.Send(controls, TestAddress(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frame();
    }
    ASSERT_TRUE(Until([] { return Logged(TestAddressText(3) + ", which has not joined"); }));
    // Counts log lines that hold the text, one for each line however often the text occurs in it.
    auto count = [](const std::string& text) {
        int n = 0;
        for (const std::string& line : testsupport::LogLines())
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    };
    EXPECT_EQ(1, count(TestAddressText(2) + ", which has not joined"));
    EXPECT_EQ(1, count(TestAddressText(3) + ", which has not joined"));

    // A new server tells of it again.
    ShutdownNetworkServer();
    // The log is not restarted, so the line from the first server still counts and the new report
    // makes 2.
    ASSERT_EQ(1, StartNetworkServer());
    unanswered.Send(controls, TestAddress(1));
    EXPECT_TRUE(Until([&] { return count(TestAddressText(2) + ", which has not joined") == 2; }));
}

TEST_F(NetworkServer, withoutARaceCourseTheServerDoesNotStartAndLeavesNoSocket)
{
    // The vehicle record is supplied so that the race course is the one thing lacking.
    VehicleRecord();
    CMission::MakeCurrent(nullptr);
    EXPECT_EQ(0, StartNetworkServer());
    EXPECT_TRUE(Logged("ERROR: No race course for local player"));
    // A start that fails has to leave the role and the sockets as they were before it.
    EXPECT_EQ(kNetworkStandalone, GetNetworkRole());
    EXPECT_EQ(0, CNetsock::GetCount());
    EXPECT_EQ(nullptr, GetNetworkInputSocket());
}

TEST_F(NetworkServer, aShutDownTellsEveryClientItsOwnIdAndReturnsToStandalone)
{
    StartServer(3, true);
    RawPeer client(TestAddress(2));
    CPlayer* joined = Join(client, "Alpha");
    ASSERT_NE(nullptr, joined);
    // The id is copied now because the shutdown deletes the player that joined points to.
    const int id = joined->GetId();
    client.Drain();
    ShutdownNetworkServer();
    const std::vector<NETMESSAGE> got = client.Drain();
    // Exactly one message: the client hears of its own removal and gets none for the other players
    // that go.
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(NETMSG_REMOVE_PLAYER, got[0].nType);
    EXPECT_EQ(id, got[0].nId);
    EXPECT_EQ(kNetworkStandalone, GetNetworkRole());
    EXPECT_EQ(0, CPlayer::GetCount());
    EXPECT_EQ(0, CVehicle::GetCount());
    EXPECT_EQ(0, CNetsock::GetCount());
}

TEST_F(NetworkServer, aChatIsRelayedWithTheSendersOwnId)
{
    StartServer(3, false);
    RawPeer alpha(TestAddress(2));
    CPlayer* a = Join(alpha, "Alpha");
    RawPeer bravo(TestAddress(3));
    ASSERT_NE(nullptr, Join(bravo, "Bravo"));
    ASSERT_NE(nullptr, a);
    bravo.Drain();
    // Claims id 0, which belongs to the server's own player, so a relay that copied the id would
    // show.
    NETMESSAGE chat = Message(NETMSG_CHAT_MESSAGE, 0);
    chat.strName = "hello";
    alpha.Send(chat, TestAddress(1));
    std::vector<NETMESSAGE> got;
    ASSERT_TRUE(Until([&] {
        for (const NETMESSAGE& m : bravo.Drain())
            if (m.nType == NETMSG_CHAT_MESSAGE)
                got.push_back(m);
        return !got.empty();
    }));
    EXPECT_EQ(a->GetId(), got[0].nId) << "not the id the sender claimed";
    EXPECT_EQ("hello", got[0].strName);
    EXPECT_TRUE(Logged("Alpha: hello"));
}

} // namespace
} // namespace vehicletest
