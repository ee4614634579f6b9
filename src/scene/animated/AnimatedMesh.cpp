// The list of animated meshes, their references, loading and unloading.
#include "scene/animated/AnimatedMesh.h"

#include "app/log/Log.h"
#include "buildings/BuildingVertex.h"
#include "platform/d3dx/D3DXMeshLoading.h"
#include "platform/gfx/effects/D3DXEffectFunctions.h"
#include "platform/win/MessageBox.h"
#include "scene/animated/AnimatedMeshProperties.h"
#include "scene/math/MathUtil.h"
#include "scene/meshes/XFileLoadFailure.h"
#include "scene/objects/GameObject.h"

#include <string>

CAnimatedMesh* CAnimatedMesh::s_pHead = nullptr;
CAnimatedMesh* CAnimatedMesh::s_pTail = nullptr;
int CAnimatedMesh::s_nCount = 0;
IDirect3DIndexBuffer9* CAnimatedMesh::s_pBoxIndexBuffer = nullptr;

namespace {

std::string InFolder(const char* name)
{
    return std::string("AnimatedMeshes\\") + (name ? name : "");
}

} // namespace

CAnimatedMesh* CAnimatedMesh::Acquire(CAnimatedMeshProperties* pProperties)
{
    for (CAnimatedMesh* m = s_pHead; m; m = m->m_pNext)
        if (m->m_pProperties == pProperties) {
            ++m->m_nReferences;
            return m;
        }
    return new CAnimatedMesh(pProperties);
}

CAnimatedMesh::CAnimatedMesh(CAnimatedMeshProperties* pProperties) : m_pProperties(pProperties)
{
    m_pPrev = s_pTail;
    (s_pTail ? s_pTail->m_pNext : s_pHead) = this;
    s_pTail = this;
    ++s_nCount;
    m_pProperties->SetAnimatedMesh(this);
    if (IDirect3DDevice9* pDevice = CGameObject::GetDevice()) {
        RestoreDeviceObjects(pDevice);
        // Only a mesh that loaded knows its sets: a failed load must not
        // take the record's entries and their speed factors with it.
        if (m_pAnimationController)
            m_pProperties->RemapAnimations(m_pAnimationController);
    }
}

CAnimatedMesh::~CAnimatedMesh()
{
    (m_pPrev ? m_pPrev->m_pNext : s_pHead) = m_pNext;
    (m_pNext ? m_pNext->m_pPrev : s_pTail) = m_pPrev;
    --s_nCount;
    if (m_pProperties->GetAnimatedMesh() == this)
        m_pProperties->SetAnimatedMesh(nullptr);
    DeleteDeviceObjects(s_nCount == 0);
}

void CAnimatedMesh::Release()
{
    if (--m_nReferences <= 0)
        delete this;
}

HRESULT CAnimatedMesh::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (!pDevice)
        return D3DERR_INVALIDCALL;
    HRESULT hr = D3D_OK;
    if (!m_pAnimationController && FAILED(hr = LoadHierarchy(pDevice)))
        return hr;
    if (!s_pBoxIndexBuffer && FAILED(hr = CreateBoxIndexBuffer(pDevice)))
        return hr;
    if (!m_pBoxVertexBuffer && FAILED(hr = CreateBoxVertexBuffer(pDevice)))
        return hr;
    return D3D_OK;
}

