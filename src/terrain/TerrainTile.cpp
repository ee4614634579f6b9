// A terrain tile: its place in the pool, the block it shows, the elevation
// table it reads for that block and the vertices it builds from it, and its
// device objects. Also setting the pool up when an elevation file opens.
#include "terrain/Terrain.h"

#include "app/log/Log.h"
#include "platform/gfx/effects/D3DXEffect.h"
#include "platform/gfx/RefCounted.h"
#include "platform/win/MessageBox.h"
#include "terrain/Quadtree.h"

#include <algorithm>
#include <cstdio>

CTerrain* CTerrain::s_pFirstTile = nullptr;
CTerrain* CTerrain::s_pLastTile = nullptr;
int CTerrain::s_nTileCount = 0;
int CTerrain::s_nTilePoolSize = 25;

using platform::gfx::SafeRelease;

namespace {

constexpr const char* kBuildCaption = "CTerrain::BuildElevationTable()";
constexpr const char* kTileRestoreCaption = "CTerrain::RestoreDeviceObjects()";
// Where the ground is at or below 0 m on the colour ramp, and the span the
// land takes on it.
constexpr float kRampWater = 0.05f;
constexpr float kRampLowest = 0.15f;
constexpr float kRampHighest = 0.99f;
constexpr float kRampLandSpan = 0.85f;
constexpr float kTileVerticalScale = 1.0f;

const RECT kFirstBlock = {1, 1, 1 + CTerrain::kBlockSize, 1 + CTerrain::kBlockSize};

// The water test takes the sample itself: a quadtree step over the coast
// must not turn the shore into land.
float RampCoordinate(float fSample, float fMeters)
{
    if (fSample <= 0)
        return kRampWater;
    const float t = fMeters * kRampLandSpan / CTerrain::GetGradientNormalizer() + kRampLowest;
    return std::max(std::min(t, kRampHighest), kRampLowest);
}

} // namespace

