// The route network: the graph of the intersections of one connected set of
// streets. Two nodes are linked when they are neighbouring intersections
// along a street; each link has a length and a threat cost factor from the
// roadside bombs beside it, stored on both of its nodes so that the two
// directions can be weighted apart. A search gives every node its cheapest
// cost from a start node; the path back from a target becomes a route of
// PATHSEGMENT records.
//
// A network is built once, from the streets and bombs as they are then;
// later changes need a new network. Main thread only.
#pragma once

#include "routing/PathSegment.h"
#include "scene/objects/GameObject.h"
#include "view/ScreenRecords.h"

#include <vector>

class CStreet;
struct STREETVERTEX;

// A threat cloud's copy of one street's strip: the street's vertices lifted
// 0.2, u holding the vertex's cost over the cloud's highest cost; the
// buffer holds them with u replaced by the shade of the current spread.
struct CLOUDSTRIP {
    int nVertexCount = 0;
    std::vector<STREETVERTEX> vertices;
    std::vector<float> costs;
    IDirect3DVertexBuffer9* pVB = nullptr;
};

struct DIJKSTRANODE {
    static constexpr int kMaxNeighbors = 4;
    static constexpr int kFlagStart = 1;
    static constexpr int kFlagTarget = 2;
    static constexpr int kFlagHighlighted = 4;

    CStreet* pStreetA = nullptr; // the street in whose list the node was met first
    CStreet* pStreetB = nullptr; // the street crossing it there
    int nIndexA = 0;
    int nIndexB = 0;
    D3DXVECTOR2 vPosition{0, 0};
    POINT ptScreen = {};
    int nNeighbors = 0;
    DIJKSTRANODE* pNeighbors[kMaxNeighbors] = {};
    float fLengths[kMaxNeighbors] = {};
    float fCostFactors[kMaxNeighbors] = {};
    float fBestCost = 0;
    DIJKSTRANODE* pPredecessor = nullptr;
    int nFlags = 0;

    bool Names(const CStreet* pStreet, int nIndex) const
    {
        return (pStreetA == pStreet && nIndexA == nIndex) || (pStreetB == pStreet && nIndexB == nIndex);
    }
};

class CDijkstraNetwork : public CGameObject {
public:
    static constexpr int kKindBuilding = -1;
    static constexpr int kKindRouteNetwork = 0;
    static constexpr int kKindThreatCloud = 1;

    // The network of the streets connected to pStreet; IsValid tells
    // whether it could be built.
    explicit CDijkstraNetwork(CStreet* pStreet);
    // A threat cloud: starts at intersection nIndex of pStreet and spreads
    // over the street network at fSpeed cost units per second, drawn as a
    // magenta glow on the streets in view mode 1. One that cannot be built
    // (no such intersection, no network) stays inert and is no cloud.
    CDijkstraNetwork(CStreet* pStreet, int nIndex, float fSpeed);
    ~CDijkstraNetwork() override;

    static void DeleteAllThreatClouds();

    static CDijkstraNetwork* GetFirst() { return s_pFirst; }
    CDijkstraNetwork* GetNextNetwork() const { return m_pNextNetwork; }

    bool IsValid() const { return m_bValid; }
    int GetKind() const { return m_nKind; }
    int GetNodeCount() const { return int(m_Nodes.size()); }
    DIJKSTRANODE* GetNodes() { return m_Nodes.data(); }
    const std::vector<CStreet*>& GetStreets() const { return m_Streets; }
    // left, top, right, bottom: the least and greatest corner coordinates
    // of the network's streets.
    void GetBounds(FRECT* pOut) const { *pOut = m_Bounds; }
    float GetHighestCost() const { return m_fHighestCost; }
    // A threat cloud's start, spreading speed and current radius.
    CStreet* GetCloudStreet() const { return m_pCloudStreet; }
    int GetCloudIndex() const { return m_nCloudIndex; }
    float GetSpreadSpeed() const { return m_fSpreadSpeed; }
    float GetSpreadRadius() const { return m_fSpreadRadius; }
    float GetPickRadius() const { return m_fPickRadius; }
    const std::vector<CLOUDSTRIP>& GetCloudStrips() const { return m_CloudStrips; }
    static int GetCloudCount() { return s_nCloudCount; }
    static IDirect3DTexture9* GetCloudTexture() { return s_pCloudTexture; }
    // The alpha of the whole cloud: 1 at its start, 0.5 once the spread has
    // reached the costliest node, thinning on as it goes.
    float GetCloudOpacity() const;

