// Frame hierarchies from X files.
#include "platform/d3dx/D3DXMeshLoading.h"

#include "platform/d3dx/XFileMeshBuilder.h"
#include "platform/d3dx/XFileReader.h"

#include <algorithm>
#include <string>
#include <vector>

using platform::d3dx::XFileFrame;
using platform::d3dx::XFileScene;

namespace {

// The texture name pointers are borrowed from the strings in scene, so the records are valid only
// while scene lives and its materials stay unchanged. A material without a texture gets a null
// pointer, not an empty name.
std::vector<D3DXMATERIAL> MaterialRecords(const XFileScene& scene)
{
    std::vector<D3DXMATERIAL> records;
    for (const auto& m : scene.materials)
        records.push_back({m.material, m.textureFileName.empty() ? nullptr : const_cast<char*>(m.textureFileName.c_str())});
    return records;
}

// The bones of the frame's meshes, by frame name, over the merged mesh's
// vertices (each mesh's follow the one before); null without bones.
ID3DXSkinInfo* MakeSkinInfo(const std::vector<platform::d3dx::XFileMesh>& meshes)
{
    std::vector<ID3DXSkinInfo::Bone> bones;
    // Bone weights number vertices within their own mesh, so base shifts them to merged numbering.
    // With meshes of 100 and 50 vertices, vertex 7 of the second becomes 107, and base ends at
    // 150, the total given to the skin. This must follow the same mesh order as FillMesh.
    DWORD base = 0;
    for (const auto& mesh : meshes) {
        for (const auto& bone : mesh.bones) {
            // Meshes influenced by the same frame share one bone entry. The offset matrix comes
            // from the first mesh that names the frame; later ones only append weights.
            auto it = std::find_if(bones.begin(), bones.end(), [&](const auto& b) { return b.name == bone.frameName; });
            if (it == bones.end()) {
                bones.push_back({bone.frameName, bone.offset, {}, {}});
                it = bones.end() - 1;
            }
            for (const auto& [vertex, weight] : bone.weights) {
                it->vertices.push_back(base + vertex);
                it->weights.push_back(weight);
            }
        }
        base += DWORD(mesh.positions.size());
    }
    return bones.empty() ? nullptr : new ID3DXSkinInfo(base, std::move(bones));
}

// The file's animation sets on the hierarchy's named frames; null for a file
// without animation.
ID3DXAnimationController* MakeController(XFileScene& scene, D3DXFRAME* root)
{
    if (scene.animationSets.empty())
        return nullptr;
    constexpr UINT kTracks = 2, kEvents = 30;
    // The tree must be complete here, because the number of outputs is counted from its named
    // frames and their matrices are then registered.
    auto* controller = new ID3DXAnimationController(D3DXFrameNumNamedMatrices(root),
        UINT(scene.animationSets.size()), kTracks, kEvents);
    D3DXFrameRegisterNamedMatrices(root, controller);
    for (auto& set : scene.animationSets) {
        // The set is moved out of the scene, so scene.animationSets must not be read after this
        // loop.
        auto* animationSet = new ID3DXAnimationSet(std::move(set), scene.ticksPerSecond);
        controller->RegisterAnimationSet(animationSet);
        animationSet->Release();
    }
    return controller;
}

// The frame's own meshes, merged into one container placed by the frame.
HRESULT AddContainer(const XFileFrame& source, const XFileScene& scene, DWORD options, IDirect3DDevice9* device,
    ID3DXAllocateHierarchy* allocator, D3DXFRAME* frame)
{
    // A temporary scene with an identity root keeps the vertices in the frame's own space. The
    // frame's transform goes into its TransformationMatrix instead; applying it here too would
    // place the mesh twice.
    XFileScene single;
    single.root = std::make_unique<XFileFrame>();
    D3DXMatrixIdentity(&single.root->transform);
    single.root->meshes = source.meshes;
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* adjacency = nullptr;
    HRESULT hr = platform::d3dx::BuildMeshFromScene(single, options, device, &adjacency, &mesh);
    if (FAILED(hr))
        return hr;
    // The whole file's materials are passed, since the faces' attributes are still indices into
    // that list even when this frame uses only a few of them.
    const std::vector<D3DXMATERIAL> materials = MaterialRecords(scene);
    const D3DXMESHDATA data{D3DXMESHTYPE_MESH, mesh};
    ID3DXSkinInfo* skin = MakeSkinInfo(source.meshes);
    hr = allocator->CreateMeshContainer(source.meshes.front().name.c_str(), &data,
        materials.empty() ? nullptr : materials.data(), nullptr, DWORD(materials.size()),
        static_cast<const DWORD*>(adjacency->GetBufferPointer()), skin, &frame->pMeshContainer);
    if (skin)
        skin->Release();
    adjacency->Release();
    mesh->Release();
    return hr;
}

// Builds a frame, its container and then its children, depth first. The new frame is stored in
// *out before anything else can fail, so a failed call leaves a partial tree that the caller can
// still reach and destroy.
HRESULT BuildFrame(const XFileFrame& source, const XFileScene& scene, DWORD options, IDirect3DDevice9* device,
    ID3DXAllocateHierarchy* allocator, D3DXFRAME** out)
{
    *out = nullptr;
    D3DXFRAME* frame = nullptr;
    HRESULT hr = allocator->CreateFrame(source.name.c_str(), &frame);
    if (FAILED(hr) || !frame)
        return FAILED(hr) ? hr : E_OUTOFMEMORY;
    *out = frame;
    frame->TransformationMatrix = source.transform;
    if (!source.meshes.empty() && FAILED(hr = AddContainer(source, scene, options, device, allocator, frame)))
        return hr;
    // link is the slot for the next child. With children A and B, A goes into pFrameFirstChild and
    // B into A's pFrameSibling.
    D3DXFRAME** link = &frame->pFrameFirstChild;
    for (const auto& child : source.children) {
        if (FAILED(hr = BuildFrame(*child, scene, options, device, allocator, link)))
            return hr;
        link = &(*link)->pFrameSibling;
    }
    return D3D_OK;
}

} // namespace

