/*
 * Turns a parsed X file scene into one drawable mesh, with optional adjacency and material
 * buffers. Both public loaders clear their outputs, read the scene from a file or from memory and
 * hand it to LoadFromScene. BuildMeshFromScene flattens the frame tree into a list of placed
 * meshes, which are checked and counted, given a common vertex format and written into the
 * buffers. Adjacency is computed last, from the finished index buffer. The list points into the
 * scene, so the scene must stay alive and unchanged during the build. The hierarchy loader uses
 * BuildMeshFromScene as well, once for each frame that has meshes.
 */
#include "platform/d3dx/D3DXMeshLoading.h"

#include "platform/d3dx/XFileMeshBuilder.h"
#include "platform/d3dx/XFileReader.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

using platform::d3dx::XFileFrame;
using platform::d3dx::XFileMesh;
using platform::d3dx::XFileScene;

namespace {

// One mesh of the file with the matrix that places it.
struct PlacedMesh {
    // Borrowed from the scene's frame tree, not owned.
    const XFileMesh* mesh;
    D3DXMATRIX world;
};

// Visits a frame's own meshes before its children. This order fixes the order of vertices in the
// merged mesh, and of faces within one material.
void CollectMeshes(const XFileFrame& frame, const D3DXMATRIX& parent, std::vector<PlacedMesh>* out)
{
    // Vectors are rows in D3DX, so the frame's own transform stands on the left and is applied
    // before its parent's.
    const D3DXMATRIX world = frame.transform * parent;
    for (const XFileMesh& mesh : frame.meshes)
        out->push_back({&mesh, world});
    for (const auto& child : frame.children)
        CollectMeshes(*child, world, out);
}

// One vertex buffer needs one layout, so the format is the union of what the meshes have. If one
// mesh has only normals and another only texture coordinates, all vertices get position, normal
// and uv: 12 + 12 + 8 = 32 bytes. WriteVertex fills in what a mesh lacks.
DWORD FormatOf(const std::vector<PlacedMesh>& meshes)
{
    DWORD fvf = D3DFVF_XYZ;
    for (const PlacedMesh& p : meshes) {
        fvf |= p.mesh->normals.empty() ? 0 : D3DFVF_NORMAL;
        fvf |= p.mesh->colors.empty() ? 0 : D3DFVF_DIFFUSE;
        fvf |= p.mesh->texCoords.empty() ? 0 : D3DFVF_TEX1;
    }
    return fvf;
}

// Writes one vertex in the layout of FormatOf: position, normal, colour, uv.
BYTE* WriteVertex(BYTE* out, DWORD fvf, const XFileMesh& mesh, std::size_t i, const D3DXMATRIX& world)
{
    // Returns the address just past the vertex, where the next one starts. The bytes written must
    // add up to the stride of the same fvf, at most 12 + 12 + 4 + 8 = 36, or later vertices would
    // be out of step.
    D3DXVECTOR3 p;
    D3DXVec3TransformCoord(&p, &mesh.positions[i], &world);
    std::memcpy(out, &p, 12);
    out += 12;
    if (fvf & D3DFVF_NORMAL) {
        // Stays zero for a mesh without normals when another mesh brought them into the format.
        D3DXVECTOR3 n(0, 0, 0);
        if (!mesh.normals.empty()) {
            D3DXVec3TransformNormal(&n, &mesh.normals[i], &world);
            // The placing matrix may scale, so the length is set back to 1.
            D3DXVec3Normalize(&n, &n);
        }
        std::memcpy(out, &n, 12);
        out += 12;
    }
    if (fvf & D3DFVF_DIFFUSE) {
        // Opaque white stands in for missing colours, which leaves a modulated texture unchanged.
        const D3DCOLOR c = mesh.colors.empty() ? 0xFFFFFFFF : mesh.colors[i];
        std::memcpy(out, &c, 4);
        out += 4;
    }
    if (fvf & D3DFVF_TEX1) {
        const D3DXVECTOR2 t = mesh.texCoords.empty() ? D3DXVECTOR2(0, 0) : mesh.texCoords[i];
        std::memcpy(out, &t, 8);
        out += 8;
    }
    return out;
}

// Keeps a triangle's merged vertex indices and its attribute together, so that sorting moves both.
struct Face {
    DWORD index[3];
    DWORD attribute;
};

// Vertices of every mesh in turn; faces grouped by material, in file order
// within each group.
HRESULT FillMesh(ID3DXMesh* target, const std::vector<PlacedMesh>& meshes)
{
    std::vector<Face> faces;
    void* vertices = nullptr;
    if (FAILED(target->LockVertexBuffer(0, &vertices)))
        return D3DERR_INVALIDCALL;
    BYTE* out = static_cast<BYTE*>(vertices);
    // Vertices of the meshes already written. After a mesh of 100 vertices, local index 3 of the
    // next mesh becomes 103.
    DWORD base = 0;
    for (const PlacedMesh& p : meshes) {
        for (std::size_t i = 0; i < p.mesh->positions.size(); ++i)
            out = WriteVertex(out, target->GetFVF(), *p.mesh, i, p.world);
        for (const auto& f : p.mesh->faces)
            faces.push_back({{base + f[0], base + f[1], base + f[2]}, p.mesh->material});
        base += DWORD(p.mesh->positions.size());
    }
    target->UnlockVertexBuffer();
    // UpdateAttributeTable needs faces of one attribute to be contiguous. Faces with attributes 1,
    // 0, 1 come out as old faces 1, 0, 2; the stable sort keeps 0 before 2.
    std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.attribute < b.attribute; });

    void* indices = nullptr;
    DWORD* attributes = nullptr;
    if (FAILED(target->LockIndexBuffer(0, &indices)))
        return D3DERR_INVALIDCALL;
    target->LockAttributeBuffer(0, &attributes);
    for (std::size_t f = 0; f < faces.size(); ++f) {
        attributes[f] = faces[f].attribute;
        for (int k = 0; k < 3; ++k) {
            if (target->Uses32BitIndices())
                static_cast<DWORD*>(indices)[3 * f + k] = faces[f].index[k];
            else
                static_cast<WORD*>(indices)[3 * f + k] = WORD(faces[f].index[k]);
        }
    }
    target->UnlockAttributeBuffer();
    target->UnlockIndexBuffer();
    // Must follow the loop above, because the ranges are derived from the attributes it wrote.
    target->UpdateAttributeTable();
    return D3D_OK;
}

