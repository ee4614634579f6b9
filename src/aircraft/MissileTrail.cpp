// The smoke trail: two concentric tubes (half 0 inner, half 1 outer) of
// hexagonal rings, kept both in fixed device buffers and in a stored copy
// that refills the buffers after a device reset without rebuilding them.
#include "aircraft/Missile.h"

#include "platform/win/MessageBox.h"
#include "scene/math/MathUtil.h"
#include "view/Camera.h"

#include <cmath>
#include <cstring>

namespace {

// Speed at which a vertex drifts outward, in units per second: over 3.25 seconds it moves 0.65.
constexpr float kRingGrowth = 0.2f;
constexpr float kSixth = 1.0471976f; // a sixth of a turn
constexpr float kRewriteInterval = 0.15f;
constexpr const char* kStepCaption = "CMissile::FrameMove()";
constexpr const char* kMissileRestoreCaption = "CMissile::RestoreDeviceObjects()";

D3DXVECTOR3 DirectionFrom(const D3DXVECTOR3& centre, const D3DXVECTOR3& point)
{
    const D3DXVECTOR3 d = point - centre;
    const float length = D3DXVec3Length(&d);
    // A round's rings have no radius: their vertices stay put.
    return length > 0 ? d / length : D3DXVECTOR3(0, 0, 1);
}

// An offset and size of 0 lock the whole buffer. A null buffer counts as a failed lock, so callers
// need no separate test.
template <class T>
bool LockAll(T* pBuffer, void** ppData)
{
    return pBuffer && SUCCEEDED(pBuffer->Lock(0, 0, ppData, 0));
}

} // namespace

// Makes six vertices around the missile's present position, in world space. Both coordinates of
// each are stretched by separate random factors from 1 to 2, which gives the smoke a ragged
// outline. With a trail radius of 0.5 the outer half has r = 1, so its first vertex lies 1 to 2
// units out.
void CMissile::BuildRing(int nHalf, float t, float fAge, TRAILVERTEX ring[6]) const
{
    const float r = nHalf == 0 ? m_fTrailRadius : 2 * m_fTrailRadius;
    // Cycled, the ring's plane lies across the flight direction.
    D3DXMATRIX m = *const_cast<CMissile*>(this)->GetWorldMatrix();
    // Done on a copy; the missile's own orientation must not change.
    CycleMatrixRowsForward(&m);
    D3DXVECTOR3 centre(0, 0, 0);
    for (int k = 0; k < 6; ++k) {
        const D3DXVECTOR3 local(std::sin(k * kSixth) * r * RandomRange(1, 2), std::cos(k * kSixth) * r * RandomRange(1, 2),
                                0);
        D3DXVec3TransformCoord(&ring[k].position, &local, &m);
        centre += ring[k].position;
    }
    // The random stretching shifts the middle of the ring, so the outward directions are taken
    // from the actual average of its vertices.
    centre /= 6;
    for (int k = 0; k < 6; ++k) {
        ring[k].direction = DirectionFrom(centre, ring[k].position);
        ring[k].u = float(k % 2);
        ring[k].age = fAge;
        ring[k].birthTime = t;
        // Stored as a reciprocal so that ageing is a multiplication; a lifespan of 0 gives 0
        // instead of a division by zero.
        ring[k].inverseLifespan = m_Physics.VoxelLifespan > 0 ? 1 / m_Physics.VoxelLifespan : 0;
        ring[k].growth = kRingGrowth;
        ring[k].spare = 0;
    }
}

// Must run before CreateTrailBuffers, which copies both arrays at full capacity. The unused
// indices are 0, so they form triangles without area.
void CMissile::StartTrail(float t)
{
    for (int h = 0; h < 2; ++h) {
        m_StoredVertices[h].assign(kMaxTrailVertices, TRAILVERTEX{});
        m_StoredIndices[h].assign(kMaxTrailIndices, 0);
        // The first ring starts faded and its fan closes the tube's end.
        BuildRing(h, t, 1.0f, m_StoredVertices[h].data());
        // Four triangles cover the hexagon: 0-1-2, 0-2-3, 0-3-4 and 0-4-5. They take the first 12
        // indices.
        for (int k = 0; k < 4; ++k) {
            WORD* fan = &m_StoredIndices[h][3 * k];
            fan[0] = 0, fan[1] = WORD(k + 1), fan[2] = WORD(k + 2);
        }
    }
}

// Joins a new ring to the previous one with six quads. An earlier ring must exist, and the caller
// must have checked that there is room, as Fly does for the vertices.
void CMissile::AppendRing(float t)
{
    const int V = m_nVertexCount, I = m_nIndexCount;
    for (int h = 0; h < 2; ++h) {
        BuildRing(h, t, 0.0f, &m_StoredVertices[h][V]);
        WORD* out = &m_StoredIndices[h][I];
        for (int k = 0; k < 6; ++k) {
            // The last side has to wrap round to the first vertex of each ring. With V = 6, side 0
            // gives 0-6-7 and 0-7-1, while side 5 gives 5-11-6 and 5-6-0.
            const int w = k == 5 ? 6 : 0;
            const int quad[6] = {V - 6 + k, V + k, V + k + 1 - w, V - 6 + k, V + k + 1 - w, V + k - 5 - w};
            for (int q : quad)
                *out++ = WORD(q);
        }
        WriteTrail(h, V, 6, I, 36);
    }
    // Advanced after both halves are written, because the two tubes share these counts and must
    // use the same offsets.
    m_nVertexCount += 6;
    m_nIndexCount += 36;
}

