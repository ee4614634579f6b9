// Searching a route network: the depth-first relaxation, the path back from
// the target and the cost scaling of path followers.
#include "routing/DijkstraNetwork.h"

#include "routing/Street.h"

#include <cfloat>

namespace {

// One street both nodes lie on, and each node's index on it; the first of
// the pairs (q.A, p.A), (q.A, p.B), (q.B, p.A), (q.B, p.B) that match.
bool SharedStreet(const DIJKSTRANODE& q, const DIJKSTRANODE& p, CStreet** ppStreet, int* pFrom, int* pTo)
{
    CStreet* const qs[2] = {q.pStreetA, q.pStreetB};
    const int qi[2] = {q.nIndexA, q.nIndexB};
    CStreet* const ps[2] = {p.pStreetA, p.pStreetB};
    const int pi[2] = {p.nIndexA, p.nIndexB};
    for (int a = 0; a < 2; ++a) {
        for (int b = 0; b < 2; ++b) {
            if (qs[a] == ps[b]) {
                *ppStreet = qs[a];
                *pFrom = qi[a];
                *pTo = pi[b];
                return true;
            }
        }
    }
    return false;
}

} // namespace

void CDijkstraNetwork::ResetNodes(bool bKeepFlags)
{
    for (DIJKSTRANODE& node : m_Nodes) {
        node.fBestCost = FLT_MAX;
        node.pPredecessor = nullptr;
        if (!bKeepFlags)
            node.nFlags = 0;
    }
}

// The relaxation runs depth-first: a node whose cost falls takes the new
// cost and predecessor and passes cost + link cost on to each neighbour in
// link order, except the target, which is never passed through. Only a
// strictly cheaper cost replaces, so of equally cheap routes the first one
// found stays. An explicit stack visits in the order a recursion would,
// without the depth a large network would need of the call stack.
void CDijkstraNetwork::Relax(DIJKSTRANODE* pStart)
{
    struct Frame {
        DIJKSTRANODE* pNode;
        float fCost; // the cost the node was reached with, kept for all its neighbours
        int nNext;
    };
    std::vector<Frame> stack;
    auto visit = [&stack](DIJKSTRANODE* pNode, DIJKSTRANODE* pFrom, float fCost) {
        if (!(fCost < pNode->fBestCost))
            return;
        pNode->fBestCost = fCost;
        pNode->pPredecessor = pFrom;
        if (!(pNode->nFlags & DIJKSTRANODE::kFlagTarget))
            stack.push_back({pNode, fCost, 0});
    };
    visit(pStart, nullptr, 0);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.nNext >= top.pNode->nNeighbors) {
            stack.pop_back();
            continue;
        }
        const int k = top.nNext++;
        DIJKSTRANODE* pNode = top.pNode;
        // visit may grow the stack, so nothing of top is used after it.
        visit(pNode->pNeighbors[k], pNode, top.fCost + pNode->fLengths[k] * pNode->fCostFactors[k]);
    }
}

int CDijkstraNetwork::FindPath(CStreet* pStreet1, int nIndex1, CStreet* pStreet2, int nIndex2)
{
    ResetNodes(false);
    DIJKSTRANODE* pStart = FindNode(pStreet1, nIndex1);
    DIJKSTRANODE* pTarget = FindNode(pStreet2, nIndex2);
    m_nStart = IndexOf(pStart);
    m_nTarget = IndexOf(pTarget);
    if (!pStart || !pTarget || pStart == pTarget)
        return 0;
    pStart->nFlags |= DIJKSTRANODE::kFlagStart;
    pTarget->nFlags |= DIJKSTRANODE::kFlagTarget;
    Relax(pStart);
    return 1;
}

