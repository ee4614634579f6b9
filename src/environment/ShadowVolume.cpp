// The volumes' list, their copy of the caster's geometry, following the
// caster, and the silhouette extrusion. Drawing is in ShadowVolumeRender.cpp.
#include "environment/ShadowVolume.h"

#include "mission/Waypoint.h"
#include "platform/gfx/VertexLayout.h"
#include "platform/win/MessageBox.h"
#include "scene/math/MathUtil.h"
#include "scene/meshes/Mesh.h"
#include "scene/meshes/MeshObject.h"
#include "scene/meshes/MeshProperties.h"

#include <algorithm>
#include <cstring>

// Links the volumes in creation order and keeps a closed shadow shape for each. Allocation copies
// the caster's triangles into memory and makes two vertex buffers; Build later fills these from
// the copy for one light point and one world matrix. m_bReady tells the drawing code that copy and
// buffers exist. Releasing undoes both, so a device reset goes through release first and
// RestoreDeviceObjects afterwards.
CShadowVolume* CShadowVolume::s_pFirst = nullptr;
CShadowVolume* CShadowVolume::s_pLast = nullptr;
int CShadowVolume::s_nCount = 0;

namespace {

constexpr const char* kShadowVolumeCaption = "CShadowVolume::AllocateShadowVolumeResources()";
// Room per face: a near and a far cap triangle, and up to three edges of
// two triangles each.
constexpr UINT kVerticesPerFace = 18;

} // namespace

CShadowVolume::CShadowVolume(const D3DXMATRIX* pWorld, DWORD dwVertexCount, DWORD dwFaceCount,
                             CGameObject* pOwner, float fRadius, int nMask)
    : CGameObject(0xFF000000), m_dwVertexCount(dwVertexCount), m_dwFaceCount(dwFaceCount), m_fRadius(fRadius),
      m_nMask(nMask), m_pOwner(pOwner)
{
    m_pPrevVolume = s_pLast;
    (s_pLast ? s_pLast->m_pNextVolume : s_pFirst) = this;
    s_pLast = this;
    ++s_nCount;
    if (pOwner)
        Attach(pOwner);
    *GetWorldMatrix() = *pWorld;
    D3DXMatrixIdentity(&m_matBuild);
    // Without a device the volume merely joins the list; RestoreDeviceObjects allocates later.
    if (GetDevice())
        AllocateShadowVolumeResources();
}

// Each neighbour, or the list end where there is none, takes over this volume's link, so first,
// middle, last and sole volumes need no separate cases.
CShadowVolume::~CShadowVolume()
{
    (m_pPrevVolume ? m_pPrevVolume->m_pNextVolume : s_pFirst) = m_pNextVolume;
    (m_pNextVolume ? m_pNextVolume->m_pPrevVolume : s_pLast) = m_pPrevVolume;
    --s_nCount;
    ReleaseShadowVolumeResources();
}

HRESULT CShadowVolume::RestoreDeviceObjects(IDirect3DDevice9*)
{
    AllocateShadowVolumeResources();
    // The result of the allocation is dropped: a volume left without buffers has m_bReady false,
    // and DrawVolume passes it over.
    return S_OK;
}

