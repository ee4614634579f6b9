// What the convoy tests share: the mesh-object fixture (null device, main
// window, a "Models" folder, a flat 100 x 100 terrain), a stepped clock for
// the speed ramps, street layouts, a convoy truck record with the hub,
// ground-reference and headlight frames a test asks for, the shared wheel
// record, missions given by their waypoints, and a frame step. Followers,
// manifests (never written) and the clock are cleared after each test.
#pragma once

#include "StreetFixture.h"

#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "platform/time/Clock.h"
#include "routing/ConvoyManifest.h"
#include "routing/ConvoyVehicle.h"
#include "routing/ConvoyVehicleWheel.h"
#include "routing/DynamicConvoyVehicle.h"
#include "routing/PathFollower.h"
#include "scene/meshes/MeshObjectFixture.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace routingtest {

constexpr float kPi = 3.14159265f;

// Which frames a test truck's mesh has.
struct TruckFrames {
    bool groundReference = true;
    bool hubs = true;
    bool headlight = true;
    float hubHeight = 0.5f;
};

class ConvoyTest : public scenetest::MeshObjectTest {
protected:
    void SetUp() override
    {
        platform::SteppedClock::Enable();
        scenetest::MeshObjectTest::SetUp();
    }
    void TearDown() override
    {
        CPathFollower::DeleteAll();
        while (CConvoyManifest::GetFirst())
            delete CConvoyManifest::GetFirst();
        scenetest::MeshObjectTest::TearDown();
        platform::SteppedClock::Disable();
    }

    // A 4 x 2 x 2 truck body with the frames, of class 20.
    CMeshProperties* TruckRecord(const std::string& xFile = "TestTruck.x", TruckFrames frames = TruckFrames())
    {
        meshgen::XFrame frame = meshgen::XFrame::At("Body", {0, 0, 0});
        frame.meshes.push_back(meshgen::GreyBox("BodyMesh", {-2, -1, 0}, {2, 1, 2}));
        if (frames.groundReference)
            frame.children.push_back(meshgen::XFrame::At("GroundReference", {0, 0, 0}));
        if (frames.headlight)
            frame.children.push_back(meshgen::XFrame::At("Headlight", {2, 0, 1}));
        if (frames.hubs) {
            const float h = frames.hubHeight;
            for (auto [name, at] : {std::pair{"LeftFrontHub", meshgen::Vec3{1.5f, -1, h}},
                                    std::pair{"RightFrontHub", meshgen::Vec3{1.5f, 1, h}},
                                    std::pair{"LeftRearHub", meshgen::Vec3{-1.5f, -1, h}},
                                    std::pair{"RightRearHub", meshgen::Vec3{-1.5f, 1, h}}})
                frame.children.push_back(meshgen::XFrame::At(name, at));
        }
        m_models.Write(xFile, meshgen::WriteXText({frame}));
        auto* record = new CMeshProperties(xFile.c_str());
        record->m_dwFlags = 0x11;
        record->SetClass(CConvoyManifest::kClassConvoyVehicle);
        return record;
    }
    // The shared wheel: 1 unit across along x.
    CMeshProperties* WheelRecord()
    {
        CMeshProperties* record = Record(CConvoyVehicle::kWheelXFile, {-0.5f, -0.1f, -0.5f}, {0.5f, 0.1f, 0.5f}, 0x11);
        return record;
    }
    // A ground vehicle of class 26 whose box is 4 x 2 x 2.
    CMeshProperties* DrivenRecord()
    {
        CMeshProperties* record = Record("Driven.x", {-2, -1, 0}, {2, 1, 2}, CMeshProperties::kDefaultFlags);
        record->SetClass(CConvoyManifest::kClassDynamicConvoyVehicle);
        return record;
    }

    // A convoy-route mission through the points, its route built.
    static CMission* MissionThrough(const std::vector<D3DXVECTOR2>& points)
    {
        auto* mission = new CMission;
        for (const D3DXVECTOR2& p : points)
            new CWaypoint(p.x, p.y, mission);
        mission->RebuildSpline();
        return mission;
    }

    // A follower over segments of streets (street, from, to).
    static CPathFollower* Follower(const std::vector<PATHSEGMENT>& route, float speed = 10.0f)
    {
        return new CPathFollower(route.data(), int(route.size()), speed, "Test");
    }

    // One frame of dt seconds on the simulation and the real-time clocks.
    void Step(float dt = 0.1f)
    {
        platform::SteppedClock::Advance(dt);
        CGameObject::IncrementFrameCount();
        m_time += dt;
        CGameObject::FrameMoveAll(m_time, dt, 1);
    }
    static D3DXVECTOR2 Where(CGameObject* object)
    {
        const D3DXMATRIX& m = *object->GetWorldMatrix();
        return D3DXVECTOR2(m._41, m._42);
    }

    float m_time = 0;
};

} // namespace routingtest
