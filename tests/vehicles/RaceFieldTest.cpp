// What is driven on the course: the race field on its grid with its player
// records, a field left to race by itself, the idle demonstration with its
// music, and what none of the set-ups do without a course.
#include "DemoRaceFixture.h"

#include "app/audio/MidiPlayer.h"
#include "scene/meshes/MeshProperties.h"
#include "vehicles/Player.h"
#include "vehicles/PlayerVehicle.h"
#include "vehicles/RaceRoster.h"
#include "vehicles/RaceRosterDialog.h"
#include "vehicles/TireTrack.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace vehicletest {
namespace {

using RaceField = RaceTest;

int MusicPlayers()
{
    int n = 0;
    for (CMidiPlayer* p = CMidiPlayer::GetFirst(); p; p = p->GetNext())
        ++n;
    return n;
}

// The vehicle's offset from the start, along and across the start's frame.
D3DXVECTOR2 GridPlace(CVehicle* v, CWaypoint* start)
{
    const D3DXMATRIX& s = *start->GetWorldMatrix();
    const D3DXMATRIX& m = *v->GetWorldMatrix();
    const D3DXVECTOR2 d(m._41 - s._41, m._42 - s._42);
    return D3DXVECTOR2(d.x * s._11 + d.y * s._12, d.x * s._21 + d.y * s._22);
}

TEST_F(RaceField, theFieldStandsInOneRow12ApartAndAheadWithThePlayerFirstAndNumberedBots)
{
    struct FieldCase {
        int n;
        std::vector<float> across;
    };
    const FieldCase cases[] = {{1, {0}}, {4, {-18, -6, 6, 18}}};
    for (const FieldCase& c : cases) {
        CMission* course = Course({{30, 50}, {70, 50}, {70, 80}});
        std::vector<CMeshProperties*> records;
        for (int i = 0; i < c.n; ++i)
            records.push_back(VehicleRecord("Racer" + std::to_string(i) + ".x"));
        CRaceRoster roster(records);
        CreateRaceField(&roster);
        EXPECT_TRUE(roster.IsClosed());
        ASSERT_EQ(c.n, CVehicle::GetCount());
        int i = 0;
        CPlayer* player = CPlayer::GetFirst();
        for (CVehicle* v = CVehicle::GetFirst(); v; v = v->GetNext(), ++i, player = player->GetNext()) {
            const D3DXVECTOR2 place = GridPlace(v, course->GetFirstWaypoint());
            EXPECT_NEAR(12, place.x, 1e-3f) << "vehicle " << i;
            EXPECT_NEAR(c.across[size_t(i)], place.y, 1e-3f) << "vehicle " << i;
            EXPECT_EQ(records[size_t(i)], v->GetProperties());
            ASSERT_NE(nullptr, player);
            EXPECT_EQ(v, player->GetVehicle());
            EXPECT_EQ(i, player->GetId());
            if (i == 0) {
                EXPECT_STREQ("Player", player->GetName());
                EXPECT_EQ(CPlayer::kFlagLocal, player->GetFlags());
                EXPECT_EQ(nullptr, v->GetRaceCourse()) << "the player drives";
                EXPECT_EQ(v, CGameObject::GetSelected());
                EXPECT_EQ(v, CVehicle::GetPlayerVehicle(false));
            } else {
                EXPECT_EQ("Bot " + std::to_string(i), player->GetName());
                EXPECT_EQ(CPlayer::kFlagBot, player->GetFlags());
                EXPECT_EQ(course, v->GetRaceCourse()) << "a bot drives itself";
            }
        }
        CVehicle::DeleteAll();
        EXPECT_EQ(nullptr, CPlayer::GetFirst()) << "the players go with their vehicles";
        delete course;
    }
}

// A race started on the demo course and left alone, as a user who touches
// nothing meets it, for three minutes: every computer driver races on,
// whatever the field's size (up to the 63 opponents a race takes) and
// however long the machine's frames: none goes ten seconds without passing a
// gate or coming nearer the next one (rocking, sliding or creeping on one
// spot against a post, another truck or a slope too steep for it), none
// stands that long near one spot, and each one laps. A quick machine's
// frames and a slow one's are separate tests, which run side by side, and so
// is the longest field in quick frames, which takes longest.
class RaceFieldLeftAlone : public DemoRaceTest {
protected:
    void ExpectEveryDriverGetsSomewhereAndLaps(std::initializer_list<int> fieldSizes, float frame)
    {
        constexpr float kRaceSeconds = 180;
        // The wheels' tracks only show; a long field lays thousands of them.
        struct NoTracks {
            float lifetime = CTireTrack::GetLifetime();
            NoTracks() { CTireTrack::SetLifetime(0); }
            ~NoTracks() { CTireTrack::SetLifetime(lifetime); }
        } noTracks;
        for (const int nOpponents : fieldSizes) {
            SCOPED_TRACE(std::to_string(nOpponents) + " opponents, frames of " + std::to_string(frame) + " s");
            const std::vector<Driver> drivers = Race(Roster(nOpponents), {frame}, kRaceSeconds);
            ASSERT_EQ(size_t(nOpponents), drivers.size());
            for (size_t i = 0; i < drivers.size(); ++i) {
                EXPECT_LT(drivers[i].longestWithoutProgress, kLongestWithoutProgress)
                    << "Bot " << i + 1 << " got nowhere, last at " << drivers[i].heldAt.x << ", " << drivers[i].heldAt.y;
                EXPECT_LT(drivers[i].longestStand, kLongestStand) << "Bot " << i + 1 << " stood at "
                                                                  << drivers[i].stoodAt.x << ", " << drivers[i].stoodAt.y;
                EXPECT_GE(drivers[i].laps, 1) << "Bot " << i + 1 << " never lapped";
            }
        }
    }
};

class RaceFieldLeftAloneInQuickFrames : public RaceFieldLeftAlone {};
class LongestRaceFieldLeftAloneInQuickFrames : public RaceFieldLeftAlone {};
class RaceFieldLeftAloneInSlowFrames : public RaceFieldLeftAlone {};

TEST_F(RaceFieldLeftAloneInQuickFrames, everyComputerDriverGetsSomewhereEveryTenSecondsAndLapsInAFieldOfAnySize)
{
    ExpectEveryDriverGetsSomewhereAndLaps({3, 7, 20}, 1.0f / 30);
}

TEST_F(LongestRaceFieldLeftAloneInQuickFrames, everyComputerDriverGetsSomewhereEveryTenSecondsAndLaps)
{
    ExpectEveryDriverGetsSomewhereAndLaps({CRaceRosterDialog::kMaxOpponents}, 1.0f / 30);
}

TEST_F(RaceFieldLeftAloneInSlowFrames, everyComputerDriverGetsSomewhereEveryTenSecondsAndLapsInAFieldOfAnySize)
{
    ExpectEveryDriverGetsSomewhereAndLaps({3, 7, 20, CRaceRosterDialog::kMaxOpponents}, 1.0f);
}

TEST_F(RaceField, startingTheDemonstrationTwiceLeavesOneSelfDrivingVehicleAndOneMusicPlayer)
{
    CGameObject::SetGameMode(0);
    VehicleRecord();
    CMission* course = Course({{30, 50}, {70, 50}, {70, 80}});
    EXPECT_FALSE(IsAttractModeRunning());
    CVehicle* first = StartAttractMode();
    ASSERT_NE(nullptr, first);
    CVehicle* second = StartAttractMode();
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(1, CVehicle::GetCount());
    EXPECT_EQ(1, MusicPlayers());
    EXPECT_EQ(course, second->GetRaceCourse());
    EXPECT_TRUE(IsAttractModeRunning());

    ASSERT_NE(nullptr, ResetPlayerVehicle());
    EXPECT_FALSE(IsAttractModeRunning()) << "the player's vehicle drives no course";
    EXPECT_EQ(0, MusicPlayers()) << "the music stops with the demonstration";
    CGameObject::SetGameMode(1);
    ASSERT_NE(nullptr, StartAttractMode());
    EXPECT_FALSE(IsAttractModeRunning()) << "only in game mode 0";
    CVehicle::DeleteAll();
    delete course;
}

TEST_F(RaceField, withoutACourseOfSomeLengthOrAVehicleRecordNothingChanges)
{
    struct NothingCase {
        const char* what;
        std::vector<CoursePoint> points;
        bool withRecord;
    };
    const NothingCase cases[] = {
        {"a course of no length", {{50, 50}, {50, 50}}, true},
        {"no vehicle record", {{30, 50}, {70, 50}, {70, 80}}, false},
    };
    for (const NothingCase& c : cases) {
        CMission* course = Course(c.points);
        CVehicle* standing = c.withRecord ? Place(VehicleRecord("Standing.x"), 20, 20) : nullptr;
        if (!c.withRecord)
            CMeshProperties::DeleteAll();
        const int before = CVehicle::GetCount();
        EXPECT_EQ(nullptr, StartAttractMode()) << c.what;
        CRaceRoster roster;
        CreateRaceField(&roster);
        EXPECT_FALSE(roster.IsClosed()) << c.what;
        EXPECT_EQ(before, CVehicle::GetCount()) << c.what;
        EXPECT_EQ(0, MusicPlayers()) << c.what;
        if (standing) {
            EXPECT_EQ(standing, CVehicle::GetFirst()) << c.what;
        }
        CVehicle::DeleteAll();
        delete course;
    }
}

TEST_F(RaceField, theDefaultRosterIsTheDefaultVehicleThenEveryVehicleRecord)
{
    CMeshProperties* a = VehicleRecord("A.x");
    CMeshProperties* b = VehicleRecord("B.x");
    b->m_dwFlags |= CMeshProperties::kDefaultVehicle;
    const std::vector<CMeshProperties*> entries = CRaceRoster::DefaultEntries();
    ASSERT_EQ(3u, entries.size());
    EXPECT_EQ(b, entries[0]);
    EXPECT_EQ(a, entries[1]);
    EXPECT_EQ(b, entries[2]);
}

} // namespace
} // namespace vehicletest
