// The terrain: the one open elevation file and the tiles that draw it.
//
// The elevation file: one ".sem" file open at a time, the grid's size and
// cell size, metres to grid units and back, the ground height and normal at
// any point, raw rectangles of samples for the terrain editor, and the centre
// point. Positions and heights are in grid units: x counts columns, y counts
// rows, one unit is the cell size, and heights are converted into the same
// unit.
//
// The tiles: a fixed pool of scene objects, each showing one block of
// 100 x 100 cells with four levels of detail, handed their blocks by the
// view footprint of the current camera (TerrainFootprint.cpp), shaded by
// colour scheme or layer profile (TerrainShading.cpp). Small terrains keep
// every block's mesh ready in a cache. Everything class-wide; main thread
// only.
#pragma once

#include "platform/math/D3DXMath.h"
#include "platform/win/WinTypes.h"
#include "scene/objects/GameObject.h"
#include "terrain/TerrainLayerProfile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCamera;
class QUADTREE;

// The 128-byte header of an elevation file, fields in file order.
#pragma pack(push, 1)
struct DEMHEADER {
    char szMagic[8]; // "BRELMDEM", no terminator
    BYTE reserved1[12];
    std::int32_t nColumns;
    std::int32_t nRows;
    float fCellSize; // metres between neighbouring samples
    std::int16_t nMinElevation;
    std::int16_t nMaxElevation;
    BYTE reserved2[92];
};
#pragma pack(pop)
static_assert(sizeof(DEMHEADER) == 128, "the header is 128 bytes on disk");

// One vertex of a tile: position, normal, the place on the colour ramp
// (u by height, v 0.5) and the place in the block (0 to 1 both ways).
struct TERRAINVERTEX {
    D3DXVECTOR3 p;
    D3DXVECTOR3 n;
    float tu, tv;
    float bu, bv;
};
static_assert(sizeof(TERRAINVERTEX) == 40, "tiles draw with a 40-byte stride");
constexpr DWORD D3DFVF_TERRAINVERTEX = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX2;

// One slot of the grid of blocks laid around the camera.
struct TERRAINSLOT {
    DWORD dwFlags;
    RECT rcBlock;
    float fBounds[4]; // left, top, right, bottom
    D3DXVECTOR2 vCorners[4];
    D3DXVECTOR2 vCenter;
};

// A point of the view's ground footprint: the frustum corner it comes from
// (0 to 3: top left, top right, bottom right, bottom left) or -1 for a point
// on the far edge; the two ints are for a window that draws the footprint.
struct FOOTPRINTCORNER {
    int nCorner;
    float x, y;
    int nWindowX, nWindowY;
};

// The box of one cached block, heights in grid units.
struct BLOCKBOUNDS {
    float left, right, top, bottom;
    float fMinElevation, fMaxElevation;
};

class CTerrain : public CGameObject {
public:
    // Cells per block side; a tile holds (kBlockSize + 1)^2 samples.
    static constexpr int kBlockSize = 100;
    static constexpr int kLevelCount = 4;
    // Tile flags.
    static constexpr DWORD kFlagDrawn = 0x1;
    static constexpr DWORD kFlagDrawnBefore = 0x2;
    // Slot flags.
    static constexpr DWORD kSlotVisible = 0x1;
    static constexpr DWORD kSlotOutside = 0x2;
    static constexpr DWORD kSlotServed = 0x4;
    // Colour schemes.
    static constexpr int kColorSchemeDefault = 0;
    static constexpr int kColorSchemeDesert = 1;
    static constexpr int kColorSchemeMars = 2;
    static constexpr int kColorSchemeMonochrome = 3;
    static constexpr int kColorSchemeDefaultNoWater = 4;
    static constexpr int kColorSchemeRockies = 5;
    static constexpr int kColorSchemeSandstone = 6;

    explicit CTerrain(const RECT* pBlock);
    ~CTerrain() override;

    // The elevation file. Opening also sets the tiles up; closing deletes
    // them with everything built from the file. A file that cannot be used
    // is told in a box, or, given pFailure, put there as "<file>: <reason>"
    // for the caller to tell; the log names it either way.
    static bool OpenDEMfile(const char* szPath, std::string* pFailure = nullptr);
    static void CloseDEMfile();

