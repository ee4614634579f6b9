// Procedural buildings: the scene object generated from a BldgDesc and the
// shared building texture atlas.
//
// A building keeps its description, one textured mesh (BUILDINGVERTEX,
// 16-bit indices), a five-face box for the flat face view and the shadow,
// and an outline box for the selection. Its five faces (+X, -X, +Y, -Y,
// roof) can each carry a photo-op, and its threat status follows the red
// flags on those photo-ops. All buildings share the atlas data, which is
// read lazily with the first building and freed with the last one.
#pragma once

#include "buildings/BldgDesc.h"
#include "buildings/BldgTextureSpec.h"
#include "buildings/BuildingVertex.h"
#include "mission/PhotoOpOwner.h"
#include "platform/win/Windows.h"
#include "scene/objects/GameObject.h"

#include <vector>

class CBuildingMeshWriter;
namespace platform::d3dx {
struct Image;
}
class CPhotoOp;
class CShadowVolume;

class CBuilding : public CGameObject, public CPhotoOpOwner {
public:
    // The nine groups of the atlas, in the order they are read.
    enum TextureGroup {
        kDoorTextures,
        kWindowTextures,
        kCorniceTextures,
        kDomeTextures,
        kAwningTextures,
        kBalconyTextures,
        kRoofTextures,
        kWallTextures,
        kColorTextures,
        kTextureGroupCount
    };
    static constexpr int kFaceCount = 5; // +X, -X, +Y, -Y, roof
    // Planner-map icons.
    static constexpr int kIconNormal = 390;
    static constexpr int kIconSelected = 391;
    static constexpr int kMaxVertices = 16000;
    static constexpr int kMaxIndices = 24000;
    // The largest texture side the device takes: an atlas said to be larger
    // could not be drawn, and its size bounds every tile and the doorway scan.
    static constexpr int kMaxAtlasSide = 4096;
    // Tiles in one group of the atlas: a 4096-pixel atlas holds no more of
    // a size worth drawing, and each door tile costs a scan of its pixels.
    static constexpr int kMaxTilesPerGroup = 256;

    CBuilding(float x, float y, const BldgDesc& desc);
    CBuilding(float x, float y, const CBuilding& source);
    ~CBuilding() override;

    // The class-wide list, oldest first.
    static int GetCount() { return s_nCount; }
    static CBuilding* GetFirstBuilding() { return s_pHead; }
    CBuilding* GetNextBuilding() const { return m_pNextBuilding; }
    static CBuilding* GetCurrentBuilding() { return s_pCurrent; }
    static void DeleteAll();
    static CBuilding* FindAtPoint(const D3DXVECTOR2* pPoint);
    bool IsInFootprint(const D3DXVECTOR2* pPoint);

    // The scene element "Building".
    static void LoadFromXml(CXmlDocument* pDoc, XMLNODE element);
    void SaveToFile(CXmlDocument* pDoc, XMLNODE parent) override;

    // The atlas.
    static void LoadTextureSpecs();
    static int ReadTextureGroup(CXmlDocument* pDoc, XMLNODE root, const char* pszName,
                                std::vector<BldgTextureSpec>* pOut);
    static void InitializeOpenings(HINSTANCE hInstance);
    // The doorway outlines of every door tile, from the decoded template.
    static void TraceDoorways(const platform::d3dx::Image& image);
    // Pairs every outer point with the nearest free inner point (the first
    // collected wins a tie): outer, inner, outer, inner...
    static std::vector<POINT> PairOutlinePoints(const std::vector<POINT>& outer, const std::vector<POINT>& inner);
    static bool AreTextureSpecsLoaded() { return s_bTexturesLoaded; }
    static int GetAtlasWidth() { return s_nAtlasWidth; }
    static int GetAtlasHeight() { return s_nAtlasHeight; }
    static int GetTextureCount(int nGroup) { return int(s_Groups[nGroup].size()); }
    // An index outside its group, or a group the file left out, gives the
    // group's nearest entry or a default tile, never a read past the group.
    static const BldgTextureSpec& GetTexture(int nGroup, int nIndex);
    static void GetDefaultColorCoords(float* pU, float* pV);
    float GetTileScale() const;

    // Fills a description for a footprint of desc.Xdim by desc.Ydim; 0 when
    // no door or window tile fits it.
    static int GenerateRandomDescription(BldgDesc& desc);