int CDijkstraNetwork::SearchMarkedPath()
{
    m_nStart = m_nTarget = -1;
    for (int i = 0; i < GetNodeCount(); ++i) {
        if (m_Nodes[size_t(i)].nFlags & DIJKSTRANODE::kFlagStart)
            m_nStart = i;
        if (m_Nodes[size_t(i)].nFlags & DIJKSTRANODE::kFlagTarget)
            m_nTarget = i;
    }
    ResetNodes(true);
    if (m_nStart < 0 || m_nTarget < 0 || m_nStart == m_nTarget)
        return 0;
    Relax(&m_Nodes[size_t(m_nStart)]);
    return 1;
}

int CDijkstraNetwork::SpreadFrom(CStreet* pStreet, int nIndex)
{
    ResetNodes(false);
    m_nTarget = -1;
    DIJKSTRANODE* pStart = FindNode(pStreet, nIndex);
    m_nStart = IndexOf(pStart);
    if (!pStart)
        return 0;
    pStart->nFlags |= DIJKSTRANODE::kFlagStart;
    Relax(pStart);
    m_fHighestCost = 0;
    for (const DIJKSTRANODE& node : m_Nodes) {
        // A node the spread never reached would make the highest cost
        // infinite and every shade of a cloud the same.
        if (node.fBestCost != FLT_MAX && node.fBestCost > m_fHighestCost)
            m_fHighestCost = node.fBestCost;
    }
    return 1;
}

void CDijkstraNetwork::ClearPath()
{
    for (DIJKSTRANODE& node : m_Nodes) {
        node.nFlags &= ~(DIJKSTRANODE::kFlagStart | DIJKSTRANODE::kFlagTarget);
        node.pPredecessor = nullptr;
    }
    m_nStart = m_nTarget = -1;
}

void CDijkstraNetwork::SetStartNode(CStreet* pStreet, int nIndex)
{
    ClearPath();
    DIJKSTRANODE* pStart = FindNode(pStreet, nIndex);
    if (!pStart)
        return;
    pStart->nFlags |= DIJKSTRANODE::kFlagStart;
    m_nStart = IndexOf(pStart);
}

int CDijkstraNetwork::GetPath(std::vector<PATHSEGMENT>* pOut)
{
    pOut->clear();
    if (m_nStart < 0 || m_nTarget < 0 || m_nStart == m_nTarget)
        return 0;
    // A target the search never reached has no way back to walk.
    std::vector<const DIJKSTRANODE*> route;
    const DIJKSTRANODE* p = &m_Nodes[size_t(m_nTarget)];
    while (!(p->nFlags & DIJKSTRANODE::kFlagStart)) {
        if (!p->pPredecessor || int(route.size()) >= GetNodeCount())
            return 0;
        route.push_back(p);
        p = p->pPredecessor;
    }
    route.push_back(p);
    for (size_t k = route.size() - 1; k > 0; --k) {
        CStreet* pStreet = nullptr;
        int nFrom = 0, nTo = 0;
        if (!SharedStreet(*route[k], *route[k - 1], &pStreet, &nFrom, &nTo)) {
            pOut->clear();
            return 0;
        }
        pOut->emplace_back(pStreet, nFrom, nTo);
    }
    PATHSEGMENT::SetCumulativeDistances(pOut);
    return int(pOut->size());
}

int CDijkstraNetwork::ScaleSegmentCost(const PATHSEGMENT* pSegment, float fFactor)
{
    DIJKSTRANODE* pFrom = FindNode(pSegment->pStreet, pSegment->nFrom);
    DIJKSTRANODE* pTo = FindNode(pSegment->pStreet, pSegment->nTo);
    if (!pFrom || !pTo)
        return 0;
    int nScaled = 0;
    for (auto [a, b] : {std::pair{pFrom, pTo}, std::pair{pTo, pFrom}}) {
        for (int k = 0; k < a->nNeighbors; ++k) {
            if (a->pNeighbors[k] == b) {
                a->fCostFactors[k] *= fFactor;
                ++nScaled;
                break;
            }
        }
    }
    return nScaled;
}