CTerrain::CTerrain(const RECT* pBlock)
    : CGameObject(0xFFFFFFFF),
      m_nWidth(pBlock->right - pBlock->left + 1),
      m_nHeight(pBlock->bottom - pBlock->top + 1)
{
    m_pPrevTile = s_pLastTile;
    (s_pLastTile ? s_pLastTile->m_pNextTile : s_pFirstTile) = this;
    s_pLastTile = this;
    ++s_nTileCount;
    m_nVertexCount = m_nWidth * m_nHeight;
    m_nTableWidth = m_nWidth + 2;
    m_nTableHeight = m_nHeight + 2;
    BuildElevationTable(pBlock);
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

CTerrain::~CTerrain()
{
    SafeRelease(m_pVB);
    (m_pPrevTile ? m_pPrevTile->m_pNextTile : s_pFirstTile) = m_pNextTile;
    (m_pNextTile ? m_pNextTile->m_pPrevTile : s_pLastTile) = m_pPrevTile;
    if (--s_nTileCount == 0)
        OnLastTileDeleted();
}

void CTerrain::OnLastTileDeleted()
{
    ReleaseClassDeviceObjects();
    CloseDEMfile();
    delete[] s_pSlots;
    s_pSlots = nullptr;
    s_strLayerProfilePath.clear();
    if (IsTerrainManagerOpen())
        ToggleTerrainManager(nullptr);
    CloseQuadtreeDialog();
}

void CTerrain::SetUpTiles()
{
    const bool bCache = WillCacheMeshes();
    // The grid is sized before the pool is filled, so that the pool matches
    // the grid of this terrain and not the one before it.
    SizeSlotGrid();
    if (bCache) {
        // The cache comes before the rest of the pool, whose tiles then copy
        // their block from it instead of each building the same vertices.
        // One tile stands first: the cache's scratch tile must not be the
        // last tile when it goes, which would close the terrain; nor may
        // that first tile copy from the cache of a terrain opened before.
        FreeMeshCache();
        if (s_nTileCount == 0)
            new CTerrain(&kFirstBlock);
        BuildMeshCache();
    }
    FillTilePool();
}

bool CTerrain::WillCacheMeshes()
{
    constexpr int kMostCachedBlocks = 200;
    const int blocks = (GetDEMcolumns() / kBlockSize + 1) * (GetDEMrows() / kBlockSize + 1);
    return blocks < kMostCachedBlocks && s_bMeshCacheOption;
}

void CTerrain::FillTilePool()
{
    while (s_nTileCount < s_nTilePoolSize)
        new CTerrain(&kFirstBlock);
}

int CTerrain::AssignBlock(const RECT* pBlock)
{
    if (!BuildElevationTable(pBlock))
        return 0;
    if (m_pVB)
        return SUCCEEDED(SetVertexData()) ? 1 : 0;
    return 1;
}

bool CTerrain::BuildElevationTable(const RECT* pBlock)
{
    if (m_Elevations.empty())
        m_Elevations.resize(static_cast<std::size_t>(m_nTableWidth) * m_nTableHeight);
    m_rcBlock = *pBlock;
    if (!FillElevationBuffer(m_Elevations.data()))
        return false;
    const float cx = pBlock->left + (m_nWidth - 1) / 2.0f;
    const float cy = pBlock->top + (m_nHeight - 1) / 2.0f;
    D3DXMatrixTranslation(CGameObject::GetWorldMatrix(), cx, cy, 0);
    const float hx = (m_nWidth - 1) / 2.0f;
    const float hy = (m_nHeight - 1) / 2.0f;
    m_fBounds[0] = cx - hx;
    m_fBounds[1] = cy - hy;
    m_fBounds[2] = cx + hx;
    m_fBounds[3] = cy + hy;
    m_vCorners[0] = D3DXVECTOR2(m_fBounds[0], m_fBounds[1]);
    m_vCorners[1] = D3DXVECTOR2(m_fBounds[0], m_fBounds[3]);
    m_vCorners[2] = D3DXVECTOR2(m_fBounds[2], m_fBounds[3]);
    m_vCorners[3] = D3DXVECTOR2(m_fBounds[2], m_fBounds[1]);
    if (s_bQuadtree)
        BuildQuadtree();
    return true;
}

bool CTerrain::FillElevationBuffer(float* pTable)
{
    const std::size_t count = static_cast<std::size_t>(m_nTableWidth) * m_nTableHeight;
    if (s_bMeshCacheBuilt) {
        const float* pCached = nullptr;
        if (FindCachedBlock(&m_rcBlock, &pCached, nullptr)) {
            std::copy(pCached, pCached + count, pTable);
            return true;
        }
        LogPrint("ERROR: Terrain buffer miss in CTerrain::FillElevationBuffer()", false);
    }
    std::fill(pTable, pTable + count, 0.0f);
    const int c0 = m_rcBlock.left - 1;
    const int r0 = m_rcBlock.top - 1;
    const int c1 = std::min<int>(m_rcBlock.right + 1, GetDEMcolumns() - 1);
    const int r1 = std::min<int>(m_rcBlock.bottom + 1, GetDEMrows() - 1);
    char text[64];
    for (int k = 0; k <= r1 - r0; ++k) {
        int result = ReadSampleRow(r0 + k, c0, c1 - c0 + 1, pTable + k * m_nTableWidth);
        if (result == kSeekFailed) {
            std::snprintf(text, sizeof text, "Seek failed on row %d", k);
            MessageBox(nullptr, text, kBuildCaption, MB_OK);
            return false;
        }
        if (result == kReadFailed) {
            std::snprintf(text, sizeof text, "DEM read failed on row %d", k);
            MessageBox(nullptr, text, kBuildCaption, MB_OK);
            return false;
        }
    }
    return true;
}

void CTerrain::FillVertexBuffer(void* pOut)
{
    m_nLastDrawnFrame = 0;
    TERRAINVERTEX* pVertices = static_cast<TERRAINVERTEX*>(pOut);
    const bool bQuadtree = s_bQuadtree != 0;
    if (bQuadtree && !m_pQuadtree)
        BuildQuadtree();
    if (s_bMeshCacheBuilt && !bQuadtree) {
        const TERRAINVERTEX* pCached = nullptr;
        if (FindCachedBlock(&m_rcBlock, nullptr, &pCached)) {
            std::copy(pCached, pCached + m_nVertexCount, pVertices);
            return;
        }
        LogPrint("ERROR: Terrain buffer miss in CTerrain::FillVertexBuffer ()", false);
    }
    const int tw = m_nTableWidth;
    const int th = m_nTableHeight;
    const float inverseCell = MetersToGrid(1.0f) * kTileVerticalScale;
    // In quadtree mode each tree height sits over the sample it came from.
    const float shift = bQuadtree ? 1.0f : 0.0f;
    auto elevation = [&](int i, int k) {
        return bQuadtree ? m_pQuadtree->GetElevation(float(i), float(k)) : m_Elevations[k * tw + i];
    };
    auto position = [&](int i, int k) {
        return D3DXVECTOR3(i - tw / 2.0f + shift, k - th / 2.0f + shift, elevation(i, k) * inverseCell);
    };
    // Normals of the table's cells, not normalised: a vertex sums the up to
    // four cells around it, so the ring makes block edges agree with the
    // neighbouring block.
    std::vector<D3DXVECTOR3> cells(static_cast<std::size_t>(tw - 1) * (th - 1));
    for (int k = 0; k < th - 1; ++k) {
        for (int i = 0; i < tw - 1; ++i) {
            const D3DXVECTOR3 p = position(i, k);
            const D3DXVECTOR3 a = position(i + 1, k) - p;
            const D3DXVECTOR3 b = position(i, k + 1) - p;
            D3DXVec3Cross(&cells[k * (tw - 1) + i], &a, &b);
        }
    }
    for (int k = 1; k <= m_nHeight; ++k) {
        for (int i = 1; i <= m_nWidth; ++i) {
            TERRAINVERTEX& v = *pVertices++;
            v.p = position(i, k);
            D3DXVECTOR3 sum(0, 0, 0);
            for (int ck = k - 1; ck <= k; ++ck)
                for (int ci = i - 1; ci <= i; ++ci)
                    if (ci < tw - 1 && ck < th - 1)
                        sum += cells[ck * (tw - 1) + ci];
            D3DXVec3Normalize(&v.n, &sum);
            v.tu = RampCoordinate(m_Elevations[k * tw + i], elevation(i, k));
            v.tv = 0.5f;
            v.bu = (i - 1) / float(m_nWidth - 1) + (bQuadtree ? 1.0f / m_nWidth : 0.0f);
            v.bv = (k - 1) / float(m_nHeight - 1) + (bQuadtree ? 1.0f / m_nHeight : 0.0f);
        }
    }
}

HRESULT CTerrain::SetVertexData()
{
    void* pData = nullptr;
    HRESULT hr = m_pVB->Lock(0, 0, &pData, 0);
    if (FAILED(hr)) {
        MessageBox(nullptr, "Failed to lock vertex buffer for terrain", "CTerrain::SetVertexData()", MB_OK);
        return hr;
    }
    FillVertexBuffer(pData);
    m_pVB->Unlock();
    return S_OK;
}

HRESULT CTerrain::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    HRESULT hr = RestoreShadingObjects(pDevice);
    if (FAILED(hr))
        return hr;
    if (!m_pVB) {
        hr = pDevice->CreateVertexBuffer(UINT(m_nVertexCount * sizeof(TERRAINVERTEX)), 0, D3DFVF_TERRAINVERTEX,
                                         D3DPOOL_MANAGED, &m_pVB, nullptr);
        if (FAILED(hr)) {
            m_pVB = nullptr;
            MessageBox(nullptr, "Failed to create vertex buffer for terrain", kTileRestoreCaption, MB_OK);
            return hr;
        }
        hr = SetVertexData();
        if (FAILED(hr))
            return hr;
    }
    return RestoreIndexBuffers(pDevice, m_nWidth, m_nHeight);
}

