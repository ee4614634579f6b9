// The allocate-hierarchy operations of the animated mesh: frames with a
// combined matrix, and skinned containers converted for palette skinning.
#include "scene/animated/AnimatedMesh.h"

#include "platform/d3dx/D3DXMeshLoading.h"
#include "scene/math/MathUtil.h"
#include "scene/render/TextureCache.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace {

// An unnamed frame or mesh gets the placeholder, so StrDup is handed a real string in either case.
const char* NameOrDefault(const char* name)
{
    return name ? name : "<no_name>";
}

} // namespace

// Makes one unlinked frame; D3DX hangs it into the tree afterwards through the child and sibling
// pointers.
HRESULT CAnimatedMesh::CreateFrame(const char* name, D3DXFRAME** newFrame)
{
    *newFrame = nullptr;
    // The braces null the child, sibling and container pointers, which the tree walks test for
    // their end.
    auto* frame = new (std::nothrow) ANIMATEDFRAME{};
    if (!frame)
        return E_OUTOFMEMORY;
    frame->Name = StrDup(NameOrDefault(name));
    D3DXMatrixIdentity(&frame->TransformationMatrix);
    D3DXMatrixIdentity(&frame->CombinedTransformationMatrix);
    *newFrame = frame;
    return D3D_OK;
}

// Hands out a container only when it is complete: on failure the partial one is destroyed here and
// the caller's pointer stays null.
HRESULT CAnimatedMesh::CreateMeshContainer(const char* name, const D3DXMESHDATA* meshData,
    const D3DXMATERIAL* materials, const D3DXEFFECTINSTANCE*, DWORD numMaterials, const DWORD* adjacency,
    ID3DXSkinInfo* skinInfo, D3DXMESHCONTAINER** newMeshContainer)
{
    *newMeshContainer = nullptr;
    // Zeroing every pointer and count lets DestroyMeshContainer free a container that
    // FillContainer left half filled.
    auto* container = new (std::nothrow) SKINNEDMESHCONTAINER{};
    if (!container)
        return E_OUTOFMEMORY;
    container->pOwner = this;
    // A mesh without skin stays in the tree, empty, and is never drawn.
    if (!skinInfo) {
        *newMeshContainer = container;
        return D3D_OK;
    }
    const HRESULT hr = FillContainer(container, name, meshData, materials, numMaterials, adjacency, skinInfo);
    if (FAILED(hr)) {
        DestroyMeshContainer(container);
        return hr;
    }
    *newMeshContainer = container;
    return D3D_OK;
}

