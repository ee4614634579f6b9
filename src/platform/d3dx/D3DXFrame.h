// Frame hierarchies of X files: frames with their names and matrices
// relative to their parents, and the mesh containers that frames carry. The
// caller's allocator (ID3DXAllocateHierarchy) makes and frees every frame and
// container, so it can keep data of its own beside them.
#pragma once

#include "platform/d3dx/D3DXAnimationController.h"
#include "platform/d3dx/D3DXMesh.h"
#include "platform/d3dx/D3DXSkinInfo.h"

// Effect instances are not offered: the loader passes null for them.
struct D3DXEFFECTINSTANCE;

struct D3DXMATERIAL {
    D3DMATERIAL9 MatD3D;
    char* pTextureFilename; // null when the material names no texture
};

enum D3DXMESHDATATYPE : DWORD { D3DXMESHTYPE_MESH = 1, D3DXMESHTYPE_PMESH = 2, D3DXMESHTYPE_PATCHMESH = 3 };

struct D3DXMESHDATA {
    D3DXMESHDATATYPE Type;
    ID3DXMesh* pMesh;
};

struct D3DXMESHCONTAINER {
    char* Name;
    D3DXMESHDATA MeshData;
    D3DXMATERIAL* pMaterials;
    D3DXEFFECTINSTANCE* pEffects;
    DWORD NumMaterials;
    DWORD* pAdjacency;
    ID3DXSkinInfo* pSkinInfo;
    D3DXMESHCONTAINER* pNextMeshContainer;
};

struct D3DXFRAME {
    char* Name;
    D3DXMATRIX TransformationMatrix;
    D3DXMESHCONTAINER* pMeshContainer;
    D3DXFRAME* pFrameSibling;
    D3DXFRAME* pFrameFirstChild;
};

class ID3DXAllocateHierarchy {
public:
    virtual HRESULT CreateFrame(const char* name, D3DXFRAME** newFrame) = 0;
    virtual HRESULT CreateMeshContainer(const char* name, const D3DXMESHDATA* meshData,
        const D3DXMATERIAL* materials, const D3DXEFFECTINSTANCE* effectInstances, DWORD numMaterials,
        const DWORD* adjacency, ID3DXSkinInfo* skinInfo, D3DXMESHCONTAINER** newMeshContainer) = 0;
    virtual HRESULT DestroyFrame(D3DXFRAME* frame) = 0;
    virtual HRESULT DestroyMeshContainer(D3DXMESHCONTAINER* meshContainer) = 0;

protected:
    ~ID3DXAllocateHierarchy() = default;
};

// The frame of that exact name in the tree under root (root, its siblings'
// trees, its children's), or null.
D3DXFRAME* D3DXFrameFind(const D3DXFRAME* root, const char* name);
// A sphere around every vertex of every container's mesh, each placed by its
// frames' matrices in the tree's present pose. Fails when there are none.
HRESULT D3DXFrameCalculateBoundingSphere(const D3DXFRAME* root, D3DXVECTOR3* center, float* radius);
// Registers the matrix of every named frame as the controller's output.
HRESULT D3DXFrameRegisterNamedMatrices(D3DXFRAME* root, ID3DXAnimationController* controller);
UINT D3DXFrameNumNamedMatrices(const D3DXFRAME* root);
