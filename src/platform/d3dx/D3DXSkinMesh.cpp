// The indexed-blended copy of a skinned mesh: faces grouped into bone
// combinations that fit the palette, each combination with vertices of its
// own whose indices name palette slots.
#include "platform/d3dx/D3DXSkinInfo.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>

namespace {

// GroupFaces fills the attribute, bones and faces; ConvertToIndexedBlendedMesh adds the vertices
// afterwards. A bone's position in bones is the number written into vertices, so the order must
// not change once vertices are written.
struct Combination {
    DWORD attribute = 0;
    std::vector<DWORD> bones;    // palette slot -> bone
    std::vector<DWORD> faces;    // source faces
    std::vector<DWORD> vertices; // source vertices, in new order
};

using Influences = std::vector<std::vector<ID3DXSkinInfo::Influence>>;

// Collects each bone once, in the order the corners name them. With up to four influences per
// corner, a face can need as many as 12 bones.
std::vector<DWORD> BonesOfFace(const DWORD corners[3], const Influences& influences)
{
    std::vector<DWORD> bones;
    for (int k = 0; k < 3; ++k)
        for (const auto& i : influences[corners[k]])
            if (std::find(bones.begin(), bones.end(), i.bone) == bones.end())
                bones.push_back(i.bone);
    return bones;
}

// Faces in attribute order, each added to the open combination while the
// bones of both fit the palette.
bool GroupFaces(const std::vector<DWORD>& indices, const DWORD* attributes, DWORD faces,
    const Influences& influences, DWORD paletteSize, std::vector<Combination>* out)
{
    std::vector<DWORD> order(faces);
    for (DWORD f = 0; f < faces; ++f)
        order[f] = f;
    // Sorting by attribute puts the faces of one material side by side, so a combination never
    // mixes materials; the stable sort keeps source order within a material.
    std::stable_sort(order.begin(), order.end(), [&](DWORD a, DWORD b) { return attributes[a] < attributes[b]; });
    for (DWORD f : order) {
        const std::vector<DWORD> bones = BonesOfFace(&indices[3 * f], influences);
        // A face can't be split between combinations, so one that exceeds the palette alone fails
        // the whole grouping. What out holds by then is incomplete.
        if (bones.size() > paletteSize)
            return false;
        Combination* open = out->empty() ? nullptr : &out->back();
        // Bones are only appended to a copy of the open list, so slots already given out stay put.
        // With a palette of 4, open bones 0, 1, 2 and a face using 2, 3 merge to 0, 1, 2, 3 and
        // fit; a next face using bone 4 would make five and starts a new combination holding just
        // its own bones.
        std::vector<DWORD> merged = open ? open->bones : std::vector<DWORD>();
        for (DWORD b : bones)
            if (std::find(merged.begin(), merged.end(), b) == merged.end())
                merged.push_back(b);
        if (!open || open->attribute != attributes[f] || merged.size() > paletteSize) {
            out->push_back({attributes[f], bones, {}, {}});
            // push_back may have moved the vector's elements, so the pointer is taken again.
            open = &out->back();
        } else {
            open->bones = merged;
        }
        open->faces.push_back(f);
    }
    return true;
}

// Widens 16-bit indices to DWORD so that later steps handle one type. The result is empty both for
// a failed lock and for a mesh without faces; the caller refuses either.
std::vector<DWORD> ReadIndices(ID3DXMesh* mesh)
{
    std::vector<DWORD> indices(mesh->GetNumFaces() * 3);
    void* data = nullptr;
    if (FAILED(mesh->LockIndexBuffer(D3DLOCK_READONLY, &data)))
        return {};
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = mesh->Uses32BitIndices() ? static_cast<DWORD*>(data)[i] : static_cast<WORD*>(data)[i];
    mesh->UnlockIndexBuffer();
    return indices;
}

// One blended vertex: position, the weights but the last, the palette
// slots, then everything else of the source vertex.
void WriteVertex(const BYTE* source, DWORD sourceStride, const std::vector<ID3DXSkinInfo::Influence>& influences,
    const Combination& combination, DWORD weightCount, BYTE* out)
{
    std::memcpy(out, source, 12);
    out += 12;
    BYTE slots[4] = {0, 0, 0, 0};
    // The shader derives the last weight, so only weightCount are stored. For weightCount 2,
    // influences of 0.5, 0.3, 0.2 store 0.5 and 0.3, and a vertex with one bone stores 1 and 0.
    for (DWORD i = 0; i < weightCount; ++i) {
        const float w = i < influences.size() ? influences[i].weight : 0.0f;
        std::memcpy(out, &w, 4);
        out += 4;
    }
    // The search finds its bone because the combination holds the bones of every face it contains,
    // and this vertex is a corner of one of them. Slots beyond the vertex's influences stay 0.
    for (std::size_t i = 0; i < influences.size() && i < 4; ++i)
        slots[i] = BYTE(std::find(combination.bones.begin(), combination.bones.end(), influences[i].bone) -
                        combination.bones.begin());
    std::memcpy(out, slots, 4);
    out += 4;
    std::memcpy(out, source + 12, sourceStride - 12);
}

// Lays out one block: all the records, then paletteSize bone numbers for each combination. The
// BoneId pointers lead into the same buffer, so they are valid only as long as it lives.
ID3DXBuffer* MakeCombinationTable(const std::vector<Combination>& combinations, DWORD paletteSize,
    const std::vector<DWORD>& faceStarts, const std::vector<DWORD>& vertexStarts)
{
    const std::size_t records = combinations.size() * sizeof(D3DXBONECOMBINATION);
    auto* buffer = new ID3DXBuffer(std::string(records + combinations.size() * paletteSize * sizeof(DWORD), '\0'));
    auto* table = static_cast<D3DXBONECOMBINATION*>(buffer->GetBufferPointer());
    auto* ids = reinterpret_cast<DWORD*>(static_cast<char*>(buffer->GetBufferPointer()) + records);
    for (std::size_t g = 0; g < combinations.size(); ++g) {
        const Combination& c = combinations[g];
        // With a palette of 4, the second combination's bone numbers begin at ids + 4.
        table[g] = {c.attribute, faceStarts[g], DWORD(c.faces.size()), vertexStarts[g], DWORD(c.vertices.size()),
                    ids + g * paletteSize};
        for (DWORD slot = 0; slot < paletteSize; ++slot)
            table[g].BoneId[slot] = slot < c.bones.size() ? c.bones[slot] : UINT_MAX;
    }
    return buffer;
}

} // namespace

