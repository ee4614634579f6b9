// The players of a race: their ids, names and kinds, the pairing with
// their vehicles, and the standings under the map.
#include "RaceFixture.h"

#include "scene/text/Text.h"
#include "vehicles/NetworkRole.h"
#include "vehicles/Player.h"
#include "view/CaptureModule.h"
#include "view/MapOverlay.h"

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace vehicletest {
namespace {

// Checks how players get their ids, how they are tied to vehicles, how they are found, and how the
// standings and map arrows present them. Players, vehicles and text labels sit in global lists, so
// a test that goes through several rounds empties them in between. The standings tests place a
// vehicle, set its gate and laps, hand it to a player, and then call UpdateRaceStandings, which
// turns the players into one label each. Colours are looked up by player id.
class PlayerTest : public RaceTest {
protected:
    // Players go before the base fixture is taken down, since deleting a player deletes its
    // vehicle too.
    void TearDown() override
    {
        CPlayer::DeleteAll();
        RaceTest::TearDown();
    }
};

TEST_F(PlayerTest, serverIdsFollowTheLargestAndOnlyTheLargestIsGivenAgain)
{
    // A new id is the largest in use plus one, and gaps stay open. Of ids 0, 1 and 2, losing 1
    // leaves 2 as the largest and gives 3; losing 2 leaves 1 and gives 2 again.
    struct Case {
        int leaving;
        int next;
    } cases[] = {{1, 3}, {2, 2}};
    for (const Case& c : cases) {
        CPlayer* p[3];
        for (int i = 0; i < 3; ++i)
            p[i] = new CPlayer(uint32_t(0x0100007F + i), "Somebody", nullptr, 0);
        EXPECT_EQ(0, p[0]->GetId());
        EXPECT_EQ(2, p[2]->GetId());
        delete p[c.leaving];
        // A bot without a name is called after the id it has just been given.
        auto* next = new CPlayer(uint32_t(0), nullptr, nullptr, CPlayer::kFlagBot);
        EXPECT_EQ(c.next, next->GetId()) << "after " << c.leaving << " left";
        EXPECT_EQ("Bot " + std::to_string(c.next), next->GetName());
        // The next case relies on an empty list, where numbering starts at 0 again.
        CPlayer::DeleteAll();
        EXPECT_EQ(0, CPlayer::GetCount());
    }
    // This constructor takes the id from its caller, so the 7 is used as it stands although no
    // other player exists.
    EXPECT_STREQ("Bot 7", (new CPlayer(nullptr, nullptr, 7, CPlayer::kFlagBot))->GetName());
}

TEST_F(PlayerTest, aPlayerAndItsVehicleDeleteEachOtherOnce)
{
    CVehicle* first = Place(VehicleRecord(), 20, 20);
    CVehicle* second = Place(VehicleRecord(), 40, 20);
    auto* a = new CPlayer("A", first, 0, 0);
    new CPlayer("B", second, 1, 0);
    EXPECT_EQ(a, first->GetOwner());
    // Deleting the vehicle takes its owner along. Further down the pair goes the other way round,
    // from the player to its vehicle.
    delete first;
    EXPECT_EQ(1, CPlayer::GetCount());
    EXPECT_EQ(nullptr, CPlayer::FindById(0));
    CPlayer::Delete(CPlayer::FindById(1));
    EXPECT_EQ(0, CVehicle::GetCount());
    EXPECT_EQ(0, CPlayer::GetCount());
    CPlayer::Delete(a) /* gone already: nothing */;
}

TEST_F(PlayerTest, findersTakeTheFirstMatchAndOnlyAClientWithAnAddressIsRemote)
{
    // Players made with an address number themselves, here 0, 1 and 2; the last one is made
    // without an address and brings its own id 9.
    auto* local = new CPlayer(uint32_t(0x0100007F), "Host", nullptr, CPlayer::kFlagLocal);
    auto* bot = new CPlayer(uint32_t(0x0200007F), "Bot 3", nullptr, CPlayer::kFlagBot);
    auto* client = new CPlayer(uint32_t(0x0300007F), "Client", nullptr, 0);
    auto* standalone = new CPlayer("Nowhere", nullptr, 9, 0);
    // The lookup ignores case: the player is stored as "Bot 3".
    EXPECT_EQ(bot, CPlayer::FindByName("bot 3"));
    EXPECT_EQ(client, CPlayer::FindByAddress(0x0300007F));
    EXPECT_EQ(local, CPlayer::FindLocal());
    EXPECT_EQ(bot, CPlayer::FindBot());
    EXPECT_EQ(standalone, CPlayer::FindById(9));
    // Being remote takes an address and neither the local nor the bot flag. Each of the three
    // refusals here lacks exactly one of these conditions.
    EXPECT_FALSE(CPlayer::IsRemote(local));
    EXPECT_FALSE(CPlayer::IsRemote(bot)) << "a bot with an address";
    EXPECT_TRUE(CPlayer::IsRemote(client));
    EXPECT_FALSE(CPlayer::IsRemote(standalone));
    client->SetControls(0.5f, -0.25f, 1, 1);
    float t = 0, s = 0, l = 0;
    // A return of 1 says that controls have been set, and the second value, -0.25, comes back
    // unchanged.
    EXPECT_EQ(1, client->GetControls(&t, &s, &l));
    EXPECT_EQ(-0.25f, s);
    D3DXMATRIX m;
    D3DXVECTOR3 v, w;
    float skid, steer, wheelie;
    EXPECT_EQ(-1.0f, client->GetVehicleState(&m, &v, &w, &skid, &steer, &wheelie)) << "no state yet";
}

TEST_F(PlayerTest, standingsListTheLeaderFirstUnderTheMapInEachVehiclesMarkerColour)
{
    CMission* course = Course({{30, 50}, {70, 50}, {70, 80}, {30, 80}});
    BITMAP image{};
    image.bmWidth = image.bmHeight = 64;
    new CMapOverlay(&image, "map.bmp");
    RECT rect;
    ASSERT_TRUE(CMapOverlay::GetScreenRect(&rect));
    const char* names[3] = {"Slow", "Fast", "Middle"};
    // Laps run against the order of creation, so a list that was merely printed in order would
    // fail: ids 1, 2, 0 is the ranking expected.
    const int laps[3] = {0, 2, 1};
    for (int i = 0; i < 3; ++i) {
        CVehicle* v = Place(VehicleRecord(), 20 + 10.0f * float(i), 20);
        // All vehicles head for the same gate, which leaves the lap count to decide the order.
        v->SetNextGate(Waypoint(course, 1));
        v->SetLapCount(laps[i]);
        new CPlayer(names[i], v, i, 0);
    }
    CGameObject::IncrementFrameCount();
    UpdateRaceStandings();
    std::vector<CText*> labels;
    for (CText* t = CText::GetFirstLabel(); t; t = t->GetNextLabel())
        labels.push_back(t);
    ASSERT_EQ(3u, labels.size());
    struct Expected {
        const char* text;
        int vehicleId;
    } expected[] = {{"(1) Fast", 1}, {"(2) Middle", 2}, {"(3) Slow", 0}};
    for (const Expected& e : expected) {
        CText* found = nullptr;
        for (CText* t : labels)
            if (std::string(t->GetText()) == e.text)
                found = t;
        ASSERT_NE(nullptr, found) << e.text;
        // The rank is read from the digit in the text: '2' less '1' is 1, so the second row sits
        // 20 below the map's lower edge.
        const int rank = e.text[1] - '1';
        EXPECT_EQ(float(rect.bottom) + 20.0f * float(rank), found->GetY()) << e.text;
        EXPECT_EQ(CMapOverlay::GetMarkerColor(e.vehicleId), found->GetColor()) << e.text;
        // Some marker colours are dark: the rows lie over the scene.
        EXPECT_TRUE(found->IsOutlined()) << e.text;
        // GetX is the left edge, so half of the text's width is added to compare centres.
        const float centre = found->GetX() + CText::GetTextWidth(e.text) / 2;
        EXPECT_NEAR(float(rect.left + rect.right) / 2, centre, 0.5f) << e.text;
    }

    // Six players, and on up to the most a network game holds: each row in
    // a colour of its own.
    for (int i = 3; i < kMaxPlayers; ++i) {
        // These vehicles stand along y 30, clear of the first three at y 20; player 3 starts at x
        // 35.
        new CPlayer(("Player " + std::to_string(i)).c_str(), Place(VehicleRecord(), 20 + 5.0f * float(i), 30), i, 0);
        // Rows of the previous round would otherwise be counted along with the new ones.
        CText::DeleteAll();
        UpdateRaceStandings();
        // A set keeps equal colours once, so it reaches the number of players only if no two rows
        // share one.
        std::set<DWORD> colours;
        for (CText* t = CText::GetFirstLabel(); t; t = t->GetNextLabel())
            colours.insert(t->GetColor());
        EXPECT_EQ(size_t(i + 1), colours.size()) << i + 1 << " players";
    }

    // One player alone has no standings.
    CText::DeleteAll();
    // Only player 0 is left after this, with the map still on screen.
    for (int i = 1; i < kMaxPlayers; ++i)
        CPlayer::Delete(CPlayer::FindById(i));
    UpdateRaceStandings();
    EXPECT_EQ(nullptr, CText::GetFirstLabel());
}

// A server numbers the players and tells every client their numbers, while
// each machine numbers its vehicles itself in the order they arrive there:
// the host makes its own first, a client its own on joining and the others
// as they are announced. The map's arrows and the standings' rows must show
// a driver in the same colour on every screen.
TEST_F(PlayerTest, everyScreenShowsADriverInItsPlayersColourWhateverOrderItsVehiclesCameIn)
{
    CMission* course = Course({{30, 50}, {70, 50}, {70, 80}, {30, 80}});
    CGameObject::SetGameMode(0);
    const std::string mapFile = m_models.Models().parent_path().string() + "/map.bmp";
    // This test draws the overlay, so it writes a real bitmap, 8 by 8 pixels of even grey, for the
    // overlay to be given by name.
    const std::vector<std::uint8_t> grey(8 * 8 * 4, 0x80);
    const std::vector<std::uint8_t> bmp = CCaptureModule::MakeFrameImage(grey.data(), 8, 8, 8, 8, false);
    std::ofstream(mapFile, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
    D3DSURFACE_DESC desc{};
    desc.Width = desc.Height = 1000;
    CGameObject::SetBackBufferDesc(&desc);
    BITMAP image{};
    image.bmWidth = image.bmHeight = 8;
    auto* overlay = new CMapOverlay(&image, mapFile.c_str());
    RECT map;
    ASSERT_TRUE(CMapOverlay::GetScreenRect(&map));

    const char* names[4] = {"Host", "Bot 1", "Client 2", "Client 3"};
    // The first id in each arrival list is the machine's own player, which is flagged local below.
    const struct View {
        const char* machine;
        int arrival[4];  // player ids in the order this machine made their vehicles
    } views[] = {{"the host", {0, 1, 2, 3}}, {"client 2", {2, 0, 1, 3}}, {"client 3", {3, 0, 1, 2}}};
    for (int v = 0; v < 3; ++v) {
        const View& view = views[v];
        // Other places on each screen, so no arrow left from the last one passes.
        auto place = [v](int id) { return D3DXVECTOR2(15.0f + 20.0f * float(id), 20.0f + 8.0f * float(v)); };
        for (int id : view.arrival) {
            // On client 2 the first vehicle made belongs to player 2 and stands at x 55, y 28. It
            // must end up with number 2, although it came first.
            CVehicle* vehicle = Place(VehicleRecord(), place(id).x, place(id).y);
            vehicle->SetNextGate(Waypoint(course, 1));
            // Laps equal to the id rank the players in reverse, so neither the row's place nor the
            // order of arrival matches the id.
            vehicle->SetLapCount(id);
            new CPlayer(names[id], vehicle, id, id == view.arrival[0] ? CPlayer::kFlagLocal : 0);
        }
        CText::DeleteAll();
        UpdateRaceStandings();
        // The arrows read further down are those of this drawing, so it has to come after the
        // vehicles are placed.
        overlay->RenderTransparent(m_device.Get());
        for (int id = 0; id < 4; ++id) {
            const CPlayer* player = CPlayer::FindById(id);
            EXPECT_EQ(id, player->GetVehicle()->GetNumber()) << names[id] << " on " << view.machine;
            const CText* row = nullptr;
            // A row begins with its rank, as in "(1) ", which is four characters, so the name has
            // to start at index 4.
            for (CText* t = CText::GetFirstLabel(); t; t = t->GetNextLabel())
                if (std::string(t->GetText()).find(names[id]) == 4)
                    row = t;
            ASSERT_NE(nullptr, row) << names[id] << " on " << view.machine;
            EXPECT_EQ(CMapOverlay::GetMarkerColor(id), row->GetColor()) << names[id] << " on " << view.machine;
            // The arrow of that colour stands where the driver is.
            D3DXVECTOR2 arrow[3];
            ASSERT_TRUE(overlay->GetMarkerTriangle(id, arrow));
            // The mean of the three corners is the arrow's centre, whichever way it points.
            const D3DXVECTOR2 centre = (arrow[0] + arrow[1] + arrow[2]) / 3.0f;
            const float columns = float(CTerrain::GetDEMcolumns()), rows = float(CTerrain::GetDEMrows());
            // A place on the terrain maps to the screen by its share of the columns: halfway
            // across the terrain is halfway across the map rectangle.
            EXPECT_NEAR(float(map.left) + float(map.right - map.left) * place(id).x / columns, centre.x, 3.0f)
                << names[id] << " on " << view.machine;
            EXPECT_NEAR(float(map.top) + float(map.bottom - map.top) * place(id).y / rows, centre.y, 3.0f)
                << names[id] << " on " << view.machine;
        }
        // Takes the vehicles along with the players, so the next machine starts from empty lists.
        CPlayer::DeleteAll();
    }
    // The description is a local of this test and must not stay in use after it.
    CGameObject::SetBackBufferDesc(nullptr);
}

} // namespace
} // namespace vehicletest
