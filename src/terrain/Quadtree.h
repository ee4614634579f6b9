// The elevation quadtree of a block: quadrants whose elevations vary by no
// more than a tolerance become one leaf holding their highest elevation
// (capped at a ceiling); the others split again. It shows how much a block
// could be simplified, and its lookup gives the block as flat steps.
#pragma once

#include "platform/math/D3DXMath.h"
#include "platform/win/WinTypes.h"

#include <memory>

// What a tree is built from. Coordinates are sample positions of the block.
struct QUADTREEPARAMS {
    float fOriginX, fOriginY;
    float fSizeX, fSizeY;
    int nWidth, nHeight;     // samples
    const float* pSamples;   // the block's first sample, metres
    int nStride;             // floats from one row of samples to the next
    float fTolerance;        // metres; a negative one acts as 0
    float fCeiling;          // metres
};

struct QUADNODE {
    // Bit k: quadrant k is a leaf; bit k + 4: that leaf was capped at the
    // ceiling.
    static constexpr DWORD kLeaf = 0x1;
    static constexpr DWORD kCapped = 0x10;

    // A leaf quadrant holds its height, another its own node.
    union Child {
        float fHeight;
        QUADNODE* pNode;
    };

    QUADNODE(const D3DXVECTOR2& origin, const D3DXVECTOR2& size);
    ~QUADNODE();
    QUADNODE(const QUADNODE&) = delete;
    QUADNODE& operator=(const QUADNODE&) = delete;

    bool IsLeaf(int k) const { return (dwFlags & (kLeaf << k)) != 0; }
    bool IsCapped(int k) const { return (dwFlags & (kCapped << k)) != 0; }
    // Quadrant 0 lies past the half size in x and y, 1 past it in y only,
    // 2 at the origin, 3 past it in x only.
    D3DXVECTOR2 QuadrantOrigin(int k) const;
    void Subdivide(int* pNodeCount, int* pSizeCount, const QUADTREEPARAMS* pParams);
    float GetElevation(const D3DXVECTOR2& point) const;

    DWORD dwFlags;
    D3DXVECTOR2 vOrigin;
    D3DXVECTOR2 vSize;
    Child child[4];
};

class QUADTREE {
public:
    explicit QUADTREE(const QUADTREEPARAMS* pParams);
    QUADTREE(const QUADTREE&) = delete;
    QUADTREE& operator=(const QUADTREE&) = delete;

    // Metres; the point is clamped to the tree's block first.
    float GetElevation(float x, float y) const;
    const QUADNODE* GetRoot() const { return m_pRoot.get(); }
    int GetNodeCount() const { return m_nNodeCount; }
    // What the tree would take in 32-bit words.
    int GetSizeCount() const { return m_nSizeCount; }

private:
    QUADTREEPARAMS m_Params;
    std::unique_ptr<QUADNODE> m_pRoot;
    int m_nNodeCount = 1;
    int m_nSizeCount = 0;
};
