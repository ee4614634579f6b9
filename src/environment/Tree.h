// A procedural tree: a trunk that splits, generation by generation, into
// shorter, thinner and tilted branches, grown at random from a handful of
// parameters and drawn as untextured, lit prisms and cones. The mission
// planner's tree tool plants trees; the "Tree properties" dialog regrows
// one as its parameters change. Trees can be moved, turned and picked, are
// shown on the planner's map as icons, are hidden in every view mode but 0,
// and are not saved: a scene load deletes them all.
#pragma once

#include "scene/objects/GameObject.h"

#include <cstdint>

class CTreeNode;
struct TREEVERTEX;
struct HICON__;

// What a tree grows from; a new tree copies the newest tree's.
struct TREEPARAMETERS {
    float fInitialLength = 5.0f;
    float fGenerationalLengthFactor = 0.6f;
    float fLengthVariance = 0.6f;
    float fChildAngle = 1.0f;
    float fChildAngleVariance = 0.3f;
    float fChildrenPerNode = 6.0f;
    float fChildrenVariance = 0.6f;
    int nGenerations = 5; // not offered in the dialog
};

class CTree : public CGameObject {
public:
    static constexpr int kMaxVertices = 16000;
    static constexpr int kMaxIndices = 24000;
    // Growth stops adding nodes past this many: every node takes at least
    // four vertices, so a larger tree could never fit the mesh anyway, and
    // growing all of it would exhaust memory.
    static constexpr int kMaxNodes = 4000;
    static constexpr int kIcon = 433;
    static constexpr int kSelectedIcon = 434;

    // A tree standing on the ground at the map point.
    explicit CTree(const D3DXVECTOR2* pPosition);
    ~CTree() override;

    void RotateAndRaise(float fAngle, float fDz) override;
    int GetEditFlags() override { return 3; }
    float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir) override;
    void DeleteDeviceObjects() override;
    void MoveTo(float x, float y) override;
    OBJECTTYPE GetType() override { return OBJTYPE_TREE; }
    bool HitTest(const POINT* pPixel, const D3DXVECTOR2* pWorldPoint) override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;

    // Regrows the node tree from the parameters.
    void Grow();
    // Releases the mesh, regrows, rebuilds the mesh and refreshes the
    // dialog's counts.
    void Rebuild();

    static void DeleteAll();
    static void DrawAllOnMap(QPainter* pPainter, const int size[2], const float view[4]);
    // Opens the "Tree properties" dialog for the tree, closing one that is
    // open.
    static void ShowPropertiesDialog(CTree* pTree);

    TREEPARAMETERS& Parameters() { return m_Parameters; }
    const CTreeNode* GetRoot() const { return m_pRoot; }
    int GetNodeCount() const { return m_nNodeCount; }
    int GetVertexCount() const { return m_nVertexCount; }
    int GetIndexCount() const { return m_nIndexCount; }
    bool HasMesh() const { return m_pVB && m_pIB; }
    const D3DXVECTOR3& GetCentre() const { return m_vCentre; }
    float GetRadius() const { return m_fRadius; }
    POINT GetMapPoint() const { return {m_nMapX, m_nMapY}; }

    static int GetCount() { return s_nCount; }
    static CTree* GetNewest() { return s_pHead; }
    static CTree* GetTemplate() { return s_pTemplate; }
    CTree* GetOlder() const { return m_pOlder; }

private:
    void GrowChildren(CTreeNode* pNode);
    // The mesh into the work arrays; false when it does not fit.
    bool GenerateMesh(TREEVERTEX* pVertices, std::uint16_t* pIndices);
    void SetBoundingSphere(const TREEVERTEX* pVertices);
    HRESULT CreateBuffers(IDirect3DDevice9* pDevice, const TREEVERTEX* pVertices, const std::uint16_t* pIndices);
    D3DXVECTOR3 GetFoot() { return {GetWorldMatrix()->_41, GetWorldMatrix()->_42, GetWorldMatrix()->_43}; }

    CTree* m_pOlder = nullptr;
    CTree* m_pNewer = nullptr;
    IDirect3DVertexBuffer9* m_pVB = nullptr;
    IDirect3DIndexBuffer9* m_pIB = nullptr;
    int m_nVertexCount = 0;
    int m_nIndexCount = 0;
    int m_nMapX = 0;
    int m_nMapY = 0;
    CTreeNode* m_pRoot = nullptr;
    int m_nNodeCount = 0;
    D3DXVECTOR3 m_vCentre{0, 0, 0};
    float m_fRadius = 0;
    TREEPARAMETERS m_Parameters;

    static int s_nCount;
    static CTree* s_pHead;
    static CTree* s_pTail;
    static CTree* s_pTemplate;
    static HICON__* s_hIcon;
    static HICON__* s_hSelectedIcon;
};
