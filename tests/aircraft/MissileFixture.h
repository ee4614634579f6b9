// What the missile and strike-aircraft tests share: the recording null
// device, a flat ground 10 units high, the "MaverickMissile" and brick
// records, a hideout mesh with a "Target" frame, and counts of what an
// impact leaves behind.
#pragma once

#include "aircraft/Missile.h"
#include "environment/Brick.h"
#include "environment/Explosion.h"
#include "environment/ParticleSystem.h"
#include "environment/Shockwave.h"
#include "environment/VoxelFixture.h"
#include "meshgen/Shapes.h"
#include "meshgen/XModel.h"
#include "scene/meshes/MeshObject.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/meshes/ModelsFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace missiletest {

constexpr float kGround = 10.0f;

class MissileTest : public voxeltest::VoxelTest {
protected:
    void SetUp() override
    {
        VoxelTest::SetUp();
        CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
        OpenTerrain(400, 400, [](int, int) { return kGround; });
        WriteBox("MaverickMissile", 1.0f, "");
        WriteBox("Brick0", 0.2f, "");
        WriteBox("Brick1", 0.2f, "");
        WriteBox("Hideout_00", 2.0f, "Target");
        WriteBox("Hideout_01", 2.0f, "");
        for (const char* name : {"MaverickMissile.x", "Brick0.x", "Brick1.x", "Hideout_00.x", "Hideout_01.x"})
            new CMeshProperties(name);
        // The impact's fire and smoke, with every setting at its default.
        const std::filesystem::path particles = m_models.Models().parent_path() / "Particle";
        std::filesystem::create_directory(particles);
        for (const char* name : {"Fire.par", "Smoke.par"})
            std::ofstream(particles / name) << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<ParticleSystem MaxLifespan=\"5\"/>\n";
        CParticleSystem::RestoreStaticDeviceObjects(m_device.Get());
    }
    void TearDown() override
    {
        VoxelTest::TearDown();
        CParticleSystem::DeleteAll();
        CParticleSystem::InvalidateStaticDeviceObjects();
        CMeshProperties::DeleteAll();
        CGameObject::SetMainWindow(nullptr);
    }

    // A box of half size h standing on its base; with a frame name, a child
    // frame of that name half way up, 0.5 to the side.
    void WriteBox(const std::string& name, float h, const std::string& child)
    {
        meshgen::XFrame frame = meshgen::XFrame::At(name, {0, 0, 0});
        meshgen::XMesh mesh;
        mesh.name = name + "Mesh";
        mesh.materials = {meshgen::XMaterial{}};
        meshgen::AddBox(&mesh, {-h, -h, 0}, {h, h, 2 * h}, 0);
        frame.meshes.push_back(mesh);
        if (!child.empty())
            frame.children.push_back(meshgen::XFrame::At(child, {0, 0.5f, h}));
        m_models.Write(name + ".x", meshgen::WriteXText({frame}));
    }

    static D3DXMATRIX At(D3DXVECTOR3 p)
    {
        D3DXMATRIX m;
        D3DXMatrixTranslation(&m, p.x, p.y, p.z);
        return m;
    }
    static CMeshObject* Place(const char* record, D3DXVECTOR3 p)
    {
        const D3DXMATRIX m = At(p);
        return new CMeshObject(&m, CMeshProperties::GetByMeshName(record));
    }

    // A missile along +x from p; physics that leaves out wobble-free
    // effects the test does not look at stays at its defaults.
    static CMissile* Fire(D3DXVECTOR3 p, D3DXVECTOR3 v, const MissilePhysics& physics = {},
                          CGameObject* target = nullptr)
    {
        const D3DXMATRIX m = At(p);
        return CMissile::Launch(&m, 0.05f, v.x, v.y, v.z, &physics, 0, target);
    }
    static CMissile* Round(D3DXVECTOR3 p, D3DXVECTOR3 v)
    {
        const D3DXMATRIX m = At(p);
        const MissilePhysics physics;
        return CMissile::FireStrafingRound(&m, 0, v.x, v.y, v.z, &physics, 0, nullptr);
    }

    static int LinesContaining(const std::string& text)
    {
        const std::vector<std::string> lines = testsupport::LogLines();
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }

    scenetest::ModelsFolder m_models;
};

} // namespace missiletest