// A mesh in the file whose indices name vertices it does not have is broken.
bool IsSound(const std::vector<PlacedMesh>& meshes, DWORD* faceCount, DWORD* vertexCount)
{
    *faceCount = *vertexCount = 0;
    for (const PlacedMesh& p : meshes) {
        // Indices still count from the mesh's own first vertex here; FillMesh adds the base later.
        // So they are compared with this mesh's positions, not with the total.
        for (const auto& f : p.mesh->faces)
            for (std::uint32_t index : f)
                if (index >= p.mesh->positions.size())
                    return false;
        if (p.mesh->normals.size() > p.mesh->positions.size() || p.mesh->texCoords.size() > p.mesh->positions.size() ||
            p.mesh->colors.size() > p.mesh->positions.size())
            return false;
        *faceCount += DWORD(p.mesh->faces.size());
        *vertexCount += DWORD(p.mesh->positions.size());
    }
    // Without a single face there is nothing to build, so an empty scene is refused like a broken
    // one. The counts are meant for use only when this returns true.
    return *faceCount > 0;
}

// On success the caller owns the reference in *mesh; on failure *mesh is left as it was.
HRESULT BuildMesh(const std::vector<PlacedMesh>& meshes, DWORD options, IDirect3DDevice9* device, ID3DXMesh** mesh)
{
    DWORD faces = 0, vertices = 0;
    if (!IsSound(meshes, &faces, &vertices))
        return D3DXERR_INVALIDDATA;
    ID3DXMesh* result = ID3DXMesh::Create(device, options, FormatOf(meshes), nullptr, faces, vertices);
    if (!result)
        return D3DERR_INVALIDCALL;
    if (FAILED(FillMesh(result, meshes))) {
        result->Release();
        return D3DERR_INVALIDCALL;
    }
    *mesh = result;
    return D3D_OK;
}

// The D3DXMATERIAL records followed by their texture names, in one buffer.
ID3DXBuffer* MakeMaterialBuffer(const std::vector<platform::d3dx::XFileMaterial>& materials)
{
    // One block holds the records and then the names with their terminators. Two materials, one of
    // them with the texture "wood.bmp", take two records plus 9 bytes.
    std::size_t size = materials.size() * sizeof(D3DXMATERIAL);
    for (const auto& m : materials)
        size += m.textureFileName.empty() ? 0 : m.textureFileName.size() + 1;
    ID3DXBuffer* buffer = new ID3DXBuffer(std::string(size, '\0'));
    auto* records = static_cast<D3DXMATERIAL*>(buffer->GetBufferPointer());
    // Names start right after the last record; putting the records first keeps them aligned.
    char* names = reinterpret_cast<char*>(records + materials.size());
    for (std::size_t i = 0; i < materials.size(); ++i) {
        records[i].MatD3D = materials[i].material;
        records[i].pTextureFilename = nullptr;
        if (materials[i].textureFileName.empty())
            continue;
        // Points into this same buffer, so the name lives exactly as long as the buffer does.
        records[i].pTextureFilename = names;
        std::memcpy(names, materials[i].textureFileName.c_str(), materials[i].textureFileName.size() + 1);
        names += materials[i].textureFileName.size() + 1;
    }
    return buffer;
}