    // Ground height in grid units; writes the surface normal when asked.
    static float GetElevation(float x, float y, D3DXVECTOR3* pNormal = nullptr);
    // Normal of a plane rising by the given amounts per grid unit; shorter
    // than 1 where both rises are non-zero, as the tiles' lighting expects.
    static void GetSurfaceNormal(D3DXVECTOR3* pOut, float fRiseX, float fRiseY);

    static float MetersToGrid(float fMeters);
    static float GridToMeters(float fGrid);
    static D3DXVECTOR3* GridToKilometers(D3DXVECTOR3* pV);
    static float GetCellSizeKm();
    static int GetDEMcolumns();
    static int GetDEMrows();
    static D3DXVECTOR3* GetCenterPoint(D3DXVECTOR3* pOut);
    static const char* GetDEMFileName();
    static const DEMHEADER* GetDEMHeader();
    static DWORD GetDEMAccessMode();
    // Why the open elevation file could not be opened for writing ("the file
    // is write-protected"); empty when it was.
    static std::string GetDEMReadOnlyReason();
    // Metres: the larger of 0.8 x the highest elevation and 1000.
    static float GetGradientNormalizer();

    // Right and bottom are exclusive; samples are raw metres, row by row.
    static bool ReadHeightRectangle(const RECT* pRect, std::int16_t* pOut);
    // Whole or not at all: a write that fails part-way puts the rows back.
    static bool WriteHeightRectangle(const RECT* pRect, const std::int16_t* pIn);