bool CShadowVolume::AllocateShadowVolumeResources()
{
    if (!m_pOwner || !m_pOwner->GetShadowVertexBuffer(m_nMask) || !m_pOwner->GetShadowIndexBuffer(m_nMask))
        return false;
    IDirect3DDevice9* pDevice = GetDevice();
    if (!pDevice)
        return false;
    // The side buffer stands for both: every failure below leaves the two pointers null together.
    // A repeated call on an allocated volume therefore just resets the build record.
    if (!m_pSideVB) {
        m_bReady = false;
        // Both buffers get the size of the larger need. Sides take at most 3 edges of 6 vertices
        // per face, caps take 6 vertices. A box of 12 faces gets 12 * 18 * 12 = 2592 bytes each;
        // Build writes without checking against this size. The minimum of one face avoids a
        // request for zero bytes.
        const UINT length = std::max<UINT>(m_dwFaceCount, 1) * kVerticesPerFace * sizeof(D3DXVECTOR3);
        if (FAILED(pDevice->CreateVertexBuffer(length, D3DUSAGE_WRITEONLY, D3DFVF_XYZ, D3DPOOL_DEFAULT, &m_pSideVB,
                                               nullptr))) {
            m_pSideVB = nullptr;
            MessageBox(GetMainWindow(), "Failed to create shadow vertex buffer", kShadowVolumeCaption, MB_OK);
            return false;
        }
        if (FAILED(pDevice->CreateVertexBuffer(length, D3DUSAGE_WRITEONLY, D3DFVF_XYZ, D3DPOOL_DEFAULT, &m_pCapVB,
                                               nullptr))) {
            m_pCapVB = nullptr;
            ReleaseShadowVolumeResources();
            MessageBox(GetMainWindow(), "Failed to create removal vertex buffer", kShadowVolumeCaption, MB_OK);
            return false;
        }
        if (!CopyCasterGeometry()) {
            ReleaseShadowVolumeResources();
            return false;
        }
        m_bReady = true;
    }
    D3DXMatrixIdentity(&m_matBuild);
    m_vBuildLight = D3DXVECTOR3(0, 0, 0);
    return true;
}

bool CShadowVolume::CopyCasterGeometry()
{
    IDirect3DVertexBuffer9* pVB = m_pOwner->GetShadowVertexBuffer(m_nMask);
    IDirect3DIndexBuffer9* pIB = m_pOwner->GetShadowIndexBuffer(m_nMask);
    D3DVERTEXBUFFER_DESC vbDesc{};
    D3DINDEXBUFFER_DESC ibDesc{};
    pVB->GetDesc(&vbDesc);
    pIB->GetDesc(&ibDesc);
    // A stride under 12 bytes has no room for a position, and a stride of 0 would divide by zero
    // below. The copy takes the position from the first 12 bytes of each vertex.
    const UINT stride = D3DXGetFVFVertexSize(vbDesc.FVF);
    if (stride < sizeof(D3DXVECTOR3))
        return false;
    // A caster that claims more than its buffers hold casts what they hold.
    const DWORD vertices = std::min<DWORD>(m_dwVertexCount, vbDesc.Size / stride);
    // Indices are 16 bits wide, so a face takes 6 bytes: a buffer of 72 bytes yields 12 faces even
    // if the caster claims 20.
    const DWORD faces = std::min<DWORD>(m_dwFaceCount, ibDesc.Size / (3 * sizeof(WORD)));
    void* pVertexData = nullptr;
    void* pIndexData = nullptr;
    if (FAILED(pVB->Lock(0, 0, &pVertexData, D3DLOCK_READONLY)))
        return false;
    if (FAILED(pIB->Lock(0, 0, &pIndexData, D3DLOCK_READONLY))) {
        pVB->Unlock();
        return false;
    }
    m_vertices.resize(vertices);
    for (DWORD i = 0; i < vertices; ++i)
        std::memcpy(&m_vertices[i], static_cast<const unsigned char*>(pVertexData) + i * stride, sizeof(D3DXVECTOR3));
    // Whole faces are kept or dropped, so the count stays a multiple of three and every kept index
    // is below the vertex count. Build relies on both and does not check again.
    m_indices.clear();
    m_indices.reserve(faces * 3);
    const WORD* pIndices = static_cast<const WORD*>(pIndexData);
    for (DWORD f = 0; f < faces; ++f) {
        const WORD* face = pIndices + 3 * f;
        // A face naming a vertex the caster does not have is left out.
        if (face[0] < vertices && face[1] < vertices && face[2] < vertices)
            m_indices.insert(m_indices.end(), {face[0], face[1], face[2]});
    }
    pIB->Unlock();
    pVB->Unlock();
    // Three edges per face is the most that can be open at once, so AddEdge does not have to grow
    // the vector.
    m_edges.reserve(m_indices.size());
    return true;
}

