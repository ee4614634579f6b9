// Building a route network from the streets connected to one street.
#include "routing/DijkstraNetwork.h"

#include "platform/win/MessageBox.h"
#include "routing/RoadsideBomb.h"
#include "routing/Street.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>

// Live networks in construction order. Both constructors append through CommonConstructionLogic
// and the destructor unlinks, so the list also holds networks whose build failed.
CDijkstraNetwork* CDijkstraNetwork::s_pFirst = nullptr;
CDijkstraNetwork* CDijkstraNetwork::s_pLast = nullptr;

namespace {

// A threat cloud is never smaller than this, even at its start.
constexpr float kMinSpreadRadius = 0.1f;

constexpr const char* kConstructionCaption = "CDijkstraNetwork::CommonConstructionLogic()";

void ReportFault(const char* pszText, const char* pszCaption = kConstructionCaption)
{
    MessageBox(nullptr, pszText, pszCaption, MB_OK | MB_ICONSTOP);
}

// The index under which pStreet is first named in pOther's list, else -1.
int FirstIndexNaming(const CStreet* pOther, const CStreet* pStreet)
{
    const INTERSECTION* pList = pOther->GetIntersections();
    for (int k = 0; k < pOther->GetIntersectionCount(); ++k) {
        if (pList[k].pStreet == pStreet)
            return k;
    }
    return -1;
}

} // namespace

CDijkstraNetwork::CDijkstraNetwork(CStreet* pStreet) : CGameObject(0xFFFFFFFF)
{
    m_bValid = CommonConstructionLogic(pStreet);
    // Must follow the build, which sets the kind to kKindBuilding. A failed network gets this kind
    // too, so only IsValid tells the two apart.
    m_nKind = kKindRouteNetwork;
}

CDijkstraNetwork::CDijkstraNetwork(CStreet* pStreet, int nIndex, float fSpeed) : CGameObject(0xFFFFFFFF)
{
    m_pCloudStreet = pStreet;
    m_nCloudIndex = nIndex;
    m_fSpreadSpeed = fSpeed;
    // An intersection the street does not have starts nothing.
    const bool bBuilt = CommonConstructionLogic(pStreet);
    const bool bKnownStart = pStreet && nIndex >= 0 && nIndex < pStreet->GetIntersectionCount();
    // When this is skipped the kind stays kKindBuilding, so SetTimeOffset, DeleteAllThreatClouds
    // and the destructor's EndCloud call pass the object by.
    if (bBuilt && bKnownStart)
        m_bValid = StartCloud(pStreet, nIndex, fSpeed);
}

void CDijkstraNetwork::DeleteAllThreatClouds()
{
    CDijkstraNetwork* pNetwork = s_pFirst;
    while (pNetwork) {
        // Read before the delete, since the pointer lives in the object being freed.
        CDijkstraNetwork* pNext = pNetwork->m_pNextNetwork;
        if (pNetwork->m_nKind == kKindThreatCloud)
            delete pNetwork;
        pNetwork = pNext;
    }
}

void CDijkstraNetwork::SetTimeOffset(float fSeconds)
{
    if (m_nKind != kKindThreatCloud)
        return;
    // Sets the radius anew instead of adding to it, so time can also run backwards: at speed 2, 3
    // seconds give 6 cost units and 0 seconds give 0.1.
    m_fSpreadRadius = std::max(kMinSpreadRadius, fSeconds * m_fSpreadSpeed);
    UpdateCloudShading();
}

CDijkstraNetwork::~CDijkstraNetwork()
{
    if (m_nKind == kKindThreatCloud)
        EndCloud();
    if (m_pPrevNetwork)
        m_pPrevNetwork->m_pNextNetwork = m_pNextNetwork;
    else
        s_pFirst = m_pNextNetwork;
    if (m_pNextNetwork)
        m_pNextNetwork->m_pPrevNetwork = m_pPrevNetwork;
    else
        s_pLast = m_pPrevNetwork;
}

bool CDijkstraNetwork::CommonConstructionLogic(CStreet* pStreet)
{
    // Linking comes before anything that can fail, so the destructor can unlink without asking
    // whether the build succeeded.
    m_pPrevNetwork = s_pLast;
    if (s_pLast)
        s_pLast->m_pNextNetwork = this;
    else
        s_pFirst = this;
    s_pLast = this;
    m_nKind = kKindBuilding;
    m_nStart = m_nTarget = -1;
    if (CStreet::GetConnectedStreets(pStreet, &m_Streets) == 0)
        return false;
    int nIntersections = 0;
    // Both streets of a crossing list it, so the sum counts it twice. One street crossing two
    // others gives 2 + 1 + 1 = 4, hence 2 nodes.
    for (const CStreet* p : m_Streets)
        nIntersections += p->GetIntersectionCount();
    // A single crossing is no network to route over.
    const int nExpected = nIntersections / 2;
    if (nExpected <= 1)
        return false;
    // Nodes first: the links are pointers into m_Nodes, so the vector must not grow or be
    // reordered once LinkNodes has run.
    if (!MakeNodes(nExpected) || !LinkNodes())
        return false;
    ComputeBounds();
    return true;
}