    // The whole mesh of a description into the writer, in generation order.
    // Hand-edited walls are fitted to the building, so desc may change.
    static void GenerateMesh(BldgDesc& desc, CBuildingMeshWriter& w);

    // The properties dialog: one for the program, taken over by the
    // building it is opened for.
    void ShowPropertiesDialog();
    static void ClosePropertiesDialog();
    static HWND GetFeaturesPageWindow();
    // Null or empty leaves the building without a name.
    void SetName(const char* pszName);

    const BldgDesc& GetDesc() const { return m_Desc; }
    BldgDesc& GetDescForEdit() { return m_Desc; }
    int GetVertexCount() const { return m_nVertexCount; }
    int GetIndexCount() const { return m_nIndexCount; }
    int GetLastPickedFace() const { return m_nLastPickedFace; }
    CPhotoOp* GetFacePhotoOp(int nFace) const { return m_pFacePhotoOps[nFace]; }
    float GetRoofHeight();
    void UpdateBounds();
    void Rebuild();

    // Faces, photo-ops and threat status.
    static const char* GetFaceText(int nFace);
    void GetFaceFrame(int nFace, D3DXMATRIX* pMatrix, D3DXVECTOR2* pSize);
    void UpdateFacePhotoOps();
    void UpdateThreatStatus() override;
    void OnPhotoOpDeleted(CPhotoOp* pPhotoOp) override;
    void OnFaceClicked(int nKind);
    // Sets or clears the photo-op marks of the faces of every building that
    // lie along the segment from a to b, within fDistance of it.
    static void MarkAllFacesAlongSegment(const D3DXVECTOR2* pA, const D3DXVECTOR2* pB, float fDistance, bool bSet);
    void MarkFacesAlongSegment(const D3DXVECTOR2* pA, const D3DXVECTOR2* pB, float fDistance, bool bSet);

    // The scene object's operations.
    bool GetBoundingVolume(BOUNDINGVOLUME* pVolume) override;
    void RotateAndRaise(float fAngle, float fDz) override;
    int GetEditFlags() override;
    float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir) override;
    bool ContainsPoint(const D3DXVECTOR2* pPoint) override;
    void DeleteDeviceObjects() override;
    void MoveTo(float x, float y) override;
    void DrawOnMap(QPainter* pPainter, const int size[2], const float view[4]) override;
    OBJECTTYPE GetType() override { return OBJTYPE_BUILDING; }
    int GetName(char* buf, int size) override;
    bool HitTest(const POINT* pPixel, const D3DXVECTOR2* pWorldPoint) override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    bool GetOpaqueDrawDistance(float* pfDistance) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;
    void GetMapExtent(float* pMinX, float* pMaxX, float* pMinY, float* pMaxY) override;
    IDirect3DVertexBuffer9* GetShadowVertexBuffer(int nSource) override { return m_pFaceVB; }
    IDirect3DIndexBuffer9* GetShadowIndexBuffer(int nSource) override { return s_pFaceIB; }

    // The mission planner's map: footprint and the stored icon position.
    static void DrawAllOnMap(QPainter* pPainter, const int size[2], const float view[4]);
    void DrawOnPlannerMap(QPainter* pPainter, const int size[2], const float view[4]);

    // Generators of the mesh pieces, in the building's own frame.
    static void AddTiledRectangle(const D3DXMATRIX& frame, float w, float h, int nx, int ny,
                                  const BldgTextureSpec& surface, const BldgTextureSpec& color,
                                  CBuildingMeshWriter& wr);
    static void AddRingBand(const BldgDesc& d, int n, float z0, float z1, const BldgTextureSpec& tile,
                            CBuildingMeshWriter& wr);
    static void BuildCustomWalls(BldgDesc& d, CBuildingMeshWriter& wr);
    static int AddWallWithOpenings(const D3DXMATRIX& frame, const BldgWall& wall, int nInner,
                                   CBuildingMeshWriter& wr);
    static void AddGroundFloorTile(const BldgDesc& d, const D3DXMATRIX& frame, float w, int nKind,
                                   CBuildingMeshWriter& wr);
    static void AddUpperFloorTile(const BldgDesc& d, const D3DXMATRIX& frame, float w, int nKind,
                                  CBuildingMeshWriter& wr);
    static void AddCorniceTile(const BldgDesc& d, const D3DXMATRIX& frame, float w, CBuildingMeshWriter& wr);
    static void AddBalcony(const BldgDesc& d, const D3DXMATRIX& frame, float w, float h, int n, int nEnds,
                           CBuildingMeshWriter& wr);
    static void AddAwning(const BldgDesc& d, const D3DXMATRIX& frame, float w, int n, CBuildingMeshWriter& wr);

    // Face-view materials, by face status.
    static const D3DMATERIAL9& GetFaceMaterial(int nFlags, int nPhotoOpBit);

