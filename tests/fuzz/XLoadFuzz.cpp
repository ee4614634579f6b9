// Feeds arbitrary bytes to the X-file reader. Whatever it accepts must hold
// together: every face names vertices of its own mesh, per-vertex lists are
// as long as the positions, and every mesh names a material the scene has
// (or the scene has none). The mesh builder relies on all three.
#include "platform/d3dx/XFileReader.h"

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
    }
    for (const auto& child : frame.children)
        Check(*child, materials);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::d3dx::XFileScene scene;
    if (platform::d3dx::ReadXFileFromMemory(data, size, &scene) && scene.root)
        Check(*scene.root, scene.materials.size());
    return 0;
}
