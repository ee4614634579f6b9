// The demo's race as a new user starts it: the demo's trucks on the demo
// course, the player's left standing on its grid place, the computer drivers
// racing, each frame run as the program runs it (every object's step, the
// collision pass, the player's physics step with nothing pressed). A race
// tells each driver's laps, the longest it stood near one spot, and the
// longest it went without getting anywhere: neither passing a gate nor
// coming nearer the gate it races for. A driver put back on the course at
// the gate it passed last starts afresh there, as the course map shows it.
#pragma once

#include "RaceFixture.h"

#include "meshgen/Models.h"
#include "vehicles/PlayerVehicle.h"
#include "vehicles/RaceRoster.h"
#include "vehicles/RaceRosterFile.h"

#include <string>
#include <vector>

namespace vehicletest {

class DemoRaceTest : public RaceTest {
protected:
    // A driver that stays this near one spot for this long, or gets nowhere
    // for this long, has stopped racing; from the grid a driver is away
    // within two seconds.
    static constexpr float kStandRadius = 5.0f;
    static constexpr float kLongestStand = 10.0f;
    static constexpr float kLongestWithoutProgress = 10.0f;
    // A driver gets somewhere when it comes about a truck's length nearer
    // its next gate than it was when it last got somewhere: rocking, sliding
    // or creeping back and forth on one spot does not.
    static constexpr float kNearer = 5.0f;

    struct Driver {
        int laps = 0;
        float longestStand = 0; // seconds
        D3DXVECTOR2 stoodAt{0, 0};
        float longestWithoutProgress = 0; // seconds
        D3DXVECTOR2 heldAt{0, 0};
    };

    // A driver's next gate and put-backs, its distance from the gate when it
    // last got somewhere, and when that was.
    struct Progress {
        CWaypoint* gate = nullptr;
        int putBacks = 0;
        float nearest = 0;
        float since = 0;
    };

    static float DistanceToNextGate(CVehicle* v)
    {
        const D3DXMATRIX& g = *v->GetNextGate()->GetWorldMatrix();
        const D3DXVECTOR3 p = Position(v);
        const D3DXVECTOR2 d(g._41 - p.x, g._42 - p.y);
        return D3DXVec2Length(&d);
    }

    static void TrackProgress(CVehicle* v, float t, Progress* progress, Driver* driver)
    {
        const float distance = v->GetNextGate() ? DistanceToNextGate(v) : 0.0f;
        if (v->GetNextGate() != progress->gate || v->GetPutBackCount() != progress->putBacks ||
            distance < progress->nearest - kNearer) {
            *progress = Progress{v->GetNextGate(), v->GetPutBackCount(), distance, t};
        } else if (t - progress->since > driver->longestWithoutProgress) {
            driver->longestWithoutProgress = t - progress->since;
            driver->heldAt = D3DXVECTOR2(Position(v).x, Position(v).y);
        }
    }

    void SetUp() override
    {
        RaceTest::SetUp();
        CGameObject::SetGameMode(0);
        OpenDemoCourse();
        for (const meshgen::DemoModel& model : meshgen::DemoModels())
            if (model.meshName == "Truck") {
                m_models.Write("Truck.x", meshgen::WriteXText(model.frames));
                m_models.Write("Truck.smp", meshgen::RecordText(model));
            }
        for (const meshgen::DemoRecord& record : meshgen::DemoExtraRecords())
            m_models.Write(record.meshName + ".smp", meshgen::RecordText(record));
        CMeshProperties::LoadAll();
        RaceRosterFile file;
        ASSERT_TRUE(ReadRaceRosterFile(BRELMORA_SOURCE_DIR "/data/demo/RaceRoster.xml", 16, &file));
        m_roster.push_back(CMeshProperties::GetByMeshName(file.player.c_str()));
        for (const std::string& name : file.opponents)
            m_roster.push_back(CMeshProperties::GetByMeshName(name.c_str()));
        for (CMeshProperties* record : m_roster)
            ASSERT_NE(nullptr, record);
    }

    // The demo's player and the given number of opponents, each one of the
    // demo roster's opponents in turn.
    std::vector<CMeshProperties*> Roster(int nOpponents) const
    {
        std::vector<CMeshProperties*> roster{m_roster[0]};
        for (int i = 0; i < nOpponents; ++i)
            roster.push_back(m_roster[1 + size_t(i) % (m_roster.size() - 1)]);
        return roster;
    }

    // The race in frames of the lengths given, over and over.
    std::vector<Driver> Race(const std::vector<CMeshProperties*>& entries, const std::vector<float>& frames,
                             float seconds)
    {
        CRaceRoster roster(entries);
        CreateRaceField(&roster);
        CVehicle* player = CVehicle::GetPlayerVehicle(false);
        std::vector<CVehicle*> bots;
        for (CVehicle* v = CVehicle::GetFirst(); v; v = v->GetNext())
            if (v->GetRaceCourse())
                bots.push_back(v);
        std::vector<Driver> drivers(bots.size());
        std::vector<D3DXVECTOR2> spot(bots.size());
        std::vector<float> since(bots.size(), 0.0f);
        std::vector<Progress> progress(bots.size());
        for (size_t i = 0; i < bots.size(); ++i) {
            spot[i] = D3DXVECTOR2(Position(bots[i]).x, Position(bots[i]).y);
            TrackProgress(bots[i], 0, &progress[i], &drivers[i]);
        }
        float t = 0;
        for (size_t n = 0; t < seconds - 1e-3f; ++n) {
            const float dt = frames[n % frames.size()];
            t += dt;
            CGameObject::IncrementFrameCount();
            m_time += dt;
            CGameObject::FrameMoveAll(m_time, dt, 1);
            CGameObject::CollideAll();
            if (player)
                player->UpdateDrivingPhysics(0, 0, 0, false);
            for (size_t i = 0; i < bots.size(); ++i) {
                const D3DXVECTOR2 here(Position(bots[i]).x, Position(bots[i]).y);
                const D3DXVECTOR2 moved = here - spot[i];
                if (D3DXVec2Length(&moved) > kStandRadius) {
                    spot[i] = here;
                    since[i] = t;
                } else if (t - since[i] > drivers[i].longestStand) {
                    drivers[i].longestStand = t - since[i];
                    drivers[i].stoodAt = spot[i];
                }
                TrackProgress(bots[i], t, &progress[i], &drivers[i]);
            }
        }
        for (size_t i = 0; i < bots.size(); ++i)
            drivers[i].laps = bots[i]->GetLapCount();
        CVehicle::DeleteAll();
        return drivers;
    }

    // The demo roster's player and opponents.
    std::vector<CMeshProperties*> m_roster;
};

} // namespace vehicletest
