// Frame hierarchies from X files.
#include "platform/d3dx/D3DXMeshLoading.h"

#include "platform/d3dx/XFileMeshBuilder.h"
#include "platform/d3dx/XFileReader.h"

#include <string>
#include <vector>

using platform::d3dx::XFileFrame;
using platform::d3dx::XFileScene;

namespace {

std::vector<D3DXMATERIAL> MaterialRecords(const XFileScene& scene)
{
    std::vector<D3DXMATERIAL> records;
    for (const auto& m : scene.materials)
        records.push_back({m.material, m.textureFileName.empty() ? nullptr : const_cast<char*>(m.textureFileName.c_str())});
    return records;
}

// The frame's own meshes, merged into one container placed by the frame.
HRESULT AddContainer(const XFileFrame& source, const XFileScene& scene, DWORD options, IDirect3DDevice9* device,
    ID3DXAllocateHierarchy* allocator, D3DXFRAME* frame)
{
    XFileScene single;
    single.root = std::make_unique<XFileFrame>();
    D3DXMatrixIdentity(&single.root->transform);
    single.root->meshes = source.meshes;
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* adjacency = nullptr;
    HRESULT hr = platform::d3dx::BuildMeshFromScene(single, options, device, &adjacency, &mesh);
    if (FAILED(hr))
        return hr;
    const std::vector<D3DXMATERIAL> materials = MaterialRecords(scene);
    const D3DXMESHDATA data{D3DXMESHTYPE_MESH, mesh};
    hr = allocator->CreateMeshContainer(source.meshes.front().name.c_str(), &data,
        materials.empty() ? nullptr : materials.data(), nullptr, DWORD(materials.size()),
        static_cast<const DWORD*>(adjacency->GetBufferPointer()), nullptr, &frame->pMeshContainer);
    adjacency->Release();
    mesh->Release();
    return hr;
}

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
    if (!platform::d3dx::ReadXFile(file, &scene))
        return D3DXERR_INVALIDDATA;
    const HRESULT hr = BuildFrame(*scene.root, scene, options, device, allocator, rootFrame);
    if (FAILED(hr)) {
        D3DXFrameDestroy(*rootFrame, allocator);
        *rootFrame = nullptr;
    }
    return hr;
}

HRESULT D3DXFrameDestroy(D3DXFRAME* rootFrame, ID3DXAllocateHierarchy* allocator)
{
    if (!allocator)
        return D3DERR_INVALIDCALL;
    while (rootFrame) {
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
