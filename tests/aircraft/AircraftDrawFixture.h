// Flights drawn on the null recording device: the flight fixture with a
// small aircraft mesh in "Models\DroneAircraft.x" and a main camera that
// looks straight down on the aircraft it draws.
#pragma once

#include "FlightFixture.h"

#include "platform/gfx/null/NullBackend.h"
#include "platform/gfx/effects/D3DXEffect.h"
#include "scene/meshes/Mesh.h"
#include "platform/NullDevice.h"

#include <cmath>
#include <string>
#include <vector>

namespace flighttest {

// A flat arrowhead two units long, nose toward +x.
inline const char* const kAircraftMesh = R"(xof 0303txt 0032
Mesh Plane {
 3; 1.0;0.0;0.0;, -1.0;-1.0;0.0;, -1.0;1.0;0.0;;
 1; 3;0,1,2;;
 MeshMaterialList { 1; 1; 0;;
  Material { 0.5;0.5;0.5;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
 }
}
)";

class AircraftDrawTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        m_models.Write("DroneAircraft.x", kAircraftMesh);
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        m_camera = new CCamera;
        m_camera->UpdateProjectionMatrix();
        m_camera->MakeCurrent();
    }
    void TearDown() override
    {
        CFlight::DeleteAll();
        CGameObject::DeleteAll();
        CMesh::DeleteStaticDeviceObjects();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        FlightTest::TearDown();
    }

    platform::gfx::NullBackend& Recorder() { return m_device.Recorder(); }

    // Drawn from 150 units straight above.
    std::vector<platform::gfx::RecordedDraw> DrawsOf(CDroneAircraft* aircraft)
    {
        const D3DXMATRIX& at = *aircraft->GetWorldMatrix();
        D3DXMATRIX frame(1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, at._41, at._42, at._43 + 150, 1);
        m_camera->SetMatrix(&frame);
        Recorder().ClearRecords();
        aircraft->Render(m_device.Get());
        return Recorder().Draws();
    }

    // The lights effect's material at the last draw: the mesh hands its
    // material to the effect, not to the device.
    struct Tint {
        D3DXVECTOR4 diffuse;
        D3DXVECTOR4 emissive;
    };
    static Tint LastTint()
    {
        Tint tint;
        CGameObject::GetLightsEffect()->GetVector("materialDiffuse", &tint.diffuse);
        CGameObject::GetLightsEffect()->GetVector("materialEmissive", &tint.emissive);
        return tint;
    }
    // An aircraft's own tint, drawn alone (its ghost comes after it).
    Tint TintOf(CDroneAircraft* aircraft)
    {
        EXPECT_FALSE(DrawsOf(aircraft).empty());
        return LastTint();
    }

    static float AxisLength(const D3DMATRIX& m) { return std::sqrt(m._11 * m._11 + m._12 * m._12 + m._13 * m._13); }

    static float MeshRadius(CDroneAircraft* aircraft)
    {
        D3DXVECTOR3 centre;
        return aircraft->GetMesh()->GetBoundingSphere(&centre);
    }

    static std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const platform::MessageBoxRecord& record : platform::MessageBoxService::History())
            texts.push_back(record.text);
        return texts;
    }

    nulltest::NullDevice m_device;
    CCamera* m_camera = nullptr;
};

} // namespace flighttest