// Expects a zeroed container and a loaded effect, which ConvertToBlended queries. An error returns
// at once and leaves what was built so far in the container for the caller to destroy.
HRESULT CAnimatedMesh::FillContainer(SKINNEDMESHCONTAINER* c, const char* name, const D3DXMESHDATA* meshData,
    const D3DXMATERIAL* materials, DWORD numMaterials, const DWORD* adjacency, ID3DXSkinInfo* skinInfo)
{
    if (!meshData || meshData->Type != D3DXMESHTYPE_MESH || !meshData->pMesh)
        return E_FAIL;
    c->Name = StrDup(NameOrDefault(name));
    c->MeshData = *meshData;
    // The container keeps the mesh beyond this call, so it takes its own reference;
    // DestroyMeshContainer gives it back.
    c->MeshData.pMesh->AddRef();
    const DWORD faces = c->MeshData.pMesh->GetNumFaces();
    // Adjacency has three entries per face, one per edge: 100 triangles need 300. Without data
    // from the loader every edge is marked as having no neighbour.
    c->pAdjacency = new DWORD[faces * 3];
    if (adjacency)
        std::memcpy(c->pAdjacency, adjacency, sizeof(DWORD) * faces * 3);
    else
        std::fill(c->pAdjacency, c->pAdjacency + faces * 3, 0xFFFFFFFF);

    // With no materials there is still one slot, filled with white in the else branch below.
    c->NumMaterials = std::max<DWORD>(1, numMaterials);
    c->pMaterials = new D3DXMATERIAL[c->NumMaterials]{};
    c->ppTextures = new CTextureCache*[c->NumMaterials]{};
    if (materials && numMaterials > 0) {
        IDirect3DDevice9* device = nullptr;
        // GetDevice adds a reference to the device, which the Release after the loop returns.
        c->MeshData.pMesh->GetDevice(&device);
        for (DWORD i = 0; i < numMaterials; ++i) {
            // Only the colours are copied. The texture file name in the new record stays null, so
            // no pointer into the loader's data is kept and there is no string to free.
            c->pMaterials[i].MatD3D = materials[i].MatD3D;
            c->pMaterials[i].MatD3D.Ambient = c->pMaterials[i].MatD3D.Diffuse;
            if (materials[i].pTextureFilename && materials[i].pTextureFilename[0])
                c->ppTextures[i] = CTextureCache::Acquire(device,
                    (std::string("AnimatedMeshes\\") + materials[i].pTextureFilename).c_str());
        }
        device->Release();
    } else {
        D3DMATERIAL9& m = c->pMaterials[0].MatD3D;
        m.Diffuse = m.Ambient = m.Specular = {1, 1, 1, 1};
    }

    c->pSkinInfo = skinInfo;
    skinInfo->AddRef();
    const DWORD bones = skinInfo->GetNumBones();
    // One matrix per bone, copied out of the skin info; it takes a vertex from the mesh's space
    // into that of the bone.
    c->pBoneOffsetMatrices = new D3DXMATRIX[bones];
    for (DWORD b = 0; b < bones; ++b)
        c->pBoneOffsetMatrices[b] = *skinInfo->GetBoneOffsetMatrix(b);
    return ConvertToBlended(c);
}

// Turns the loaded mesh into one whose vertices carry blend weights and palette indices, split
// into groups that each fit the effect's palette. It then fixes the vertex layout and makes room
// in the shared palette.
HRESULT CAnimatedMesh::ConvertToBlended(SKINNEDMESHCONTAINER* c)
{
    int paletteSize = 0;
    m_pEffect->GetInt("MATRIX_PALETTE_SIZE", &paletteSize);
    // The smaller of palette and skeleton: with a palette of 35, a figure of 20 bones uses 20
    // entries and one of 60 uses 35, its faces then being divided among several bone combinations.
    // An effect without the parameter leaves the size at 0.
    c->NumPaletteEntries = std::min<DWORD>(DWORD(std::max(paletteSize, 0)), c->pSkinInfo->GetNumBones());
    HRESULT hr = c->pSkinInfo->ConvertToIndexedBlendedMesh(c->MeshData.pMesh,
        D3DXMESHOPT_VERTEXCACHE | D3DXMESH_MANAGED, c->NumPaletteEntries, c->pAdjacency, nullptr, nullptr, nullptr,
        &c->NumInfluences, &c->NumAttributeGroups, &c->pBoneCombinationBuf, &c->pBlendedMesh);
    if (FAILED(hr) || FAILED(hr = GrowBonePalette(c->NumPaletteEntries)))
        return hr;
    const DWORD wanted = (c->pBlendedMesh->GetFVF() & 0x400E) | D3DFVF_NORMAL | D3DFVF_TEX1 | D3DFVF_LASTBETA_UBYTE4;
    if (wanted != c->pBlendedMesh->GetFVF()) {
        ID3DXMesh* clone = nullptr;
        if (FAILED(hr = c->pBlendedMesh->CloneMeshFVF(c->pBlendedMesh->GetOptions(), wanted, nullptr, &clone)))
            return hr;
        // Must be read before the old mesh is released. Cloning adds room for normals but does not
        // compute them, so they are calculated only where the source had none.
        const bool hadNormals = (c->pBlendedMesh->GetFVF() & D3DFVF_NORMAL) != 0;
        c->pBlendedMesh->Release();
        c->pBlendedMesh = clone;
        if (!hadNormals)
            D3DXComputeNormals(clone, nullptr);
    }
    // The indices travel as a colour, which every device reads as four bytes.
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    c->pBlendedMesh->GetDeclaration(declaration);
    // Stream 0xFF marks the end of a declaration. Both types take four bytes, so relabelling moves
    // no vertex data, but a shader receives a colour scaled to 0..1 with the first and third bytes
    // swapped and has to undo both.
    for (D3DVERTEXELEMENT9* e = declaration; e->Stream != 0xFF; ++e)
        if (e->Usage == D3DDECLUSAGE_BLENDINDICES && e->UsageIndex == 0)
            e->Type = D3DDECLTYPE_D3DCOLOR;
    return c->pBlendedMesh->UpdateSemantics(declaration);
}

