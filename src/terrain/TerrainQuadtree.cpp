// Quadtree mode: the tiles' elevation quadtrees, the mode's switch and the
// tolerance and ceiling every tree is built with.
#include "terrain/Terrain.h"

#include "terrain/Quadtree.h"
#include "terrain/QuadtreeDialog.h"

int CTerrain::s_bQuadtree = 0;
float CTerrain::s_fQuadtreeTolerance = 30.0f;
float CTerrain::s_fQuadtreeCeiling = 10000.0f;

// Switches the mode and returns the new state. Tiles with a vertex buffer have their vertex data
// set again at once; the others are passed over.
int CTerrain::ToggleQuadtree()
{
    s_bQuadtree = !s_bQuadtree;
    for (CTerrain* p = s_pFirstTile; p; p = p->m_pNextTile)
        if (p->m_pVB)
            p->SetVertexData();
    return s_bQuadtree;
}

void CTerrain::SetQuadtreeParameters(float fTolerance, float fCeiling)
{
    s_fQuadtreeTolerance = fTolerance;
    s_fQuadtreeCeiling = fCeiling;
    for (CTerrain* p = s_pFirstTile; p; p = p->m_pNextTile) {
        // With the mode on, the vertex data must follow the new tree; with it off, only the tree
        // is replaced, ready for a later switch.
        if (s_bQuadtree)
            p->RebuildQuadtree();
        else
            p->BuildQuadtree();
    }
}

bool CTerrain::BuildQuadtree()
{
    // The old tree goes first, so a tile without elevations ends up with none rather than a stale
    // one.
    m_pQuadtree.reset();
    if (m_Elevations.empty())
        return false;
    QUADTREEPARAMS params{};
    params.fSizeX = float(m_nWidth);
    params.fSizeY = float(m_nHeight);
    params.nWidth = m_nWidth;
    params.nHeight = m_nHeight;
    // Skips the table's first row and first column: with a table width of 103 the samples start at
    // index 104, row 1, column 1. The stride stays the full table width.
    params.pSamples = &m_Elevations[std::size_t(m_nTableWidth) + 1];
    params.nStride = m_nTableWidth;
    params.fTolerance = s_fQuadtreeTolerance;
    params.fCeiling = s_fQuadtreeCeiling;
    m_pQuadtree = std::make_unique<QUADTREE>(&params);
    return true;
}

// Returns 0 when there are no elevations or setting the vertex data fails. A tile without a vertex
// buffer counts as done once its tree is built.
int CTerrain::RebuildQuadtree()
{
    if (!BuildQuadtree())
        return 0;
    if (m_pVB)
        return SUCCEEDED(SetVertexData()) ? 1 : 0;
    return 1;
}

void CTerrain::OpenQuadtreeDialog(HWND hOwner) { CQuadtreeDialog::Open(hOwner); }

void CTerrain::CloseQuadtreeDialog() { CQuadtreeDialog::Close(); }

bool CTerrain::IsQuadtreeDialogOpen() { return CQuadtreeDialog::IsOpen(); }
