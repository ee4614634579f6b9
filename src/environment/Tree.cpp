/*
 * Grows random branching trees and keeps them in a linked list from newest to oldest. The
 * constructor links the tree in, takes over the template's parameters, grows the nodes and, if
 * there is a device, builds the mesh; Rebuild repeats the last two steps. RestoreDeviceObjects
 * turns the nodes into vertices and indices in work arrays, measures the bounding sphere and
 * copies the arrays into device buffers. Render and Pick rely on that sphere, and HitTest on the
 * map position that DrawAllOnMap stored last.
 */
#include "environment/Tree.h"

#include "app/log/Log.h"
#include "environment/D3DFailure.h"
#include "environment/TreeDialog.h"
#include "environment/TreeNode.h"
#include "environment/VoxelDrawing.h"
#include "platform/math/Pi.h"
#include "platform/win/Windows.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr float kTrunkRadius = 0.5f;
// In pixels, this both centres an icon on its tree and sets the radius within which HitTest
// accepts a click.
constexpr float kIconHalf = 16.0f;
constexpr DWORD kTreeFVF = D3DFVF_XYZ | D3DFVF_NORMAL;

} // namespace

int CTree::s_nCount = 0;
// The head is the newest tree and the tail the oldest; both are null when there are no trees.
CTree* CTree::s_pHead = nullptr;
CTree* CTree::s_pTail = nullptr;
CTree* CTree::s_pTemplate = nullptr;
HICON CTree::s_hIcon = nullptr;
HICON CTree::s_hSelectedIcon = nullptr;

CTree::CTree(const D3DXVECTOR2* pPosition) : CGameObject(0xFFFFFFFF)
{
    // The former head gets this tree as its newer neighbour. In an empty list there is no such
    // neighbour, so the tail is set instead.
    m_pOlder = s_pHead;
    (s_pHead ? s_pHead->m_pNewer : s_pTail) = this;
    s_pHead = this;
    if (++s_nCount == 1) {
        s_hIcon = LoadIcon(nullptr, kIcon);
        s_hSelectedIcon = LoadIcon(nullptr, kSelectedIcon);
    }
    D3DXMatrixTranslation(GetWorldMatrix(), pPosition->x, pPosition->y,
                          CTerrain::GetElevation(pPosition->x, pPosition->y));
    // The copy has to come before this tree becomes the template itself, and before Grow, which
    // reads the parameters.
    if (s_pTemplate)
        m_Parameters = s_pTemplate->m_Parameters;
    s_pTemplate = this;
    Grow();
    if (GetDevice())
        RestoreDeviceObjects(GetDevice());
    // An open dialog switches to the new tree.
    if (CTreeDialog::GetDialog())
        ShowPropertiesDialog(this);
}

CTree::~CTree()
{
    // The icons are shared, so they live from the first tree to the last.
    if (--s_nCount == 0) {
        DestroyIcon(s_hIcon);
        DestroyIcon(s_hSelectedIcon);
        s_hIcon = s_hSelectedIcon = nullptr;
    }
    (m_pNewer ? m_pNewer->m_pOlder : s_pHead) = m_pOlder;
    (m_pOlder ? m_pOlder->m_pNewer : s_pTail) = m_pNewer;
    // The dialog keeps a pointer to its tree, so it must close before the tree is gone.
    if (CTreeDialog::GetTree() == this)
        CTreeDialog::Close();
    // This tree is already unlinked, so the head is the newest remaining one, or null if none is
    // left.
    if (s_pTemplate == this)
        s_pTemplate = s_pHead;
    delete m_pRoot;
    DeleteDeviceObjects();
}

void CTree::DeleteAll()
{
    // The destructor moves s_pTail on to the next newer tree, which is what ends this loop.
    while (s_pTail)
        delete s_pTail;
}

