// A mesh of the file becomes one mesh per material it uses: its polygons as
// triangle fans, and a vertex for each different pair of position and
// normal its corners name.
#include "platform/d3dx/XFileParser.h"

#include <algorithm>
#include <unordered_map>

namespace platform::d3dx {
namespace {

// The per-corner lists must match the faces they belong to.
bool NormalsFit(const std::vector<std::vector<std::uint32_t>>& faces,
                const std::vector<std::vector<std::uint32_t>>& normalFaces)
{
    if (normalFaces.size() != faces.size())
        return false;
    for (std::size_t f = 0; f < faces.size(); ++f)
        if (normalFaces[f].size() != faces[f].size())
            return false;
    return true;
}

// A shared empty list, so that AddMesh's loop can refer to one without a copy when the mesh has no
// bones.
const std::vector<std::pair<std::uint32_t, float>>& NoInfluences()
{
    static const std::vector<std::pair<std::uint32_t, float>> none;
    return none;
}

// Each position's bone influences, as (bone, weight).
std::vector<std::vector<std::pair<std::uint32_t, float>>> InfluencesByPosition(
    const std::vector<XFileBone>& bones, std::size_t positions)
{
    // Without bones the result is empty rather than a list per position, and AddMesh tests for
    // that. ParseSkinWeights has already held each position index to the mesh's list.
    std::vector<std::vector<std::pair<std::uint32_t, float>>> influences(bones.empty() ? 0 : positions);
    for (std::size_t b = 0; b < bones.size(); ++b)
        for (const auto& [position, weight] : bones[b].weights)
            influences[position].push_back({std::uint32_t(b), weight});
    return influences;
}

} // namespace

// Checks here what ParseMesh cannot, since a mesh's children may come in any order, then makes one
// pass over the faces for each material.
bool XFileParser::AddMesh(const FileMesh& mesh, XFileFrame* frame)
{
    const bool hasNormals = !mesh.normals.empty();
    if ((hasNormals && !NormalsFit(mesh.faces, mesh.normalFaces)) ||
        (!mesh.texCoords.empty() && mesh.texCoords.size() != mesh.positions.size()))
        return false;
    const bool hasMaterials = !mesh.materials.empty();
    if (hasMaterials && mesh.faceMaterials.empty() && !mesh.faces.empty())
        return false;
    // Material numbers in the file are local to the mesh and become global by adding base: with 3
    // materials gathered so far, this mesh's 1 becomes 4.
    const std::uint32_t base = std::uint32_t(m_materials.size());
    m_materials.insert(m_materials.end(), mesh.materials.begin(), mesh.materials.end());
    m_anyMaterials = m_anyMaterials || hasMaterials;

    const auto influences = InfluencesByPosition(mesh.bones, mesh.positions.size());
    const std::size_t splits = hasMaterials ? mesh.materials.size() : 1;
    for (std::size_t m = 0; m < splits; ++m) {
        XFileMesh out;
        out.name = mesh.name;
        out.material = base + std::uint32_t(m);
        out.bones.resize(mesh.bones.size());
        for (std::size_t b = 0; b < mesh.bones.size(); ++b) {
            out.bones[b].frameName = mesh.bones[b].frameName;
            out.bones[b].offset = mesh.bones[b].offset;
        }
        std::unordered_map<std::uint64_t, std::uint32_t> vertices;
        auto vertex = [&](std::size_t f, std::size_t k) {
            const std::uint32_t p = mesh.faces[f][k];
            const std::uint32_t n = hasNormals ? mesh.normalFaces[f][k] : 0;
            // The key packs both indices: position 3 with normal 7 is 0x300000007. The size taken
            // before the push is the new vertex's index. Texture coordinates and colours go with
            // the position, so they need no part in the key.
            const auto [at, added] = vertices.try_emplace(std::uint64_t(p) << 32 | n, out.positions.size());
            if (added) {
                out.positions.push_back(mesh.positions[p]);
                if (hasNormals)
                    out.normals.push_back(mesh.normals[n]);
                if (!mesh.texCoords.empty())
                    out.texCoords.push_back(mesh.texCoords[p]);
                if (!mesh.colors.empty())
                    out.colors.push_back(mesh.colors[p]);
                for (const auto& [bone, weight] : influences.empty() ? NoInfluences() : influences[p])
                    out.bones[bone].weights.push_back({at->second, weight});
            }
            return at->second;
        };
        // A face of four corners gives the triangles (0, 1, 2) and (0, 2, 3).
        for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
            // Faces beyond the material list's take its last entry.
            const std::size_t listed = std::min(f, mesh.faceMaterials.size() - 1);
            // Without materials the list may be empty and its size minus one wraps, but then
            // listed is not used. With a list of 0, 1, faces 2 and later take 1.
            if (hasMaterials && mesh.faceMaterials[listed] != m)
                continue;
            // Points and lines are not drawn.
            for (std::size_t k = 2; k < mesh.faces[f].size(); ++k)
                out.faces.push_back({vertex(f, 0), vertex(f, k - 1), vertex(f, k)});
        }
        // A material no face uses makes no mesh, but its entry in m_materials stays, so the
        // numbers of the others hold.
        if (out.faces.empty())
            continue;
        // Noted by frame and index, not by the mesh's address, as frame->meshes may move its
        // elements when it grows.
        if (!hasMaterials)
            m_unmaterialled.emplace_back(frame, frame->meshes.size());
        frame->meshes.push_back(std::move(out));
    }
    return true;
}

} // namespace platform::d3dx
