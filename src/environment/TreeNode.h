// One trunk or branch segment of a procedural tree: a frame relative to its
// parent's tip, a length and a radius. A node owns its children, kept in
// creation order; deleting a node deletes its whole branch.
#pragma once

#include "platform/math/D3DXMath.h"

#include <cstdint>

// A tree mesh vertex: position, normal and two unused floats (32 bytes).
struct TREEVERTEX {
    float x, y, z;
    float nx, ny, nz;
    float unused[2];
};

class CTreeNode {
public:
    // Appends itself to the parent's children (the root has no parent).
    CTreeNode(CTreeNode* pParent, const D3DXMATRIX* pFrame, float fLength, float fRadius);
    // Deletes the children first, then leaves the parent's child list.
    ~CTreeNode();
    CTreeNode(const CTreeNode&) = delete;
    CTreeNode& operator=(const CTreeNode&) = delete;

    // Appends this node and its branch to the mesh: an open prism for a node
    // with children, a cone to a tip for one without. False (with a log
    // line) when the vertices or indices would not fit; the counts are then
    // of no use.
    bool GenerateMesh(const D3DXMATRIX* pWorldFrame, TREEVERTEX* pVertices, std::uint16_t* pIndices,
                      int* pnVertexCount, int* pnIndexCount, int nMaxVertices, int nMaxIndices) const;

    // How many sides the segment's prism or cone has: by its cross-section,
    // at least 3.
    int GetSides() const;

    const D3DXMATRIX& GetFrame() const { return m_matFrame; }
    float GetLength() const { return m_fLength; }
    float GetRadius() const { return m_fRadius; }
    int GetGeneration() const { return m_nGeneration; }
    CTreeNode* GetParent() const { return m_pParent; }
    CTreeNode* GetFirstChild() const { return m_pFirstChild; }
    CTreeNode* GetNextSibling() const { return m_pNextSibling; }
    // The node after this one in depth-first preorder, or null at the end.
    CTreeNode* GetNextInPreorder() const;

private:
    bool EmitSegment(const D3DXMATRIX& world, TREEVERTEX* pVertices, std::uint16_t* pIndices, int* pnVertexCount,
                     int* pnIndexCount, int nMaxVertices, int nMaxIndices) const;

    D3DXMATRIX m_matFrame;
    float m_fLength;
    float m_fRadius;
    int m_nGeneration;
    CTreeNode* m_pParent;
    CTreeNode* m_pFirstChild = nullptr;
    CTreeNode* m_pLastChild = nullptr;
    CTreeNode* m_pPrevSibling = nullptr;
    CTreeNode* m_pNextSibling = nullptr;
};