HRESULT CTerrain::RestoreIndexBuffers(IDirect3DDevice9* pDevice, int nWidth, int nHeight)
{
    std::vector<WORD> indices;
    for (int level = 0; level < kLevelCount; ++level) {
        if (s_pIB[level])
            continue;
        BuildLevelIndices(level, nWidth, nHeight, &indices);
        const UINT bytes = UINT(indices.size() * sizeof(WORD));
        HRESULT hr = pDevice->CreateIndexBuffer(bytes, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &s_pIB[level], nullptr);
        if (FAILED(hr)) {
            s_pIB[level] = nullptr;
            MessageBox(nullptr, "Failed to create terrain index buffer", kTileRestoreCaption, MB_OK);
            return hr;
        }
        void* pData = nullptr;
        hr = s_pIB[level]->Lock(0, 0, &pData, 0);
        if (FAILED(hr)) {
            SafeRelease(s_pIB[level]);
            MessageBox(nullptr, "Failed to lock terrain index buffer", kTileRestoreCaption, MB_OK);
            return hr;
        }
        std::copy(indices.begin(), indices.end(), static_cast<WORD*>(pData));
        s_pIB[level]->Unlock();
        s_nIndexCount[level] = int(indices.size());
    }
    return S_OK;
}

void CTerrain::DeleteDeviceObjects()
{
    SafeRelease(m_pVB);
    ReleaseClassDeviceObjects();
}

// A tile's vertices are managed and outlive a reset: building them again
// for every tile of the pool made each resize of the window wait on the
// whole terrain. The shared index buffers live in the default pool.
void CTerrain::InvalidateDeviceObjects() { ReleaseClassDeviceObjects(); }

void CTerrain::ReleaseClassDeviceObjects()
{
    for (IDirect3DIndexBuffer9*& pIB : s_pIB)
        SafeRelease(pIB);
    SafeRelease(s_pGradientTexture);
    SafeRelease(s_pMottlingTexture);
    for (IDirect3DTexture9*& pTexture : s_pLayerTextures)
        SafeRelease(pTexture);
    SafeRelease(s_pEffect);
}
