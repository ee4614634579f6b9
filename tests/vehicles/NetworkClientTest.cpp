// A client in this process and a server made of plain sockets: the join
// and its answers, players announced and asked for, vehicles placed from
// states and stopping when the server falls silent, gates and laps, the
// end of the game, and a join nobody answers.
#include "NetworkFixture.h"

#include "vehicles/GateEffect.h"

namespace vehicletest {
namespace {

// These tests run the game's client frame by frame against m_server, a RawPeer that plays the
// server at host 1. Joined() carries out the handshake: it starts the client, waits for the join
// request, confirms it with an id and returns the local player. After that a test sends hand-made
// messages with ToClient() or SendUntil(), lets frames process them, and reads the client's own
// traffic with Drain(). Game time advances only through Frame(), so time limits are counted in
// frames and not in real seconds.
class NetworkClient : public NetworkTest {
protected:
    void SetUp() override
    {
        // Must come first, because the base class sets the own address to host 1, which the client
        // then replaces with host 2.
        NetworkTest::SetUp();
        // The client is .2; the server .1.
        platform::net::SetOwnAddressOverride(TestAddress(2), "clienthost");
        m_server = std::make_unique<RawPeer>(TestAddress(1));
    }
    void TearDown() override
    {
        m_server.reset();
        NetworkTest::TearDown();
    }

    // Started and joined: the server's answer makes the local player.
    CPlayer* Joined(int id = 4)
    {
        // The course and the \"Quad\" record have to exist before the client starts, since the
        // join request names that vehicle.
        Track();
        EXPECT_EQ(1, StartNetworkClient(TestAddressText(1).c_str()));
        std::vector<NETMESSAGE> got;
        Until([&] {
            got = m_server->Drain();
            return !got.empty();
        });
        // Until() may have timed out with nothing received, and got[0] would then be out of range.
        // ASSERT cannot be used in a function that returns a value.
        if (!got.empty()) {
            EXPECT_EQ(NETMSG_JOIN_REQUEST, got[0].nType);
            EXPECT_EQ("clienthost", got[0].strName);
            EXPECT_EQ("Quad", got[0].strVehicle);
        }
        ToClient(Message(NETMSG_JOIN_CONFIRM, id));
        Until([] { return CPlayer::FindLocal() != nullptr; });
        // Null when the confirmation had no effect in time, so callers assert the result before
        // using it.
        return CPlayer::FindLocal();
    }

    void ToClient(const NETMESSAGE& msg) { m_server->Send(msg, TestAddress(2)); }

    // Sends and runs frames until the condition holds.
    bool SendUntil(const NETMESSAGE& msg, const std::function<bool()>& done)
    {
        // The message is sent once and not repeated. The condition should be false beforehand, or
        // the first frame ends the wait without proving that the message arrived.
        ToClient(msg);
        return Until(done);
    }

    static NETMESSAGE AddPlayer(int id, const char* name, int gate = 1)
    {
        // Only the id, name and gate vary. Tests rely on the fixed 2 laps, and the vehicle must be
        // the record that Track() makes.
        NETMESSAGE m = Message(NETMSG_ADD_PLAYER, id);
        m.strName = name;
        m.strVehicle = "Quad";
        m.nLaps = 2;
        m.nGate = gate;
        return m;
    }

    static NETMESSAGE State(int id, float x, float y, float vx)
    {
        NETMESSAGE m = Message(NETMSG_VEHICLE_STATE, id);
        // The identity matrix leaves the vehicle unrotated, so tests deal with position and speed
        // along x alone.
        const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        std::memcpy(m.afRotation, identity, sizeof identity);
        m.afPosition[0] = x, m.afPosition[1] = y;
        m.afVelocity[0] = vx;
        return m;
    }