HRESULT D3DXLoadMeshHierarchyFromXA(const char* file, DWORD options, IDirect3DDevice9* device,
    ID3DXAllocateHierarchy* allocator, void*, D3DXFRAME** rootFrame, ID3DXAnimationController** animationController)
{
    if (animationController)
        *animationController = nullptr;
    if (!file || !device || !allocator || !rootFrame)
        return D3DERR_INVALIDCALL;
    *rootFrame = nullptr;
    XFileScene scene;
    platform::d3dx::XFileRefusal why = platform::d3dx::XFileRefusal::kNone;
    if (!platform::d3dx::ReadXFile(file, &scene, &why))
        return platform::d3dx::LoadFailure(why);
    const HRESULT hr = BuildFrame(*scene.root, scene, options, device, allocator, rootFrame);
    // Frames built before the failure are already linked from *rootFrame, so one call frees them.
    // It is null when the root itself was not created, which D3DXFrameDestroy accepts.
    if (FAILED(hr)) {
        D3DXFrameDestroy(*rootFrame, allocator);
        *rootFrame = nullptr;
        return hr;
    }
    if (animationController)
        *animationController = MakeController(scene, *rootFrame);
    return hr;
}

// Recurses into children but loops over siblings, so recursion depth follows the depth of the
// tree. Passing a frame other than the root also destroys the siblings after it.
HRESULT D3DXFrameDestroy(D3DXFRAME* rootFrame, ID3DXAllocateHierarchy* allocator)
{
    if (!allocator)
        return D3DERR_INVALIDCALL;
    while (rootFrame) {
        // Links are read before the allocator destroys the object that holds them.
        D3DXFRAME* sibling = rootFrame->pFrameSibling;
        D3DXFrameDestroy(rootFrame->pFrameFirstChild, allocator);
        for (D3DXMESHCONTAINER* c = rootFrame->pMeshContainer; c;) {
            D3DXMESHCONTAINER* next = c->pNextMeshContainer;
            allocator->DestroyMeshContainer(c);
            c = next;
        }
        allocator->DestroyFrame(rootFrame);
        rootFrame = sibling;
    }
    return D3D_OK;
}