// Grow replaces only the nodes. An existing mesh still shows the old shape until Rebuild releases
// it.
void CTree::Grow()
{
    delete m_pRoot;
    m_nNodeCount = 0;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    m_pRoot = new CTreeNode(nullptr, &identity,
                            RandomVary(m_Parameters.fInitialLength, m_Parameters.fLengthVariance), kTrunkRadius);
    m_nNodeCount = 1;
    // Children made on the way are visited by the same walk.
    for (CTreeNode* node = m_pRoot; node; node = node->GetNextInPreorder()) {
        // With nGenerations at 5, nodes of generations 0 to 3 get children and those of generation
        // 4 stay bare.
        if (node->GetGeneration() < m_Parameters.nGenerations - 1)
            GrowChildren(node);
    }
}

void CTree::GrowChildren(CTreeNode* pNode)
{
    const TREEPARAMETERS& p = m_Parameters;
    // The conversion cuts off the fraction, so 6.7 means 6 children. A result below 1 leaves the
    // branch bare and also keeps zero out of the division below. With 4 children, a parent of
    // radius 0.5 gives each a radius of 0.25.
    const int n = int(RandomVary(p.fChildrenPerNode, p.fChildrenVariance));
    if (n <= 0)
        return;
    // Together the children keep the parent's cross-section.
    const float fRadius = std::sqrt(pNode->GetRadius() * pNode->GetRadius() / float(n));
    // The node limit is tested before each child, so a tree stops at 4001 nodes at the latest. The
    // walk in Grow still finishes but adds nothing more.
    for (int i = 0; i < n && m_nNodeCount <= kMaxNodes; ++i) {
        // The parent's actual length is the base, so variation carries on down the branch: 5 times
        // 0.6 gives 3, which is then varied again.
        const float fLength = RandomVary(pNode->GetLength() * p.fGenerationalLengthFactor, p.fLengthVariance);
        D3DXMATRIX frame;
        D3DXMatrixIdentity(&frame);
        // The child first leans away from its parent's axis and is then turned around that axis by
        // a random angle. The turn does not alter the lean.
        MatrixRotateLocalAxes(&frame, 0, RandomVary(p.fChildAngle, p.fChildAngleVariance), 0);
        MatrixRotateWorldAxes(&frame, 0, 0, RandomRange(0, 1) * kTwoPi);
        new CTreeNode(pNode, &frame, fLength, fRadius);
        ++m_nNodeCount;
    }
}

void CTree::Rebuild()
{
    // The old buffers have to go first, as RestoreDeviceObjects does nothing while m_pVB is set.
    // The dialog comes last because its polygon count is known only after the mesh is built.
    DeleteDeviceObjects();
    Grow();
    if (GetDevice())
        RestoreDeviceObjects(GetDevice());
    if (CTreeDialog::GetTree() == this)
        CTreeDialog::UpdateCounts();
}

bool CTree::GenerateMesh(TREEVERTEX* pVertices, std::uint16_t* pIndices)
{
    // The counts start at zero because the nodes add to them as they write. After an overflow they
    // are cleared, so a partial mesh is never counted.
    m_nVertexCount = m_nIndexCount = 0;
    const bool bFits = m_pRoot->GenerateMesh(&m_pRoot->GetFrame(), pVertices, pIndices, &m_nVertexCount,
                                             &m_nIndexCount, kMaxVertices, kMaxIndices);
    if (!bFits)
        m_nVertexCount = m_nIndexCount = 0;
    return bFits;
}

