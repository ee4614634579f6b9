// The named frames of a mesh's first X file.
#include "scene/meshes/Mesh.h"

#include "platform/d3dx/D3DXMeshLoading.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/objects/GameObject.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

// Keeps a list of the named frames in the mesh's X file and answers lookups by name with a
// position or a subset number. The first lookup reads the file: D3DX builds a frame tree through
// the mesh's own Create methods, CollectFrames copies names and offsets out of it, and
// D3DXFrameDestroy hands the tree back to the Destroy methods. After that only m_Frames is
// consulted, so the Create and Destroy pairs must agree on how each piece is allocated.
char* CopyOf(const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
}

} // namespace

void CMesh::LoadFrameList()
{
    // Tried once: a file without frames is not read again.
    m_bFrameListLoaded = true;
    IDirect3DDevice9* pDevice = CGameObject::GetDevice();
    D3DXFRAME* pRoot = nullptr;
    if (!pDevice || FAILED(D3DXLoadMeshHierarchyFromXA(ModelsPath(GetXFileName()).c_str(), D3DXMESH_SYSTEMMEM,
                                                       pDevice, this, nullptr, &pRoot, nullptr)))
        return;
    CollectFrames(pRoot);
    D3DXFrameDestroy(pRoot, this);
}

// Pre-order: a frame, its first child's subtree, then its next sibling.
void CMesh::CollectFrames(const D3DXFRAME* pFrame)
{
    for (; pFrame; pFrame = pFrame->pFrameSibling) {
        // A nameless frame takes no place in the list, but its children are still visited. An
        // unnamed root with children A and B gives A index 0 and B index 1, the numbers
        // SelectSubsetByFrameName uses.
        if (pFrame->Name && pFrame->Name[0]) {
            const D3DXMATRIX& m = pFrame->TransformationMatrix;
            m_Frames.push_back({pFrame->Name, D3DXVECTOR3(m._41, m._42, m._43)});
        }
        CollectFrames(pFrame->pFrameFirstChild);
    }
}

// Case is ignored and the first of several equal names wins. The result points into m_Frames, so
// it holds only while that list is unchanged.
const CMesh::FrameEntry* CMesh::FindFrame(const char* pszFrame)
{
    if (!m_bFrameListLoaded)
        LoadFrameList();
    for (const FrameEntry& entry : m_Frames)
        if (strcasecmp(entry.name.c_str(), pszFrame) == 0)
            return &entry;
    return nullptr;
}

// A null pPosition makes this a plain test for existence. The stored offset goes through
// m_matTransform before it is handed out.
bool CMesh::GetFramePosition(const char* pszFrame, D3DXVECTOR3* pPosition)
{
    const FrameEntry* pEntry = pszFrame ? FindFrame(pszFrame) : nullptr;
    if (pEntry && pPosition)
        D3DXVec3TransformCoord(pPosition, &pEntry->position, &m_matTransform);
    return pEntry != nullptr;
}

void CMesh::SelectSubsetByFrameName(const char* pszFrame)
{
    // -1 draws every subset, so a null or unknown name brings back the whole mesh.
    m_nSelectedSubset = -1;
    if (!pszFrame)
        return;
    const FrameEntry* pEntry = FindFrame(pszFrame);
    // The frame's place in the list is taken as the subset number.
    if (pEntry)
        m_nSelectedSubset = int(pEntry - m_Frames.data());
}

HRESULT CMesh::CreateFrame(const char* name, D3DXFRAME** newFrame)
{
    D3DXFRAME* pFrame = new D3DXFRAME{};
    pFrame->Name = CopyOf(name ? name : "");
    D3DXMatrixIdentity(&pFrame->TransformationMatrix);
    *newFrame = pFrame;
    return S_OK;
}

HRESULT CMesh::CreateMeshContainer(const char* name, const D3DXMESHDATA* meshData, const D3DXMATERIAL* materials,
    const D3DXEFFECTINSTANCE*, DWORD numMaterials, const DWORD* adjacency, ID3DXSkinInfo* skinInfo,
    D3DXMESHCONTAINER** newMeshContainer)
{
    auto* pContainer = new D3DXMESHCONTAINER{};
    pContainer->Name = CopyOf(name ? name : "<no_name>");
    // This copies only the pointer; the AddRef below is matched by the Release in
    // DestroyMeshContainer.
    pContainer->MeshData = *meshData;
    if (meshData->pMesh)
        meshData->pMesh->AddRef();
    if (meshData->Type == D3DXMESHTYPE_MESH && meshData->pMesh && adjacency) {
        // Adjacency holds one entry per triangle edge: 12 faces need 36.
        const DWORD count = meshData->pMesh->GetNumFaces() * 3;
        pContainer->pAdjacency = new DWORD[count];
        std::copy(adjacency, adjacency + count, pContainer->pAdjacency);
    }
    pContainer->pSkinInfo = skinInfo;
    // There is at least one material, a white one when the file brings none.
    pContainer->NumMaterials = std::max<DWORD>(1, numMaterials);
    pContainer->pMaterials = new D3DXMATERIAL[pContainer->NumMaterials];
    if (numMaterials && materials) {
        for (DWORD i = 0; i < numMaterials; ++i)
            pContainer->pMaterials[i] = {materials[i].MatD3D, nullptr};
    } else {
        pContainer->pMaterials[0] = {};
        pContainer->pMaterials[0].MatD3D.Diffuse = {1, 1, 1, 1};
    }
    *newMeshContainer = pContainer;
    return S_OK;
}

HRESULT CMesh::DestroyFrame(D3DXFRAME* frame)
{
    delete[] frame->Name;
    delete frame;
    return S_OK;
}

HRESULT CMesh::DestroyMeshContainer(D3DXMESHCONTAINER* meshContainer)
{
    delete[] meshContainer->Name;
    delete[] meshContainer->pMaterials;
    delete[] meshContainer->pAdjacency;
    if (meshContainer->MeshData.pMesh)
        meshContainer->MeshData.pMesh->Release();
    delete meshContainer;
    return S_OK;
}
