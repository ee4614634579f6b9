/*
 * Links trunk and branch segments into a tree and turns them into one triangle mesh. Construction
 * and destruction keep the sibling links right, so creating or deleting a node is all it takes to
 * edit the tree. GenerateMesh walks depth first, handing each child a world frame built from its
 * parent's, and EmitSegment adds one segment's vertices and indices. The two counts passed by
 * pointer are the running write positions; they are not reset here, so the caller sets them before
 * the first call.
 */
#include "environment/TreeNode.h"

#include "app/log/Log.h"
#include "platform/math/Pi.h"

#include <cmath>

namespace {

TREEVERTEX Vertex(const D3DXMATRIX& world, const D3DXVECTOR3& position, const D3DXVECTOR3& normal)
{
    D3DXVECTOR3 p, n;
    D3DXVec3TransformCoord(&p, &position, &world);
    D3DXVec3TransformNormal(&n, &normal, &world);
    return {p.x, p.y, p.z, n.x, n.y, n.z, {0, 0}};
}

} // namespace

CTreeNode::CTreeNode(CTreeNode* pParent, const D3DXMATRIX* pFrame, float fLength, float fRadius)
    : m_matFrame(*pFrame), m_fLength(fLength), m_fRadius(fRadius),
      m_nGeneration(pParent ? pParent->m_nGeneration + 1 : 0), m_pParent(pParent)
{
    if (!pParent)
        return;
    // The old last child becomes the previous sibling; when it is null, the new node becomes the
    // parent's first child as well.
    m_pPrevSibling = pParent->m_pLastChild;
    (m_pPrevSibling ? m_pPrevSibling->m_pNextSibling : pParent->m_pFirstChild) = this;
    pParent->m_pLastChild = this;
}

CTreeNode::~CTreeNode()
{
    // Each child's destructor unlinks it and moves m_pLastChild back to the sibling before it,
    // which is what ends this loop.
    while (m_pLastChild)
        delete m_pLastChild;
    if (!m_pParent)
        return;
    (m_pPrevSibling ? m_pPrevSibling->m_pNextSibling : m_pParent->m_pFirstChild) = m_pNextSibling;
    (m_pNextSibling ? m_pNextSibling->m_pPrevSibling : m_pParent->m_pLastChild) = m_pPrevSibling;
}

CTreeNode* CTreeNode::GetNextInPreorder() const
{
    if (m_pFirstChild)
        return m_pFirstChild;
    const CTreeNode* node = this;
    // Climbs until an ancestor has a next sibling, so a walk started inside a branch goes on into
    // the rest of the tree.
    while (node && !node->m_pNextSibling)
        node = node->m_pParent;
    return node ? node->m_pNextSibling : nullptr;
}

int CTreeNode::GetSides() const
{
    // Ten times the cross-section area, cut to a whole number: radius 0.5 gives 7.85, so 7 sides;
    // radius 0.3 gives 2.8, raised to 3.
    const int nSides = int(kPi * m_fRadius * m_fRadius * 10);
    return nSides < 3 ? 3 : nSides;
}

bool CTreeNode::GenerateMesh(const D3DXMATRIX* pWorldFrame, TREEVERTEX* pVertices, std::uint16_t* pIndices,
                             int* pnVertexCount, int* pnIndexCount, int nMaxVertices, int nMaxIndices) const
{
    // A node without length draws nothing itself but still places its children.
    if (m_fLength > 0 &&
        !EmitSegment(*pWorldFrame, pVertices, pIndices, pnVertexCount, pnIndexCount, nMaxVertices, nMaxIndices))
        return false;
    // A branch starts at its parent's tip.
    D3DXMATRIX tip;
    D3DXMatrixTranslation(&tip, 0, 0, m_fLength);
    for (const CTreeNode* child = m_pFirstChild; child; child = child->m_pNextSibling) {
        D3DXMATRIX childWorld;
        // With row vectors the left matrix applies first: the child's frame, then the shift to the
        // tip, then this node's world frame.
        D3DXMatrixMultiply(&childWorld, &child->m_matFrame, &tip);
        D3DXMatrixMultiply(&childWorld, &childWorld, pWorldFrame);
        if (!child->GenerateMesh(&childWorld, pVertices, pIndices, pnVertexCount, pnIndexCount, nMaxVertices,
                                 nMaxIndices))
            return false;
    }
    return true;
}

bool CTreeNode::EmitSegment(const D3DXMATRIX& world, TREEVERTEX* pVertices, std::uint16_t* pIndices,
                            int* pnVertexCount, int* pnIndexCount, int nMaxVertices, int nMaxIndices) const
{
    const int s = GetSides();
    const int base = *pnVertexCount;
    const bool bBranches = m_pFirstChild != nullptr;
    auto emitVertex = [&](const D3DXVECTOR3& position, const D3DXVECTOR3& normal) {
        if (*pnVertexCount >= nMaxVertices) {
            LogPrint("ERROR: Too many tree vertices");
            return false;
        }
        pVertices[(*pnVertexCount)++] = Vertex(world, position, normal);
        return true;
    };
    // With children, base and top vertices alternate at even and odd offsets; without, the s base
    // vertices come first and the tip has offset s.
    for (int i = 0; i < s; ++i) {
        const float t = float(i) * 2 * kPi / float(s);
        const D3DXVECTOR3 d(std::cos(t), std::sin(t), 0);
        if (!emitVertex(d * m_fRadius, d))
            return false;
        if (bBranches && !emitVertex(D3DXVECTOR3(d.x * m_fRadius, d.y * m_fRadius, m_fLength), d))
            return false;
    }
    if (!bBranches && !emitVertex(D3DXVECTOR3(0, 0, m_fLength), D3DXVECTOR3(0, 0, 1)))
        return false;

    // A segment that would fill the index buffer exactly is refused too.
    if (*pnIndexCount + (bBranches ? 6 : 3) * s >= nMaxIndices) {
        LogPrint("ERROR: Too many tree indices");
        return false;
    }
    auto triangle = [&](int a, int b, int c) {
        // Indices hold 16 bits, so nMaxVertices must not exceed 65536 or vertex numbers would
        // wrap.
        pIndices[(*pnIndexCount)++] = std::uint16_t(base + a);
        pIndices[(*pnIndexCount)++] = std::uint16_t(base + b);
        pIndices[(*pnIndexCount)++] = std::uint16_t(base + c);
    };
    if (bBranches) {
        const int e = 2 * s;
        for (int j = 0; j < s; ++j) {
            // Modulo e closes the ring: with s = 3 the last side, j = 2, uses offsets 4, 0, 5 and
            // 0, 1, 5.
            triangle(2 * j % e, (2 * j + 2) % e, (2 * j + 1) % e);
            triangle((2 * j + 2) % e, (2 * j + 3) % e, (2 * j + 1) % e);
        }
    } else {
        for (int k = 0; k < s; ++k)
            triangle(k % s, s, (k + 1) % s);
    }
    return true;
}
