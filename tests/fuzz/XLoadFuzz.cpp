// Feeds arbitrary bytes to the X-file reader. Whatever it accepts must hold
// together: every face and every bone weight names vertices of its own mesh,
// per-vertex lists are as long as the positions, and every mesh names a
// material the scene has (or the scene has none). The mesh builder and the
// skin rely on all of it. The animation sets read must play at any time.
#include "platform/d3dx/D3DXAnimationSet.h"
#include "platform/d3dx/XFileReader.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(const platform::d3dx::XFileFrame& frame, std::size_t materials)
{
    for (const auto& mesh : frame.meshes) {
        const std::size_t n = mesh.positions.size();
        if ((!mesh.normals.empty() && mesh.normals.size() != n) ||
            (!mesh.texCoords.empty() && mesh.texCoords.size() != n) || (!mesh.colors.empty() && mesh.colors.size() != n))
            std::abort();
        for (const auto& face : mesh.faces)
            for (std::uint32_t index : face)
                if (index >= n)
                    std::abort();
        if (materials != 0 && mesh.material >= materials)
            std::abort();
        for (const auto& bone : mesh.bones)
            for (const auto& weight : bone.weights)
                if (weight.first >= n)
                    std::abort();
    }
    for (const auto& child : frame.children)
        Check(*child, materials);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::d3dx::XFileScene scene;
    if (!platform::d3dx::ReadXFileFromMemory(data, size, &scene) || !scene.root)
        return 0;
    Check(*scene.root, scene.materials.size());
    for (auto& source : scene.animationSets) {
        auto* set = new ID3DXAnimationSet(std::move(source), scene.ticksPerSecond);
        for (UINT a = 0; a < set->GetNumAnimations(); ++a)
            for (double t : {0.0, 0.37, set->GetPeriod() / 2, set->GetPeriod() * 3.5}) {
                D3DXVECTOR3 s(1, 1, 1), p(0, 0, 0);
                D3DXQUATERNION q(0, 0, 0, 1);
                set->GetSRT(set->GetPeriodicPosition(t), a, &s, &q, &p);
            }
        set->Release();
    }
    return 0;
}
