/*
 * Generates the models on disk first and only then has the two record classes read them, so a
 * failed write returns false before any record is loaded. The loaded records are shared through
 * static calls and stay until the unload call deletes them.
 */
#include "support/WheelchairGameData.h"

#include "meshgen/WheelchairModels.h"
#include "scene/animated/AnimatedMeshProperties.h"
#include "scene/meshes/MeshProperties.h"

#include <fstream>
#include <string>

namespace testsupport {
namespace {

bool Write(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    // A stream that failed to open stays failed through the insertion, so this one check covers
    // both steps.
    return bool(out);
}

} // namespace

bool LoadWheelchairGameData(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder / "Models");
    std::filesystem::create_directories(folder / "AnimatedMeshes");
    for (const meshgen::DemoModel& model : meshgen::WheelchairGameModels()) {
        if (!Write(folder / "Models" / (model.meshName + ".x"), meshgen::WriteXText(model.frames)) ||
            !Write(folder / "Models" / (model.meshName + ".smp"), meshgen::RecordText(model)))
            return false;
    }
    if (!meshgen::WriteWheelchair((folder / "AnimatedMeshes").string()) ||
        !Write(folder / "AnimatedMeshes" / "Skinning.fx", meshgen::SkinningEffectText()))
        return false;
    CMeshProperties::LoadAll();
    CAnimatedMeshProperties::LoadAll();
    // One known mesh and one animated record, whichever comes first, stand for the whole load.
    return CMeshProperties::GetByMeshName("Apple") && CAnimatedMeshProperties::GetFirst();
}

void UnloadWheelchairGameData()
{
    CAnimatedMeshProperties::DeleteAll();
    CMeshProperties::DeleteAll();
}

} // namespace testsupport
