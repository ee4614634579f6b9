/*
 * Finds how far along a ray a mesh is first hit, by trying its triangles one by one in the mesh's
 * own space and keeping the smallest ray parameter that is not negative. MeshRayDistance moves the
 * ray into that space, locks both buffers and passes corners read by VertexAt to CrossTriangle. A
 * null mesh, a matrix without an inverse or a failed lock gives the same answer as a miss.
 */
#include "scene/meshes/MeshRayHit.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

struct Ray {
    D3DXVECTOR3 origin, direction;
};

// The ray parameter where it crosses the triangle, or a negative number.
float CrossTriangle(const Ray& ray, const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c)
{
    const D3DXVECTOR3 ab = b - a, ac = c - a;
    D3DXVECTOR3 p;
    D3DXVec3Cross(&p, &ray.direction, &ac);
    // Near zero when the ray runs parallel to the triangle or the triangle has no area. Only the
    // size is tested, so either winding can be hit.
    const float det = D3DXVec3Dot(&ab, &p);
    if (std::fabs(det) < 1e-12f)
        return -1;
    const D3DXVECTOR3 s = ray.origin - a;
    // u and v are the weights of b and c: u = 0.25 and v = 0.5 lie inside, u = 0.75 and v = 0.5
    // outside.
    const float u = D3DXVec3Dot(&s, &p) / det;
    if (u < 0 || u > 1)
        return -1;
    D3DXVECTOR3 q;
    D3DXVec3Cross(&q, &s, &ab);
    const float v = D3DXVec3Dot(&ray.direction, &q) / det;
    if (v < 0 || u + v > 1)
        return -1;
    return D3DXVec3Dot(&ac, &q) / det;
}

D3DXVECTOR3 VertexAt(const BYTE* pVertices, DWORD nStride, DWORD nIndex)
{
    D3DXVECTOR3 v;
    // The position is taken from the first 12 bytes of the vertex, whatever else the stride holds.
    std::memcpy(&v, pVertices + size_t(nIndex) * nStride, sizeof v);
    return v;
}

} // namespace

float MeshRayDistance(ID3DXMesh* pMesh, const D3DXMATRIX& meshToWorld, const D3DXVECTOR3& origin,
                      const D3DXVECTOR3& direction)
{
    D3DXMATRIX worldToMesh;
    if (!pMesh || !D3DXMatrixInverse(&worldToMesh, nullptr, &meshToWorld))
        return FLT_MAX;
    // In the mesh's own space the direction keeps its world length scaled,
    // so the ray parameter found there is the world distance.
    Ray ray;
    D3DXVec3TransformCoord(&ray.origin, &origin, &worldToMesh);
    D3DXVec3TransformNormal(&ray.direction, &direction, &worldToMesh);
    void* pVertexData = nullptr;
    void* pIndexData = nullptr;
    if (FAILED(pMesh->LockVertexBuffer(D3DLOCK_READONLY, &pVertexData)))
        return FLT_MAX;
    if (FAILED(pMesh->LockIndexBuffer(D3DLOCK_READONLY, &pIndexData))) {
        pMesh->UnlockVertexBuffer();
        return FLT_MAX;
    }
    const auto* pVertices = static_cast<const BYTE*>(pVertexData);
    const DWORD nStride = pMesh->GetNumBytesPerVertex();
    const bool b32 = (pMesh->GetOptions() & D3DXMESH_32BIT) != 0;
    auto index = [&](DWORD n) {
        return b32 ? static_cast<const DWORD*>(pIndexData)[n] : DWORD(static_cast<const WORD*>(pIndexData)[n]);
    };
    float fNearest = FLT_MAX;
    for (DWORD face = 0; face < pMesh->GetNumFaces(); ++face) {
        const float t = CrossTriangle(ray, VertexAt(pVertices, nStride, index(3 * face)),
                                      VertexAt(pVertices, nStride, index(3 * face + 1)),
                                      VertexAt(pVertices, nStride, index(3 * face + 2)));
        // Drops misses and triangles behind the origin alike.
        if (t >= 0 && t < fNearest)
            fNearest = t;
    }
    pMesh->UnlockIndexBuffer();
    pMesh->UnlockVertexBuffer();
    return fNearest;
}