void CTree::SetBoundingSphere(const TREEVERTEX* pVertices)
{
    // The limits start inside out, so the first vertex replaces both.
    D3DXVECTOR3 lo(FLT_MAX, FLT_MAX, FLT_MAX), hi(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (int i = 0; i < m_nVertexCount; ++i) {
        const D3DXVECTOR3 p(pVertices[i].x, pVertices[i].y, pVertices[i].z);
        D3DXVec3Minimize(&lo, &lo, &p);
        D3DXVec3Maximize(&hi, &hi, &p);
    }
    const D3DXVECTOR3 centre((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, hi.z / 2);
    D3DXVec3TransformCoord(&m_vCentre, &centre, GetWorldMatrix());
    // The radius is half the box's diagonal: a box of 6 by 6 by 7 has a diagonal of 11 and gives
    // 5.5. It needs no transform, as the world matrix here only moves and turns the tree.
    const D3DXVECTOR3 extent = hi - lo;
    m_fRadius = D3DXVec3Length(&extent) / 2;
}

HRESULT CTree::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (m_pVB || !m_pRoot)
        return S_OK;
    // The mesh's size is unknown until it is generated, so the arrays have the maximum size. A
    // failed allocation gives null instead of throwing, and the arrays are freed on every return.
    std::unique_ptr<TREEVERTEX[]> vertices(new (std::nothrow) TREEVERTEX[kMaxVertices]);
    std::unique_ptr<std::uint16_t[]> indices(new (std::nothrow) std::uint16_t[kMaxIndices]);
    if (!vertices || !indices) {
        LogPrint("ERROR: No memory for work buffers in CTree::RestoreDeviceObjects()");
        return E_FAIL;
    }
    // A tree too big for its mesh is not drawn; the next restore tries again.
    if (!GenerateMesh(vertices.get(), indices.get()))
        return S_OK;
    SetBoundingSphere(vertices.get());
    return CreateBuffers(pDevice, vertices.get(), indices.get());
}

// Once the vertex buffer exists, any later failure releases everything made so far. A vertex
// buffer left alone would make RestoreDeviceObjects take the tree for finished.
HRESULT CTree::CreateBuffers(IDirect3DDevice9* pDevice, const TREEVERTEX* pVertices, const std::uint16_t* pIndices)
{
    const UINT nVertexBytes = UINT(m_nVertexCount) * sizeof(TREEVERTEX);
    HRESULT hr = pDevice->CreateVertexBuffer(nVertexBytes, 0, kTreeFVF, D3DPOOL_DEFAULT, &m_pVB, nullptr);
    if (FAILED(hr))
        return LogD3DFailure(hr, "CreateVertexBuffer() in CTree::RestoreDeviceObjects()");
    void* pData = nullptr;
    hr = m_pVB->Lock(0, 0, &pData, 0);
    if (FAILED(hr)) {
        DeleteDeviceObjects();
        return LogD3DFailure(hr, "m_pVB->Lock() in CTree::RestoreDeviceObjects()");
    }
    std::memcpy(pData, pVertices, nVertexBytes);
    m_pVB->Unlock();

    const UINT nIndexBytes = UINT(m_nIndexCount) * sizeof(std::uint16_t);
    hr = pDevice->CreateIndexBuffer(nIndexBytes, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &m_pIB, nullptr);
    if (FAILED(hr)) {
        DeleteDeviceObjects();
        return LogD3DFailure(hr, "CreateIndexBuffer() in CTree::RestoreDeviceObjects()");
    }
    hr = m_pIB->Lock(0, 0, &pData, 0);
    if (FAILED(hr)) {
        DeleteDeviceObjects();
        return LogD3DFailure(hr, "m_pIB->Lock() in CTree::RestoreDeviceObjects()");
    }
    std::memcpy(pData, pIndices, nIndexBytes);
    m_pIB->Unlock();
    return S_OK;
}

void CTree::DeleteDeviceObjects()
{
    voxel::Release(m_pVB);
    voxel::Release(m_pIB);
    // The dialog's polygon count reads these, so it drops to zero along with the mesh.
    m_nVertexCount = m_nIndexCount = 0;
}

void CTree::Render(IDirect3DDevice9* pDevice)
{
    if (!m_pVB || !m_pIB || voxel::CurrentViewMode() != 0 || !IsSphereInView(&m_vCentre, m_fRadius))
        return;
    pDevice->SetMaterial(GetMaterial());
    pDevice->SetTexture(0, nullptr);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, GetMipFilter());
    pDevice->SetTransform(D3DTS_WORLD, GetWorldMatrix());
    pDevice->SetFVF(kTreeFVF);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetStreamSource(0, m_pVB, 0, sizeof(TREEVERTEX));
    pDevice->SetIndices(m_pIB);
    pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, UINT(m_nVertexCount), 0, UINT(m_nIndexCount / 3));
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
}