    DIJKSTRANODE* FindNode(const CStreet* pStreet, int nIndex);
    // 1 when a search was run: both nodes exist and differ.
    int FindPath(CStreet* pStreet1, int nIndex1, CStreet* pStreet2, int nIndex2);
    // The same between the nodes marked start and target, keeping the marks.
    int SearchMarkedPath();
    // Every node's cheapest cost from the start; 1 when the start exists.
    int SpreadFrom(CStreet* pStreet, int nIndex);
    void SetStartNode(CStreet* pStreet, int nIndex);
    void ClearPath();
    // The route from the start to the target of the last search, with its
    // distances from start; 0 segments when there is none.
    int GetPath(std::vector<PATHSEGMENT>* pOut);
    // Multiplies the cost factor of the segment's link in both directions;
    // returns how many factors changed.
    int ScaleSegmentCost(const PATHSEGMENT* pSegment, float fFactor);

    // The routing window's map; view is the shown world rectangle. Drawing
    // stores each node's pixel position, which the other two use.
    void DrawNodesOnMap(QPainter* pPainter, const RECT* pClient, const FRECT* pView);
    // True when a node's highlight changed and the map needs repainting.
    bool UpdateHighlight(const POINT* pPoint);
    // Marks the start, then the target; later clicks chain the route on.
    // True when a mark changed.
    bool ClickNodeAt(const POINT* pPoint);

    // The threat cloud's shading, from the strips' costs and the spread.
    void BuildCloudStrips();
    void UpdateCloudShading();

    OBJECTTYPE GetType() override { return OBJTYPE_DIJKSTRANETWORK; }
    float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir) override;
    void DeleteDeviceObjects() override;
    void FrameMove() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;
    // A threat cloud spreads as far as fSeconds of its speed, never less
    // than 0.1; other networks ignore it.
    void SetTimeOffset(float fSeconds) override;

private:
    bool CommonConstructionLogic(CStreet* pStreet);
    bool MakeNodes(int nExpected);
    bool LinkNodes();
    bool LinkPair(DIJKSTRANODE* n, DIJKSTRANODE* m);
    void ComputeBounds();
    void ResetNodes(bool bKeepFlags);
    int IndexOf(const DIJKSTRANODE* pNode) const { return pNode ? int(pNode - m_Nodes.data()) : -1; }
    void Relax(DIJKSTRANODE* pStart);
    bool StartCloud(CStreet* pStreet, int nIndex, float fSpeed);
    void EndCloud();
    float CostAlong(const CStreet* pStreet, float fAlong);
    void ReleaseCloudBuffers();

    CDijkstraNetwork* m_pPrevNetwork = nullptr;
    CDijkstraNetwork* m_pNextNetwork = nullptr;
    int m_nKind = kKindBuilding;
    std::vector<DIJKSTRANODE> m_Nodes;
    std::vector<CStreet*> m_Streets;
    FRECT m_Bounds;
    int m_nStart = -1;
    int m_nTarget = -1;
    float m_fHighestCost = 0;
    bool m_bValid = false;
    CStreet* m_pCloudStreet = nullptr;
    int m_nCloudIndex = -1;
    float m_fSpreadSpeed = 0;
    float m_fSpreadRadius = 0;
    float m_fPickRadius = 0;
    std::vector<CLOUDSTRIP> m_CloudStrips;

    static int s_nCloudCount;
    static IDirect3DTexture9* s_pCloudTexture;
    static CDijkstraNetwork* s_pFirst;
    static CDijkstraNetwork* s_pLast;
};
