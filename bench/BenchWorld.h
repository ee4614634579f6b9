// A world of its own for a benchmark of moving objects on the null backend: a
// scratch folder (with its Models folder) made the working folder, the scene
// objects' device and main window, a grid written there and opened as the
// terrain, and the frame clock. Everything the benchmark made goes with it,
// the folder too.
#pragma once

#include "NullSceneDevice.h"
#include "meshgen/Shapes.h"
#include "meshgen/XModel.h"
#include "scene/objects/GameObject.h"
#include "scene/meshes/MeshProperties.h"
#include "semgen/SemWriter.h"
#include "terrain/Terrain.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

class BenchWorld {
public:
    explicit BenchWorld(const char* folderName)
        : m_folder(std::filesystem::temp_directory_path() / folderName)
    {
        std::filesystem::create_directories(m_folder / "Models");
        std::filesystem::current_path(m_folder);
        m_device = std::make_unique<NullSceneDevice>();
        CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
    }
    ~BenchWorld()
    {
        CGameObject::DeleteAll();
        CMeshProperties::DeleteAll();
        CTerrain::CloseDEMfile();
        m_device.reset();
        std::filesystem::current_path(m_previous);
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    bool HasDevice() const { return m_device->Get() != nullptr; }
    const std::filesystem::path& Folder() const { return m_folder; }

    // One frame of dt seconds through the all-object update pass.
    void FrameMove(float dt)
    {
        CGameObject::IncrementFrameCount();
        m_time += dt;
        CGameObject::FrameMoveAll(m_time, dt, 1);
    }

    // False where the grid could not be written or opened.
    bool OpenTerrain(const semgen::ElevationGrid& grid) const
    {
        const std::string path = (m_folder / "ground.sem").string();
        return semgen::WriteSemFile(path, grid) && CTerrain::OpenDEMfile(path.c_str());
    }

    // An 8 x 4 x 3 grey box written as Models/<file>, and its record of the
    // vehicle class.
    CMeshProperties* BoxVehicleRecord(const char* file) const
    {
        meshgen::XFrame frame = meshgen::XFrame::At("Body", {0, 0, 0});
        frame.meshes.push_back(meshgen::GreyBox("BodyMesh", {-4, -2, 0}, {4, 2, 3}));
        std::ofstream(m_folder / "Models" / file, std::ios::binary) << meshgen::WriteXText({frame});
        auto* record = new CMeshProperties(file);
        record->SetClass(OBJTYPE_VEHICLE);
        return record;
    }

private:
    std::filesystem::path m_previous = std::filesystem::current_path();
    std::filesystem::path m_folder;
    std::unique_ptr<NullSceneDevice> m_device;
    float m_time = 0;
};

// Frames of a scene set up by its Create(count) for the benchmark's first
// argument, one an iteration; false, with the benchmark skipped and told
// why, where the scene could not be set up.
template <class Scene>
bool MeasureFrames(benchmark::State& state, Scene& scene, const char* failure)
{
    if (!scene.Create(int(state.range(0)))) {
        state.SkipWithError(failure);
        return false;
    }
    for (auto _ : state)
        scene.Frame();
    return true;
}