void CTree::MoveTo(float x, float y)
{
    // The offset is taken before the foot moves, so the bounding sphere travels with the tree.
    const D3DXVECTOR3 offset = m_vCentre - GetFoot();
    D3DXMATRIX& world = *GetWorldMatrix();
    world._41 = x, world._42 = y, world._43 = CTerrain::GetElevation(x, y);
    m_vCentre = GetFoot() + offset;
}

// The second argument is ignored: a tree can be turned but not raised.
void CTree::RotateAndRaise(float fAngle, float)
{
    D3DXMATRIX& world = *GetWorldMatrix();
    const D3DXVECTOR3 offset = m_vCentre - GetFoot();
    // The centre keeps its place in the tree's own axes as they turn.
    float local[3];
    // The matrix rows are the tree's unit axes, so the dot products give the centre's coordinates
    // along them. Using these with the turned rows afterwards swings the sphere around the foot.
    for (int axis = 0; axis < 3; ++axis) {
        const D3DXVECTOR3 row = MatrixRow(world, axis);
        local[axis] = D3DXVec3Dot(&offset, &row);
    }
    MatrixRotateWorldAxes(&world, 0, 0, fAngle);
    m_vCentre = GetFoot();
    for (int axis = 0; axis < 3; ++axis)
        m_vCentre += MatrixRow(world, axis) * local[axis];
}

// The ray counts as a hit if its point at the centre's distance lies within the bounding sphere,
// so pRayDir must have length 1. With the centre at (3, 4, 0) from the origin and direction (1, 0,
// 0), the point is (5, 0, 0), about 4.47 away, and a radius of 5 hits. The result is the distance
// to the centre, or FLT_MAX for a miss.
float CTree::Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir)
{
    const CCamera* pMain = CCamera::GetMainCamera();
    if (!pMain || pMain->GetViewMode() != 0)
        return FLT_MAX;
    const D3DXVECTOR3 origin = MatrixRow(*pRayFrame, 3);
    const D3DXVECTOR3 toCentre = m_vCentre - origin;
    const float d = D3DXVec3Length(&toCentre);
    const D3DXVECTOR3 miss = origin + *pRayDir * d - m_vCentre;
    return D3DXVec3Length(&miss) <= m_fRadius ? d : FLT_MAX;
}

bool CTree::HitTest(const POINT* pPixel, const D3DXVECTOR2*)
{
    return std::hypot(float(pPixel->x - m_nMapX), float(pPixel->y - m_nMapY)) < kIconHalf;
}

void CTree::DrawAllOnMap(QPainter* pPainter, const int size[2], const float view[4])
{
    // Pixels per world unit, taken from the width and used for both axes. With 500 pixels for x
    // from 0 to 1000, the factor is 0.5 and a tree at x 300 lands on pixel 150.
    const float c = float(size[0]) / (view[2] - view[0]);
    // Newest trees are drawn first, so an older tree's icon covers a newer one where they overlap.
    for (CTree* tree = s_pHead; tree; tree = tree->m_pOlder) {
        const D3DXMATRIX& world = *tree->GetWorldMatrix();
        tree->m_nMapX = int((world._41 - view[0]) * c);
        tree->m_nMapY = int((world._42 - view[1]) * c);
        const HICON hIcon = tree == GetSelected() ? s_hSelectedIcon : s_hIcon;
        DrawIcon(pPainter, tree->m_nMapX - int(kIconHalf), tree->m_nMapY - int(kIconHalf), hIcon);
    }
}

void CTree::ShowPropertiesDialog(CTree* pTree) { CTreeDialog::Open(pTree); }
