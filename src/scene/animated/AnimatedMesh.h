// The shared resource of one animated-mesh record: the skinned frame
// hierarchy of its X file with the master animation controller, the
// skinning effect, one bone-matrix palette, the bounding sphere and the
// bounding-box geometry. Every animated scene object made from the record
// holds one counted reference; each keeps a clone of the master controller
// and poses the shared hierarchy with it just before it draws, so one
// loaded figure serves any number of independently animated instances.
//
// While the X file loads, the mesh is the hierarchy's allocator: each
// skinned mesh becomes an indexed-blended mesh for vertex-shader skinning.
// Frames keep a combined (world) matrix beside their local one, so a frame
// that no animation rewrites keeps its rest pose. Main thread only.
#pragma once

#include "platform/d3dx/D3DXFrame.h"
#include "platform/gfx/D3D9.h"
#include "platform/gfx/effects/D3DXEffect.h"
#include "platform/math/D3DXMath.h"

class CAnimatedMeshProperties;
class CTextureCache;

// A frame with the world matrix of the last pose.
struct ANIMATEDFRAME : D3DXFRAME {
    D3DXMATRIX CombinedTransformationMatrix;
};

struct SKINNEDMESHCONTAINER : D3DXMESHCONTAINER {
    CTextureCache** ppTextures;       // one per material, null where none
    ID3DXMesh* pBlendedMesh;
    D3DXMATRIX* pBoneOffsetMatrices;  // one per bone
    D3DXMATRIX** ppBoneMatrixPtrs;    // the combined matrix of each bone's frame
    DWORD NumPaletteEntries;
    DWORD NumInfluences;
    DWORD NumAttributeGroups;
    ID3DXBuffer* pBoneCombinationBuf; // D3DXBONECOMBINATION, one per group
    class CAnimatedMesh* pOwner;
};

class CAnimatedMesh final : public ID3DXAllocateHierarchy {
public:
    // The palette size the effect is compiled with above shader model 1.1.
    static constexpr const char* kPaletteSizeMacro = "35";

    // The record's mesh with one more reference, or a new one.
    static CAnimatedMesh* Acquire(CAnimatedMeshProperties* pProperties);
    explicit CAnimatedMesh(CAnimatedMeshProperties* pProperties);
    ~CAnimatedMesh();
    CAnimatedMesh(const CAnimatedMesh&) = delete;
    CAnimatedMesh& operator=(const CAnimatedMesh&) = delete;
    // Deletes the mesh with its last reference.
    void Release();

    // Loads what is missing: effect, hierarchy and controller (once), the
    // shared box index buffer, the box vertex buffer.
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice);
    HRESULT DeleteDeviceObjects(bool bReleaseShared);
    // The box again from the record (after the editor changed it).
    void RebuildBoundingBox();
    HRESULT CloneAnimationController(ID3DXAnimationController** ppController) const;

    // One object's draw: its world matrix poses the hierarchy and sets the
    // effect; Render then draws every skinned container.
    void SetEffectParameters(const D3DXMATRIX* pObjectMatrix);
    HRESULT Render(IDirect3DDevice9* pDevice);
    void DrawBoundingBox(IDirect3DDevice9* pDevice, const D3DXMATRIX* pWorld);
    // World matrix of a figure placed by pObjectMatrix: the record's scale,
    // transform and lift applied first.
    D3DXMATRIX ComputeWorldMatrix(const D3DXMATRIX* pObjectMatrix) const;

    // The scaled radius, the sphere resting on the object's origin.
    float GetBoundingSphere(D3DXVECTOR3* pCenter, const D3DXMATRIX* pObjectMatrix) const;
    void GetBoundingBox(D3DXVECTOR3* pMin, D3DXVECTOR3* pMax) const;
    float GetRadius() const { return m_fRadius; }
    float GetScaledRadius() const;
    float GetScalingFactor() const;
    CAnimatedMeshProperties* GetProperties() const { return m_pProperties; }
    // The frame of that exact name; its combined matrix is the frame's world
    // matrix after the last draw.
    ANIMATEDFRAME* FindFrame(const char* pszName) const;

    ID3DXAnimationController* GetAnimationController() const { return m_pAnimationController; }
    ID3DXEffect* GetEffect() const { return m_pEffect; }
    const char* GetTechniqueName() const { return m_pszTechnique; }
    D3DXFRAME* GetFrameRoot() const { return m_pFrameRoot; }
    int GetReferenceCount() const { return m_nReferences; }
    static int GetCount() { return s_nCount; }
    static CAnimatedMesh* GetFirst() { return s_pHead; }
    static IDirect3DIndexBuffer9* GetBoxIndexBuffer() { return s_pBoxIndexBuffer; }

    // The allocate-hierarchy operations.
    HRESULT CreateFrame(const char* name, D3DXFRAME** newFrame) override;
    HRESULT CreateMeshContainer(const char* name, const D3DXMESHDATA* meshData, const D3DXMATERIAL* materials,
        const D3DXEFFECTINSTANCE* effectInstances, DWORD numMaterials, const DWORD* adjacency,
        ID3DXSkinInfo* skinInfo, D3DXMESHCONTAINER** newMeshContainer) override;
    HRESULT DestroyFrame(D3DXFRAME* frame) override;
    HRESULT DestroyMeshContainer(D3DXMESHCONTAINER* meshContainer) override;

private:
    HRESULT LoadHierarchy(IDirect3DDevice9* pDevice);
    void UnloadHierarchy();
    HRESULT CreateBoxIndexBuffer(IDirect3DDevice9* pDevice);
    HRESULT CreateBoxVertexBuffer(IDirect3DDevice9* pDevice);
    HRESULT FillContainer(SKINNEDMESHCONTAINER* pContainer, const char* name, const D3DXMESHDATA* meshData,
        const D3DXMATERIAL* materials, DWORD numMaterials, const DWORD* adjacency, ID3DXSkinInfo* skinInfo);
    HRESULT ConvertToBlended(SKINNEDMESHCONTAINER* pContainer);
    HRESULT GrowBonePalette(DWORD nEntries);
    HRESULT SetupBoneMatrixPointers(D3DXFRAME* pFrame);
    void UpdateFrameMatrices(D3DXFRAME* pFrame, const D3DXMATRIX* pParent);
    void DrawFrame(IDirect3DDevice9* pDevice, D3DXFRAME* pFrame);
    void DrawMeshContainer(IDirect3DDevice9* pDevice, SKINNEDMESHCONTAINER* pContainer);

    CAnimatedMesh* m_pPrev = nullptr;
    CAnimatedMesh* m_pNext = nullptr;
    int m_nReferences = 1;
    CAnimatedMeshProperties* m_pProperties;
    ID3DXEffect* m_pEffect = nullptr;
    char* m_pszTechnique = nullptr;
    DWORD m_nPaletteCapacity = 0;
    D3DXMATRIX* m_pBonePalette = nullptr;
    D3DXFRAME* m_pFrameRoot = nullptr;
    ID3DXAnimationController* m_pAnimationController = nullptr;
    float m_fRadius = 0;
    IDirect3DVertexBuffer9* m_pBoxVertexBuffer = nullptr;

    static CAnimatedMesh* s_pHead;
    static CAnimatedMesh* s_pTail;
    static int s_nCount;
    static IDirect3DIndexBuffer9* s_pBoxIndexBuffer;
};