// Neighbours across each edge (three per face, 0xFFFFFFFF for none), by
// shared vertex indices.
std::vector<DWORD> ComputeAdjacency(ID3DXMesh* mesh)
{
    // Entry face * 3 + k belongs to the edge from corner k to the next corner. All entries stay
    // 0xFFFFFFFF if the index buffer cannot be locked.
    std::vector<DWORD> adjacency(mesh->GetNumFaces() * 3, 0xFFFFFFFF);
    void* data = nullptr;
    if (FAILED(mesh->LockIndexBuffer(D3DLOCK_READONLY, &data)))
        return adjacency;
    auto index = [&](DWORD i) {
        return mesh->Uses32BitIndices() ? static_cast<DWORD*>(data)[i] : DWORD(static_cast<WORD*>(data)[i]);
    };
    std::map<std::pair<DWORD, DWORD>, DWORD> edges; // directed edge -> face * 3 + edge
    // The second index is the next corner of the same face, wrapping round: e = 5 gives 5 - 2 + 0
    // = 3. If two faces have the same directed edge, the later one replaces the earlier.
    for (DWORD e = 0; e < mesh->GetNumFaces() * 3; ++e)
        edges[{index(e), index(e - e % 3 + (e % 3 + 1) % 3)}] = e;
    // Neighbours with the same winding run along their shared edge in opposite directions, so the
    // reversed edge is looked up. For faces 0,1,2 and 2,1,3, edge 1 of face 0 is 1 to 2; its
    // reverse is e = 3, and 3 / 3 names face 1. Vertices that are equal in position but have
    // different indices do not connect faces.
    for (DWORD e = 0; e < mesh->GetNumFaces() * 3; ++e) {
        auto other = edges.find({index(e - e % 3 + (e % 3 + 1) % 3), index(e)});
        if (other != edges.end())
            adjacency[e] = other->second / 3;
    }
    mesh->UnlockIndexBuffer();
    return adjacency;
}

ID3DXBuffer* MakeDwordBuffer(const std::vector<DWORD>& values)
{
    return new ID3DXBuffer(std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(DWORD)));
}

template <class T>
void ClearOut(T** out)
{
    if (out)
        *out = nullptr;
}

// Materials are made only after the mesh succeeded, so a failure here leaves no material buffer to
// release. The count is given even when the caller did not ask for the records.
HRESULT LoadFromScene(const XFileScene& scene, DWORD options, IDirect3DDevice9* device, ID3DXBuffer** adjacency,
    ID3DXBuffer** materials, DWORD* numMaterials, ID3DXMesh** mesh)
{
    const HRESULT hr = platform::d3dx::BuildMeshFromScene(scene, options, device, adjacency, mesh);
    if (FAILED(hr))
        return hr;
    if (materials)
        *materials = scene.materials.empty() ? nullptr : MakeMaterialBuffer(scene.materials);
    if (numMaterials)
        *numMaterials = DWORD(scene.materials.size());
    return D3D_OK;
}

} // namespace

// A scene without a root gives an empty list and so D3DXERR_INVALIDDATA. On failure adjacency is
// not written, so callers set it to null beforehand.
HRESULT platform::d3dx::BuildMeshFromScene(const XFileScene& scene, DWORD options, IDirect3DDevice9* device,
                                           ID3DXBuffer** adjacency, ID3DXMesh** mesh)
{
    std::vector<PlacedMesh> meshes;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    if (scene.root)
        CollectMeshes(*scene.root, identity, &meshes);
    const HRESULT hr = BuildMesh(meshes, options, device, mesh);
    if (SUCCEEDED(hr) && adjacency)
        *adjacency = MakeDwordBuffer(ComputeAdjacency(*mesh));
    return hr;
}

HRESULT D3DXLoadMeshFromXInMemory(const void* data, DWORD size, DWORD options, IDirect3DDevice9* device,
    ID3DXBuffer** adjacency, ID3DXBuffer** materials, ID3DXBuffer** effectInstances, DWORD* numMaterials,
    ID3DXMesh** mesh)
{
    // Outputs are cleared before the arguments are checked, so an early return leaves null and
    // zero in them. effectInstances gets nothing beyond this null.
    ClearOut(adjacency);
    ClearOut(materials);
    ClearOut(effectInstances);
    if (numMaterials)
        *numMaterials = 0;
    if (!mesh || !device)
        return D3DERR_INVALIDCALL;
    *mesh = nullptr;
    XFileScene scene;
    platform::d3dx::XFileRefusal why = platform::d3dx::XFileRefusal::kNone;
    if (!platform::d3dx::ReadXFileFromMemory(data, size, &scene, &why))
        return platform::d3dx::LoadFailure(why);
    return LoadFromScene(scene, options, device, adjacency, materials, numMaterials, mesh);
}

HRESULT D3DXLoadMeshFromXA(const char* file, DWORD options, IDirect3DDevice9* device, ID3DXBuffer** adjacency,
    ID3DXBuffer** materials, ID3DXBuffer** effectInstances, DWORD* numMaterials, ID3DXMesh** mesh)
{
    ClearOut(adjacency);
    ClearOut(materials);
    ClearOut(effectInstances);
    if (numMaterials)
        *numMaterials = 0;
    if (!mesh || !device || !file)
        return D3DERR_INVALIDCALL;
    *mesh = nullptr;
    XFileScene scene;
    platform::d3dx::XFileRefusal why = platform::d3dx::XFileRefusal::kNone;
    // From here on only the source of the scene differs from the in-memory loader.
    if (!platform::d3dx::ReadXFile(file, &scene, &why))
        return platform::d3dx::LoadFailure(why);
    return LoadFromScene(scene, options, device, adjacency, materials, numMaterials, mesh);
}