// May run repeatedly, as device loss, deletion and failed allocation all end here: released
// pointers are set to null. Default-pool buffers have to be gone before Direct3D 9 can reset the
// device.
void CShadowVolume::ReleaseShadowVolumeResources()
{
    if (m_pSideVB)
        m_pSideVB->Release();
    if (m_pCapVB)
        m_pCapVB->Release();
    m_pSideVB = m_pCapVB = nullptr;
    m_vertices.clear();
    m_indices.clear();
    m_edges.clear();
    m_bReady = false;
    // Makes the next DrawVolume skip its view test, as for a new volume.
    m_bDrawn = false;
    D3DXMatrixIdentity(&m_matBuild);
    m_vBuildLight = D3DXVECTOR3(0, 0, 0);
}

void CShadowVolume::FrameMove()
{
    if (!m_pOwner)
        return;
    *GetWorldMatrix() = *m_pOwner->GetWorldMatrix();
    const OBJECTTYPE type = m_pOwner->GetType();
    if (type == OBJTYPE_MESHOBJECT || type == OBJTYPE_VEHICLE || type == OBJTYPE_APPLETREE) {
        auto* pMeshObject = dynamic_cast<CMeshObject*>(m_pOwner);
        if (pMeshObject && pMeshObject->GetMesh()) {
            // With row vectors the left matrix acts first: the mesh's own transform, then the
            // owner's placement.
            D3DXMatrixMultiply(GetWorldMatrix(), &pMeshObject->GetMesh()->GetTransform(), m_pOwner->GetWorldMatrix());
            CMeshProperties* pProperties = pMeshObject->GetProperties();
            // Holds the masked flag itself, not necessarily 1, so test it against zero. Casters of
            // types not named in this method keep the initial 1.
            m_nCasting = pProperties ? int(pProperties->GetFlags() & CMeshProperties::kCastsShadow) : 0;
        }
    } else if (type == OBJTYPE_WAYPOINT) {
        // In game mode 0 the shadow is the course gate's.
        if (auto* pWaypoint = dynamic_cast<CWaypoint*>(m_pOwner); pWaypoint && GetGameMode() == 0)
            pWaypoint->GetGateMatrix(GetWorldMatrix());
        m_nCasting = CWaypoint::GetHideWaypoints() ? 0 : 1;
    }
}

bool CShadowVolume::IsCastInViewMode(int nViewMode) const
{
    return (nViewMode == 0 && (m_nMask & kMaskOwnGeometry)) || (nViewMode == 1 && (m_nMask & kMaskLowResolution));
}

// Turns the way to the light into object space by dotting it with the world matrix's axes, which
// undoes the rotation without an inverse. A uniform scale drops out in the normalizing: at scale
// 2, unrotated, an offset of (0, 0, 10) gives (0, 0, 20), then (0, 0, 1).
D3DXVECTOR3 CShadowVolume::DirectionToLight(const D3DXVECTOR3& L) const
{
    const D3DXMATRIX& w = *const_cast<CShadowVolume*>(this)->GetWorldMatrix();
    const D3DXVECTOR3 toLight = L - MatrixRow(w, 3);
    const D3DXVECTOR3 x = MatrixRow(w, 0), y = MatrixRow(w, 1), z = MatrixRow(w, 2);
    D3DXVECTOR3 p(D3DXVec3Dot(&toLight, &x), D3DXVec3Dot(&toLight, &y), D3DXVec3Dot(&toLight, &z));
    D3DXVec3Normalize(&p, &p);
    return p;
}

