// What the race tests share beside the vehicle fixture: a looped course
// through given points (some hidden), the demo's course on its terrain, a
// truck's record, a sound set-up on the silent device
// with the vehicles' sound files in place, and placing a vehicle in a gate's
// frame.
#pragma once

#include "VehicleFixture.h"

#include "BuildPaths.h"

#include "app/audio/Sound.h"
#include "app/audio/WaveBuilder.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "platform/audio/DirectSound.h"
#include "platform/time/Clock.h"
#include "semgen/Shapes.h"

#include <filesystem>
#include <vector>

namespace vehicletest {

struct CoursePoint {
    float x, y;
    bool hidden = false;
};

class RaceTest : public VehicleTest {
protected:
    void TearDown() override
    {
        CVehicle::DeleteAll();
        if (m_bSound) {
            CSound::DeleteAll();
            CSound::ShutdownDirectSound();
            platform::SteppedClock::Disable();
            platform::audio::SetOutputDeviceAvailable(true);
        }
        CGameObject::SetGameMode(1);
        VehicleTest::TearDown();
    }

    // A looped course, made current; its waypoints on the ground.
    static CMission* Course(const std::vector<CoursePoint>& points)
    {
        auto* course = new CMission;
        for (const CoursePoint& p : points) {
            auto* w = new CWaypoint(p.x, p.y, course);
            w->SetMetersAboveTerrain(0);
            if (p.hidden)
                w->SetFlags(w->GetFlags() | CWaypoint::kFlagHidden);
        }
        course->SetFlags(course->GetFlags() | CMission::kFlagLoop);
        course->RebuildSpline();
        CMission::MakeCurrent(course);
        return course;
    }

    static CWaypoint* Waypoint(CMission* course, int n)
    {
        CWaypoint* w = course->GetFirstWaypoint();
        while (n-- > 0)
            w = w->GetNext();
        return w;
    }

    // The demo's terrain, and its race course made current.
    CMission* OpenDemoCourse()
    {
        semgen::ElevationGrid grid;
        EXPECT_TRUE(semgen::MakeShape("demo", &grid));
        const std::string path = m_models.Models().parent_path().string() + "/demo.sem";
        EXPECT_TRUE(semgen::WriteSemFile(path, grid));
        EXPECT_TRUE(CTerrain::OpenDEMfile(path.c_str()));
        auto* course = new CMission(BRELMORA_SOURCE_DIR "/data/demo/Missions/Circuit.mis");
        CMission::MakeCurrent(course);
        return course;
    }

    // The demo truck's box: 6 long, 2.4 wide, its wheels under it.
    CMeshProperties* TruckRecord()
    {
        CMeshProperties* record = Record("Truck.x", {-3, -1.2f, 0.36f}, {3, 1.2f, 2.8f}, CMeshProperties::kDefaultFlags);
        record->SetClass(OBJTYPE_VEHICLE);
        return record;
    }

    // A point along (through the gate) and across a waypoint's frame.
    static D3DXVECTOR2 InGate(CWaypoint* gate, float along, float across)
    {
        const D3DXMATRIX& g = *gate->GetWorldMatrix();
        return D3DXVECTOR2(g._41 + along * g._11 + across * g._21, g._42 + along * g._12 + across * g._22);
    }

    // Puts the vehicle's centre at p, heading through the gate, and lets
    // the gate check see it there.
    static void DriveTo(CVehicle* v, CWaypoint* gate, const D3DXVECTOR2& p)
    {
        D3DXMATRIX& m = *v->GetWorldMatrix();
        const D3DXMATRIX& g = *gate->GetWorldMatrix();
        const float z = m._43;
        m = g;
        m._41 = p.x, m._42 = p.y, m._43 = z;
        v->UpdateBoundingSphere(true);
        // The bounding sphere's centre stands where the box's middle is.
        const D3DXVECTOR3 offset = *v->GetWorldCenter() - D3DXVECTOR3(m._41, m._42, m._43);
        m._41 -= offset.x, m._42 -= offset.y;
        v->UpdateBoundingSphere(true);
        v->UpdateCourseGates();
    }

    // Vehicle sounds on the silent device, read from "Sounds".
    void StartSound()
    {
        std::filesystem::create_directory("Sounds");
        testsupport::WaveSpec tone;
        for (const char* name : {"Motor.wav", "Muffler.wav", "CarSkid.wav", "Collision.wav", "CourseGate.wav"})
            testsupport::WriteBytes(std::string("Sounds/") + name, testsupport::MakeWave(tone));
        platform::audio::SetOutputDeviceAvailable(false);
        platform::SteppedClock::Enable();
        ASSERT_EQ(S_OK, CSound::InitDirectSound(nullptr));
        m_bSound = true;
    }

    // A camera looking at the point from 20 units south, 5 up.
    static CCamera* Listener(float x, float y)
    {
        auto* camera = CCamera::GetMainCamera() ? CCamera::GetMainCamera() : new CCamera;
        const D3DXMATRIX eye(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, x, y - 20, 5, 1);
        camera->SetMatrix(&eye);
        return camera;
    }

    bool m_bSound = false;
};

} // namespace vehicletest
