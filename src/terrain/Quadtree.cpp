/*
 * Builds a quadtree of heights from a block of samples and looks up the height at a point. The
 * QUADTREE constructor makes a root over the whole block, and Subdivide splits quadrants until the
 * samples in each lie within the tolerance. GetElevation clamps the point to the block and
 * descends to the quadrant that holds it. Both sides rely on one numbering: 0 is high x and high
 * y, 1 low x and high y, 2 low in both, 3 high x and low y.
 */
#include "terrain/Quadtree.h"

#include <algorithm>
#include <cfloat>

namespace {

struct SampleRange {
    int i0, i1, j0, j1;
};

// The samples a quadrant covers, both ends included, within the block.
SampleRange QuadrantSamples(const D3DXVECTOR2& origin, const D3DXVECTOR2& half, const QUADTREEPARAMS& p)
{
    SampleRange r;
    r.i0 = int(p.nWidth * (origin.x - p.fOriginX) / p.fSizeX + 0.9f);
    r.j0 = int(p.nHeight * (origin.y - p.fOriginY) / p.fSizeY + 0.9f);
    // Taken before i0 is clamped. With 8 samples over a size of 8 from origin 0, the halves cover
    // 0 to 4 and 4 to 7, sharing sample 4.
    r.i1 = r.i0 + int(p.nWidth * half.x / p.fSizeX);
    r.j1 = r.j0 + int(p.nHeight * half.y / p.fSizeY);
    r.i0 = std::min(r.i0, p.nWidth - 1);
    r.i1 = std::min(r.i1, p.nWidth - 1);
    r.j0 = std::min(r.j0, p.nHeight - 1);
    r.j1 = std::min(r.j1, p.nHeight - 1);
    return r;
}

} // namespace

QUADNODE::QUADNODE(const D3DXVECTOR2& origin, const D3DXVECTOR2& size) : dwFlags(0), vOrigin(origin), vSize(size)
{
    for (Child& c : child)
        c.pNode = nullptr;
}

QUADNODE::~QUADNODE()
{
    // A leaf quadrant holds a height, not a node, so the flag must be tested before pNode is used.
    for (int k = 0; k < 4; ++k)
        if (!IsLeaf(k))
            delete child[k].pNode;
}

D3DXVECTOR2 QUADNODE::QuadrantOrigin(int k) const
{
    const D3DXVECTOR2 h = vSize / 2;
    switch (k) {
    case 0: return vOrigin + h;
    case 1: return vOrigin + D3DXVECTOR2(0, h.y);
    case 3: return vOrigin + D3DXVECTOR2(h.x, 0);
    default: return vOrigin;
    }
}

void QUADNODE::Subdivide(int* pNodeCount, int* pSizeCount, const QUADTREEPARAMS* pParams)
{
    *pSizeCount += 1;
    const D3DXVECTOR2 half = vSize / 2;
    for (int k = 0; k < 4; ++k) {
        const D3DXVECTOR2 origin = QuadrantOrigin(k);
        const SampleRange r = QuadrantSamples(origin, half, *pParams);
        float highest = -FLT_MAX, lowest = FLT_MAX;
        for (int j = std::max(r.j0, 0); j <= r.j1; ++j) {
            for (int i = std::max(r.i0, 0); i <= r.i1; ++i) {
                const float e = pParams->pSamples[j * pParams->nStride + i];
                highest = std::max(highest, e);
                lowest = std::min(lowest, e);
            }
        }
        // With a ceiling of 100, samples from 120 to 300 both become 100: the spread is 0 and the
        // quadrant ends as a capped leaf.
        highest = std::min(highest, pParams->fCeiling);
        lowest = std::min(lowest, pParams->fCeiling);
        // A quadrant down to a single sample has a spread of 0, which ends the recursion as long
        // as the tolerance is not negative.
        if (highest - lowest <= pParams->fTolerance) {
            if (highest < pParams->fCeiling) {
                child[k].fHeight = highest;
                dwFlags |= kLeaf << k;
                *pSizeCount += 2;
            } else {
                child[k].fHeight = pParams->fCeiling;
                dwFlags |= (kLeaf | kCapped) << k;
            }
            continue;
        }
        child[k].pNode = new QUADNODE(origin, half);
        *pNodeCount += 1;
        *pSizeCount += 3;
        child[k].pNode->Subdivide(pNodeCount, pSizeCount, pParams);
    }
}

float QUADNODE::GetElevation(const D3DXVECTOR2& point) const
{
    const D3DXVECTOR2 h = vSize / 2;
    const bool pastX = point.x > vOrigin.x + h.x;
    const bool pastY = point.y > vOrigin.y + h.y;
    // A point exactly on a middle line belongs to the lower side.
    const int k = pastX ? (pastY ? 0 : 3) : (pastY ? 1 : 2);
    if (IsLeaf(k))
        return child[k].fHeight;
    return child[k].pNode ? child[k].pNode->GetElevation(point) : 0.0f;
}

QUADTREE::QUADTREE(const QUADTREEPARAMS* pParams) : m_Params(*pParams)
{
    // Any spread is more than a negative tolerance allows: the same as 0.
    m_Params.fTolerance = std::max(m_Params.fTolerance, 0.0f);
    m_pRoot = std::make_unique<QUADNODE>(D3DXVECTOR2(m_Params.fOriginX, m_Params.fOriginY),
                                         D3DXVECTOR2(m_Params.fSizeX, m_Params.fSizeY));
    m_pRoot->Subdivide(&m_nNodeCount, &m_nSizeCount, &m_Params);
}

float QUADTREE::GetElevation(float x, float y) const
{
    x = std::clamp(x, m_Params.fOriginX, m_Params.fOriginX + m_Params.fSizeX);
    y = std::clamp(y, m_Params.fOriginY, m_Params.fOriginY + m_Params.fSizeY);
    return m_pRoot->GetElevation(D3DXVECTOR2(x, y));
}