    // The tile pool.
    static CTerrain* GetFirstTile() { return s_pFirstTile; }
    CTerrain* GetNextTile() const { return m_pNextTile; }
    static int GetTileCount() { return s_nTileCount; }
    static int GetTilePoolSize() { return s_nTilePoolSize; }
    const RECT* GetBlock() const { return &m_rcBlock; }
    DWORD GetFlags() const { return m_dwFlags; }
    float GetLODDistance() const { return m_fLODDistance; }
    void SetLODDistance(float fDistance) { m_fLODDistance = fDistance; }
    const float* GetBounds() const { return m_fBounds; }
    IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_pVB; }
    // Non-zero on success; rebuilds the vertices when the tile has a buffer.
    int AssignBlock(const RECT* pBlock);
    bool BuildElevationTable(const RECT* pBlock);
    // The block's elevations in metres with a one-sample ring around it.
    bool FillElevationBuffer(float* pTable);
    HRESULT SetVertexData();
    void FillVertexBuffer(void* pOut);
    // The level of detail this tile draws with for the current camera.
    int ChooseLevelOfDetail() const;

    // The index lists shared by every tile, one per level of detail.
    static void BuildLevelIndices(int nLevel, int nWidth, int nHeight, std::vector<WORD>* pOut);
    static int GetIndexCount(int nLevel) { return s_nIndexCount[nLevel]; }

    // The mesh cache of small terrains.
    static bool FindCachedBlock(const RECT* pBlock, const float** ppTable, const TERRAINVERTEX** ppVertices);
    static void FreeMeshCache();
    static int IsMeshCacheBuilt() { return s_bMeshCacheBuilt; }
    static int SetMeshCacheOption(int bOn);
    static int GetCachedBlockCount() { return s_nCachedBlocks; }
    static const BLOCKBOUNDS* GetBlockBounds() { return s_pBlockBounds; }

    // The view footprint and the slot grid around the camera. A null camera
    // means the current one; 1 when any tile started or stopped being drawn.
    static int UpdateViewFootprint(CCamera* pCamera);
    static void RectangleVisible(TERRAINSLOT* pSlot, const D3DXMATRIX* pCameraMatrix);
    static void SizeSlotGrid();
    // Every tile gets rebuilt at the next footprint update.
    static void InvalidateAllTiles();
    static int GetSlotsAcross() { return s_nSlotsAcross; }
    static int GetSlotsDown() { return s_nSlotsDown; }
    static const TERRAINSLOT* GetSlots() { return s_pSlots; }
    static int GetFootprintPointCount() { return s_nFootprintPoints; }
    static const FOOTPRINTCORNER* GetFootprint() { return s_Footprint; }
    static const D3DXVECTOR3* GetFootprintCenter() { return &s_vFootprintCenter; }

    // The layer profile; off, at its defaults, until one is loaded. Loading
    // reads a ".tlp" into the current profile, opens the elevation file it
    // names (keeping the one already open under that base name) and loads
    // the layer textures; false, with the profile off at its defaults, when
    // the file is missing or malformed or its elevation file fails; then,
    // given pFailure, "<file>: <reason>" is put there and no box is shown.
    static bool LoadLayerProfile(const char* szPath, std::string* pFailure = nullptr);
    static const CTerrainLayerProfile* GetLayerProfile() { return &s_LayerProfile; }
    static void SetLayerProfile(const CTerrainLayerProfile* pProfile) { s_LayerProfile = *pProfile; }
    static int IsLayerProfileOn() { return s_bLayerProfileOn; }
    // The ".tlp" last loaded; empty when none.
    static const std::string& GetLayerProfilePath() { return s_strLayerProfilePath; }
    // Replaces one layer's texture; false for a layer outside 0..3 or a
    // file that does not load.
    static bool SetLayerTexture(const char* pszPath, int nLayer);
    // The file name after the last separator.
    static const char* GetBaseName(const char* pszPath);
    // Whether the open elevation file has this base name, in any case.
    static bool IsOpenDEMfile(const char* pszPath);
    // A 1024 x 1024 bitmap of the ground coloured by height, with the
    // current mission's route drawn as a track. Always 0: a failed write
    // is reported in a message box and leaves no file.
    static int CreateTrackTexture(const char* pszOutput);
    static void ResetLayerProfile();

    // Quadtree mode: each tile draws its block simplified into flat steps.
    static int IsQuadtreeEnabled() { return s_bQuadtree; }
    // Returns the new mode; every tile's vertices are rebuilt.
    static int ToggleQuadtree();
    static float GetQuadtreeTolerance() { return s_fQuadtreeTolerance; }
    static float GetQuadtreeCeiling() { return s_fQuadtreeCeiling; }
    // Metres; every tile's tree is rebuilt (and its vertices in quadtree
    // mode).
    static void SetQuadtreeParameters(float fTolerance, float fCeiling);
    bool BuildQuadtree();
    int RebuildQuadtree();
    const QUADTREE* GetQuadtree() const { return m_pQuadtree.get(); }
    static void OpenQuadtreeDialog(HWND hOwner);
    static void CloseQuadtreeDialog();
    static bool IsQuadtreeDialogOpen();

    // The terrain manager window, which shows the slot grid from above.
    static void ToggleTerrainManager(HWND hParent);
    static int IsTerrainManagerOpen();

    // Shading: colour schemes, material, textures and the terrain effect.
    static int GetColorScheme() { return s_nColorScheme; }
    // Returns the previous scheme.
    static int SetColorScheme(int nScheme);
    static void SetGradientResource(int nResource);
    static void SetBaseColor(COLORREF color);
    static COLORREF GetMonochromeColor() { return s_MonochromeColor; }
    static void SetMonochromeColor(COLORREF color);
    static float GetSpecularIntensity();
    static void SetSpecularIntensity(float fIntensity);
    static float GetSpecularPower();
    static void SetSpecularPower(float fPower);
    static D3DCOLOR GetFogColor();
    static D3DCOLOR GetSkylineColor();
    static void LoadGradientTextures();
    static int HasEffect() { return s_pEffect ? 1 : 0; }
    // Hides the tile's own material: every tile draws with this one.
    static D3DMATERIAL9* GetMaterial() { return &s_Material; }
    // Mottling texture, gradient texture, terrain effect, vertex declaration.
    static void GetShadingObjects(void* pObjects[4]);
    static float GetMaxElevation();
    // What terrain-coloured meshes draw with: the terrain's effect and the
    // layer profile's textures in the stages its layer technique reads
    // (three layers and the control texture); all null without a layer
    // profile or an effect.
    struct EffectResources {
        ID3DXEffect* pEffect = nullptr;
        IDirect3DTexture9* pStage[CTerrainLayerProfile::kLayerCount] = {};
    };
    static EffectResources GetEffectResources();
    // The layer profile's placement on an effect's layer parameters.
    static void SetLayerParameters(ID3DXEffect* pEffect);

    // The scene-object operations a tile answers.
    void DeleteDeviceObjects() override;
    OBJECTTYPE GetType() override { return OBJTYPE_TERRAIN; }
    void InvalidateDeviceObjects() override;
    void Render(IDirect3DDevice9* pDevice) override;
    bool GetOpaqueDrawDistance(float* pfDistance) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;