bool CDijkstraNetwork::MakeNodes(int nExpected)
{
    m_Nodes.reserve(size_t(nExpected));
    for (CStreet* S : m_Streets) {
        for (int i = 0; i < S->GetIntersectionCount(); ++i) {
            // The crossing was already stored from its other street, where this index is the
            // node's B side.
            if (FindNode(S, i))
                continue;
            DIJKSTRANODE node;
            node.pStreetA = S;
            node.nIndexA = i;
            node.pStreetB = S->GetIntersections()[i].pStreet;
            node.nIndexB = FirstIndexNaming(node.pStreetB, S);
            // The crossing street does not name S in its own list, so the two lists disagree.
            if (node.nIndexB < 0) {
                ReportFault("Inconsistent intersection", "CStreet::BuildDijkstraNetwork()");
                return false;
            }
            node.vPosition = S->GetIntersectionPoint(i);
            m_Nodes.push_back(node);
        }
    }
    if (int(m_Nodes.size()) != nExpected) {
        ReportFault("Inconsistent number of Dijkstra nodes");
        return false;
    }
    return true;
}

bool CDijkstraNetwork::LinkNodes()
{
    // Every pair, in node order: networks are a town's streets, small
    // enough for the quadratic search.
    for (DIJKSTRANODE& n : m_Nodes) {
        for (DIJKSTRANODE& m : m_Nodes) {
            // Each pair comes up in both orders and a call writes only to n, which is how both
            // directions get their link.
            if (&m != &n && !LinkPair(&n, &m))
                return false;
        }
    }
    for (const DIJKSTRANODE& n : m_Nodes) {
        if (n.nNeighbors == 0) {
            ReportFault("Node has no neighbors");
            return false;
        }
    }
    return true;
}

// Links n to m when they are neighbouring intersections on a street they
// share; false when n has no room left.
bool CDijkstraNetwork::LinkPair(DIJKSTRANODE* n, DIJKSTRANODE* m)
{
    // Neighbours have indices one apart on the same street: a node at index 2 links to those at 1
    // and 3, not to 4.
    auto adjacent = [m](const CStreet* pStreet, int nIndex) {
        return (pStreet == m->pStreetA && std::abs(nIndex - m->nIndexA) == 1) ||
               (pStreet == m->pStreetB && std::abs(nIndex - m->nIndexB) == 1);
    };
    const CStreet* pShared = nullptr;
    if (adjacent(n->pStreetA, n->nIndexA))
        pShared = n->pStreetA;
    else if (adjacent(n->pStreetB, n->nIndexB))
        pShared = n->pStreetB;
    if (!pShared)
        return true;
    // Two streets with one intersection before and one after give four links at most; the test
    // keeps k inside the fixed arrays.
    if (n->nNeighbors == DIJKSTRANODE::kMaxNeighbors) {
        ReportFault("Node has too many neighbors");
        return false;
    }
    const int k = n->nNeighbors++;
    const D3DXVECTOR2 span = m->vPosition - n->vPosition;
    n->pNeighbors[k] = m;
    n->fLengths[k] = D3DXVec2Length(&span);
    // Relax multiplies this by the length, so a 100-unit link with factor 1.5 costs 150.
    n->fCostFactors[k] = CRoadsideBomb::GetSegmentThreatFactor(&n->vPosition, &m->vPosition, pShared->GetWidth());
    return true;
}

void CDijkstraNetwork::ComputeBounds()
{
    // Starting from inverted extremes lets the first street's extent replace all four values.
    float fMinX = FLT_MAX, fMaxX = -FLT_MAX, fMinY = FLT_MAX, fMaxY = -FLT_MAX;
    for (CStreet* p : m_Streets)
        p->GetMapExtent(&fMinX, &fMaxX, &fMinY, &fMaxY);
    m_Bounds.left = fMinX;
    m_Bounds.top = fMinY;
    m_Bounds.right = fMaxX;
    m_Bounds.bottom = fMaxY;
}

DIJKSTRANODE* CDijkstraNetwork::FindNode(const CStreet* pStreet, int nIndex)
{
    // Names accepts either street's index, so both ways of naming a crossing give the same node.
    for (DIJKSTRANODE& node : m_Nodes) {
        if (node.Names(pStreet, nIndex))
            return &node;
    }
    return nullptr;
}
