// What the vehicle tests share: the mesh-object fixture's null device, main
// window and "Models" folder, a ground-vehicle record whose box is
// 8 x 4 x 3 (wheels of radius 0.6 with 0.36 of spring travel, a wheelbase
// of 6 with the default tuning), terrains given by a height function and a
// cell size, and a frame step that advances the simulation clock and the
// frame counter the way the application's frame does.
#pragma once

#include "scene/meshes/MeshObjectFixture.h"
#include "vehicles/Vehicle.h"
#include "vehicles/Wheel.h"

#include <cmath>
#include <functional>
#include <string>

namespace vehicletest {

constexpr float kDt = 1.0f / 60.0f;

class VehicleTest : public scenetest::MeshObjectTest {
protected:
    void TearDown() override
    {
        CVehicle::DeleteAll();
        scenetest::MeshObjectTest::TearDown();
    }

    CMeshProperties* VehicleRecord(const std::string& xFile = "Quad.x")
    {
        CMeshProperties* record = Record(xFile, {-4, -2, 0}, {4, 2, 3}, CMeshProperties::kDefaultFlags);
        record->SetClass(OBJTYPE_VEHICLE);
        return record;
    }

    // Heights in metres; grid units are metres / cell size.
    void OpenGround(int size, float cellSize, const std::function<float(int, int)>& metres)
    {
        CTerrain::CloseDEMfile();
        const std::string path = m_models.Models().parent_path().string() + "/ground.sem";
        ASSERT_TRUE(semgen::WriteSemFile(path, semgen::MakeGrid(size, size, cellSize, metres)));
        ASSERT_TRUE(CTerrain::OpenDEMfile(path.c_str()));
    }

    // A vehicle facing +x (or along the heading) at (x, y) on the ground.
    CVehicle* Place(CMeshProperties* record, float x, float y, float heading = 0)
    {
        D3DXMATRIX world;
        D3DXMatrixRotationZ(&world, heading);
        world._41 = x, world._42 = y, world._43 = CTerrain::GetElevation(x, y);
        return new CVehicle(&world, record, nullptr);
    }

    // One frame of dt seconds, then the physics step.
    void Step(CVehicle* v, float t, float s = 0, float l = 0, bool reverse = false, float dt = kDt)
    {
        CGameObject::IncrementFrameCount();
        m_time += dt;
        CGameObject::FrameMoveAll(m_time, dt, 1);
        v->UpdateDrivingPhysics(t, s, l, reverse);
    }

    static D3DXVECTOR3 Forward(CVehicle* v)
    {
        const D3DXMATRIX& m = *v->GetWorldMatrix();
        return D3DXVECTOR3(m._11, m._12, m._13);
    }
    static D3DXVECTOR3 Lateral(CVehicle* v)
    {
        const D3DXMATRIX& m = *v->GetWorldMatrix();
        return D3DXVECTOR3(m._21, m._22, m._23);
    }
    static D3DXVECTOR3 Position(CVehicle* v)
    {
        const D3DXMATRIX& m = *v->GetWorldMatrix();
        return D3DXVECTOR3(m._41, m._42, m._43);
    }
    static float ForwardSpeed(CVehicle* v)
    {
        const D3DXVECTOR3 axis = Forward(v);
        return D3DXVec3Dot(v->GetVelocity(), &axis);
    }
    static float LateralSpeed(CVehicle* v)
    {
        const D3DXVECTOR3 axis = Lateral(v);
        return D3DXVec3Dot(v->GetVelocity(), &axis);
    }
    static float Speed(CVehicle* v) { return D3DXVec3Length(v->GetVelocity()); }
    static float Heading(CVehicle* v) { return std::atan2(v->GetWorldMatrix()->_12, v->GetWorldMatrix()->_11); }
    static void SetFlatPowerCurve(DRIVINGDYNAMICS* dd)
    {
        for (int i = 0; i < DRIVINGDYNAMICS::kCurvePoints; ++i)
            dd->PowerCurve[2 * i + 1] = 1.0f;
    }

    float m_time = 0;
};

} // namespace vehicletest