HRESULT CAnimatedMesh::LoadHierarchy(IDirect3DDevice9* pDevice)
{
    // A record whose file was damaged names no files: the bare folder is no
    // effect or mesh to load.
    const CAnimatedMeshProperties* p = m_pProperties;
    if (!p->m_pszEffectName || !*p->m_pszEffectName || !p->m_pszMeshName || !*p->m_pszMeshName) {
        // A file not read has been said by its reading; a record read that
        // names nothing is said once, however many figures share it.
        const std::string name = p->GetName() ? p->GetName() : "";
        if (!p->IsFileUnread())
            LogPrintOnce("no mesh or effect\n" + name, ("Animated mesh names no mesh or effect file: " + name).c_str());
        return E_FAIL;
    }
    D3DCAPS9 caps{};
    pDevice->GetDeviceCaps(&caps);
    const bool aboveShader11 = caps.VertexShaderVersion > D3DVS_VERSION(1, 1);
    const D3DXMACRO macros[] = {{"MATRIX_PALETTE_SIZE_DEFAULT", kPaletteSizeMacro}, {nullptr, nullptr}};
    HRESULT hr = D3DXCreateEffectFromFileA(pDevice, InFolder(m_pProperties->m_pszEffectName).c_str(),
        aboveShader11 ? macros : nullptr, nullptr, 0, nullptr, &m_pEffect, nullptr);
    if (SUCCEEDED(hr)) {
        m_pszTechnique = StrDup(caps.VertexShaderVersion < D3DVS_VERSION(2, 0) ? "Skinning11" : "Skinning20");
        const std::string meshFile = InFolder(m_pProperties->m_pszMeshName);
        hr = D3DXLoadMeshHierarchyFromXA(meshFile.c_str(), 0, pDevice, this, nullptr, &m_pFrameRoot,
            &m_pAnimationController);
        // A file held to the expansion limit is the user's to shrink: say which and why.
        if (hr == E_OUTOFMEMORY)
            LogPrint(DescribeXFileLoadFailure(meshFile, hr).c_str());
    }
    if (SUCCEEDED(hr) && !m_pAnimationController) {
        hr = E_FAIL;
        MessageBox(nullptr,
            "The sample is attempting to load a mesh without animation or incompatible animation.  This sample "
            "requires tiny_4anim.x or a mesh with identical animation sets.  The program will now exit.",
            "Mesh Load Error", MB_OK);
    }
    if (SUCCEEDED(hr))
        hr = SetupBoneMatrixPointers(m_pFrameRoot);
    D3DXVECTOR3 center;
    if (SUCCEEDED(hr))
        hr = D3DXFrameCalculateBoundingSphere(m_pFrameRoot, &center, &m_fRadius);
    if (FAILED(hr))
        UnloadHierarchy();
    return hr;
}

void CAnimatedMesh::UnloadHierarchy()
{
    delete[] m_pBonePalette;
    m_pBonePalette = nullptr;
    m_nPaletteCapacity = 0;
    platform::gfx::SafeRelease(m_pAnimationController);
    if (m_pFrameRoot)
        D3DXFrameDestroy(m_pFrameRoot, this);
    m_pFrameRoot = nullptr;
    platform::gfx::SafeRelease(m_pEffect);
    delete[] m_pszTechnique;
    m_pszTechnique = nullptr;
}

HRESULT CAnimatedMesh::DeleteDeviceObjects(bool bReleaseShared)
{
    UnloadHierarchy();
    platform::gfx::SafeRelease(m_pBoxVertexBuffer);
    if (bReleaseShared)
        platform::gfx::SafeRelease(s_pBoxIndexBuffer);
    return 0;
}

void CAnimatedMesh::RebuildBoundingBox()
{
    platform::gfx::SafeRelease(m_pBoxVertexBuffer);
    if (CGameObject::GetDevice())
        RestoreDeviceObjects(CGameObject::GetDevice());
}

HRESULT CAnimatedMesh::CloneAnimationController(ID3DXAnimationController** ppController) const
{
    if (!ppController)
        return D3DERR_INVALIDCALL;
    *ppController = nullptr;
    if (!m_pAnimationController)
        return E_FAIL;
    const ID3DXAnimationController* c = m_pAnimationController;
    return c->CloneAnimationController(c->GetMaxNumAnimationOutputs(), c->GetMaxNumAnimationSets(),
        c->GetMaxNumTracks(), c->GetMaxNumEvents(), ppController);
}