private:
    // Reading one row of samples for a tile: metres, negative ones as 0.
    static constexpr int kRowRead = 0;
    static constexpr int kSeekFailed = 1;
    static constexpr int kReadFailed = 2;
    static int ReadSampleRow(int nRow, int nFirstColumn, int nCount, float* pOut);

    // Opening and closing.
    static void SetUpTiles();
    // Small terrains, when the scenario allows it.
    static bool WillCacheMeshes();
    static void FillTilePool();
    static void BuildMeshCache();
    static void BuildBlockBounds();
    static void ReleaseClassDeviceObjects();
    static void OnLastTileDeleted();

    // Drawing.
    static HRESULT RestoreShadingObjects(IDirect3DDevice9* pDevice);
    static HRESULT RestoreIndexBuffers(IDirect3DDevice9* pDevice, int nWidth, int nHeight);
    float UpdateFade();
    // A tile fading in blends with what lies behind it.
    bool IsFadingIn() const;
    bool BindTextureStages(IDirect3DDevice9* pDevice, int nViewMode);
    static const char* ChooseTechnique(int nViewMode, bool bNightVision);
    void DrawWithEffect(IDirect3DDevice9* pDevice, ID3DXEffect* pEffect, const D3DMATERIAL9* pMaterial,
                        const char* pszTechnique, int nLevel);
    void DrawFixedFunction(IDirect3DDevice9* pDevice, int nViewMode, int nLevel);
    void DrawPrimitives(IDirect3DDevice9* pDevice, int nLevel);
    static void RestoreStates(IDirect3DDevice9* pDevice, bool bBlended, bool bSpecular);

    // The footprint.
    static bool ComputeFootprint(const D3DXMATRIX& camera, float fFieldOfView);
    static void RebuildSlots(int nOriginX, int nOriginY);
    static int AssignTilesToSlots(const D3DXVECTOR3& eye);

    static bool IsValidRectangle(const RECT* pRect);
    static bool TransferRectangle(const RECT* pRect, std::int16_t* pRead,
                                  const std::int16_t* pWrite);
    static bool WriteRectangleWhole(const RECT* pRect, const std::int16_t* pWrite);

    CTerrain* m_pPrevTile = nullptr;
    CTerrain* m_pNextTile = nullptr;
    DWORD m_dwFlags = 0;
    RECT m_rcBlock{};
    IDirect3DVertexBuffer9* m_pVB = nullptr;
    int m_nVertexCount;
    int m_nWidth;  // samples per row of the block
    int m_nHeight; // rows of the block
    std::vector<float> m_Elevations;
    int m_nTableWidth;
    int m_nTableHeight;
    float m_fLODDistance = 0;
    int m_nLastDrawnFrame = 0;
    float m_fFadeStart = 0;
    float m_fBounds[4] = {0, 0, 0, 0};
    D3DXVECTOR2 m_vCorners[4];
    std::unique_ptr<QUADTREE> m_pQuadtree;

    static CTerrain* s_pFirstTile;
    static CTerrain* s_pLastTile;
    static int s_nTileCount;
    static int s_nTilePoolSize;
    static IDirect3DIndexBuffer9* s_pIB[kLevelCount];
    static int s_nIndexCount[kLevelCount];
    static int s_bMeshCacheOption;
    static int s_bMeshCacheBuilt;
    static int s_nCachedBlocks;
    static int s_nBlocksAcross;
    static int s_nBlocksDown;
    static BLOCKBOUNDS* s_pBlockBounds;

    static int s_nSlotsAcross;
    static int s_nSlotsDown;
    static int s_nSlotCount;
    static TERRAINSLOT* s_pSlots;
    static int s_nSlotOriginX;
    static int s_nSlotOriginY;
    static int s_nFootprintPoints;
    static FOOTPRINTCORNER s_Footprint[5];
    static D3DXVECTOR3 s_vFootprintCenter;

    static CTerrainLayerProfile s_LayerProfile;
    static int s_bLayerProfileOn;
    static std::string s_strLayerProfilePath;

    static int s_bQuadtree;
    static float s_fQuadtreeTolerance;
    static float s_fQuadtreeCeiling;

    static D3DMATERIAL9 s_Material;
    static D3DMATERIAL9 s_LowResolutionMaterial;
    static int s_nColorScheme;
    static int s_nGradientResource;
    static COLORREF s_DefaultBaseColor;
    static COLORREF s_MonochromeColor;
    static IDirect3DTexture9* s_pGradientTexture;
    static IDirect3DTexture9* s_pMottlingTexture;
    static IDirect3DTexture9* s_pLayerTextures[CTerrainLayerProfile::kLayerCount];
    static ID3DXEffect* s_pEffect;
};