// Copies one new range from the stored arrays to the device. With buffers missing nothing is lost:
// the stored copy already holds the ring, and CreateTrailBuffers uploads it later.
void CMissile::WriteTrail(int nHalf, int nFirstVertex, int nVertices, int nFirstIndex, int nIndices)
{
    if (!m_pVB[nHalf] || !m_pIB[nHalf])
        return;
    void* pData = nullptr;
    // Locked without the discard flag, so the rings already in the buffer survive while just the
    // new range is written.
    if (!LockAll(m_pVB[nHalf], &pData)) {
        MessageBox(GetMainWindow(), "Failed to lock vertex buffer for missile", kStepCaption, MB_OK);
        return;
    }
    std::memcpy(static_cast<TRAILVERTEX*>(pData) + nFirstVertex, &m_StoredVertices[nHalf][nFirstVertex],
                nVertices * sizeof(TRAILVERTEX));
    m_pVB[nHalf]->Unlock();
    if (!LockAll(m_pIB[nHalf], &pData)) {
        MessageBox(GetMainWindow(), "Failed to lock index buffer for missile", kStepCaption, MB_OK);
        return;
    }
    std::memcpy(static_cast<WORD*>(pData) + nFirstIndex, &m_StoredIndices[nHalf][nFirstIndex],
                nIndices * sizeof(WORD));
    m_pIB[nHalf]->Unlock();
}

// Creates one tube's buffers and fills them from the stored arrays. They live in the default pool,
// so they must be released before a device reset and made again after it.
HRESULT CMissile::CreateTrailBuffers(IDirect3DDevice9* pDevice, int nHalf)
{
    if (m_pVB[nHalf] && m_pIB[nHalf])
        return S_OK;
    HRESULT hr = pDevice->CreateVertexBuffer(kMaxTrailVertices * sizeof(TRAILVERTEX), D3DUSAGE_WRITEONLY, kTrailFVF,
                                             D3DPOOL_DEFAULT, &m_pVB[nHalf], nullptr);
    if (FAILED(hr)) {
        m_pVB[nHalf] = nullptr;
        MessageBox(GetMainWindow(), "Failed to create vertex buffer for missile", kMissileRestoreCaption, MB_OK);
        return hr;
    }
    hr = pDevice->CreateIndexBuffer(kMaxTrailIndices * sizeof(WORD), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                    D3DPOOL_DEFAULT, &m_pIB[nHalf], nullptr);
    if (FAILED(hr)) {
        m_pIB[nHalf] = nullptr;
        MessageBox(GetMainWindow(), "Failed to create index buffer for missile", kMissileRestoreCaption, MB_OK);
        return hr;
    }
    void* pData = nullptr;
    if (!LockAll(m_pIB[nHalf], &pData)) {
        MessageBox(GetMainWindow(), "Failed to lock Index buffer for missile", kMissileRestoreCaption, MB_OK);
        return E_FAIL;
    }
    // The full capacity is copied, not just the part in use, so the arrays must have their full
    // size by now.
    std::memcpy(pData, m_StoredIndices[nHalf].data(), kMaxTrailIndices * sizeof(WORD));
    m_pIB[nHalf]->Unlock();
    if (!LockAll(m_pVB[nHalf], &pData)) {
        MessageBox(GetMainWindow(), "Failed to lock vertex buffer for missile", kMissileRestoreCaption, MB_OK);
        return E_FAIL;
    }
    std::memcpy(pData, m_StoredVertices[nHalf].data(), kMaxTrailVertices * sizeof(TRAILVERTEX));
    m_pVB[nHalf]->Unlock();
    return S_OK;
}

// Stops at the first failure, in which case the mesh's own objects are not restored either.
HRESULT CMissile::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    for (int h = 0; h < 2; ++h) {
        const HRESULT hr = CreateTrailBuffers(pDevice, h);
        if (FAILED(hr))
            return hr;
    }
    return CMeshObject::RestoreDeviceObjects(pDevice);
}

// Touches just the device side; the stored arrays stay, so the trail can come back with its rings
// unchanged.
void CMissile::ReleaseTrailBuffers()
{
    for (int h = 0; h < 2; ++h) {
        SafeRelease(m_pVB[h]);
        SafeRelease(m_pIB[h]);
    }
}

void CMissile::DeleteDeviceObjects()
{
    ReleaseTrailBuffers();
    CMeshObject::DeleteDeviceObjects();
}

// The CPU's version of the trail's growth and ageing, run at most once per kRewriteInterval to
// limit the cost of rewriting the vertices.
void CMissile::UpdateTrailVertexBuffers()
{
    const float t = GetTime();
    if (t - m_fLastTrailRewriteTime <= kRewriteInterval)
        return;
    for (int h = 0; h < 2; ++h) {
        void* pData = nullptr;
        if (!LockAll(m_pVB[h], &pData))
            continue;
        auto* out = static_cast<TRAILVERTEX*>(pData);
        for (int j = 0; j < m_nVertexCount; ++j) {
            const TRAILVERTEX& stored = m_StoredVertices[h][j];
            const float age = t - stored.birthTime;
            // Computed from the stored birth position, not from the buffer, so the drift does not
            // add up between rewrites. A ring 2 seconds old has moved 0.4 outward and, with a
            // lifespan of 3.25, has an age of about 0.62. The other fields keep what was uploaded.
            out[j].position = stored.position + stored.direction * stored.growth * age;
            out[j].age = age * stored.inverseLifespan;
        }
        m_pVB[h]->Unlock();
    }
    // Set even when a lock failed, so the next try waits for the interval too.
    m_fLastTrailRewriteTime = t;
}