// Keeps the one palette large enough for the neediest container: requests for 20, 35 and 28
// allocate twice, and the third returns at once. Old contents are dropped, not copied. After a
// failed allocation the capacity is 0, so a later call tries again.
HRESULT CAnimatedMesh::GrowBonePalette(DWORD nEntries)
{
    if (m_nPaletteCapacity >= nEntries)
        return D3D_OK;
    delete[] m_pBonePalette;
    m_pBonePalette = new (std::nothrow) D3DXMATRIX[nEntries];
    m_nPaletteCapacity = m_pBonePalette ? nEntries : 0;
    return m_pBonePalette ? D3D_OK : E_OUTOFMEMORY;
}

// Frees this frame alone, not its children or mesh container. The cast matters because D3DXFRAME
// has no virtual destructor and the object was allocated as an ANIMATEDFRAME.
HRESULT CAnimatedMesh::DestroyFrame(D3DXFRAME* frame)
{
    delete[] frame->Name;
    delete static_cast<ANIMATEDFRAME*>(frame);
    return D3D_OK;
}

// Also accepts empty and half-filled containers: interfaces are tested before their Release, and
// deleting a null array does nothing.
HRESULT CAnimatedMesh::DestroyMeshContainer(D3DXMESHCONTAINER* meshContainer)
{
    auto* c = static_cast<SKINNEDMESHCONTAINER*>(meshContainer);
    delete[] c->Name;
    if (c->MeshData.pMesh)
        c->MeshData.pMesh->Release();
    delete[] c->pAdjacency;
    delete[] c->pMaterials;
    for (DWORD i = 0; c->ppTextures && i < c->NumMaterials; ++i)
        if (c->ppTextures[i])
            c->ppTextures[i]->Release();
    delete[] c->ppTextures;
    if (c->pSkinInfo)
        c->pSkinInfo->Release();
    delete[] c->pBoneOffsetMatrices;
    if (c->pBlendedMesh)
        c->pBlendedMesh->Release();
    if (c->pBoneCombinationBuf)
        c->pBoneCombinationBuf->Release();
    // Only the array of pointers belongs to the container; the matrices they point at live in the
    // frames.
    delete[] c->ppBoneMatrixPtrs;
    delete c;
    return D3D_OK;
}

// Walks siblings in the loop and children by recursion, linking each skinned container to the
// frames of its bones. The whole tree must exist first, since a bone's frame can be anywhere in
// it; a bone without a frame fails the walk.
HRESULT CAnimatedMesh::SetupBoneMatrixPointers(D3DXFRAME* pFrame)
{
    for (; pFrame; pFrame = pFrame->pFrameSibling) {
        auto* c = static_cast<SKINNEDMESHCONTAINER*>(pFrame->pMeshContainer);
        if (c && c->pSkinInfo) {
            const DWORD bones = c->pSkinInfo->GetNumBones();
            c->ppBoneMatrixPtrs = new D3DXMATRIX*[bones];
            for (DWORD b = 0; b < bones; ++b) {
                ANIMATEDFRAME* bone = FindFrame(c->pSkinInfo->GetBoneName(b));
                if (!bone)
                    return E_FAIL;
                // Points into the frame instead of copying, so each new pose is seen without
                // another search by name. The pointers hold only as long as the frames do.
                c->ppBoneMatrixPtrs[b] = &bone->CombinedTransformationMatrix;
            }
        }
        if (pFrame->pFrameFirstChild) {
            const HRESULT hr = SetupBoneMatrixPointers(pFrame->pFrameFirstChild);
            if (FAILED(hr))
                return hr;
        }
    }
    return D3D_OK;
}
