// The shared geometry behind mesh-based scene objects: one CMesh per
// mesh-properties record, counted by its users. It loads the record's X
// files (up to four levels of detail), shadow mesh and normal map from
// "Models\", keeps the materials (with brightness and contrast applied) and
// the textures they name, places the model by the record's orientation,
// origin mode and scale, and knows its bounds, a box-shaped low-resolution
// stand-in and the positions of its named frames. Drawing picks the level of
// detail by the share of the screen the mesh covers. Main thread only.
#pragma once

#include "platform/d3dx/D3DXFrame.h"
#include "platform/gfx/D3D9.h"
#include "platform/math/D3DXMath.h"

#include <string>
#include <vector>

class CMeshProperties;
class CTextureCache;
class ID3DXBuffer;
class ID3DXEffect;

class CMesh : public ID3DXAllocateHierarchy {
public:
    static constexpr int kLodCount = 4;

    static CMesh* Acquire(CMeshProperties* pProperties);
    void Release();
    static CMesh* GetFirst() { return s_pHead; }
    CMesh* GetNext() const { return m_pNext; }
    static int GetCount() { return s_nCount; }
    int GetReferenceCount() const { return m_nReferences; }

    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice);
    void DeleteDeviceObjects();
    HRESULT RestoreLoresMesh(IDirect3DDevice9* pDevice);
    HRESULT CalculateBoundingBox();
    void UpdateTransform();
    static void InvalidateStaticDeviceObjects() { DeleteStaticDeviceObjects(); }
    static void DeleteStaticDeviceObjects();

    void GetBoundingBox(D3DXVECTOR3* pMin, D3DXVECTOR3* pMax) const;
    D3DXVECTOR3 GetBoundingBoxSize() const { return m_vSize; }
    float GetBoundingSphere(D3DXVECTOR3* pCenter) const;
    float GetPickSphere(D3DXVECTOR3* pCenter) const;
    const D3DXMATRIX& GetTransform() const { return m_matTransform; }
    CMeshProperties* GetProperties() const { return m_pProperties; }
    const char* GetXFileName() const;
    const char* GetLoadError() const { return m_strLoadError.c_str(); }
    // True the first time it is asked after a load failed with this text:
    // every object of the mesh fails alike, and a device reset loads the same
    // file again, so each failure is heard once; another file that fails
    // (chosen in the mesh's properties) is heard in its turn, and a load that
    // succeeds clears the failure, so the same file failing later is heard
    // again.
    bool TakeLoadErrorReport()
    {
        if (m_strLoadError.empty() || m_strLoadError == m_strReportedLoadError)
            return false;
        m_strReportedLoadError = m_strLoadError;
        return true;
    }
    ID3DXMesh* GetShadowCasterMesh() const { return m_pShadowMesh ? m_pShadowMesh : m_pLodMesh[0]; }
    ID3DXMesh* GetLodMesh(int nLod) const { return m_pLodMesh[nLod]; }
    IDirect3DTexture9* GetNormalMap() const { return m_pNormalMap; }
    IDirect3DVertexBuffer9* GetLoresVertexBuffer() const { return m_pLoresVB; }
    static IDirect3DIndexBuffer9* GetLoresIndexBuffer() { return s_pLoresIB; }
    static IDirect3DTexture9* GetMudTexture() { return s_pMudTexture; }
    // Replaces the mud texture by "Models\\MuddyRam.png"; on failure logs
    // it and keeps the texture there was.
    static bool ReloadMudTexture(IDirect3DDevice9* pDevice);

    DWORD GetMaterialCount() const { return m_dwMaterialCount; }
    const D3DMATERIAL9* GetBaseMaterials() const { return m_pBaseMaterials.data(); }
    const D3DMATERIAL9* GetAdjustedMaterials() const { return m_pAdjustedMaterials.data(); }
    const D3DMATERIAL9* GetWorkingMaterials() const { return m_pWorkingMaterials.data(); }
    CTextureCache* GetTexture(DWORD dwMaterial) const { return m_pTextures[dwMaterial]; }
    void SetOverrideMaterial(const D3DMATERIAL9* pMaterial);
    bool HasSpecularMaterial() const;
    void ApplyBrightnessContrast();

    // Frames, by name without regard to case; the list is read from the
    // first X file once.
    bool GetFramePosition(const char* pszFrame, D3DXVECTOR3* pPosition);
    void SelectSubsetByFrameName(const char* pszFrame);
    int GetSelectedSubset() const { return m_nSelectedSubset; }

    // The level of detail forced by the mesh-properties dialog while it is
    // open; the dialog sets it whenever its override or level changes, and
    // switches it off when it closes.
    static bool IsLodOverrideOn() { return s_bLodOverride; }
    static int GetLodOverride() { return s_nLodOverride; }
    static void SetLodOverride(bool bOn, int nLod);

    // Drawing. nRenderFlags bit 0: specular highlights allowed.
    void Render(IDirect3DDevice9* pDevice, const D3DXMATRIX* pWorld, DWORD nRenderFlags, float fOpacity);
    void RenderHighResolution(IDirect3DDevice9* pDevice, const D3DXMATRIX* pWorld, bool bSpecular, float fOpacity);
    void RenderLowResolution(IDirect3DDevice9* pDevice, const D3DXMATRIX* pWorld);
    // The pixels of the current render target that the mesh covers, seen
    // from the current camera at that world matrix: what the levels'
    // thresholds are measured against.
    int CoveredPixels(IDirect3DDevice9* pDevice, const D3DXMATRIX* pWorld) const;
    // The level drawn for an object at that world matrix (Render's choice).
    int ChooseLod(IDirect3DDevice9* pDevice, const D3DXMATRIX* pWorld) const;

    // ID3DXAllocateHierarchy, used only to read the frame names.
    HRESULT CreateFrame(const char* name, D3DXFRAME** newFrame) override;
    HRESULT CreateMeshContainer(const char* name, const D3DXMESHDATA* meshData, const D3DXMATERIAL* materials,
        const D3DXEFFECTINSTANCE* effectInstances, DWORD numMaterials, const DWORD* adjacency,
        ID3DXSkinInfo* skinInfo, D3DXMESHCONTAINER** newMeshContainer) override;
    HRESULT DestroyFrame(D3DXFRAME* frame) override;
    HRESULT DestroyMeshContainer(D3DXMESHCONTAINER* meshContainer) override;