// Edges match by vertex index, not by position. Faces (0,1,2) and (0,2,3) share 0-2: it is added
// as 2-0, removed by 0-2, and the outline 0-1, 1-2, 2-3, 3-0 remains.
void CShadowVolume::AddEdge(int a, int b)
{
    // An edge shared by two faces towards the light cancels: the silhouette
    // is what is left.
    for (auto& edge : m_edges) {
        if ((edge.first == a && edge.second == b) || (edge.first == b && edge.second == a)) {
            // The last edge fills the gap, so the order changes, which Build does not mind. The
            // immediate return matters because the loop's iterators end with the pop.
            edge = m_edges.back();
            m_edges.pop_back();
            return;
        }
    }
    // The direction a to b is kept as the face winds it; sorting the pair would turn some side
    // walls inside out.
    m_edges.emplace_back(a, b);
}

void CShadowVolume::Build(const D3DXVECTOR3& p, const D3DXVECTOR3& L)
{
    const D3DXVECTOR3 row0 = MatrixRow(*GetWorldMatrix(), 0);
    const float fScale = D3DXVec3Length(&row0);
    // The offsets are applied in object space, so the world length is divided by the scale taken
    // from the first axis: at scale 2, 50 object units make 100 world units.
    const float E = fScale > 0 ? kExtrusion / fScale : kExtrusion;
    const D3DXVECTOR3 nearOffset = kNearCapOffset * p, farOffset = E * p;

    void* pSideData = nullptr;
    void* pCapData = nullptr;
    // Both locks come before any state changes; a failure leaves the build record untouched, so
    // the next draw tries again.
    if (FAILED(m_pSideVB->Lock(0, 0, &pSideData, 0)))
        return;
    if (FAILED(m_pCapVB->Lock(0, 0, &pCapData, 0))) {
        m_pSideVB->Unlock();
        return;
    }
    auto* side = static_cast<D3DXVECTOR3*>(pSideData);
    auto* cap = static_cast<D3DXVECTOR3*>(pCapData);
    m_nSideCount = m_nCapCount = 0;
    m_edges.clear();
    for (size_t f = 0; f + 2 < m_indices.size(); f += 3) {
        const int a = m_indices[f], b = m_indices[f + 1], c = m_indices[f + 2];
        const D3DXVECTOR3 &A = m_vertices[a], &B = m_vertices[b], &C = m_vertices[c];
        D3DXVECTOR3 n;
        const D3DXVECTOR3 cb = C - B, ba = B - A;
        // The sign alone decides, so the normal keeps its length. A (0,0,0), B (1,0,0), C (0,1,0)
        // give (0,0,-1): kept for p = (0,0,-1), skipped for p = (0,0,1). Swapping the factors
        // would select the opposite faces. A face edge-on to the light gives 0 and is kept.
        D3DXVec3Cross(&n, &cb, &ba);
        if (D3DXVec3Dot(&n, &p) < 0)
            continue;
        AddEdge(a, b);
        AddEdge(b, c);
        AddEdge(c, a);
        // p points to the light, so subtracting moves both caps away from it. The near cap is
        // wound A, C, B and the far one A, B, C, so that they face opposite ways and close the
        // volume.
        const D3DXVECTOR3 caps[6] = {A - nearOffset, C - nearOffset, B - nearOffset,
                                     A - farOffset,  B - farOffset,  C - farOffset};
        std::copy(caps, caps + 6, cap + m_nCapCount);
        m_nCapCount += 6;
    }
    for (const auto& edge : m_edges) {
        const D3DXVECTOR3 &va = m_vertices[edge.first], &vb = m_vertices[edge.second];
        const D3DXVECTOR3 a1 = va - nearOffset, b1 = vb - nearOffset, a2 = va - farOffset, b2 = vb - farOffset;
        // Two triangles fill the wall between the near and far edge, wound to agree with both
        // caps. The stencil count depends on this, as it tells entering from leaving by winding.
        const D3DXVECTOR3 sides[6] = {a1, b1, a2, b1, b2, a2};
        std::copy(sides, sides + 6, side + m_nSideCount);
        m_nSideCount += 6;
    }
    // DrawVolume compares against this pair to decide whether the buffers are still current.
    m_matBuild = *GetWorldMatrix();
    m_vBuildLight = L;
    ++m_nBuilds;
    m_pCapVB->Unlock();
    m_pSideVB->Unlock();
}
