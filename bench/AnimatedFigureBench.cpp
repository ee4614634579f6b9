// Posing and drawing animated figures on the null device: 100 and 1,000
// generic figures of the demo's walking figure, each playing "Walk" from
// its own point, one frame after another (the controller advances, the
// shared hierarchy is posed, the palette filled and the subsets drawn).
// What is measured is the simulation side of a frame; reports time per
// frame and never fails on timing.
#include "NullSceneDevice.h"

#include "meshgen/SkinnedModels.h"
#include "scene/animated/AnimatedMeshProperties.h"
#include "scene/animated/GenericAnimatedMesh.h"
#include "view/Camera.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

namespace {

class FigureFolder {
public:
    FigureFolder() : m_previous(std::filesystem::current_path())
    {
        m_folder = std::filesystem::temp_directory_path() / "brelmora-figure-bench";
        std::filesystem::create_directories(m_folder / "AnimatedMeshes");
        std::filesystem::current_path(m_folder);
        meshgen::WriteAnimatedMeshes("AnimatedMeshes");
    }
    ~FigureFolder()
    {
        CAnimatedMeshProperties::DeleteAll();
        std::filesystem::current_path(m_previous);
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
};

void PoseFigures(benchmark::State& state)
{
    FigureFolder folder;
    CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
    NullSceneDevice device;
    auto* camera = new CCamera(CCamera::kKindMain, CCamera::kModeDefault, nullptr, 0, nullptr, nullptr, nullptr, 0.0f);
    D3DXMATRIX frame(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, -60, 2, 1);
    camera->SetMatrix(&frame);
    camera->UpdateProjectionMatrix();
    camera->MakeCurrent();
    CAnimatedMeshProperties* record = CAnimatedMeshProperties::GetByName("Walker", 1);
    std::vector<CGenericAnimatedMesh*> figures;
    for (int i = 0; i < state.range(0); ++i) {
        const D3DXVECTOR3 at(float(i % 40) * 1.5f - 30, float(i / 40) * 1.5f, 0);
        CGenericAnimatedMesh* figure = CGenericAnimatedMesh::Create(&at, record);
        if (figure)
            figure->SelectAnimation(record->FindAnimation("Walk"));
        figures.push_back(figure);
    }
    float time = 0;
    for (auto _ : state) {
        time += 1.0f / 60;
        CGameObject::FrameMoveAll(time, 1.0f / 60, 1);
        for (CGenericAnimatedMesh* figure : figures)
            if (figure)
                figure->Render(device.Get());
    }
    state.counters["figures"] = double(state.range(0));
    CGameObject::DeleteAll();
    CCamera::DeleteAll();
    CGameObject::SetMainWindow(nullptr);
}

} // namespace

BENCHMARK(PoseFigures)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
