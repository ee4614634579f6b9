// The mesh cache of small terrains: every block's elevation table and
// vertices made once when the file opens, so that moving a tile onto a block
// copies ready arrays instead of reading the file and computing normals.
// Trades memory for speed; only terrains of fewer than 200 blocks qualify.
#include "terrain/Terrain.h"

#include "app/log/Log.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <forward_list>

// Only the wish to cache; whether a cache exists is tracked separately in s_bMeshCacheBuilt.
int CTerrain::s_bMeshCacheOption = 1;
int CTerrain::s_bMeshCacheBuilt = 0;
int CTerrain::s_nCachedBlocks = 0;
int CTerrain::s_nBlocksAcross = 0;
int CTerrain::s_nBlocksDown = 0;
// While this is non-null, RectangleVisible tests these boxes instead of the footprint polygon.
BLOCKBOUNDS* CTerrain::s_pBlockBounds = nullptr;

namespace {

struct TERRAINCACHENODE {
    RECT rcBlock;
    std::vector<float> elevations;
    std::vector<TERRAINVERTEX> vertices;
};

// Newest first.
std::forward_list<TERRAINCACHENODE> g_cache;

bool SameBlock(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

int CTerrain::SetMeshCacheOption(int bOn)
{
    s_bMeshCacheOption = bOn;
    return bOn;
}

// On a hit the pointers lead into the cache node itself, so they hold only until FreeMeshCache
// runs. Either output may be null if the caller does not want it, and on a miss neither is
// written.
bool CTerrain::FindCachedBlock(const RECT* pBlock, const float** ppTable, const TERRAINVERTEX** ppVertices)
{
    for (const TERRAINCACHENODE& node : g_cache) {
        if (!SameBlock(node.rcBlock, *pBlock))
            continue;
        if (ppTable)
            *ppTable = node.elevations.data();
        if (ppVertices)
            *ppVertices = node.vertices.data();
        return true;
    }
    return false;
}

void CTerrain::FreeMeshCache()
{
    g_cache.clear();
    delete[] s_pBlockBounds;
    // Must become null along with the delete: a second call stays harmless, and RectangleVisible
    // falls back to the polygon.
    s_pBlockBounds = nullptr;
    s_bMeshCacheBuilt = 0;
    s_nCachedBlocks = 0;
}

void CTerrain::BuildMeshCache()
{
    LogPrint("Caching terrain meshes", false);
    FreeMeshCache();
    // The cache holds the blocks' own heights, never quadtree steps.
    const int bQuadtree = s_bQuadtree;
    s_bQuadtree = 0;
    const RECT first = {1, 1, 1 + kBlockSize, 1 + kBlockSize};
    // One scratch tile computes all the blocks in turn, so its arrays have to be copied into a
    // node before the next pass overwrites them.
    CTerrain* pScratch = new CTerrain(&first);
    s_nBlocksAcross = 0;
    s_nBlocksDown = 0;
    // Blocks start at sample 1 and may run past the far edge. With blocks of 32 and 100 columns,
    // left takes 1, 33, 65 and 97, making four across.
    for (int top = 1; top < GetDEMrows() - 1; top += kBlockSize) {
        for (int left = 1; left < GetDEMcolumns() - 1; left += kBlockSize) {
            const RECT block = {left, top, left + kBlockSize, top + kBlockSize};
            pScratch->BuildElevationTable(&block);
            TERRAINCACHENODE node;
            node.rcBlock = block;
            node.elevations = pScratch->m_Elevations;
            node.vertices.resize(static_cast<std::size_t>(pScratch->m_nVertexCount));
            pScratch->FillVertexBuffer(node.vertices.data());
            g_cache.push_front(std::move(node));
            ++s_nCachedBlocks;
            // Columns are counted during the first row only, while s_nBlocksDown is still zero.
            if (s_nBlocksDown == 0)
                ++s_nBlocksAcross;
        }
        ++s_nBlocksDown;
    }
    // Needs the final block counts and the filled list, so it has to follow the loops.
    BuildBlockBounds();
    delete pScratch;
    s_bQuadtree = bQuadtree;
    char text[64];
    std::snprintf(text, sizeof text, "%d terrain meshes cached", s_nCachedBlocks);
    LogPrint(text, false);
    s_bMeshCacheBuilt = 1;
}

void CTerrain::BuildBlockBounds()
{
    s_pBlockBounds = new BLOCKBOUNDS[static_cast<std::size_t>(s_nBlocksAcross) * s_nBlocksDown]();
    const float toGrid = MetersToGrid(1.0f);
    for (const TERRAINCACHENODE& node : g_cache) {
        const RECT& b = node.rcBlock;
        // The list runs newest first, so the index comes from the block's position and not from
        // list order. With blocks of 32 and four across, left 65 and top 33 give 1 * 4 + 2 = 6.
        // RectangleVisible must compute the same index.
        BLOCKBOUNDS& bounds = s_pBlockBounds[(b.top / kBlockSize) * s_nBlocksAcross + b.left / kBlockSize];
        bounds.left = float(b.left);
        bounds.right = float(b.right);
        bounds.top = float(b.top);
        bounds.bottom = float(b.bottom);
        float lowest = FLT_MAX;
        float highest = FLT_MIN;
        for (float e : node.elevations) {
            lowest = std::min(lowest, e);
            highest = std::max(highest, e);
        }
        bounds.fMinElevation = lowest * toGrid;
        bounds.fMaxElevation = highest * toGrid;
    }
}
