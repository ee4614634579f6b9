// A stand-in shadow caster for the shadow tests: a box (or any triangle
// list) in its own shadow buffers, position first in a 24-byte vertex, with
// clockwise front faces seen from outside; of any object type.
#pragma once

#include "scene/objects/GameObject.h"

#include <cstring>
#include <vector>

namespace shadowtest {

// Two vectors of 12 bytes make the 24-byte vertex. Their order has to agree with kCasterFVF, which
// puts the position before the normal.
struct CasterVertex {
    D3DXVECTOR3 p;
    D3DXVECTOR3 n;
};
constexpr DWORD kCasterFVF = D3DFVF_XYZ | D3DFVF_NORMAL;

// Owns both buffers from construction to destruction. The getters hand them out without adding a
// reference, so a user must not release them or keep them beyond the caster's life.
class CCaster : public CGameObject {
public:
    CCaster(IDirect3DDevice9* pDevice, const std::vector<D3DXVECTOR3>& vertices, const std::vector<WORD>& indices,
            OBJECTTYPE type = OBJTYPE_NONE)
        : CGameObject(0xFFFFFFFF), m_type(type), m_nVertices(DWORD(vertices.size())),
          m_nFaces(DWORD(indices.size() / 3))
    {
        // Managed buffers keep their contents through a device reset, which is why the invalidate
        // and restore methods below have nothing to do.
        pDevice->CreateVertexBuffer(UINT(vertices.size() * sizeof(CasterVertex)), 0, kCasterFVF, D3DPOOL_MANAGED,
                                    &m_pVB, nullptr);
        pDevice->CreateIndexBuffer(UINT(indices.size() * sizeof(WORD)), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &m_pIB,
                                   nullptr);
        void* data = nullptr;
        // An offset and size of 0 lock the whole buffer.
        m_pVB->Lock(0, 0, &data, 0);
        auto* v = static_cast<CasterVertex*>(data);
        // All vertices get the same upward normal, whatever face they lie on, so the facing of a
        // triangle can be told only from its winding.
        for (size_t i = 0; i < vertices.size(); ++i)
            v[i] = {vertices[i], D3DXVECTOR3(0, 0, 1)};
        m_pVB->Unlock();
        m_pIB->Lock(0, 0, &data, 0);
        std::memcpy(data, indices.data(), indices.size() * sizeof(WORD));
        m_pIB->Unlock();
    }
    ~CCaster() override
    {
        m_pVB->Release();
        m_pIB->Release();
    }
    DWORD VertexCount() const { return m_nVertices; }
    DWORD FaceCount() const { return m_nFaces; }

    // The argument is ignored: the same buffers are returned for any number.
    IDirect3DVertexBuffer9* GetShadowVertexBuffer(int) override { return m_pVB; }
    IDirect3DIndexBuffer9* GetShadowIndexBuffer(int) override { return m_pIB; }
    OBJECTTYPE GetType() override { return m_type; }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    OBJECTTYPE m_type;
    DWORD m_nVertices;
    DWORD m_nFaces;
    IDirect3DVertexBuffer9* m_pVB = nullptr;
    IDirect3DIndexBuffer9* m_pIB = nullptr;
};

// A box from lo to hi: 8 corners, 12 triangles, each wound clockwise seen
// from outside (outward normal (B - A) x (C - A)).
inline void MakeBox(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi, std::vector<D3DXVECTOR3>* pVertices,
                    std::vector<WORD>* pIndices)
{
    pVertices->clear();
    // The bits of the corner number choose the side: bit 0 for x, bit 1 for y, bit 2 for z. Corner
    // 5 is therefore hi.x, lo.y, hi.z.
    for (int i = 0; i < 8; ++i)
        pVertices->push_back(D3DXVECTOR3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z));
    // Each row walks round one face, so its first and third corners form the diagonal that the two
    // triangles share. The direction of the walk is not uniform; the loop below corrects it.
    const WORD quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    const D3DXVECTOR3 centre = (lo + hi) / 2;
    pIndices->clear();
    for (const auto& q : quads) {
        const WORD tris[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
        for (const auto& t : tris) {
            const D3DXVECTOR3 &A = (*pVertices)[t[0]], &B = (*pVertices)[t[1]], &C = (*pVertices)[t[2]];
            D3DXVECTOR3 n;
            const D3DXVECTOR3 ab = B - A, ac = C - A, out = A - centre;
            D3DXVec3Cross(&n, &ab, &ac);
            // The centre lies inside the box, so a normal pointing away from it is outward. For
            // corners 0, 1, 3 of the bottom face the cross product points up while A lies below
            // the centre; the product is negative and the triangle is stored as 0, 3, 1.
            if (D3DXVec3Dot(&n, &out) > 0)
                pIndices->insert(pIndices->end(), {t[0], t[1], t[2]});
            else
                pIndices->insert(pIndices->end(), {t[0], t[2], t[1]});
        }
    }
}

} // namespace shadowtest