// Works in passes: gather influences, group faces, number the new vertices, create the mesh, then
// fill it. Counting comes before creation because vertices used by several combinations are
// duplicated and the final size isn't known earlier. Apart from the pointers cleared at the start,
// outputs are written only once the new mesh exists.
HRESULT ID3DXSkinInfo::ConvertToIndexedBlendedMesh(ID3DXMesh* mesh, DWORD options, DWORD paletteSize,
    const DWORD*, DWORD* adjacencyOut, DWORD* faceRemap, ID3DXBuffer** vertexRemap, DWORD* maxVertexInfluences,
    DWORD* numBoneCombinations, ID3DXBuffer** boneCombinationTable, ID3DXMesh** blendedMesh)
{
    if (vertexRemap)
        *vertexRemap = nullptr;
    // WriteVertex takes the first 12 bytes of a vertex as its position, hence the plain XYZ
    // format. The vertex counts must agree because influences is indexed with the mesh's own
    // vertex numbers.
    if (!mesh || !blendedMesh || paletteSize == 0 || (mesh->GetFVF() & D3DFVF_POSITION_MASK) != D3DFVF_XYZ ||
        mesh->GetNumVertices() != m_vertexCount)
        return D3DERR_INVALIDCALL;
    *blendedMesh = nullptr;
    const Influences influences = VertexInfluences();
    // Starts at 1 so that the format has at least one blend element, the one that carries the
    // palette slots, and maxInfluences - 1 can't wrap below zero.
    DWORD maxInfluences = 1;
    for (const auto& list : influences)
        maxInfluences = std::max(maxInfluences, DWORD(list.size()));

    const std::vector<DWORD> indices = ReadIndices(mesh);
    DWORD* attributes = nullptr;
    if (indices.empty() || FAILED(mesh->LockAttributeBuffer(D3DLOCK_READONLY, &attributes)))
        return D3DERR_INVALIDCALL;
    std::vector<Combination> combinations;
    const bool fits = GroupFaces(indices, attributes, mesh->GetNumFaces(), influences, paletteSize, &combinations);
    // Unlocked before fits is tested, so the refusal path releases the buffer too.
    mesh->UnlockAttributeBuffer();
    if (!fits)
        return D3DERR_INVALIDCALL;

    // Vertices of each combination, each source vertex once per combination.
    std::vector<std::map<DWORD, DWORD>> newIndex(combinations.size());
    std::vector<DWORD> faceStarts, vertexStarts;
    DWORD vertexCount = 0, faceCount = 0;
    // Numbers run on across combinations: if the first has 5 vertices, the second's first vertex
    // is 5. emplace does nothing for a source vertex this combination already has, so only a new
    // one is appended. A vertex used by two combinations gets a copy in each, since the same bone
    // may sit in different slots.
    for (std::size_t g = 0; g < combinations.size(); ++g) {
        faceStarts.push_back(faceCount);
        vertexStarts.push_back(vertexCount);
        for (DWORD f : combinations[g].faces)
            for (int k = 0; k < 3; ++k)
                if (newIndex[g].emplace(indices[3 * f + k], vertexCount + DWORD(combinations[g].vertices.size())).second)
                    combinations[g].vertices.push_back(indices[3 * f + k]);
        vertexCount += DWORD(combinations[g].vertices.size());
        faceCount += DWORD(combinations[g].faces.size());
    }

    // The XYZBn codes rise in steps of 2 from XYZRHW, so 4 + 2 * 3 = 10 is XYZB3. LASTBETA_UBYTE4
    // makes the last of the n elements the four slot bytes, which leaves n - 1 floats, as
    // WriteVertex lays them out.
    const DWORD fvf = (D3DFVF_XYZRHW + 2 * maxInfluences) | D3DFVF_LASTBETA_UBYTE4 |
                      (mesh->GetFVF() & ~D3DFVF_POSITION_MASK);
    IDirect3DDevice9* device = nullptr;
    // GetDevice adds a reference, given back as soon as the new mesh is created.
    mesh->GetDevice(&device);
    ID3DXMesh* result = ID3DXMesh::Create(device, options & ~D3DXMESHOPT_VERTEXCACHE, fvf, nullptr, faceCount, vertexCount);
    if (device)
        device->Release();
    if (!result)
        return D3DERR_INVALIDCALL;

    void* sourceVertices = nullptr;
    void* outVertices = nullptr;
    void* outIndices = nullptr;
    DWORD* outAttributes = nullptr;
    mesh->LockVertexBuffer(D3DLOCK_READONLY, &sourceVertices);
    result->LockVertexBuffer(0, &outVertices);
    result->LockIndexBuffer(0, &outIndices);
    result->LockAttributeBuffer(0, &outAttributes);
    const DWORD stride = mesh->GetNumBytesPerVertex();
    DWORD face = 0;
    // Walks combinations and faces in the order that numbered them, so what is written lands where
    // faceStarts and vertexStarts say.
    for (std::size_t g = 0; g < combinations.size(); ++g) {
        const Combination& c = combinations[g];
        for (std::size_t i = 0; i < c.vertices.size(); ++i)
            WriteVertex(static_cast<const BYTE*>(sourceVertices) + c.vertices[i] * stride, stride,
                influences[c.vertices[i]], c, maxInfluences - 1,
                static_cast<BYTE*>(outVertices) + (vertexStarts[g] + i) * result->GetNumBytesPerVertex());
        for (DWORD f : c.faces) {
            for (int k = 0; k < 3; ++k) {
                // The numbering pass entered each corner of each grouped face, so at finds it.
                const DWORD index = newIndex[g].at(indices[3 * f + k]);
                if (result->Uses32BitIndices())
                    static_cast<DWORD*>(outIndices)[3 * face + k] = index;
                else
                    static_cast<WORD*>(outIndices)[3 * face + k] = WORD(index);
            }
            // The new attribute is the combination's number, to be used as an index into the
            // table; the source material is kept there as AttribId.
            outAttributes[face] = DWORD(g);
            // Maps new face to source face, so the caller's array needs an entry for each face.
            if (faceRemap)
                faceRemap[face] = f;
            ++face;
        }
    }
    result->UnlockAttributeBuffer();
    result->UnlockIndexBuffer();
    result->UnlockVertexBuffer();
    mesh->UnlockVertexBuffer();
    // Has to follow the loop above, which sets the attributes.
    result->UpdateAttributeTable();

    // Marks each edge as having no neighbour; the array needs three entries per face.
    if (adjacencyOut)
        std::fill(adjacencyOut, adjacencyOut + faceCount * 3, 0xFFFFFFFF);
    if (maxVertexInfluences)
        *maxVertexInfluences = maxInfluences;
    if (numBoneCombinations)
        *numBoneCombinations = DWORD(combinations.size());
    if (boneCombinationTable)
        *boneCombinationTable = MakeCombinationTable(combinations, paletteSize, faceStarts, vertexStarts);
    *blendedMesh = result;
    return D3D_OK;
}