    std::unique_ptr<RawPeer> m_server;
};

TEST_F(NetworkClient, aConfirmedJoinMakesTheLocalPlayerWhoseVehicleTheClientNeverSteps)
{
    CPlayer* local = Joined(4);
    ASSERT_NE(nullptr, local);
    EXPECT_EQ(4, local->GetId());
    EXPECT_STREQ("clienthost", local->GetName());
    EXPECT_EQ(kNetworkClient, GetNetworkRole());
    // The local vehicle exists, but the call with false must not hand it out on a client, while
    // the call with true does.
    EXPECT_EQ(nullptr, CVehicle::GetPlayerVehicle(false));
    EXPECT_EQ(local->GetVehicle(), CVehicle::GetPlayerVehicle(true));
    // Its controls go to the server every frame.
    m_server->Drain();
    Frame(kDt, 0.5f);
    const std::vector<NETMESSAGE> got = m_server->Drain();
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(NETMSG_PLAYER_CONTROLS, got[0].nType);
    // One half is exact in binary, so the throttle can be compared without a tolerance.
    EXPECT_EQ(0.5f, got[0].fThrottle);
}

TEST_F(NetworkClient, announcedPlayersArriveOnceAndAnUnknownIdIsAskedFor)
{
    ASSERT_NE(nullptr, Joined());
    ASSERT_TRUE(SendUntil(AddPlayer(7, "Seven"), [] { return CPlayer::FindById(7) != nullptr; }));
    CPlayer* seven = CPlayer::FindById(7);
    EXPECT_EQ(2, seven->GetVehicle()->GetLapCount());
    EXPECT_EQ(Waypoint(CMission::GetCurrentMission(), 1), seven->GetVehicle()->GetNextGate());
    EXPECT_TRUE(Logged("Seven entered the game"));
    // The same id under another name must not add a player. The count stays at 2, the local player
    // and Seven.
    ToClient(AddPlayer(7, "Seven again"));
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(2, CPlayer::GetCount()) << "no player appears twice";

    m_server->Drain();
    // A state for an id that was never announced is what makes the client ask who it is.
    ToClient(State(9, 40, 40, 0));
    std::vector<NETMESSAGE> asked;
    ASSERT_TRUE(Until([&] {
        // Controls go out every frame too, so the queries have to be picked out of the traffic.
        for (const NETMESSAGE& m : m_server->Drain())
            if (m.nType == NETMSG_PLAYER_QUERY)
                asked.push_back(m);
        return !asked.empty();
    }));
    EXPECT_EQ(9, asked[0].nId);
    ASSERT_TRUE(SendUntil(AddPlayer(9, "Nine"), [] { return CPlayer::FindById(9) != nullptr; }));
    // A gate the course does not have: the player comes, without a gate.
    ASSERT_TRUE(SendUntil(AddPlayer(11, "Eleven", 40), [] { return CPlayer::FindById(11) != nullptr; }));
    // The course has only four waypoints, so index 40 yields no gate and an error line, but the
    // player is kept.
    EXPECT_EQ(nullptr, CPlayer::FindById(11)->GetVehicle()->GetNextGate());
    EXPECT_TRUE(Logged("ERROR: Gate index 40 names no gate of the course"));
}

TEST_F(NetworkClient, vehiclesArePlacedFromTheirStatesAndStopOneSecondAfterTheLast)
{
    CPlayer* local = Joined();
    ASSERT_NE(nullptr, local);
    CVehicle* v = local->GetVehicle();
    ASSERT_TRUE(SendUntil(State(4, 40, 45, 10), [&] { return Position(v).x > 39.0f; }));
    // The state was applied in about this frame, so the second of dead reckoning is measured from
    // here.
    const float stamp = m_time;
    EXPECT_NEAR(40.0f, Position(v).x, 10 * 0.1f);
    EXPECT_NEAR(45.0f, Position(v).y, 1e-3f);
    // Dead reckoning for one second, then no further.
    while (m_time < stamp + 0.5f)
        Frame();
    // Half a second at speed 10 adds 5, so x should be near 45.
    EXPECT_NEAR(40.0f + 10 * (m_time - stamp), Position(v).x, 0.2f);
    for (int i = 0; i < 120; ++i)
        Frame();
    // 40 + 10 * 1 s = 50. Without the limit of one second the vehicle would have gone on past it.
    EXPECT_NEAR(50.0f, Position(v).x, 0.2f);
    EXPECT_EQ(0.0f, D3DXVec3Length(v->GetVelocity())) << "a silent server's vehicles stop";
}

TEST_F(NetworkClient, anotherPlayersVehiclePassesItsGatesWhereItsStatesTakeItSoTheStandingsAgree)
{
    ASSERT_NE(nullptr, Joined());
    ASSERT_TRUE(SendUntil(AddPlayer(7, "Seven"), [] { return CPlayer::FindById(7) != nullptr; }));
    CVehicle* seven = CPlayer::FindById(7)->GetVehicle();
    CMission* course = CMission::GetCurrentMission();
    ASSERT_EQ(Waypoint(course, 1), seven->GetNextGate());
    // The server drives it along the course through gate 1 at (70, 50).
    for (float x = 60; x <= 74; x += 0.5f) {
        // Each state must be applied before the next is sent. The tolerance of 0.01 is far below
        // the step of 0.5, so the previous position cannot pass for the new one.
        ASSERT_TRUE(SendUntil(State(7, x, 50, 0), [&] { return std::fabs(Position(seven).x - x) < 0.01f; }));
    }
    EXPECT_EQ(Waypoint(course, 2), seven->GetNextGate()) << "the gate it drove through counts";
    // The 40 is the distance from the first waypoint (30, 50) to gate 1 at (70, 50), turned into a
    // fraction of a lap.
    EXPECT_GT(seven->GetRaceProgress(), 2.0f + 40.0f / course->GetLength()) << "laps 2, past gate 1";
}

TEST_F(NetworkClient, gatesAndLapsFromTheServerReachTheVehicles)
{
    CPlayer* local = Joined();
    ASSERT_NE(nullptr, local);
    ASSERT_TRUE(SendUntil(AddPlayer(7, "Seven"), [] { return CPlayer::FindById(7) != nullptr; }));
    // The message carries no player id. It applies to the local player's vehicle.
    NETMESSAGE gate = Message(NETMSG_NEXT_GATE);
    gate.nGate = 2;
    const int flashes = CGateEffect::GetCount();
    CMission* course = CMission::GetCurrentMission();
    ASSERT_TRUE(SendUntil(gate, [&] { return local->GetVehicle()->GetNextGate() == Waypoint(course, 2); }));
    EXPECT_EQ(flashes + 1, CGateEffect::GetCount()) << "the passed gate flashes";
    NETMESSAGE laps = Message(NETMSG_GATES_PASSED, 7);
    // AddPlayer() started Seven at 2 laps, so 5 can only come from this message.
    laps.nLaps = 5;
    ASSERT_TRUE(SendUntil(laps, [] { return CPlayer::FindById(7)->GetVehicle()->GetLapCount() == 5; }));
    // A gate past the course is dropped.
    gate.nGate = 99;
    ToClient(gate);
    // Waiting for the log line proves the message was handled. Only then does an unchanged gate
    // mean anything.
    ASSERT_TRUE(Until([] { return Logged("Gate index 99"); }));
    EXPECT_EQ(Waypoint(course, 2), local->GetVehicle()->GetNextGate());
}

TEST_F(NetworkClient, theGameEndsOnItsOwnRemovalOrAFullServerAndOthersJustLeave)
{
    ASSERT_NE(nullptr, Joined(4));
    ASSERT_TRUE(SendUntil(AddPlayer(7, "Seven"), [] { return CPlayer::FindById(7) != nullptr; }));
    ASSERT_TRUE(SendUntil(Message(NETMSG_REMOVE_PLAYER, 7), [] { return CPlayer::FindById(7) == nullptr; }));
    EXPECT_TRUE(Logged("Seven is leaving the game"));
    EXPECT_EQ(kNetworkClient, GetNetworkRole());
    // The same message type that removed Seven ends the whole game when it names the client's own
    // id, 4.
    ASSERT_TRUE(SendUntil(Message(NETMSG_REMOVE_PLAYER, 4), [] { return GetNetworkRole() == kNetworkStandalone; }));
    EXPECT_TRUE(Logged("Server shutting down"));
    EXPECT_EQ(0, CPlayer::GetCount());
    EXPECT_EQ(0, CVehicle::GetCount());
    EXPECT_EQ(0, CNetsock::GetCount());

    testsupport::StartEmptyLog();
    // Starts again in the same test and gets the full-server message in place of a confirmation,
    // so Joined() is not used.
    ASSERT_EQ(1, StartNetworkClient(TestAddressText(1).c_str()));
    ASSERT_TRUE(SendUntil(Message(NETMSG_SERVER_FULL), [] { return GetNetworkRole() == kNetworkStandalone; }));
    EXPECT_TRUE(Logged("Server full."));
    EXPECT_EQ(0, CNetsock::GetCount());
}

TEST_F(NetworkClient, aDatagramFromAnotherAddressThanTheServersIsDropped)
{
    ASSERT_NE(nullptr, Joined());
    RawPeer impostor(TestAddress(9));
    impostor.Send(AddPlayer(7, "Seven"), TestAddress(2));
    // If accepted, this would remove the local player and end the game, which the role check below
    // would show.
    impostor.Send(Message(NETMSG_REMOVE_PLAYER, 4), TestAddress(2));
    ASSERT_TRUE(Until([] { return Logged("ERROR: Received message from unknown server " + TestAddressText(9)); }));
    // The log line may come from the first datagram alone, so a few more frames let the second be
    // handled too.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(kNetworkClient, GetNetworkRole());
    EXPECT_EQ(nullptr, CPlayer::FindById(7));
}

TEST_F(NetworkClient, aJoinNobodyAnswersEndsInStandaloneAfterTenSecondsWithALeave)
{
    Track();
    ASSERT_EQ(1, StartNetworkClient(TestAddressText(1).c_str()));
    // Each frame advances game time by a whole second, so the ten second limit is reached without
    // real waiting. After nine the client must still be trying.
    for (int i = 0; i < 9; ++i)
        Frame(1.0f);
    EXPECT_EQ(kNetworkClient, GetNetworkRole());
    // Clears what the client sent so far, so the count at the end covers only the frames in which
    // it gives up.
    m_server->Drain();
    for (int i = 0; i < 3; ++i)
        Frame(1.0f);
    EXPECT_EQ(kNetworkStandalone, GetNetworkRole());
    EXPECT_EQ(0, CNetsock::GetCount());
    EXPECT_TRUE(Logged("ERROR: The server did not answer the join request"));
    EXPECT_EQ(1, CountType(m_server->Drain(), NETMSG_LEAVE_GAME));
}

// The server's datagrams over a bad link: one in five lost, and each pair
// that goes through swapped.
class LossyLink {
public:
    explicit LossyLink(std::function<void(const NETMESSAGE&)> send) : m_send(std::move(send)) {}
    void Send(const NETMESSAGE& msg)
    {
        // Every call counts, the held and lost ones included, so numbers 5, 10, 15 and so on are
        // lost. A loss leaves a held message in place.
        if (++m_count % 5 == 0)
            return;
        if (!m_held) {
            m_held = std::make_unique<NETMESSAGE>(msg);
            return;
        }
        // The newer message goes first. Messages 1 to 7 come out as 2, 1, 4, 3, 7, 6, with 5 lost.
        m_send(msg);
        m_send(*m_held);
        m_held.reset();
    }

private:
    std::function<void(const NETMESSAGE&)> m_send;
    // The first message of a pair, waiting for its partner, or null. One left without a partner is
    // never sent.
    std::unique_ptr<NETMESSAGE> m_held;
    int m_count = 0;
};

TEST_F(NetworkClient, overALossyLinkALostPlayerIsAskedForAndVehiclesCatchUpOnceLossStops)
{
    ASSERT_NE(nullptr, Joined(4));
    LossyLink link([this](const NETMESSAGE& m) { ToClient(m); });
    // The announcement of player 7 is the fifth datagram: lost.
    for (int i = 0; i < 4; ++i)
        link.Send(State(4, 40, 40, 0));
    link.Send(AddPlayer(7, "Seven"));
    std::vector<NETMESSAGE> asked;
    float x = 40;
    for (int frame = 0; frame < 60; ++frame) {
        // The position advances at the same speed of 5 that the state reports, so dead reckoning
        // and the states agree.
        x += 5 * kDt;
        link.Send(State(7, x, 60, 5));
        link.Send(State(4, 40, 40, 0));
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (const NETMESSAGE& m : m_server->Drain())
            if (m.nType == NETMSG_PLAYER_QUERY) {
                asked.push_back(m);
                // The answer takes the same bad link, so it can be lost or come late, and several
                // queries may bring several announcements of the same player.
                link.Send(AddPlayer(m.nId, "Seven"));
            }
    }
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(7, asked[0].nId);
    ASSERT_NE(nullptr, CPlayer::FindById(7));
    int sevens = 0;
    // Walks the whole list, because FindById() returns a single player and would hide a duplicate.
    for (CPlayer* p = CPlayer::GetFirst(); p; p = p->GetNext())
        sevens += p->GetId() == 7;
    EXPECT_EQ(1, sevens) << "no player appears twice";
    // Loss stops: the copy comes back to the server's vehicle.
    for (int frame = 0; frame < 10; ++frame) {
        x += 5 * kDt;
        // Sent directly, past the link, so these states are neither dropped nor swapped.
        ToClient(State(7, x, 60, 5));
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The tolerance of 0.5 is a tenth of a second of travel at speed 5.
    ASSERT_TRUE(Until([&] { return std::fabs(Position(CPlayer::FindById(7)->GetVehicle()).x - x) < 0.5f; }));
    EXPECT_NEAR(60.0f, Position(CPlayer::FindById(7)->GetVehicle()).y, 1e-3f);
}

TEST_F(NetworkClient, aClientThatCannotSendItsJoinDoesNotStart)
{
    Track();
    // One host is a malformed address and the other a name that cannot resolve. In both cases the
    // start returns 0 and leaves no socket or role behind.
    struct Case {
        const char* host;
    } cases[] = {{"1.2.3"}, {"no-such-host.invalid"}};
    for (const Case& c : cases) {
        EXPECT_EQ(0, StartNetworkClient(c.host)) << c.host;
        EXPECT_EQ(kNetworkStandalone, GetNetworkRole());
        EXPECT_EQ(0, CNetsock::GetCount());
    }
}

} // namespace
} // namespace vehicletest