private:
    void CommonConstructorLogic(float x, float y, const BldgDesc& desc, const char* pszName);
    void ClampTextureIndices();
    HRESULT CreateSharedObjects(IDirect3DDevice9* pDevice);
    HRESULT CreateFaceBox(IDirect3DDevice9* pDevice);
    HRESULT CreateOutlineBox(IDirect3DDevice9* pDevice);
    HRESULT CreateMeshBuffers(IDirect3DDevice9* pDevice);
    void CreateShadowVolume();
    void ReleaseOwnBuffers();
    void RenderTextured(IDirect3DDevice9* pDevice, ID3DXEffect* pEffect, const char* pszTechnique);
    void RenderFaces(IDirect3DDevice9* pDevice);
    void RenderOutline(IDirect3DDevice9* pDevice);
    void UpdatePhotoOpMatrices();
    static void FreeTextureSpecs();
    static void GenerateGroundFloor(const BldgDesc& d, CBuildingMeshWriter& wr);
    static void GenerateUpperFloors(const BldgDesc& d, CBuildingMeshWriter& wr);
    static void GenerateArcadeFloor(const BldgDesc& d, CBuildingMeshWriter& wr);
    static void GenerateCornice(const BldgDesc& d, CBuildingMeshWriter& wr);
    static void GenerateRoof(const BldgDesc& d, CBuildingMeshWriter& wr);
    static void GenerateDome(const BldgDesc& d, CBuildingMeshWriter& wr);
    static void GenerateBalconies(const BldgDesc& d, CBuildingMeshWriter& wr);
    static void GenerateAwnings(const BldgDesc& d, CBuildingMeshWriter& wr);
    static void AddArcadeDoorway(const BldgDesc& d, const D3DXMATRIX& frame, float w, CBuildingMeshWriter& wr);

    CBuilding* m_pPrevBuilding = nullptr;
    CBuilding* m_pNextBuilding = nullptr;
    IDirect3DVertexBuffer9* m_pVB = nullptr;
    IDirect3DIndexBuffer9* m_pIB = nullptr;
    int m_nVertexCount = 0;
    int m_nIndexCount = 0;
    IDirect3DVertexBuffer9* m_pFaceVB = nullptr;
    IDirect3DVertexBuffer9* m_pOutlineVB = nullptr;
    BldgDesc m_Desc;
    char* m_pszName = nullptr;
    int m_nLastPickedFace = 0;
    CPhotoOp* m_pFacePhotoOps[kFaceCount] = {};
    POINT m_ptMapIcon{};
    POINT m_ptMapFootprint[4]{};
    D3DXVECTOR3 m_vBoundCenter{0, 0, 0};
    float m_fBoundRadius = 0;
    D3DXVECTOR3 m_vBoxMin{0, 0, 0};
    D3DXVECTOR3 m_vBoxMax{0, 0, 0};
    CShadowVolume* m_pShadowVolume = nullptr;

    static int s_nCount;
    static CBuilding* s_pHead;
    static CBuilding* s_pTail;
    static CBuilding* s_pCurrent;
    // The planner map's icons.
    static HICON s_hIcon;
    static HICON s_hSelectedIcon;
    static IDirect3DTexture9* s_pTexture;
    // The atlas picture failed to load: not tried again until the shared
    // objects are made anew.
    static bool s_bTextureFailed;
    static IDirect3DIndexBuffer9* s_pFaceIB;
    static IDirect3DIndexBuffer9* s_pOutlineIB;
    static IDirect3DVertexDeclaration9* s_pDecl;
    // The face box's position-and-normal layout for the effects, so that no
    // attribute reads past its 24-byte vertices.
    static IDirect3DVertexDeclaration9* s_pFaceDecl;
    static bool s_bTexturesLoaded;
    static int s_nAtlasWidth;
    static int s_nAtlasHeight;
    static std::vector<BldgTextureSpec> s_Groups[kTextureGroupCount];
};