private:
    // The ways a mesh is drawn, in the order they are tried.
    enum class DrawPath { SensorView, Chameleon, Mud, Lights, FixedFunction };
    struct DrawChoice {
        DrawPath path = DrawPath::FixedFunction;
        ID3DXEffect* pEffect = nullptr; // null for the fixed-function path
        const char* pszTechnique = nullptr;
        IDirect3DTexture9* pStage1 = nullptr; // mud texture or normal map
    };

    struct FrameEntry {
        std::string name;
        D3DXVECTOR3 position; // the frame's own translation, relative to its parent
    };

    explicit CMesh(CMeshProperties* pProperties);
    virtual ~CMesh();
    HRESULT LoadGeometry(IDirect3DDevice9* pDevice);
    HRESULT LoadMaterials(IDirect3DDevice9* pDevice, ID3DXBuffer* pMaterials);
    void LoadOptionalMeshes(IDirect3DDevice9* pDevice);
    HRESULT AddMissingNormals();
    void LoadNormalMap(IDirect3DDevice9* pDevice);
    static HRESULT RestoreStaticObjects(IDirect3DDevice9* pDevice);
    static HRESULT CreateLoresIndexBuffer(IDirect3DDevice9* pDevice);
    void LoadFrameList();
    void CollectFrames(const D3DXFRAME* pFrame);
    const FrameEntry* FindFrame(const char* pszFrame);
    void PrepareWorkingMaterials(float fOpacity);
    ID3DXMesh* MeshForLod(int nLod) const;
    static const char* DefaultTechnique(IDirect3DDevice9* pDevice);
    DrawChoice ChooseDrawPath(IDirect3DDevice9* pDevice) const;
    void DrawWithEffect(IDirect3DDevice9* pDevice, ID3DXMesh* pMesh, const DrawChoice& choice,
                        const D3DXMATRIX& world);
    void DrawSubset(IDirect3DDevice9* pDevice, ID3DXMesh* pMesh, DWORD nSubset, const DrawChoice& choice,
                    const D3DXMATRIX& world);
    void DrawFixedFunction(IDirect3DDevice9* pDevice, ID3DXMesh* pMesh);
    static void BindTerrainLayers(IDirect3DDevice9* pDevice);
    const D3DMATERIAL9* SubsetMaterial(DWORD nSubset, DrawPath path, D3DMATERIAL9* pScratch) const;
    DWORD FirstSubset() const;
    DWORD EndSubset() const;
    void DrawLoresWithEffect(IDirect3DDevice9* pDevice, ID3DXEffect* pEffect, const D3DXMATRIX& world);
    std::string ModelsPath(const char* pszName) const;

    CMesh* m_pPrev = nullptr;
    CMesh* m_pNext = nullptr;
    int m_nReferences = 1;
    std::string m_strLoadError;
    std::string m_strReportedLoadError;
    ID3DXMesh* m_pLodMesh[kLodCount] = {};
    ID3DXMesh* m_pShadowMesh = nullptr;
    DWORD m_dwMaterialCount = 0;
    std::vector<D3DMATERIAL9> m_pBaseMaterials;
    std::vector<D3DMATERIAL9> m_pAdjustedMaterials;
    std::vector<D3DMATERIAL9> m_pWorkingMaterials;
    std::vector<CTextureCache*> m_pTextures;
    D3DMATERIAL9 m_OverrideMaterial{};
    DWORD m_bOverrideMaterial = 0;
    IDirect3DVertexBuffer9* m_pLoresVB = nullptr;
    IDirect3DTexture9* m_pNormalMap = nullptr;
    CMeshProperties* m_pProperties;
    D3DXMATRIX m_matTransform;
    float m_fMeanHalfExtent = 0;
    float m_fRadius = 0;
    D3DXVECTOR3 m_vBoxMin{0, 0, 0};
    D3DXVECTOR3 m_vBoxMax{0, 0, 0};
    D3DXVECTOR3 m_vTransformedMin{0, 0, 0};
    D3DXVECTOR3 m_vTransformedMax{0, 0, 0};
    D3DXVECTOR3 m_vSize{0, 0, 0};
    D3DXVECTOR3 m_vCenter{0, 0, 0};
    bool m_bFrameListLoaded = false;
    std::vector<FrameEntry> m_Frames;
    int m_nSelectedSubset = -1;

    static CMesh* s_pHead;
    static CMesh* s_pTail;
    static int s_nCount;
    static IDirect3DTexture9* s_pMudTexture;
    static IDirect3DIndexBuffer9* s_pLoresIB;
    static IDirect3DVertexDeclaration9* s_pPositionNormalDecl;
    static bool s_bLoresMissingReported;
    static bool s_bLodOverride;
    static int s_nLodOverride;
};