HRESULT CAnimatedMesh::CreateBoxIndexBuffer(IDirect3DDevice9* pDevice)
{
    HRESULT hr = pDevice->CreateIndexBuffer(72, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &s_pBoxIndexBuffer, nullptr);
    if (FAILED(hr)) {
        MessageBox(nullptr, "Failed to create bounding-box index buffer", "CAnimatedMesh::RestoreDeviceObjects()", MB_OK);
        return hr;
    }
    WORD* indices = nullptr;
    if (FAILED(hr = s_pBoxIndexBuffer->Lock(0, 0, reinterpret_cast<void**>(&indices), 0))) {
        MessageBox(nullptr, "Failed to lock bounding box Index buffer", "CAnimatedMesh::RestoreDeviceObjects()", MB_OK);
        return hr;
    }
    for (WORD f = 0; f < 6; ++f) {
        const WORD corners[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i)
            indices[f * 6 + i] = WORD(4 * f + corners[i]);
    }
    s_pBoxIndexBuffer->Unlock();
    return D3D_OK;
}

HRESULT CAnimatedMesh::CreateBoxVertexBuffer(IDirect3DDevice9* pDevice)
{
    D3DXVECTOR3 lo, hi;
    m_pProperties->GetBoundingBox(&lo, &hi, m_fRadius);
    HRESULT hr = pDevice->CreateVertexBuffer(24 * sizeof(PNVERTEX), 0, PNVERTEX::FVF, D3DPOOL_DEFAULT,
        &m_pBoxVertexBuffer, nullptr);
    if (FAILED(hr)) {
        MessageBox(nullptr, "Failed to create bounding-box vertex buffer", "CAnimatedMesh::RestoreDeviceObjects()",
            MB_OK);
        return hr;
    }
    PNVERTEX* v = nullptr;
    if (FAILED(hr = m_pBoxVertexBuffer->Lock(0, 0, reinterpret_cast<void**>(&v), 0))) {
        MessageBox(nullptr, "Failed to lock bounding-box vertex buffer", "CAnimatedMesh::RestoreDeviceObjects()",
            MB_OK);
        return hr;
    }
    const float x[2] = {lo.x, hi.x}, y[2] = {lo.y, hi.y}, z[2] = {lo.z, hi.z};
    // Four corners per face, as (x, y, z) picks of min (0) and max (1).
    static const int kCorners[6][4][3] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{1, 1, 0}, {1, 1, 1}, {1, 0, 1}, {1, 0, 0}},
        {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}, {{1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 0, 0}},
        {{1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}}, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}};
    static const D3DXVECTOR3 kNormals[6] = {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f)
        for (int c = 0; c < 4; ++c)
            v[f * 4 + c] = {D3DXVECTOR3(x[kCorners[f][c][0]], y[kCorners[f][c][1]], z[kCorners[f][c][2]]), kNormals[f]};
    m_pBoxVertexBuffer->Unlock();
    return D3D_OK;
}

float CAnimatedMesh::GetScalingFactor() const
{
    return m_pProperties->m_fScalingFactor;
}

float CAnimatedMesh::GetScaledRadius() const
{
    return m_fRadius * GetScalingFactor();
}

float CAnimatedMesh::GetBoundingSphere(D3DXVECTOR3* pCenter, const D3DXMATRIX* pObjectMatrix) const
{
    const float r = GetScaledRadius();
    *pCenter = D3DXVECTOR3(pObjectMatrix->_41 + r * pObjectMatrix->_31, pObjectMatrix->_42 + r * pObjectMatrix->_32,
        pObjectMatrix->_43 + r * pObjectMatrix->_33);
    return r;
}

void CAnimatedMesh::GetBoundingBox(D3DXVECTOR3* pMin, D3DXVECTOR3* pMax) const
{
    m_pProperties->GetBoundingBox(pMin, pMax, m_fRadius);
}

ANIMATEDFRAME* CAnimatedMesh::FindFrame(const char* pszName) const
{
    return static_cast<ANIMATEDFRAME*>(D3DXFrameFind(m_pFrameRoot, pszName));
}
